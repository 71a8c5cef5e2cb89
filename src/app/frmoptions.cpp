/*
 * Puts two on/off settings and the database folder on screen and stores each change as it is made,
 * with no separate save step. Form_Load fills the widgets from the stored values; a box that
 * changes goes through chkOptions_Click, which writes the setting at the same index in keyOf. The
 * browse button repeats a file dialog until the user picks a usable file, cancels or gives up. The
 * chosen folder then goes to the current context, or straight to the settings when there is no
 * context.
 */
#include "app/frmoptions.h"

#include "app/model/currentcontext.h"
#include "app/model/programend.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "version.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QDir>
#include <QSignalBlocker>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order matches chkOptions: index 0 is the tips box, index 1 the backup box. chkOptions_Click
// finds the key by the box's index, so a new order here needs the same change in the constructor
// and in Form_Load.
const Settings::Key keyOf[2] = {Settings::Keys::showTipsAtStartup, Settings::Keys::promptForBackup};

// A stored value shows ticked when it is 1 or more, clear when it is 0 or less; a value that is
// not a number shows as the default (ticked).
bool storedTicked(Settings::Key key)
{
    // Only a ConversionError is turned into a value here; it would otherwise leave Form_Load
    // before the remaining widgets are filled. Other exceptions pass on to the caller.
    try {
        return Settings::wholeNumber(key, 1) > 0;
    } catch (const Settings::ConversionError &) {
        return true;
    }
}

} // namespace

frmOptions::frmOptions(QWidget *parent) : ChildScreen(QStringLiteral("frmOptions"), parent)
{
    auto *layout = new QVBoxLayout(this);
    addHeader(layout, this, QStringLiteral(" Options"));

    chkOptions[0] = new QCheckBox(QStringLiteral("Show tips at startup"), this);
    chkOptions[0]->setObjectName(QStringLiteral("chkOptions_0"));
    // Form_Load replaces this text with one that ends in the product name.
    chkOptions[1] = new QCheckBox(QStringLiteral("Prompt to backup data when exiting"), this);
    chkOptions[1]->setObjectName(QStringLiteral("chkOptions_1"));
    layout->addWidget(chkOptions[0]);
    layout->addWidget(chkOptions[1]);

    auto *row = new QHBoxLayout;
    auto *lblFile = new QLabel(QStringLiteral(" Database location:"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    row->addWidget(lblFile);
    row->addWidget(txtPath, 1);
    row->addWidget(cmdBrowse);
    layout->addLayout(row);
    layout->addStretch();

    // A box that changes state, by the user or at load, stores its key at once.
    for (int index = 0; index < 2; ++index)
        connect(chkOptions[index], &QCheckBox::toggled, this, [this, index](bool checked) { chkOptions_Click(index, checked); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
}

void frmOptions::Form_Load()
{
    chkOptions[1]->setText(QStringLiteral("Prompt to backup data when exiting ") + Version::productNameText());
    // A new box starts clear, so on the first load only a setting that shows ticked raises toggled
    // and is written back. A stored 5 therefore becomes 1, while a stored 0 or -3 raises no signal
    // and stays as it is.
    chkOptions[0]->setChecked(storedTicked(Settings::Keys::showTipsAtStartup));
    chkOptions[1]->setChecked(storedTicked(Settings::Keys::promptForBackup));
    txtPath->setText(CurrentContext::instance() ? CurrentContext::instance()->AppDataPath() : CDBConnection::dataFolder());
}

void frmOptions::chkOptions_Click(int Index, bool checked)
{
    if (Notices::showAny(Settings::setText(keyOf[Index], checked ? QStringLiteral("1") : QStringLiteral("0")).failure))
        return;
    // Not saved (the user has been told): the box shows what is stored.
    const QSignalBlocker quiet(chkOptions[Index]);
    // The opposite of checked is the state before the change. With signals blocked, setting it
    // does not raise toggled, which would call this method again and try another store.
    chkOptions[Index]->setChecked(!checked);
}

// Each retry opens the dialog at the folder in txtPath, not at the one just turned down, because
// txtPath changes only after a file has passed both checks. An exception ends the loop with a
// message.
void frmOptions::cmdBrowse_Click()
{
    Prompts &prompts = Prompts::current();
    const QString databaseName = QString::fromLatin1(CDBConnection::databaseFileName);
    try {
        for (;;) {
            const QString chosen = prompts.openFile(
                Version::productNameText() + QStringLiteral(" Database location"), QDir(txtPath->text()).filePath(databaseName),
                QStringLiteral("Nimbrel Database (KelvoraDB.mdb);;All Files (*.*)"));
            if (chosen.isEmpty())
                return; // Cancel changes nothing
            const QFileInfo file(chosen);
            // The file name is dropped for storing: D:/Data/KelvoraDB.mdb gives D:/Data.
            const QString folder = file.absolutePath();
            // isFile is false for a missing path and also for a folder, so both lead to the
            // question.
            if (!file.isFile()) {
                if (Notices::message(
                        QStringLiteral(" The Kelvora database was not found at the following location: ") + QStringLiteral("\n\n")
                            + QDir::toNativeSeparators(folder) + QStringLiteral("\n\n")
                            + QStringLiteral("Would you like to try to locate the ")
                            + QStringLiteral("Kelvora database again?  If you select no, the application will exit."),
                        Prompts::Buttons::YesNo, Prompts::Icon::Critical, Version::productNameText())
                    == Prompts::Answer::Yes)
                    continue;
                ProgramEnd::now(0);
                return;
            }
            // The whole path is checked, file name included, not just the folder that gets stored.
            if (!Connection::pathFits(chosen)) {
                Notices::inform(QStringLiteral("The ") + Version::productNameText()
                                    + QStringLiteral(" database cannot be used at the following location, because its path is "
                                                     "longer than the database can take: ")
                                    + QStringLiteral("\n\n") + QDir::toNativeSeparators(folder) + QStringLiteral("\n\n")
                                    + QStringLiteral("Choose a folder with a shorter path."),
                                Prompts::Icon::Warning, Version::productNameText());
                continue;
            }
            CurrentContext *context = CurrentContext::instance();
            Notices::showAny((context ? context->setAppDataPath(folder) : Settings::setText(Settings::Keys::dataPath, folder)).failure);
            txtPath->setText(folder);
            return;
        }
    } catch (const std::exception &error) {
        Notices::tellFailure(error, Prompts::Icon::Warning, Version::productNameText());
    }
}
