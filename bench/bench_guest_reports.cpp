// bench_guest_reports [--scale N] [database]: the guest reports over the benchmark database, each as
// the report catalogue hands it over with every criterion left on "*" (an empty filter, the entry's
// default sort), laid out by the report engine and written to PDF, with scripted prompts (the party
// attendance report's message about its columns is expected, any other message fails the run).
// Baseline of each report, in turn with it round after round: the bare SQL reads of the same rows
// (its statement and the figures and lines it reads beside it, set-based) and the same texts drawn
// into a PDF by a bare QPainter loop. Prints rows, pages, time to the page model and to PDF of each
// report with its ratio (the median of the pairwise ratios), and last "ratio <value>" of
// "RSVPs - Detailed", the heaviest: a line, a box and a sub-report per household.
#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "reportdoc/renderer.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/engine.h"
#include "reports_lib/report.h"
#include "reports_lib/rptpartyattendance.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// How many times each report and its baseline are measured in turn; the warm-up run that main
// makes before them is not among these.
constexpr int guestRounds = 5;

// The messages a report is expected to show, in order; anything else counts as a failure.
class GuestReportPrompts final : public Prompts
{
public:
    // Messages still to come. message() takes them off the front, and runGuestReport refills the
    // list before each run and requires it to be empty afterwards.
    QStringList expected;
    // Adds up over all reports and rounds, the warm-up runs included, and decides the exit status
    // of main.
    int unexpected = 0;

    // Only the head of the list is compared, so order matters. With A and B expected and B shown
    // first, B counts as unexpected, A is then taken off, and B stays in the list, which ends the
    // run in runGuestReport.
    Answer message(const QString &text, Buttons, Icon, const QString &title) override
    {
        // The emptiness test has to come first, as first() must not be called on an empty list.
        // The title must match as well as the text.
        if (!expected.isEmpty() && expected.first() == text && title == QLatin1String("Kelvora Reports")) {
            expected.removeFirst();
        } else {
            ++unexpected;
            QTextStream(stderr) << "message: " << text << '\n';
        }
        return Answer::Ok;
    }
    // The remaining prompts answer at once with no value, as a cancelled dialog would, so a
    // scripted run does not wait for a user.
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFile(const QString &, const QString &, const QString &, FileDialogState *) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, bool, FileDialogState *) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QFont> chooseFont(const QFont &, const QString &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
};

// One report of the table: its catalogue entry, its sort, the messages it shows, and what its
// baseline reads.
struct GuestReport
{
    // Sets the fixed part of an entry; the measured fields below keep their defaults until the
    // runs fill them.
    GuestReport(QString entry, QString sort, QStringList shown, QStringList reads)
        : name(std::move(entry)), sqlOrderBy(std::move(sort)), messages(std::move(shown)), baselineQueries(std::move(reads))
    {
    }
    // Serves as the key for the catalogue lookup, as the report's ReportName property and as the
    // label in the printed results.
    QString name;
    // The baseline does not read this field. Its order is written into the SQL of baselineQueries,
    // so a changed sort has to be changed there too for both sides to order the rows alike.
    QString sqlOrderBy; // the entry's default sort
    // Copied into the prompts at the start of each run, so the list here stays whole for the next
    // round.
    QStringList messages;
    // Run one after another within a single timed stretch; of their results only the row counts
    // are used.
    QStringList baselineQueries;
    // measured
    int rows = 0;
    // Like rows, overwritten by each run, so the printed figure is that of the last one.
    int pages = 0;
    // One sample per run, from before the catalogue lookup to the end of the report's run().
    std::vector<double> modelMs;
    // Counted from the same start as modelMs and so containing it: a model ready after 40 ms and a
    // PDF finished 10 ms later give 40 here above and 50 in this list.
    std::vector<double> pdfMs;
    // Unlike the two lists above, this one and drawMs hold consecutive stretches: the reads first,
    // then the drawing, which together make up about the whole baseline time.
    std::vector<double> sqlMs;
    std::vector<double> drawMs;
    // The pages of the latest run. bareGuestReport draws from them, so a report must have run once
    // before its baseline can.
    ReportDoc::Document document;
};

// The report as the catalogue hands it to the preview, run and written to PDF; returns milliseconds.
double runGuestReport(GuestReport &r, const QString &database, const QString &pdf, FakePrinterBackend &printers,
                      GuestReportPrompts &prompts)
{
    // Assigning the whole list, rather than adding to it, starts each run with exactly this
    // report's messages.
    prompts.expected = r.messages;
    QElapsedTimer timer;
    // Started before the factory is made, so that looking up the report and setting its properties
    // count as part of its time.
    timer.start();
    Report factory;
    // The object lives until this function returns, so whatever the baseline needs later has to be
    // copied out of it into r.
    const auto object = factory.GetNewReport(r.name);
    if (!object)
        qFatal("no report %s", qPrintable(r.name));
    // The report gets the path of the database file, not an open connection, so its own way of
    // reaching the data is part of the measured time. The baseline uses the connection that main
    // holds open.
    const QList<QPair<QString, QVariant>> properties = {{QStringLiteral("TimeFormat"), QStringLiteral("h:nn AP")},
                                                        {QStringLiteral("DateFormat"), QStringLiteral("mm/dd/yyyy")},
                                                        {QStringLiteral("ConnectionString"), database},
                                                        {QStringLiteral("SQLWhere"), QString()},
                                                        {QStringLiteral("SQLOrderBy"), r.sqlOrderBy},
                                                        {QStringLiteral("Criteria"), QString()},
                                                        {QStringLiteral("ReportName"), r.name}};
    // A property that is refused ends the program, since a report running without its sort or
    // formats would give a time for different work.
    for (const auto &[name, value] : properties)
        if (!object->setProperty(name, value))
            qFatal("%s has no property %s", qPrintable(r.name), qPrintable(name));
    // Set before run(), so the layout has a known printer and paper and does not depend on what is
    // installed on the machine.
    object->setPrinter(ReportPrinter(printers));
    if (!object->run())
        qFatal("%s failed: %s", qPrintable(r.name), qPrintable(object->errorText()));
    // Taken before the messages and the PDF, so this sample covers the data and the page model
    // alone.
    r.modelMs.push_back(Bench::msSince(timer));
    // What the report has to say comes back with its run; the preview shows it then, as here.
    for (const Notice &note : object->notes())
        prompts.message(note.text, Prompts::Buttons::Ok, note.icon, note.title);
    // The result is the text of the problem, and an empty one means the file was written.
    const QString problem = ReportDoc::writePdf(object->document(), pdf);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    // Read before the checks and the copying of the document below, so that this bookkeeping is
    // not charged to the report.
    const double total = Bench::msSince(timer);
    r.pdfMs.push_back(total);
    // Whatever is left in the list was never shown, which is fatal at once. A message too many is
    // merely counted and lets the run go on, to fail at the end of main.
    if (!prompts.expected.isEmpty())
        qFatal("%s did not show: %s", qPrintable(r.name), qPrintable(prompts.expected.join(QStringLiteral(" / "))));
    // The record count is reached through the engine's own class, so a report added to the table
    // has to derive from Engine::Report.
    r.rows = dynamic_cast<Engine::Report *>(object.get())->dataControl().recordset().recordCount();
    r.pages = object->document().pageCount();
    // Kept for the baseline, which draws these texts after the report object is gone.
    r.document = object->document();
    return total;
}

// The bare reads of the report's rows, then its texts drawn page by page.
double bareGuestReport(GuestReport &r, Connection &c, const QString &pdf)
{
    // One timer covers the reads and the drawing. The pages come from r.document, which a report
    // run must have filled before.
    QElapsedTimer timer;
    timer.start();
    qint64 values = 0;
    for (const QString &sql : r.baselineQueries)
        values += c.query(sql).recordCount();
    r.sqlMs.push_back(Bench::msSince(timer));
    // The drawing starts here: with 12 ms on the timer now and 40 ms at the end, drawMs gets 28.
    const double drawStart = Bench::msSince(timer);
    QPdfWriter writer(pdf);
    // At 1440 dots per inch one device unit is one twip, so the rectangles of the page model can
    // be drawn without scaling.
    writer.setResolution(1440);
    // Declared after the writer and therefore destroyed before it, as a painter must not outlive
    // the device it paints on.
    QPainter painter;
    bool first = true;
    // Each font made once: (spec, font).
    std::vector<std::pair<ReportDoc::FontSpec, QFont>> fonts;
    // The return type is spelled out because a deduced one would copy the font. The reference
    // holds until the next new font, as growing the vector can move its elements, so callers use
    // it at once and do not keep it.
    const auto fontOf = [&fonts](const ReportDoc::FontSpec &spec) -> const QFont & {
        for (const auto &known : fonts)
            if (known.first == spec)
                return known.second;
        fonts.emplace_back(spec, ReportDoc::twipsFont(spec));
        return fonts.back().second;
    };
    for (const ReportDoc::Page &page : r.document.pages) {
        // The layout has to be set before begin() or newPage() to apply to the page about to
        // start. Twips divided by 20 are points: a width of 12240 becomes 612, or 8.5 inches. With
        // no margins the origin is the corner of the sheet, and Portrait takes width and height as
        // given.
        writer.setPageLayout(QPageLayout(QPageSize(page.size / 20.0, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        // begin() opens the first page itself, so newPage() is called from the second page on;
        // calling it for the first as well would leave a blank sheet in front.
        if (first) {
            painter.begin(&writer);
            // The pen is set after begin(), which resets the painter's state. Its width of 15
            // units is 1/96 inch at this resolution.
            painter.setPen(QPen(Qt::black, 15));
            first = false;
        } else {
            writer.newPage();
        }
        // Texts and check boxes are drawn; an item of another kind matches neither branch and is
        // passed over.
        for (const ReportDoc::Item &item : page.items) {
            if (const auto *text = std::get_if<ReportDoc::TextItem>(&item)) {
                const QFont &font = fontOf(text->font);
                // Setting a font costs time even if it is the same, so it is done on a change
                // only. It also happens before the save() below, so the font is still the current
                // one after restore().
                if (painter.font() != font)
                    painter.setFont(font);
                // drawText takes the baseline, not the top of the text, so the ascent is added: a
                // top of 1000 with an ascent of 180 puts the baseline at 1180.
                const QPointF at(text->rect.left(), text->rect.top() + ReportDoc::twipsMetrics(text->font).ascent());
                if (text->angle == 0) {
                    painter.drawText(at, text->text);
                } else {
                    // Saved so that the shift and the turn apply to this one text and the next
                    // item starts from page coordinates again.
                    painter.save();
                    painter.translate(text->rect.center());
                    // The angle is in tenths of a degree. QPainter turns clockwise for positive
                    // values, so the sign is reversed: 900 becomes -90, a quarter turn
                    // anticlockwise.
                    painter.rotate(-text->angle / 10.0);
                    // After a quarter turn the text runs along the rectangle's height, so it
                    // starts half a height before the centre: a height of 2880 gives -1440.
                    painter.drawText(QPointF(-text->rect.height() / 2, 0), text->text);
                    painter.restore();
                }
            } else if (const auto *box = std::get_if<ReportDoc::CheckBoxItem>(&item)) {
                // Just the outline is drawn, whatever the state of the box.
                painter.drawRect(box->rect);
            }
        }
    }
    // A document with no pages never began the painter, and end() is meant for an active one.
    // Ending also completes the PDF, so it belongs inside the measured drawing time.
    if (painter.isActive())
        painter.end();
    r.drawMs.push_back(Bench::msSince(timer) - drawStart);
    if (values < 0)
        qFatal("no rows");
    // The reads and the drawing together, to be set against the report's total that includes its
    // PDF.
    return Bench::msSince(timer);
}

// What the guest reports read beside their statements, every party at once.
const QString answerCountsSql = QStringLiteral(
    "SELECT PartyDetails.PartyID, Count(*), Sum(PartyDetails.RSVPd = -1) FROM PartyDetails GROUP BY PartyDetails.PartyID");
// A comparison yields 1 or 0, so each Sum counts the rows where it holds; yes is stored as -1.
// Attending values of -1, 0 and -1 give 2. A party without invitees gets no row at all.
const QString guestCountsSql = QStringLiteral(
    "SELECT Invitees.PartyID, Count(*), Sum(Invitees.Attending = -1), Sum(GuestNames.Type < 2), Sum(GuestNames.Type = 2), "
    "Sum(Invitees.Attending = -1 AND GuestNames.Type < 2), Sum(Invitees.Attending = -1 AND GuestNames.Type = 2), "
    "Sum(Invitees.Attending = -1 AND Invitees.MenuID IS NOT NULL) "
    "FROM Invitees INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID GROUP BY Invitees.PartyID");
// Joined on the party as well as the menu number, so a choice is matched within its own party.
// Attending guests with no matching menu row drop out of the inner join.
const QString mealSummarySql = QStringLiteral(
    "SELECT Invitees.PartyID, Menu.MenuItem, Count(*) FROM Invitees INNER JOIN Menu ON Invitees.PartyID = Menu.PartyID "
    "AND Invitees.MenuID = Menu.MenuID WHERE Invitees.Attending = -1 GROUP BY Invitees.PartyID, Menu.MenuItem");
// Counts invitees per party and category, all of them or the attending ones. The filter text ends
// in a space because GROUP BY follows the placeholder directly.
QString categorySummarySql(bool attending)
{
    return QStringLiteral("SELECT Invitees.PartyID, GroupIDs.Category, Count(*) FROM GroupIDs INNER JOIN GuestNames ON "
                          "GroupIDs.GroupID = GuestNames.GroupID INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID %1"
                          "GROUP BY Invitees.PartyID, GroupIDs.Category")
        .arg(attending ? QStringLiteral("WHERE Invitees.Attending = -1 ") : QString());
}
// One row per party and household with somebody attending; a household where nobody attends has no
// row rather than a zero.
const QString attendingByHouseholdSql = QStringLiteral(
    "SELECT Invitees.PartyID, GuestNames.GroupID, Count(*) FROM GuestNames INNER JOIN Invitees ON "
    "GuestNames.GuestID = Invitees.GuestID WHERE Invitees.Attending = -1 GROUP BY Invitees.PartyID, GuestNames.GroupID");

// The reports' statements, written out.
// Guests with Roles: the invitees with a role.
const QString rolesSql = QStringLiteral(
    "SELECT GuestNames.GuestID, GroupIDs.Address, GroupIDs.City, GroupIDs.State, GroupIDs.PostalCode, "
    "GroupIDs.Country, GroupIDs.Category, GroupIDs.HPhone, trim(GuestNames.GTitle || ' ' || "
    "GuestNames.GFName) || ' ' || trim(GuestNames.GLName || ' ' || GuestNames.GSuffix) AS Name, "
    "GuestNames.GCName, EventTypeRoles.RoleName, GuestNames.GTitle, GuestNames.GFName, "
    "GuestNames.GLName, GuestNames.GSuffix, GuestNames.Type FROM EventTypeRoles INNER JOIN ((GroupIDs "
    "INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) INNER JOIN Invitees ON "
    "GuestNames.GuestID = Invitees.GuestID) ON EventTypeRoles.RoleID = Invitees.RoleID  ORDER BY "
    "EventTypeRoles.RoleName, GuestNames.GLName COLLATE USERLOCALE, GuestNames.GFName COLLATE "
    "USERLOCALE, GuestNames.GuestID, Invitees.PartyID");
// Guest Party Attendance: every guest's answer to every event.
const QString partyAttendanceSql = QStringLiteral(
    "SELECT GuestPartyAttendance.Category, GuestPartyAttendance.Name, GuestPartyAttendance.GuestID, "
    "GuestPartyAttendance.PartyName, GuestPartyAttendance.Attending From GuestPartyAttendance  ORDER BY "
    "GuestPartyAttendance.Category COLLATE NOCASE, GuestPartyAttendance.Name COLLATE USERLOCALE, "
    "GuestPartyAttendance.GuestID");
// RSVPs - One-line: each invited household.
const QString rsvpOneLineSql = QStringLiteral(
    "SELECT PartyDetails.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
    "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Notes, "
    "PartyDetails.GroupID, PartyDetails.RSVPd, PartyDetails.RSVPNote, GroupIDs.Category FROM Parties "
    "INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID INNER JOIN GroupIDs ON "
    "GroupIDs.GroupID = PartyDetails.GroupID INNER JOIN GuestNames ON GroupIDs.GroupID = "
    "GuestNames.GroupID INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND "
    "Invitees.PartyID = Parties.PartyID  Where Invitees.[Primary] = -1 ORDER BY Parties.Date, "
    "Parties.PartyName, Parties.PartyID, trim(GuestNames.GLName) COLLATE USERLOCALE, "
    "trim(GuestNames.GSuffix) COLLATE USERLOCALE, trim(GuestNames.GFName) COLLATE USERLOCALE");
// Guest Menu Selections: the attending guests' meals.
const QString menuSelectionsSql = QStringLiteral(
    "SELECT Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
    "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Style, "
    "Parties.FoodService, Parties.Notes, Menu.MenuItem, GuestNames.GTitle, GuestNames.GFName, "
    "GuestNames.GLName, GuestNames.GSuffix FROM Parties INNER JOIN Invitees ON Parties.PartyID = "
    "Invitees.PartyID INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID INNER JOIN Menu ON "
    "Invitees.MenuID = Menu.MenuID AND Invitees.PartyID = Menu.PartyID  Where Invitees.Attending = -1 "
    "ORDER BY Parties.Date, Parties.PartyName, Parties.PartyID, GuestNames.GLName COLLATE USERLOCALE, "
    "GuestNames.GSuffix COLLATE USERLOCALE");
// Guest Arrival Information: the attending households' arrivals.
const QString arrivalSql = QStringLiteral(
    "SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, "
    "Parties.City, Parties.State, Parties.PostalCode, Parties.Country, Parties.Notes, "
    "PartyDetails.FormalLabel, PartyDetails.ADate AS TDate, PartyDetails.ATime AS TTime, "
    "PartyDetails.ALocation AS TLocation, PartyDetails.ACarrier AS TCarrier, PartyDetails.ACarrierNo AS "
    "TCarrierNo, PartyDetails.Hotel, PartyDetails.Pickup AS Ride, Parties.PartyID, PartyDetails.GroupID "
    "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID INNER JOIN GroupIDs "
    "ON GroupIDs.GroupID = PartyDetails.GroupID INNER JOIN GuestNames ON GroupIDs.GroupID = "
    "GuestNames.GroupID INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND "
    "Invitees.PartyID = Parties.PartyID  Where Invitees.[Primary] = -1 and (PartyDetails.ADate IS NOT "
    "NULL or PartyDetails.ATime IS NOT NULL or PartyDetails.ACarrier <> '' or PartyDetails.ACarrierNo <> "
    "'' or PartyDetails.ALocation <> '') ORDER BY Parties.Date, Parties.PartyName, Parties.PartyID, "
    "Parties.PartyName COLLATE USERLOCALE, PartyDetails.ADate COLLATE USERLOCALE, PartyDetails.ATime "
    "COLLATE USERLOCALE");
// Guest Departure Information: the attending households' departures.
const QString departureSql = QStringLiteral(
    "SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, "
    "Parties.City, Parties.State, Parties.PostalCode, Parties.Country, Parties.Notes, "
    "PartyDetails.FormalLabel, PartyDetails.DDate AS TDate, PartyDetails.DTime AS TTime, "
    "PartyDetails.DLocation AS TLocation, PartyDetails.DCarrier AS TCarrier, PartyDetails.DCarrierNo AS "
    "TCarrierNo, PartyDetails.Hotel, PartyDetails.DropOff AS Ride, Parties.PartyID, PartyDetails.GroupID "
    "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID INNER JOIN GroupIDs "
    "ON GroupIDs.GroupID = PartyDetails.GroupID INNER JOIN GuestNames ON GroupIDs.GroupID = "
    "GuestNames.GroupID INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND "
    "Invitees.PartyID = Parties.PartyID  Where Invitees.[Primary] = -1 and (PartyDetails.DDate IS NOT "
    "NULL or PartyDetails.DTime IS NOT NULL or PartyDetails.DCarrier <> '' or PartyDetails.DCarrierNo <> "
    "'' or PartyDetails.DLocation <> '') ORDER BY Parties.Date, Parties.PartyName, Parties.PartyID, "
    "Parties.PartyName COLLATE USERLOCALE, PartyDetails.DDate COLLATE USERLOCALE, PartyDetails.DTime "
    "COLLATE USERLOCALE");
// Guest Hotel Information: the attending households' hotels.
const QString hotelSql = QStringLiteral(
    "SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, "
    "Parties.City, Parties.State, Parties.PostalCode, Parties.Country, Parties.Notes, "
    "PartyDetails.Hotel, PartyDetails.FormalLabel, PartyDetails.CheckInDate, PartyDetails.CheckOutDate, "
    "Parties.PartyID, PartyDetails.RSVPNote, PartyDetails.GroupID FROM Parties INNER JOIN PartyDetails "
    "ON Parties.PartyID = PartyDetails.PartyID INNER JOIN GroupIDs ON GroupIDs.GroupID = "
    "PartyDetails.GroupID INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID INNER JOIN "
    "Invitees ON GuestNames.GuestID = Invitees.GuestID AND Invitees.PartyID = Parties.PartyID  Where "
    "Invitees.[Primary] = -1 and PartyDetails.Hotel <> '' ORDER BY Parties.Date, Parties.PartyName, "
    "Parties.PartyID, PartyDetails.Hotel, PartyDetails.Hotel COLLATE BINARY, Parties.PartyName COLLATE "
    "USERLOCALE, PartyDetails.Hotel COLLATE USERLOCALE, GuestNames.GLName COLLATE USERLOCALE");
// Guest Travel Summary: each event's travel figures.
const QString travelSummarySql = QStringLiteral(
    "SELECT PartyDetails.PartyID AS PartyID, PartyDetails.PartyGroupID, Parties.PartyName, "
    "Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, Parties.City, Parties.State, "
    "Parties.PostalCode, Parties.Notes, PartyDetails.GroupID, PartyDetails.FormalLabel, "
    "PartyDetails.ADate, PartyDetails.ATime, PartyDetails.ALocation, PartyDetails.ACarrier, "
    "PartyDetails.ACarrierNo, PartyDetails.Pickup, PartyDetails.Hotel, PartyDetails.CheckInDate, "
    "PartyDetails.CheckOutDate, PartyDetails.AccNote, PartyDetails.DDate, PartyDetails.DTime, "
    "PartyDetails.DLocation, PartyDetails.DCarrier, PartyDetails.DCarrierNo, PartyDetails.DropOff, "
    "PartyDetails.RSVPNote FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = "
    "PartyDetails.PartyID INNER JOIN GroupIDs ON GroupIDs.GroupID = PartyDetails.GroupID INNER JOIN "
    "GuestNames ON GroupIDs.GroupID = GuestNames.GroupID INNER JOIN Invitees ON GuestNames.GuestID = "
    "Invitees.GuestID AND Invitees.PartyID = Parties.PartyID  Where (PartyDetails.ADate IS NOT NULL or "
    "PartyDetails.CheckInDate IS NOT NULL) and Invitees.Attending = -1 GROUP BY Parties.PartyID, "
    "PartyDetails.PartyGroupID ORDER BY Parties.Date, Parties.PartyName, Parties.PartyID, "
    "Min(GuestNames.GLName) COLLATE USERLOCALE, Min(GuestNames.GSuffix) COLLATE USERLOCALE, "
    "PartyDetails.PartyGroupID");
// Party Statistics: each event.
const QString partyStatsSql = QStringLiteral(
    "SELECT Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
    "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Style, Parties.Theme, "
    "Parties.Colors, Parties.FoodService, Parties.MenuSelectionRequired, Parties.Notes FROM Parties  "
    "ORDER BY Parties.Date, Parties.PartyName, Parties.PartyID");
// RSVPs - Detailed: each invited household.
const QString rsvpDetailSql = QStringLiteral(
    "SELECT PartyDetails.PartyID, PartyDetails.PartyGroupID, Parties.PartyName, Parties.GivenBy, "
    "Parties.Date, Parties.Time, Parties.Address, Parties.City, Parties.State, Parties.PostalCode, "
    "Parties.Notes, GroupIDs.GroupID, GroupIDs.Category, GuestNames.GLName || ' ' || GuestNames.GSuffix "
    "AS Name, PartyDetails.RSVPd, PartyDetails.RSVPNote, GuestNames.GTitle || ' ' || GuestNames.GFName "
    "|| ' ' || GuestNames.GLName || ' ' || GuestNames.GSuffix AS FullName, Invitees.Attending FROM "
    "Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID INNER JOIN GroupIDs ON "
    "GroupIDs.GroupID = PartyDetails.GroupID INNER JOIN GuestNames ON GroupIDs.GroupID = "
    "GuestNames.GroupID INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID AND "
    "Invitees.PartyID = Parties.PartyID  Where Invitees.[Primary] = -1 ORDER BY Parties.Date, "
    "Parties.PartyName, Parties.PartyID, Name COLLATE USERLOCALE");
// RSVPs - Detailed: the other invited members of each household.
const QString rsvpDetailMembersSql = QStringLiteral(
    "SELECT Invitees.PartyID AS PartyID, GuestNames.GroupID AS GroupID, PartyDetails.RSVPd, "
    "GuestNames.GTitle || ' ' || GuestNames.GFName || ' ' || GuestNames.GLName || ' ' || "
    "GuestNames.GSuffix AS FullName, Invitees.Attending FROM Parties INNER JOIN PartyDetails ON "
    "Parties.PartyID = PartyDetails.PartyID INNER JOIN GroupIDs ON GroupIDs.GroupID = "
    "PartyDetails.GroupID INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID INNER JOIN "
    "Invitees ON GuestNames.GuestID = Invitees.GuestID AND Invitees.PartyID = Parties.PartyID  Where "
    "Invitees.[Primary] = 0 ORDER BY Invitees.PartyID, GuestNames.GroupID, GuestNames.Type, "
    "GuestNames.GuestID");

// The reports in the catalogue's order, but "RSVPs - Detailed" last: the final ratio is its.
QList<GuestReport> guestReports()
{
    // All invited guests of all parties in one read, sorted by party and household so that the
    // members of a household stand together.
    const QString membersSql = QStringLiteral(
        "SELECT Invitees.PartyID, GuestNames.GroupID, GuestNames.GLName, GuestNames.GFName, Invitees.Attending "
        "FROM GuestNames INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID "
        "ORDER BY Invitees.PartyID, GuestNames.GroupID, GuestNames.GLName, GuestNames.Type, GuestNames.Age, GuestNames.GuestID");
    // The report gets just this clause. In arrivalSql the same columns follow the event's date,
    // name and ID, which keep the rows of one event together. The departure and hotel sorts below
    // relate to their statements in the same way.
    const QString arrivalSort = QStringLiteral("ORDER BY Parties.PartyName, PartyDetails.ADate, PartyDetails.ATime");
    const QString departureSort = QStringLiteral("ORDER BY Parties.PartyName, PartyDetails.DDate, PartyDetails.DTime");
    // Name is an alias within the statement: rsvpDetailSql builds it from the last name and suffix
    // and ends its own ORDER BY with it.
    const QString rsvpSort = QStringLiteral("ORDER BY Name");
    const QString hotelSort = QStringLiteral("ORDER BY Parties.PartyName, PartyDetails.Hotel, GuestNames.GLName");
    // One row per HotelRooms entry, found through PartyGroupID; a household without such entries
    // does not appear.
    const QString roomsSql = QStringLiteral(
        "SELECT PartyDetails.PartyID, PartyDetails.GroupID, HotelRooms.RoomType, HotelRooms.NumNights, HotelRooms.NonSmoking "
        "FROM PartyDetails INNER JOIN HotelRooms ON PartyDetails.PartyGroupID = HotelRooms.PartyGroupID");
    QList<GuestReport> reports;
    // The second query uses IN, so a guest with roles at several events is read once for phones
    // and addresses, while rolesSql returns a row for each of those invitations.
    reports << GuestReport(QStringLiteral("Guests with Roles"), {}, {},
                           {rolesSql,
                            QStringLiteral("SELECT GuestNames.GuestID, GuestNames.WPhone, GuestNames.PMPhone, GuestNames.BMPhone, "
                                           "GuestNames.FPhone, GuestNames.PersonalEMail, GuestNames.BusinessEMail FROM GuestNames "
                                           "WHERE GuestNames.GuestID IN (SELECT Invitees.GuestID FROM Invitees INNER JOIN "
                                           "EventTypeRoles ON EventTypeRoles.RoleID = Invitees.RoleID)")});
    // The expected text is taken from the report class itself, so rewording the message there does
    // not make this run fail.
    reports << GuestReport(QStringLiteral("Guest Party Attendance"), {}, {RptPartyAttendance::tooManyColumnsMessage()},
                           {partyAttendanceSql});
    reports << GuestReport(QStringLiteral("RSVPs - One-line"), {}, {},
                           {rsvpOneLineSql, membersSql, answerCountsSql, guestCountsSql});
    reports << GuestReport(QStringLiteral("Guest Menu Selections"), {}, {},
                           {menuSelectionsSql, mealSummarySql, guestCountsSql});
    reports << GuestReport(QStringLiteral("Guest Arrival Information"), arrivalSort, {},
                           {arrivalSql, attendingByHouseholdSql});
    reports << GuestReport(QStringLiteral("Guest Departure Information"), departureSort, {},
                           {departureSql, attendingByHouseholdSql});
    reports << GuestReport(QStringLiteral("Guest Hotel Information"), hotelSort, {},
                           {hotelSql, roomsSql, attendingByHouseholdSql});
    // Uses the rooms and attending queries of the hotel report together with the two per-party
    // counts, each read once for all parties.
    reports << GuestReport(QStringLiteral("Guest Travel Summary"), {}, {},
                           {travelSummarySql, roomsSql, attendingByHouseholdSql, answerCountsSql,
                            guestCountsSql});
    // The category figures are read twice, first for everybody invited and then for those
    // attending.
    reports << GuestReport(QStringLiteral("Party Statistics"), {}, {},
                           {partyStatsSql, answerCountsSql, categorySummarySql(false),
                            categorySummarySql(true), mealSummarySql, guestCountsSql});
    // The first query takes the household's primary invitee (Primary = -1) and the second all the
    // other members (Primary = 0), in one read instead of one per household.
    reports << GuestReport(QStringLiteral("RSVPs - Detailed"), rsvpSort, {},
                           {rsvpDetailSql,
                            rsvpDetailMembersSql, answerCountsSql,
                            guestCountsSql});
    return reports;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is built, which picks its platform plugin then. A value
    // already set in the environment is kept, and an empty one is treated as unset.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Fixes the default locale, so that text formatted with it does not vary with the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Bench::Arguments args = Bench::arguments(QCoreApplication::arguments());
    if (!args.valid)
        return Bench::usage(QStringLiteral("bench_guest_reports"));
    // The folder is removed with its files when this object is destroyed. It is declared before
    // the connection, so the connection to the database inside it goes first.
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("KelvoraDB.mdb"));
    // The runs work on the file in the temporary folder; if it cannot be prepared, the program
    // ends with status 1 before anything is measured.
    if (!Bench::prepareDatabase(args.database, database, QStringLiteral("bench_guest_reports"), args.scale))
        return 1;
    GuestReportPrompts prompts;
    // The installed pointer refers to a local object, so it is taken back with install(nullptr)
    // before main returns.
    Prompts::install(&prompts);
    FakePrinterBackend printers;
    // The paper size is in twips: 12240 by 15840 is 8.5 by 11 inches at 1440 to the inch.
    printers.addPrinter({QStringLiteral("Letter printer"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1});
    // Used by the baseline reads and kept open over all rounds, so opening it is not part of any
    // baseline time.
    Connection c(database);

    QList<GuestReport> reports = guestReports();
    const QString barePdf = work.filePath(QStringLiteral("bare.pdf"));
    std::printf("medians of %d rounds, each report and its baseline in turn\n", guestRounds);
    double ratio = 0;
    int place = 0;
    for (GuestReport &r : reports) {
        // The number is raised before use, so the files run from product-1.pdf upwards. The rounds
        // of one report write to the same file, and the baselines all share bare.pdf.
        const QString productPdf = work.filePath(QStringLiteral("product-%1.pdf").arg(++place));
        // It also fills r.document, without which the baseline would have no pages to draw,
        // whichever side is measured first.
        runGuestReport(r, database, productPdf, printers, prompts); // the first run loads the fonts for both sides
        // Drops the warm-up's samples so they do not enter the medians. The baseline's lists need
        // no clearing, as it has not run yet.
        r.modelMs.clear();
        r.pdfMs.clear();
        const Bench::Paired result = Bench::alternate(
            guestRounds, [&] { return runGuestReport(r, database, productPdf, printers, prompts); },
            [&] { return bareGuestReport(r, c, barePdf); });
        // The ratio need not equal the quotient of the printed times. Pairs of 10 and 5, 12 and 4,
        // and 20 and 8 ms have ratios 2, 3 and 2.5 with median 2.5, while the medians 12 and 5
        // would give 2.4.
        std::printf("%s: %d rows, %d pages, page model %.1f ms, with PDF %.1f ms; baseline %.1f ms (bare SQL %.1f ms, "
                    "QPainter loop %.1f ms); ratio %.2f\n",
                    qPrintable(r.name), r.rows, r.pages, Bench::median(r.modelMs), Bench::median(r.pdfMs), result.baselineMs,
                    Bench::median(r.sqlMs), Bench::median(r.drawMs), result.ratio);
        // Shows each result as soon as it is ready, and keeps it if a later report ends the
        // program through qFatal, which does not flush stdout.
        std::fflush(stdout);
        // Overwritten by each report, so after the loop it holds the ratio of the last one in the
        // list.
        ratio = result.ratio;
    }
    std::printf("messages not expected: %d\n", prompts.unexpected);
    std::printf("ratio %.2f\n", ratio);
    Prompts::install(nullptr);
    // The ratio line is printed in either case; the exit status tells whether the messages were as
    // expected.
    return prompts.unexpected == 0 ? 0 : 1;
}
