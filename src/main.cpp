#include "app/currentcontext.h"
#include "app/frmsplash.h"
#include "app/singleinstance.h"
#include "app/submain.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "version.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

// Until the main window arrives: a plain window that holds the current context and says whether
// the database could be opened.
class StandInMainWindow final : public MainWindowHost
{
public:
    void load() override
    {
        m_context.initialiseAtLoad(QCoreApplication::applicationDirPath());
        m_window.setWindowTitle(QString::fromLatin1(Version::productName));
        m_window.resize(1000, 700);
        CDBConnection connection;
        const QString status = connection.DBConnection().isOpen()
                                   ? QStringLiteral("Database: ") + m_context.databaseFilePath()
                                   : QStringLiteral("No database at ") + m_context.databaseFilePath();
        m_window.statusBar()->showMessage(status);
        m_window.setCentralWidget(new QLabel(status));
        frmSplash::closeSplash();
    }

    void show() override { m_window.show(); }

    // Another start asked for the window: restore it if minimised and bring it to the front.
    void activate()
    {
        if (!m_window.isVisible())
            return;
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
        m_window.raise();
        m_window.activateWindow();
    }

private:
    CurrentContext m_context;
    QMainWindow m_window;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Version::productName));
    QApplication::setOrganizationName(QString::fromLatin1(Version::productName));
    QApplication::setApplicationVersion(QString::fromLatin1(Version::text));

    StandInMainWindow mainWindow;
    SingleInstance instance;
    QObject::connect(&instance, &SingleInstance::activationRequested, [&mainWindow] { mainWindow.activate(); });

    const SubMain::Result started = SubMain::Main(mainWindow, instance);
    if (started.ended)
        return started.exitCode;
    return app.exec();
}
