#pragma once

#include "app/childscreen.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QCheckBox;
class QLineEdit;
class QPushButton;

// The options screen: the tip of the day and the backup at closing switched on or off, and the
// folder of the database file located.
class frmOptions final : public ChildScreen
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    void Form_Load() override;
    // The locate dialog.
    void cmdBrowse_Click();

private:
    void chkOptions_Click(int Index, bool checked);

    QCheckBox *chkOptions[2] = {nullptr, nullptr};
    QLineEdit *txtPath = nullptr;
    QPushButton *cmdBrowse = nullptr;
};

KELVORA_SCREENS_API_END
