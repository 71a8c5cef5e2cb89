/*
 * Starts the program: the application object comes first, then the screens, main window and
 * single-instance link, and SubMain::Main decides whether the event loop runs at all.
 */
#include "app/frmmdi.h"
#include "app/model/singleinstance.h"
#include "app/submain.h"
#include "platform/memorytuning.h"
#include "programscreens.h"
#include "version.h"
#include "widgets/textdirectionstyle.h"

#include <QApplication>

int main(int argc, char **argv)
{
    MemoryTuning::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Version::productName));
    QApplication::setOrganizationName(QString::fromLatin1(Version::productName));
    QApplication::setApplicationVersion(QString::fromLatin1(Version::text));
    TextDirectionStyle::install();

    registerProgramScreens();
    // The main window is made when start-up loads it, after the splash has shown.
    MDIHost mainWindow;
    SingleInstance instance;
    // Connected before start-up runs; instance is destroyed before mainWindow, so the captured
    // reference outlives the connection.
    QObject::connect(&instance, &SingleInstance::activationRequested, [&mainWindow] { mainWindow.activate(); });

    const SubMain::Result started = SubMain::Main(mainWindow, instance);
    // When start-up has already ended the program, its exit code is returned and the event loop is
    // never entered.
    if (started.ended)
        return started.exitCode;
    return app.exec();
}
