/*
 * Turns a report name into a configured report object. A fixed table maps each name to a
 * definition and a list of presets; newReportNamed finds the entry, has the definition created,
 * installs a remaker and applies the presets. GetNewReport is the way in for callers, and the
 * remaker comes back to the same function, so a report made anew goes through the same steps as
 * the first.
 */
#include "reports_lib/report.h"

#include "platform/worksheettype.h"
#include "reports_lib/definitions.h"

namespace {

// Describes a value that newReportNamed hands to the report's setProperty; nothing is set at this
// point.
Report::Preset property(const char *name, const QVariant &value)
{
    return Report::Preset{Report::Preset::Kind::Property, QString::fromLatin1(name), value};
}

// Describes a section to show or hide; the flag travels as a QVariant and is read back with
// toBool.
Report::Preset sectionVisible(const char *name, bool visible)
{
    return Report::Preset{Report::Preset::Kind::SectionVisible, QString::fromLatin1(name), visible};
}

} // namespace

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid until the program ends.
const QList<Report::Entry> &Report::entries()
{
    static const QList<Entry> table = [] {
        auto entry = [](const char *name, const char *definition, QList<Preset> presets = {}) {
            return Entry{QString::fromUtf8(name), QString::fromLatin1(definition), std::move(presets)};
        };
        // Several names may share one definition and differ by their presets: arrival and
        // departure both use rptGuestADInfo, with Mode 0 and Mode 1. A name must match in full,
        // letter case included, and the first match decides, so a repeated name would never be
        // reached.
        return QList<Entry>{
            entry("Businesses by Business Name", "rptBusinesses"),
            entry("Businesses by Business Category", "rptBusinesses"),
            entry("Master Budget Summary", "rptMasterBudget"),
            entry("Party Finances - Budget Summary", "rptBudgetSummary"),
            entry("Party Finances - Budget Worksheets", "rptBudgetDetail",
                  {property("WorkSheetType", QVariant::fromValue(qint16(WorksheetType::Budget)))}),
            entry("Checklist - Calendar", ""),
            entry("Tasks - Tabular", "rptChecklist"),
            entry("Gifts by Party", "rptGiftsParty"),
            entry("Family And Friends", "rptFamilyAndFriends"),
            entry("Guest Arrival Information", "rptGuestADInfo", {property("Mode", QVariant::fromValue(qint16(0)))}),
            entry("Guest Departure Information", "rptGuestADInfo", {property("Mode", QVariant::fromValue(qint16(1)))}),
            entry("Guest Hotel Information", "rptGuestHotel"),
            entry("Guest List - with notes", "rptGuestList", {property("DisplayNotes", true)}),
            entry("Guest List - without notes", "rptGuestList", {property("DisplayNotes", false)}),
            entry("Guest Party Attendance", "rptPartyAttendance"),
            entry("Guest Menu Selections", "rptMenuSelections"),
            entry("Table Assignments By Guest", "rptGuestTables"),
            entry("Table Assignments By Table", "rptTableAssign"),
            entry("Guest Travel Summary", "rptTravelSummary"),
            entry("Party Time Line", "rptMusic"),
            entry("Party Statistics", "rptPartyStats"),
            entry("RSVPs - One-line", "rptRSVP"),
            entry("RSVPs - Detailed", "rptRSVPDetail"),
            entry("Stationery", "rptStationery"),
            entry("Guests with Roles", "rptWeddingParty"),
            entry("Party Vendors - Estimates", "rptWPDetail",
                  {property("WorkSheetType", QVariant::fromValue(qint16(WorksheetType::VendorQuote)))}),
            entry("Party Vendors - Contact Information", "rptWPDetail",
                  {sectionVisible("ghDetail", false), sectionVisible("Detail", false),
                   sectionVisible("gfDetail", false), sectionVisible("gfCompanyInfo", true)}),
            entry("Party Vendors - Payment Schedule", "rptPayment"),
            entry("Party Vendors - Quote Comparison", "rptVendorSummary"),
            entry("rptLabels", "rptLabels"),
            entry("Card Manager", "rptCardReport"),
            entry("rptBDaysAnniv", "rptBDaysAnniv"),
            entry("rptUpcomingHolidays", "rptUpcomingHolidays"),
            entry("rptJournal", "rptJournal"),
            entry("rptEventNotes", "rptEventNotes"),
            entry("CandleLighting", "rptCandleLighting"),
            entry("rptFoodVolunteers", "rptFoodVolunteers"),
            entry("rptAliyot", "rptAliyot"),
        };
    }();
    return table;
}

namespace {

// A new report object for a name of the table, made again the same way when it is laid out anew.
std::unique_ptr<Engine::Report> newReportNamed(const QString &strReportName)
{
    for (const Report::Entry &entry : Report::entries()) {
        if (entry.reportName != strReportName)
            continue;
        // A listed name with no definition, such as "Checklist - Calendar", gives null, just as an
        // unknown name does.
        if (entry.definition.isEmpty())
            return nullptr;
        std::unique_ptr<Engine::Report> report = ReportDefinitions::create(entry.definition);
        if (!report)
            return nullptr;
        // The name is captured by value, so the remaker does not depend on the caller's string.
        // The report it makes carries a remaker of its own and has the presets of the table
        // applied again.
        report->setRemaker([strReportName] { return newReportNamed(strReportName); });
        for (const Report::Preset &preset : entry.presets) {
            if (preset.kind == Report::Preset::Kind::Property) {
                // The call itself must stay outside the assertion, which is compiled out in
                // release builds; in debug builds it stops on a preset whose property the report
                // does not accept.
                [[maybe_unused]] const bool declared = report->setProperty(preset.name, preset.value);
                Q_ASSERT(declared);
            } else if (Engine::Section *section = report->section(preset.name)) {
                // Reached when the report has a section of that name; otherwise the preset is
                // passed over without a message.
                section->visible = preset.value.toBool();
            }
        }
        return report;
    }
    return nullptr;
}

} // namespace

// The caller owns the returned object and must be ready for null, which stands for an unknown
// name, an entry without a definition or a definition that could not be created.
std::unique_ptr<IReportObject> Report::GetNewReport(const QString &strReportName)
{
    return newReportNamed(strReportName);
}
