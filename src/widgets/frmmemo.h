#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

KELVORA_SCREENS_API_BEGIN

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Edits one long text in a window of its own: Enter presses OK, Ctrl+Enter types a line break.
// The caller stores the result.
class frmMemo : public QDialog
{
    Q_OBJECT
public:
    // True after OK (Text then holds the edited text without blanks at its two ends); false after
    // Cancel, Esc or the close box, Text unchanged. LabelCaption names what is edited.
    static bool EditMemo(QString &Text, const QString &LabelCaption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMemo(const QString &text, const QString &labelCaption);

    QLabel *lblCaption;
    QPlainTextEdit *txtMemo;
    QPushButton *cmdButton[2];
    QString m_text;
    bool m_result = false;
};

KELVORA_SCREENS_API_END
