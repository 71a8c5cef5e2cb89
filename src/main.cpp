#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "version.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Version::productName));
    QApplication::setOrganizationName(QString::fromLatin1(Version::productName));
    QApplication::setApplicationVersion(QString::fromLatin1(Version::text));

    // Until the start-up sequence and the main window arrive, the program opens the database and
    // shows an empty window that says whether it could.
    CDBConnection connection;
    QMainWindow window;
    window.setWindowTitle(QString::fromLatin1(Version::productName));
    window.resize(1000, 700);
    const QString status = connection.DBConnection().isOpen()
                               ? QStringLiteral("Database: ") + CDBConnection::databasePath()
                               : QStringLiteral("No database at ") + CDBConnection::databasePath();
    window.statusBar()->showMessage(status);
    window.setCentralWidget(new QLabel(status));
    window.show();
    return app.exec();
}
