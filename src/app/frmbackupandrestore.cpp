/*
 * Writes the database to a backup file or replaces it from one, and offers a backup when the
 * program ends. The radio buttons hold the mode: clicking one rewrites the caption, path and
 * button text, and cmdOK_Click reads the mode back from them. The path travels through the text
 * box, so a typed one counts as much as one from Browse, and both directions refuse the live
 * database's own file before they act. Exceptions while browsing, backing up or restoring end as a
 * warning. exitBackup needs no screen and gets its path from a dialog of its own.
 */
#include "app/frmbackupandrestore.h"

#include "app/model/appsettings.h"
#include "app/model/backuprestore.h"
#include "app/model/dataversion.h"
#include "app/model/programend.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/sqliteerror.h"
#include "version.h"
#include "widgets/notices.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A backup written by an earlier version has its data brought up to date as the start does it; when
// that cannot be done the file stays as restored and the next start tries again. Returns why it
// could not be done, empty when it was (or when there was nothing to do).
QString bringRestoredDataUpToDate()
{
    // Failures become text instead of leaving as exceptions: by now the data has been replaced,
    // and an exception reaching restore()'s handler would report the whole restore as failed.
    try {
        CDBConnection db;
        DataVersion::bringUpToDate(db.DBConnection());
        return QString();
    } catch (const DbError &error) {
        // The step's own transaction ended with it: nothing of the user's was in it to lose.
        return error.endedTransaction() ? sqliteDescription(error.nativeCode(), error.kind()) : error.message();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
}

// The restore's closing message: the data step's failure said with the restore that did happen.
QString restoredText(const QString &notUpToDate)
{
    const QString restored = QStringLiteral("Your data has been successfully restored!");
    if (notUpToDate.isEmpty())
        return restored;
    return restored + QStringLiteral("\n\nIt could not be brought up to date for this version of ") + Version::productNameText()
        + QStringLiteral(" yet: ") + notUpToDate + QStringLiteral("\n\n") + Version::productNameText()
        + QStringLiteral(" will try again the next time it starts.");
}

void warn(const QString &text)
{
    Notices::inform(text, Prompts::Icon::Warning, Version::productNameText());
}

void tellBackupFailure(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::Warning, Version::productNameText());
}

// Two choices in Qt's filter syntax, parted by ";;". The dialog in exitBackup offers *.bak alone.
const QString backupFilter = QStringLiteral("Backup (*.bak);;All Files (*.*)");

} // namespace

frmBackupAndRestore::frmBackupAndRestore(QWidget *parent)
    : ChildScreen(QStringLiteral("frmBackupAndRestore"), parent)
{
    auto *layout = new QVBoxLayout(this);
    addHeader(layout, this, QStringLiteral("Backup and Restore"));

    auto *grid = new QGridLayout;
    auto *label1 = new QLabel(QStringLiteral("Please indicate what you would like to do:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // The two radio buttons share a parent, so Qt unchecks one when the other is checked; no
    // button group is needed.
    optBackup = new QRadioButton(QStringLiteral("Backup my data"), this);
    optBackup->setObjectName(QStringLiteral("optBackupAndRestore_0"));
    optBackup->setChecked(true);
    optRestore = new QRadioButton(QStringLiteral("Restore my data from a backup file"), this);
    optRestore->setObjectName(QStringLiteral("optBackupAndRestore_1"));
    lblFile = new QLabel(QStringLiteral("Backup data to file:"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdOK = new QPushButton(QStringLiteral("Backup &Data"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    grid->addWidget(label1, 0, 0);
    grid->addWidget(optBackup, 0, 1);
    grid->addWidget(optRestore, 1, 1);
    // The file's box under its caption, as wide as the two columns above it, and the width the
    // screen has to spare: a path as long as the data folder's shows whole on a narrow screen too.
    grid->addWidget(lblFile, 2, 0);
    grid->addWidget(txtFile, 3, 0, 1, 2);
    grid->addWidget(cmdBrowse, 3, 2);
    grid->addWidget(cmdOK, 4, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch();

    // The handlers hang on clicked, which setChecked does not emit. optBackupAndRestore_Click can
    // therefore check its button itself without being entered again.
    connect(optBackup, &QRadioButton::clicked, this, [this] { optBackupAndRestore_Click(0); });
    connect(optRestore, &QRadioButton::clicked, this, [this] { optBackupAndRestore_Click(1); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

bool frmBackupAndRestore::isRestore() const
{
    return optRestore->isChecked();
}

void frmBackupAndRestore::Form_Load()
{
    // The constructor left backup mode checked, so the box gets a backup path: the last one used,
    // or the proposed one when that is empty.
    const QString proposed = BackupRestore::proposedBackupPath();
    const QString last = AppSettings::lastBackup(proposed);
    txtFile->setText(last.isEmpty() ? proposed : last);
}

// Index 0 selects backup and every other value restore. The button is checked here too, so a
// direct call leaves the screen as a click would.
void frmBackupAndRestore::optBackupAndRestore_Click(int Index)
{
    const QString proposed = BackupRestore::proposedBackupPath();
    if (Index == 0) {
        optBackup->setChecked(true);
        lblFile->setText(QStringLiteral("Backup data to file:"));
        const QString last = AppSettings::lastBackup(proposed);
        txtFile->setText(last.isEmpty() ? proposed : last);
        cmdOK->setText(QStringLiteral("Backup &Data"));
    } else {
        optRestore->setChecked(true);
        lblFile->setText(QStringLiteral("Restore data from file:"));
        cmdOK->setText(QStringLiteral("Restore &Data"));
        // Unlike the backup branch, an empty result is shown as it is: the box stays empty until
        // the user names a file to restore.
        txtFile->setText(AppSettings::lastBackup(proposed));
    }
}

void frmBackupAndRestore::cmdBrowse_Click()
{
    Prompts &prompts = Prompts::current();
    try {
        if (isRestore()) {
            const QString chosen = prompts.openFile(Version::productNameText() + QStringLiteral(" Restore"),
                                                    AppSettings::lastBackup(QString()), backupFilter);
            // A cancelled dialog gives an empty path, and the box keeps its text.
            if (!chosen.isEmpty())
                txtFile->setText(chosen);
            return;
        }
        QString initial = AppSettings::lastBackup(BackupRestore::proposedBackupPath());
        for (;;) {
            // The extension is dealt with before the test for Cancel, so that test relies on
            // withBackupExtension leaving an empty path empty.
            const QString chosen = BackupRestore::withBackupExtension(
                prompts.saveFile(Version::productNameText() + QStringLiteral(" Backup"), initial, backupFilter, false));
            if (chosen.isEmpty())
                return; // Cancel
            // Stored before the space check, so the choice stays in the box even when the user
            // then answers No. It is also where the next round's dialog starts.
            txtFile->setText(chosen);
            initial = chosen;
            const BackupRestore::Space space = BackupRestore::checkSpace(chosen);
            if (space.room)
                return;
            // Yes goes round the loop to choose another place; any other answer leaves the chosen
            // path standing, and backup() checks the space again.
            if (Notices::message(BackupRestore::notEnoughSpaceText(space, true), Prompts::Buttons::YesNo, Prompts::Icon::Question,
                                 Version::productNameText())
                != Prompts::Answer::Yes)
                return;
        }
    } catch (const std::exception &error) {
        tellBackupFailure(error);
    }
}

void frmBackupAndRestore::cmdOK_Click()
{
    if (isRestore())
        restore();
    else
        backup();
}

void frmBackupAndRestore::backup()
{
    const QString path = txtFile->text();
    try {
        // Tested before the overwrite question: the live database exists as a file, so the user
        // would otherwise be asked about overwriting it.
        if (BackupRestore::namesLiveDatabase(path)) {
            warn(BackupRestore::liveDatabaseRefusal(path));
            return;
        }
        // The old file stays until a complete new backup takes its place.
        if (QFileInfo(path).isFile()
            && Notices::message(QStringLiteral("The file ") + path
                                    + QStringLiteral(" already exists.  Do you want to over write it?"),
                                Prompts::Buttons::YesNo, Prompts::Icon::Question, Version::productNameText())
                != Prompts::Answer::Yes)
            return;

        {
            const BusyCursor hourglass;
            // Needed although Browse checks too: the path may have been typed, or the free space
            // may have changed since. There is no loop here, as the user can edit the path on the
            // screen.
            const BackupRestore::Space space = BackupRestore::checkSpace(path);
            if (!space.room) {
                Notices::inform(BackupRestore::notEnoughSpaceText(space, false), Prompts::Icon::Question,
                                Version::productNameText());
                return;
            }
            BackupRestore::writeBackup(path);
            // The path is remembered only once writeBackup has returned without throwing. A
            // failure to save the setting is shown, but the backup stands and the success message
            // still follows.
            Notices::showAny(Settings::setText(Settings::Keys::lastBackup, path).failure);
        }
        Notices::inform(QStringLiteral("Your data has been successfully backed up!"), Prompts::Icon::Information,
                        Version::productNameText());
    } catch (const std::exception &error) {
        tellBackupFailure(error);
    }
}

void frmBackupAndRestore::restore()
{
    const QString path = txtFile->text();
    try {
        if (BackupRestore::namesLiveDatabase(path)) {
            warn(BackupRestore::liveDatabaseRefusal(path));
            return;
        }
        // Declared outside the block so that the closing message can use it after the busy cursor
        // has gone.
        QString notUpToDate;
        {
            const BusyCursor hourglass;
            // This order matters: the data step must work on the restored database, and an
            // exception from restoreFrom skips both it and the message that claims success.
            BackupRestore::restoreFrom(path);
            notUpToDate = bringRestoredDataUpToDate();
        }
        Notices::inform(restoredText(notUpToDate), notUpToDate.isEmpty() ? Prompts::Icon::Information : Prompts::Icon::Warning,
                        Version::productNameText());
    } catch (const std::exception &error) { // NotOurDatabase among them
        tellBackupFailure(error);
    }
}

namespace BackupRestore {

void exitBackup()
{
    Prompts &prompts = Prompts::current();
    try {
        // Zero or a negative setting means no question at all.
        if (AppSettings::promptForBackup() <= 0)
            return;
        if (Notices::message(QStringLiteral("You should occasionally backup your information.  Would you like to backup "
                                            "your data now?"),
                             Prompts::Buttons::YesNo, Prompts::Icon::Question, Version::productNameText())
            != Prompts::Answer::Yes)
            return;

        // In the data folder: the name alone would land in whatever folder the program started from.
        QString proposed = proposedBackupPath();
        QString chosen;
        // Repeats until a path has room. Cancel leaves without a backup, and the live database's
        // own path or a Yes to choosing again brings the dialog back, starting from the last
        // choice.
        for (;;) {
            chosen = withBackupExtension(prompts.saveFile(Version::productNameText() + QStringLiteral(" Backup"), proposed,
                                                          QStringLiteral("Backup (*.bak)"), true));
            if (chosen.isEmpty())
                return; // Cancel
            proposed = chosen;
            if (namesLiveDatabase(chosen)) {
                Notices::inform(liveDatabaseRefusal(chosen), Prompts::Icon::Warning, Version::productNameText());
                continue;
            }
            const Space space = checkSpace(chosen);
            if (space.room)
                break;
            if (Notices::message(notEnoughSpaceText(space, true), Prompts::Buttons::YesNo, Prompts::Icon::Question,
                                 Version::productNameText())
                != Prompts::Answer::Yes) {
                // Declining another place ends the program here with code 0; the return keeps the
                // code below from writing to a place without room should the call come back.
                ProgramEnd::now(0);
                return;
            }
        }

        // A read-only database file is made writable for the compaction's lock.
        const QString live = liveDatabasePath();
        // Only the owner's write bit is added and the others are kept: owner read alone, 0x4000,
        // becomes 0x6000 with WriteOwner's 0x2000.
        const QFileDevice::Permissions permissions = QFile::permissions(live);
        if (!(permissions & QFileDevice::WriteOwner))
            QFile::setPermissions(live, permissions | QFileDevice::WriteOwner);
        // No message follows a success here, unlike in backup().
        writeBackup(chosen);
    } catch (const std::exception &error) {
        // The main window's closeEvent calls this function, so an exception is told here rather
        // than passed on into Qt's event handling.
        tellBackupFailure(error);
    }
}

} // namespace BackupRestore
