#include "reports_lib/rptmusic.h"

#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

namespace {

} // namespace

RptMusic::RptMusic(const QStringList &declared) : ContractReport(QStringLiteral("rptMusic"), declared)
{
    addTitles(pageHeader(), 10620);
    addStandardFooter();
    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyName"));
    party.header->height = 1260;
    PartyBlock::add(*party.header);
    const Group headings = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    headings.header->height = 690;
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
    ReportControls::addText(detail(), QStringLiteral("txtRSVPNote"), QStringLiteral("Song"), 4740, 15, 3660);
    ReportControls::addText(detail(), QStringLiteral("txtSungBy"), QStringLiteral("SungBy"), 8550, 15, 2145);
}

QString RptMusic::statement(const QString &sqlWhere)
{
    return QStringLiteral("SELECT Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, Parties.Address, Parties.City, "
                          "Parties.State, Parties.PostalCode, Parties.Notes, Music.EventOrder, Music.EventTime, Music.Event, "
                          "Music.Song, Music.SungBy FROM Parties INNER JOIN Music On Parties.PartyID = Music.PartyID ")
           + sqlWhere
           // The timed steps by their time, then the steps without a time in their event order.
           + QStringLiteral(" ORDER BY Parties.Date, Parties.PartyName, Music.EventTime IS NULL, Music.EventTime, Music.EventOrder");
}

void RptMusic::reportStart()
{
    standardStart();
    Section *party = section(QStringLiteral("ghPartyName"));
    PartyBlock::fillOnFormat(*this, *party, dateFormat(), timeFormat());
    control<Field>(QStringLiteral("txtETime"))->outputFormat = timeFormat();
    dataControl().source = statement(sqlWhere());
}
