#pragma once

#include "app/frmmdi.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/module3.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "reportdoc/reportinterface.h"
#include "support/recordingreport.h"
#include "support/testsupport.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class MailingScreen;
class QDialog;

// Prompts that record every message and file dialog (with the path it proposed) and answer from
// scripts: questions, file names ("" cancels), fonts and colours (nullopt cancels).
class MailingPrompts final : public Prompts
{
public:
    MailingPrompts() { Prompts::install(this); }
    ~MailingPrompts() override { Prompts::install(nullptr); }

    struct Shown
    {
        QString text;
        Buttons buttons;
        Icon icon;
        bool busy = false; // shown under the wait cursor
    };
    QList<Shown> shown;
    QList<Answer> answers;
    QStringList files;
    QStringList proposedFiles;
    QList<std::optional<QFont>> fonts;
    QList<QFont> fontsOffered;
    QList<std::optional<QColor>> colours;

    QStringList texts() const;
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &initial, const QString &, FileDialogState *) override { return nextFile(initial); }
    QString saveFile(const QString &, const QString &initial, const QString &, bool, FileDialogState *) override { return nextFile(initial); }
    QString chooseFolder(const QString &, const QString &initial) override { return nextFile(initial); }
    std::optional<QFont> chooseFont(const QFont &initial, const QString &) override;
    std::optional<QColor> chooseColor(const QColor &, const QString &) override;

private:
    QString nextFile(const QString &initial);
};

// Runs a handler on every modal dialog that opens while it lives (the handler closes it); a dialog
// left open by the handler is rejected. Records the dialogs' object names.
class ModalHandler
{
public:
    explicit ModalHandler(std::function<void(QDialog &)> handler = {});
    QStringList shown;

private:
    QTimer m_timer;
    std::function<void(QDialog &)> m_handler;
};

// A fresh database, scripted prompts, two fake printers ("Office Laser", the default), the loaded
// main window with the mailing screens registered, and helpers to write test data.
struct MailingFixture
{
    // Whether the fixture loads the main window itself, or leaves the main window unloaded and the
    // database closed for a test that starts the program as a user does.
    enum class MainWindow { Loaded, NotLoaded };
    explicit MailingFixture(MainWindow mainWindow = MainWindow::Loaded);
    ~MailingFixture();

    // Opens the screen through the navigation bar.
    MailingScreen &open(const char *screen);
    // Chooses a kind ("Parties", ...), a party by its row text or a set-up by name, as the user does.
    void chooseKind(MailingScreen &screen, const QString &kind);
    void chooseParty(MailingScreen &screen, const QString &text);
    void choosePaper(MailingScreen &screen, const QString &name);
    // Whether a tool of the main window is enabled.
    bool toolEnabled(const char *tool) const;
    QStringList enabledScreenTools() const;

    qint32 party(const QString &name, const QVariant &date = QVariant(), qint32 eventType = 13);
    // A Bar Mitzvah on 5 June 2027 that tracks invitations, budget and gifts, so that every event
    // screen opens on it.
    qint32 trackedEvent(const QString &name);
    // A household of one person with an address, invited to the party.
    qint32 household(qint32 partyId, const QString &first, const QString &last, const QString &street, const QString &city);
    qint32 envelopeSetup(qint32 partyId, qint32 typeId);
    qint32 labelSetup(qint32 partyId, qint32 typeId, const QVariant &labelId = 1);
    qint32 familyPartyId();

    Connection &c() { return db->DBConnection(); }

    TestDatabase database;
    MailingPrompts prompts;
    FakePrinterBackend printers;
    FixedLocalePatterns patterns{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};
    std::unique_ptr<CDBConnection> db;
    std::unique_ptr<frmMDI> window;
    QList<QPair<QString, QVariant>> reportLog;
    int reportsMade = 0;
};
