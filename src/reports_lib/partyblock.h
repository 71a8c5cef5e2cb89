#pragma once

#include <QString>
#include <QVariant>

namespace Engine {
class Report;
class Section;
} // namespace Engine

// The party block of the per-party reports: "Given By:", "Date:", "Time:", "Location:" and
// "Notes:" with the party's values. The location is the party's address, a line break, then the
// trimmed city, ", ", the trimmed state, " " and the trimmed postal code (a Null part as empty
// text; a missing part takes its separator, an empty line its line break, with it); the date shows in the report's DateFormat and the time in its TimeFormat.
namespace PartyBlock {

// Where the block's labels and fields go in their section (twips: left, top, width). The default
// is the time line report's layout.
struct Layout
{
    struct Place
    {
        double left;
        double top;
        double width;
    };
    Place givenByLabel{105, 195, 1080};
    Place locationLabel{75, 540, 1080};
    Place dateLabel{4620, 180, 630};
    Place timeLabel{4620, 540, 630};
    Place notesLabel{6525, 180, 810};
    Place givenBy{1260, 195, 3330};
    Place address{1260, 540, 3330};
    Place date{5295, 195, 1170};
    Place time{5295, 540, 1155};
    Place notes{7380, 180, 3330};
    double notesHeight = 990;
};

// The location's two lines.
QString location(const QVariant &address, const QVariant &city, const QVariant &state, const QVariant &postalCode);

// Adds the block to the section: the labels and the fields txtGivenBy (GivenBy), txtAddress
// (Address), txtDate (Date), txtTime (Time) and txtPNotes (Notes), bound to the party's columns.
void add(Engine::Section &section, const Layout &layout = Layout());

// Makes the block show the report's current row when its section formats: the location's second
// line completed from City, State and PostalCode, the date and time in the patterns given.
void fillOnFormat(Engine::Report &report, Engine::Section &section, const QString &dateFormat, const QString &timeFormat);

} // namespace PartyBlock
