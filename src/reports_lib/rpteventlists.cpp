/*
 * Lays out five kinds of event list, chosen by definition name, and feeds each from the SQL
 * statement given as a property. The constructor adds the shared titles and footer, then calls one
 * layout method, which binds fields to column names. Three layouts use a plain table or a single
 * text; the other two print a header per item with its guests below. Two helpers place the column
 * headings with their fields and build the item headers.
 */
#include "reports_lib/rpteventlists.h"

#include "reports_lib/reportcontrols.h"

using Engine::Field;
using Engine::Label;
using Engine::Section;

namespace {

struct EventListColumn
{
    const char *heading;
    const char *field;
    const char *column;
    double left;
    double width;
};

// The headings in the band at top, the fields of the detail row under them.
void eventListColumns(Section &headings, double top, Section &detail, std::initializer_list<EventListColumn> columns)
{
    // Heading and field share left and width, so they stay aligned. The counter gives the headings
    // the names lblHeading1, lblHeading2 and so on, from left to right.
    int index = 0;
    for (const EventListColumn &column : columns) {
        ReportControls::addHeading(headings, QStringLiteral("lblHeading%1").arg(++index), QString::fromUtf8(column.heading), column.left, top,
                       column.width);
        ReportControls::addText(detail, QString::fromLatin1(column.field), QString::fromLatin1(column.column), column.left, 15, column.width);
    }
    detail.height = 300;
}

// The header of each candle or aliyah: its number and text on the first line, its notes on the
// second, the column headings on the third; kept with its first guest.
Section &eventListItemHeader(Engine::Report &report, const QString &breakColumn, const QString &numberCaption,
                             const QString &numberColumn, const QString &textCaption, const QString &textColumn,
                             const QString &notesColumn, double footerHeight)
{
    // Both callers break on the item's ID, not its printed number, so two items with the same
    // number still get separate headers.
    const Engine::Report::Group group = report.addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), breakColumn);
    Section &header = *group.header;
    // Leaves 360 below the column headings, which both callers place at 1020.
    header.height = 1380;
    header.keepTogether = Engine::KeepTogether::FirstDetail;
    ReportControls::addHeading(header, QStringLiteral("lblItemNo"), numberCaption, 90, 90, 1170);
    // Only the exact column "CandleNo" gives txtCandleNo; any other column gets the name
    // txtAliyahNo.
    Field *number = ReportControls::addText(header, numberColumn == QLatin1String("CandleNo") ? QStringLiteral("txtCandleNo")
                                                                                        : QStringLiteral("txtAliyahNo"),
                                   numberColumn, 1290, 90, 900);
    number->font.bold = true;
    ReportControls::addHeading(header, QStringLiteral("lblItemText"), textCaption, 2340, 90, 1170);
    ReportControls::addText(header, QStringLiteral("Field2"), textColumn, 3540, 90, 7110);
    ReportControls::addHeading(header, QStringLiteral("lblItemNotes"), QStringLiteral("Notes:"), 90, 450, 1170);
    ReportControls::addText(header, QStringLiteral("Field1"), notesColumn, 1290, 450, 9360);
    group.footer->height = footerHeight;
    return header;
}

// These names must agree with the constructor's chain of comparisons. Its last branch takes
// whatever is left, so a name added only here would get the aliyot layout.
const char *const eventListNames[] = {"rptJournal", "rptEventNotes", "rptCandleLighting", "rptFoodVolunteers", "rptAliyot"};

} // namespace

bool RptEventList::isEventList(const QString &definitionName)
{
    for (const char *name : eventListNames) {
        if (definitionName == QLatin1String(name))
            return true;
    }
    return false;
}

RptEventList::RptEventList(const QString &definitionName, const QStringList &declared) : ContractReport(definitionName, declared)
{
    addTitles(pageHeader());
    addStandardFooter();
    if (definitionName == QLatin1String("rptJournal"))
        layOutJournal();
    else if (definitionName == QLatin1String("rptEventNotes"))
        layOutNotes();
    else if (definitionName == QLatin1String("rptCandleLighting"))
        layOutCandles();
    else if (definitionName == QLatin1String("rptFoodVolunteers"))
        layOutFoodVolunteers();
    else
        layOutAliyot();
}

void RptEventList::layOutJournal()
{
    // Without a break column this is one group over the whole list; its header exists to repeat
    // the column headings on each new page.
    const Group headings = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"));
    headings.header->height = 420;
    headings.header->repeatOnNewPage = true;
    // The date column starts at 180 and the subject at 2070, so the width of 1890 set below fills
    // the space between them exactly, without overlap.
    eventListColumns(*headings.header, 90, detail(),
                     {{"Date and Time", "txtDateTime", "EntryDate", 180, 1800},
                      {"Subject", "txtSubject", "Subject", 2070, 2970},
                      {"Journal Entry", "txtEntry", "Entry", 5130, 5580}});
    // Wide enough for a date with its day and month in two digits and a twelve-hour time.
    control<Field>(QStringLiteral("txtDateTime"))->width = 1890;
}

void RptEventList::layOutNotes()
{
    // With no column headings, eventListColumns is not called, so the row height it would set is
    // given here.
    detail().height = 300;
    ReportControls::addText(detail(), QStringLiteral("txtNotes"), QStringLiteral("Notes"), 90, 15, 10530);
}

void RptEventList::layOutCandles()
{
    Section &header = eventListItemHeader(*this, QStringLiteral("CandleID"), QStringLiteral("Candle No.:"), QStringLiteral("CandleNo"),
                                          QStringLiteral("Song:"), QStringLiteral("Song"), QStringLiteral("CandleNotes"), 60);
    eventListColumns(header, 1020, detail(),
                     {{"Name", "txtName", "GFName", 90, 3510},
                      {"Phonetic Spelling", "txtPhoneticSpelling", "PhoneticSpelling", 3780, 3510},
                      {"Relationship", "txtRelationship", "Relationship", 7560, 3150}});
}

void RptEventList::layOutFoodVolunteers()
{
    // The headings go into the page header and so appear on each page without a group. The band is
    // made tall enough for them: they start at 870, which leaves 330.
    pageHeader().height = 1200;
    eventListColumns(pageHeader(), 870, detail(),
                     {{"Name", "txtName", "GuestName", 180, 1890},
                      {"Food Item Description", "txtDescription", "FoodItem", 2160, 3780},
                      {"Qty.", "txtQty", "FoodQty", 6030, 720},
                      {"Notes", "txtNotes", "FoodNotes", 6840, 3870}});
}

void RptEventList::layOutAliyot()
{
    Section &header = eventListItemHeader(*this, QStringLiteral("AliyahID"), QStringLiteral("Aliyah No.:"), QStringLiteral("AliyahNo"),
                                          QStringLiteral("Description:"), QStringLiteral("Aliyah"), QStringLiteral("AliyahNote"), 0);
    eventListColumns(header, 1020, detail(),
                     {{"Sect", "Field3", "Sect", 90, 1890},
                      {"Name", "txtGuestName", "GFName", 2160, 3870},
                      {"Hebrew Name", "txtHebrewName", "HebrewName", 6210, 4500}});
}

// No query is run here: the statement in the SQL property becomes the data source. It has to
// return the columns the chosen layout binds, for the journal EntryDate, Subject and Entry, and
// for the grouped lists also the ID they break on, with each item's rows together.
void RptEventList::reportStart()
{
    standardStart();
    dataControl().source = property(QStringLiteral("SQL")).toString();
}
