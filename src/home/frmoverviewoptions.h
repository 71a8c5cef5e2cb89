#pragma once

#include "widgets/screensapi.h"

#include <QDialog>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The reminder windows as the reminder options dialog edits them.
namespace OverviewOptions {

// "Holiday Card Occasions", "Anniversaries", "Birthdays", "Tasks"; empty for another kind.
QString kindWord(qint32 kind);
// A unit code as the unit lists name it: 0 and 1 "Day(s)", 2 "Month(s)", 4 "Year(s)", else empty.
QString GetIntervalName(qint32 code);

} // namespace OverviewOptions

// "Reminder Options": how far ahead and how far back one reminder panel of the home page looks.
class frmOverviewOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOverviewOptions(QWidget *parent = nullptr);

    // Shows the dialog for the reminder kind (1, 4, 8 or 16) modally: true after OK (the window is
    // then written), false after Cancel, Esc or the close box.
    static bool Update(qint32 OptionType);

    // Tests of the home page script the answer; an empty function restores the dialog.
    using Function = std::function<bool(qint32 kind)>;
    static void setFunction(Function function);

    // Update's work before the modal loop; false when the window could not be read (told already).
    bool load(qint32 kind);
    bool result() const { return m_result; }

private:
    void okClicked();

    QLabel *lblOptions[2];
    QSpinBox *lngNumber[2];
    QComboBox *cboInterval[2];
    QPushButton *cmdButtons[2];
    qint32 m_kind = 0;
    bool m_result = false;
};

KELVORA_SCREENS_API_END
