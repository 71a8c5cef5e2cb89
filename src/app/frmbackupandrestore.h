#pragma once

#include "app/childscreen.h"
#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The backup and restore screen: a backup of the database to a file the user chooses, or the
// database restored from such a file.
class frmBackupAndRestore final : public ChildScreen
{
    Q_OBJECT
public:
    explicit frmBackupAndRestore(QWidget *parent = nullptr);

    void Form_Load() override;

    // The events of the screen's controls (the controls call them; tests may too).
    void optBackupAndRestore_Click(int Index);
    void cmdBrowse_Click();
    void cmdOK_Click();

    bool isRestore() const;

private:
    void backup();
    void restore();

    QLabel *lblFile = nullptr;
    QLineEdit *txtFile = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *cmdOK = nullptr;
    QRadioButton *optBackup = nullptr;
    QRadioButton *optRestore = nullptr;
};

namespace BackupRestore {

// The backup offered when the program closes (after the main window and its screens closed): the
// question, the file dialog, and the backup written.
void exitBackup();

} // namespace BackupRestore

KELVORA_SCREENS_API_END
