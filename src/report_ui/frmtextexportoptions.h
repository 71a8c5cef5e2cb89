#pragma once

#include "widgets/screensapi.h"

#include <QDialog>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Text Export Options": the file name (typed or browsed), the field and page delimiters and
// whether blank lines are left out, for one text export. OK is enabled only while the file name is
// not blank. The entries are read exactly as typed.
class frmTextExportOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmTextExportOptions(QWidget *parent = nullptr);

    // True unless the dialog was closed with OK.
    bool Cancelled = true;

    QLabel *lblTag[3];
    QLineEdit *txtFileName;
    QPushButton *btnOpen;
    QLineEdit *txtFieldDelimiter;
    QLineEdit *txtPageDelimiter;
    QCheckBox *chkSuppressBlank;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Shows the dialog modally; returns when OK or Cancel has hidden it.
    void showModal();

    // Tests: a driver that works the shown dialog in place of the user (it must close it with OK
    // or Cancel); nullptr restores the modal loop.
    static void setDriver(std::function<void(frmTextExportOptions &)> driver);

public slots:
    void reject() override;

private:
    void browse();
    void okClicked();
};

KELVORA_SCREENS_API_END
