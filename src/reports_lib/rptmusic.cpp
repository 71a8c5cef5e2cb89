/*
 * Prints the music steps of each party as a running order. The constructor fixes the layout;
 * reportStart runs the query, passes the rows through inTimeLineOrder and hands the result to the
 * data control, while PartyBlock fills the party header. The reordering relies on the query's
 * sort, as it works on consecutive rows of one party in event order.
 */
#include "reports_lib/rptmusic.h"

#include "platform/connection.h"

#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

#include <algorithm>

using Engine::Field;
using Engine::Label;
using Engine::Section;

RptMusic::RptMusic(const QStringList &declared) : ContractReport(QStringLiteral("rptMusic"), declared)
{
    addTitles(pageHeader(), 10620);
    addStandardFooter();
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyName"));
    party.header->height = 1260;
    PartyBlock::add(*party.header);
    const Group headings = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    headings.header->height = 690;
    // The labels are used below in list order: the first is raised from 375 to 90 and made 540
    // high, so it ends at 630, inside the header's 690.
    const QList<Label *> columns = ReportControls::addHeadingRow(*headings.header, 375,
                                                                 {{"lblEventOrder", "Event Order", 90, 675},
                                                                  {"lblETime", "Time", 930, 1050},
                                                                  {"lblEvent", "Event", 2205, 2325},
                                                                  {"lblSong", "Song", 4710, 3705},
                                                                  {"lblBy", "By", 8520, 2190}});
    // "Event Order" takes two lines.
    columns.at(0)->top = 90;
    columns.at(0)->height = 540;
    detail().height = 300;
    ReportControls::addText(detail(), QStringLiteral("txtEventOrder"), QStringLiteral("EventOrder"), 90, 15, 675);
    ReportControls::addText(detail(), QStringLiteral("txtETime"), QStringLiteral("EventTime"), 915, 15, 1065);
    ReportControls::addText(detail(), QStringLiteral("txtEvent"), QStringLiteral("Event"), 2235, 15, 2295);
    // Despite its name, txtRSVPNote shows the Song column, under lblSong.
    ReportControls::addText(detail(), QStringLiteral("txtRSVPNote"), QStringLiteral("Song"), 4740, 15, 3660);
    ReportControls::addText(detail(), QStringLiteral("txtSungBy"), QStringLiteral("SungBy"), 8550, 15, 2145);
}

QString RptMusic::statement(const QString &sqlWhere)
{
    // sqlWhere goes in as a whole clause, so it has to bring its own WHERE or be empty. PartyID in
    // the sort keeps two parties of the same date and name from mixing their rows.
    return QStringLiteral("SELECT Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, "
                          "Parties.City, Parties.State, Parties.PostalCode, Parties.Notes, Music.EventOrder, Music.EventTime, "
                          "Music.Event, Music.Song, Music.SungBy FROM Parties INNER JOIN Music On Parties.PartyID = Music.PartyID ")
           + sqlWhere
           + QStringLiteral(" ORDER BY Parties.Date, Parties.PartyName, Parties.PartyID, Music.EventOrder, Music.EventTime");
}

// Steps in event order A 18:00, B untimed, C 17:00, D untimed become C, D, A, B: the timed ones
// sort to C, A, then B goes in behind A and D behind C. An untimed step that opens the party stays
// first.
Recordset RptMusic::inTimeLineOrder(const Recordset &entries)
{
    const int party = entries.fieldIndex(QStringLiteral("PartyID"));
    const int time = entries.fieldIndex(QStringLiteral("EventTime"));
    const QList<QVariantList> &rows = entries.rows();
    QList<QVariantList> result;
    result.reserve(rows.size());
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype end = first;
        // The first row matches itself, so end moves at least one past first and the outer loop,
        // which has no step of its own, advances.
        while (end < rows.size() && rows.at(end).at(party) == rows.at(first).at(party))
            ++end;
        // the party's steps come in event order: the timed ones are put in time order (a stable
        // sort keeps the event order between equal times), each untimed one after the step before it
        QList<QVariantList> timed;
        for (qsizetype i = first; i < end; ++i)
            if (!rows.at(i).at(time).isNull())
                timed << rows.at(i);
        // Times compare as text, so the order is right only with padded hours: 09:30 comes before
        // 10:00, but 9:30 would come after it.
        std::stable_sort(timed.begin(), timed.end(),
                         [time](const QVariantList &a, const QVariantList &b) { return a.at(time).toString() < b.at(time).toString(); });
        QList<QVariantList> line = timed;
        const QVariantList *before = nullptr;
        for (qsizetype i = first; i < end; ++i) {
            const QVariantList &step = rows.at(i);
            if (step.at(time).isNull()) {
                const qsizetype at = before ? line.indexOf(*before) + 1 : 0;
                line.insert(at, step);
            }
            // Points into rows, not into line, so the inserts cannot leave it dangling.
            before = &step;
        }
        result << line;
        first = end;
    }
    return Recordset(entries.fields(), entries.tables(), result);
}

void RptMusic::reportStart()
{
    standardStart();
    Section *party = section(QStringLiteral("ghPartyName"));
    PartyBlock::fillOnFormat(*this, *party, dateFormat(), timeFormat());
    control<Field>(QStringLiteral("txtETime"))->outputFormat = timeFormat();
    Connection connection(dataControl().connectionString);
    // Rows move only within their own party, so the party order of the query still holds.
    dataControl().setRecordset(inTimeLineOrder(connection.query(statement(sqlWhere()))));
}
