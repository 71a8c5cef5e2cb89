/*
 * Builds the surroundings a mailing test runs in: the fixture installs scripted prompts, fake
 * printers, fixed locale patterns and a recording report maker for the whole process, then creates
 * the main window on top of them. Tests queue answers beforehand; messages and file prompts take
 * the next one and log what was asked, while modal dialogs are handled from a timer. Screens and
 * choices go through the window and its combo boxes, but the data helpers write rows straight to
 * the database. The destructor takes the installed objects out again, so two fixtures must not
 * live at once.
 */
#include "mailingfixture.h"

#include "app/childscreen.h"
#include "mailing/mailingscreen.h"
#include "home/frmoverview.h"
#include "mailing/mailingscreens.h"
#include "platform/settings.h"
#include "report_ui/model/reportmaker.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QTest>

QStringList MailingPrompts::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out << s.text;
    return out;
}

Prompts::Answer MailingPrompts::message(const QString &text, Buttons buttons, Icon icon, const QString &)
{
    // Null when no override cursor is set, which counts as not busy.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    shown.append({text, buttons, icon, cursor && cursor->shape() == Qt::WaitCursor});
    // An unscripted message is answered by its buttons: Ok for Ok, No for YesNo, Cancel for the
    // rest. A test that needs a Yes has to queue it.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<QFont> MailingPrompts::chooseFont(const QFont &initial, const QString &)
{
    fontsOffered << initial;
    return fonts.isEmpty() ? std::nullopt : fonts.takeFirst();
}

std::optional<QColor> MailingPrompts::chooseColor(const QColor &, const QString &)
{
    return colours.isEmpty() ? std::nullopt : colours.takeFirst();
}

// Open, save and folder prompts share this one queue, so names must be queued in the order the
// prompts come. An empty queue cancels just as a queued "" does.
QString MailingPrompts::nextFile(const QString &initial)
{
    proposedFiles << initial;
    return files.isEmpty() ? QString() : files.takeFirst();
}

ModalHandler::ModalHandler(std::function<void(QDialog &)> handler) : m_handler(std::move(handler))
{
    // A modal dialog blocks the code that opened it, but its own event loop still fires this
    // timer, which is how the handler gets to run.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        shown << dialog->objectName();
        if (m_handler)
            m_handler(*dialog);
        // Without this, a dialog the handler ignores would stay open and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    m_timer.start(5);
}

MailingFixture::MailingFixture(MainWindow mainWindow)
{
    // Paper sizes are in twips, 1440 to the inch: 12240 x 15840 is Letter's 8.5 x 11 inches.
    printers.addPrinter({QStringLiteral("Office Laser"),
                         {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}, {QStringLiteral("Envelope #10"), 20, QSizeF(5940, 13680)}},
                         {{QStringLiteral("Automatic"), 7}},
                         1},
                        true);
    printers.addPrinter({QStringLiteral("Envelope Printer"), {{QStringLiteral("Envelope #10"), 20, QSizeF(5940, 13680)}},
                         {{QStringLiteral("Automatic"), 7}}, 20});
    PrinterBackend::install(&printers);
    LocalePatterns::install(&patterns);
    Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
    registerMailingScreens();
    registerHomeScreens();
    // All reports write to the one log, so its entries keep their order across reports.
    ReportMaker::install([this](const QString &name) -> std::unique_ptr<IReportObject> {
        ++reportsMade;
        reportLog.append({QStringLiteral("report"), name});
        return std::make_unique<RecordingReport>(&reportLog);
    });
    window = std::make_unique<frmMDI>();
    // Here db stays null, so c() and the data helpers can't be used until the test has set it.
    if (mainWindow == MainWindow::NotLoaded)
        return;
    db = std::make_unique<CDBConnection>();
    window->MDIForm_Load();
    // Drops what loading itself reported, so tests count only their own messages.
    prompts.shown.clear();
}

MailingFixture::~MailingFixture()
{
    // The window goes while its database and the installed objects still exist; the report maker
    // follows because it captures this fixture.
    window.reset();
    db.reset();
    ReportMaker::install({});
    frmViewOptions::setFunction({});
    ChildScreens::setFactory(QStringLiteral("frmEnvelopes"), {});
    ChildScreens::setFactory(QStringLiteral("frmLabels"), {});
    ChildScreens::setFactory(QStringLiteral("frmOverview"), {});
    LocalePatterns::install(nullptr);
    PrinterBackend::install(nullptr);
}

MailingScreen &MailingFixture::open(const char *screen)
{
    window->ClickSlider(QString::fromLatin1(screen));
    auto *opened = qobject_cast<MailingScreen *>(window->activeScreen());
    if (!opened)
        qFatal("The screen did not open");
    return *opened;
}

namespace {

void chooseIn(QComboBox *combo, const QString &text)
{
    // Matches the whole text, case included.
    const int index = combo->findText(text);
    if (index < 0)
        qFatal("No row %s", qPrintable(text));
    combo->setCurrentIndex(index);
    // setCurrentIndex doesn't emit activated, which Qt keeps for a user's choice, so it is emitted
    // by hand, even when the row was already current.
    emit combo->activated(index);
}

} // namespace

void MailingFixture::chooseKind(MailingScreen &screen, const QString &kind)
{
    chooseIn(screen.findChild<QComboBox *>(QStringLiteral("cboEventTypes")), kind);
}

void MailingFixture::chooseParty(MailingScreen &screen, const QString &text)
{
    chooseIn(screen.findChild<QComboBox *>(QStringLiteral("cboParties")), text);
}

void MailingFixture::choosePaper(MailingScreen &screen, const QString &name)
{
    chooseIn(screen.findChild<QComboBox *>(QStringLiteral("cboPaperNames")), name);
}

bool MailingFixture::toolEnabled(const char *tool) const
{
    return window->tool(QString::fromLatin1(tool))->isEnabled();
}

// Keeps the order of the list below, so tests can compare the result with a fixed list.
QStringList MailingFixture::enabledScreenTools() const
{
    QStringList out;
    for (const char *tool : {"btnAdd", "btnDelete", "btnInviteAll", "btnUnInviteAll", "btnPrint"}) {
        if (toolEnabled(tool))
            out << QString::fromLatin1(tool);
    }
    return out;
}

qint32 MailingFixture::party(const QString &name, const QVariant &date, qint32 eventType)
{
    c().execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"), {eventType, name, date});
    return qint32(c().lastInsertId());
}

qint32 MailingFixture::trackedEvent(const QString &name)
{
    const qint32 partyId = party(name, QDate(2027, 6, 5), 2);
    c().execute(QStringLiteral("UPDATE Parties SET TrackInvitations = -1, TrackBudget = -1, TrackGifts = -1 WHERE PartyID = ?"),
                {partyId});
    return partyId;
}

// Writes four linked rows and returns the GroupID, not the guest's id.
qint32 MailingFixture::household(qint32 partyId, const QString &first, const QString &last, const QString &street, const QString &city)
{
    c().execute(QStringLiteral("INSERT INTO GroupIDs (Address, City, State, PostalCode, Country, Category) VALUES (?, ?, 'NY', '10001', '', "
                               "'Friends')"),
                {street, city});
    // Read before the next insert, which replaces the last id.
    const qint32 groupId = qint32(c().lastInsertId());
    c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName) VALUES (?, 0, 'Mr.', ?, ?)"),
                {groupId, first, last});
    const qint32 guestId = qint32(c().lastInsertId());
    c().execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {partyId, groupId});
    c().execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, -1)"), {partyId, guestId});
    return groupId;
}

qint32 MailingFixture::envelopeSetup(qint32 partyId, qint32 typeId)
{
    c().execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)"), {partyId, typeId});
    return qint32(c().lastInsertId());
}

qint32 MailingFixture::labelSetup(qint32 partyId, qint32 typeId, const QVariant &labelId)
{
    c().execute(QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID, LabelID) VALUES (?, ?, ?)"), {partyId, typeId, labelId});
    return qint32(c().lastInsertId());
}

qint32 MailingFixture::familyPartyId()
{
    return window->FamilyAndFriendsPartyID();
}
