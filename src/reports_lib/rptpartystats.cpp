#include "reports_lib/rptpartystats.h"

#include "names/households.h"
#include "platform/connection.h"
#include "platform/localetext.h"
#include "reports_lib/columnshare.h"
#include "reports_lib/definitions.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/guestreports.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"
#include "reports_lib/reportformat.h"
#include "reports_lib/rptmenuselections.h"

using Engine::Field;
using Engine::Section;

namespace {

template <class T>
T *partyStatsSubReport(Section &section, const QString &name, double left, double top, double width)
{
    auto *control = section.add<Engine::SubReport>(name);
    control->left = left;
    control->top = top;
    control->width = width;
    control->height = 270;
    auto report = std::make_unique<T>();
    T *raw = report.get();
    control->setReport(std::move(report));
    return raw;
}

Field *partyStatsFigure(Section &section, const QString &labelName, const QString &caption, double labelLeft, double top,
                        double labelWidth, const QString &fieldName, double fieldLeft)
{
    ReportControls::addHeading(section, labelName, caption, labelLeft, top, labelWidth);
    return ReportControls::addText(section, fieldName, QString(), fieldLeft, top, 1200);
}

// The party's date and time take the width their texts need from the location beside them, so that
// a long date ("Wednesday, September 29, 2027") prints on its line above the time.
void sharePartyStatsHeader(Section &header, const Recordset &rows)
{
    using ColumnShare::BandKind;
    QList<ColumnShare::Demand> demands;
    for (const char *name : {"Date", "Time"}) {
        Field *field = header.control<Field>(QStringLiteral("txt") + QLatin1String(name));
        QStringList texts;
        const int column = rows.fieldIndex(QString::fromLatin1(name));
        for (int row = 0; column >= 0 && row < rows.recordCount(); ++row)
            texts << ReportFormat::apply(rows.at(row, column), field->outputFormat);
        texts.removeDuplicates();
        demands.append({field, texts});
    }
    ColumnShare::share({&header}, {{1260, BandKind::Words, 1800}, {5295, BandKind::Fixed}, {5925, BandKind::Figures}, {6930, BandKind::Fixed}},
                       7005, 7005, demands);
}

} // namespace

RptPartyStats::RptPartyStats()
    : PartyReport(QStringLiteral("rptPartyStats"), ReportDefinitions::properties(QStringLiteral("rptPartyStats")), false)
{
    using ReportControls::addHeading;
    using ReportControls::addText;
    addTitles(pageHeader());
    addStandardFooter();

    const Group party = addGroup(QStringLiteral("ghPartyName"), QStringLiteral("gfPartyName"), QStringLiteral("PartyID"));
    Section &header = *party.header;
    header.height = 1515;
    header.keepTogether = Engine::KeepTogether::WholeGroup;
    PartyBlock::Layout layout;
    layout.givenByLabel = {180, 195, 990};
    layout.locationLabel = {165, 540, 990};
    layout.notesLabel = {180, 1125, 990};
    layout.dateLabel = {5295, 195, 645};
    layout.timeLabel = {5310, 540, 630};
    layout.givenBy = {1260, 195, 3870};
    layout.address = {1260, 540, 3870};
    layout.notes = {1245, 1125, 4425};
    layout.notesHeight = 270;
    layout.date = {5925, 195, 1005};
    layout.time = {5940, 540, 990};
    PartyBlock::add(header, layout);
    // A time of words ("பிற்பகல் 9:45") takes a second line below it, free down to the notes,
    // rather than a smaller font.
    header.control<Engine::Field>(QStringLiteral("txtTime"))->height = layout.notesLabel.top - layout.time.top;
    const struct
    {
        const char *label;
        const char *caption;
        const char *field;
        const char *column;
        double top;
    } particulars[] = {{"lblStyle", "Style:", "txtStyle", "Style", 195},
                       {"lblTheme", "Theme:", "txtTheme", "Theme", 540},
                       {"lblColors", "Colors:", "txtColors", "Colors", 825}};
    for (const auto &p : particulars) {
        addHeading(header, QString::fromLatin1(p.label), QString::fromLatin1(p.caption), 7005, p.top, 810);
        addText(header, QString::fromLatin1(p.field), QString::fromLatin1(p.column), 7860, p.top, 2745);
    }
    addHeading(header, QStringLiteral("lblFoodService"), QStringLiteral("Food Service Style:"), 5850, 1125, 1980);
    addText(header, QStringLiteral("txtFoodService"), QStringLiteral("FoodService"), 7860, 1125, 2745);

    const Group figures = addGroup(QStringLiteral("ghDetail"), QStringLiteral("gfDetail"));
    Section &top = *figures.header;
    top.height = 1176;
    addHeading(top, QStringLiteral("lblInvitations"), QStringLiteral("Invitations"), 180, 0, 3420);
    addHeading(top, QStringLiteral("lblRSVPs"), QStringLiteral("RSVPs"), 3780, 0, 3600);
    addHeading(top, QStringLiteral("lblMeals"), QStringLiteral("Meals"), 7560, 0, 3150);
    partyStatsFigure(top, QStringLiteral("lblNumInvitations"), QStringLiteral("# Invitations Sent:"), 135, 420, 1800,
                     QStringLiteral("txtNumInvitations"), 2100);
    partyStatsFigure(top, QStringLiteral("lblNumRSVPs"), QStringLiteral("# RSVPs Received:"), 3765, 420, 1890,
                     QStringLiteral("txtNumRSVPs"), 5715);
    ReportControls::addCheckBox(top, QStringLiteral("chkMenuSelectionRqd"), QStringLiteral("MenuSelectionRequired"), 7656, 420, 2988)
        ->caption = QStringLiteral("Menu Selection Required");
    addHeading(top, QStringLiteral("lblInvitedSummary"), QStringLiteral("Invited Guests' Category Summary"), 210, 720, 3375);
    addHeading(top, QStringLiteral("lblAttendingSummary"), QStringLiteral("Attending Guests' Category Summary"), 3780, 720, 3612);
    addHeading(top, QStringLiteral("lblMealSummary"), QStringLiteral("Meal Selection Summary"), 7560, 720, 3150);
    top.onFormat = [this] { formatSummaries(); };

    detail().height = 330;
    m_invited = partyStatsSubReport<SrptGuestCtgrySummary>(detail(), QStringLiteral("srptInvitedSummary"), 165, 30, 3450);
    m_attending = partyStatsSubReport<SrptGuestCtgrySummary>(detail(), QStringLiteral("srptAttendingSummary"), 3780, 36, 3588);
    m_meals = partyStatsSubReport<SrptMenuSelectionsSummary>(detail(), QStringLiteral("srptMealSummary"), 7665, 15, 2970);

    Section &bottom = *figures.footer;
    bottom.height = 1170;
    partyStatsFigure(bottom, QStringLiteral("lblIAdults"), QStringLiteral("# Adults:"), 240, 165, 1515, QStringLiteral("txtIAdults"), 1755);
    partyStatsFigure(bottom, QStringLiteral("lblIChildren"), QStringLiteral("# Children:"), 195, 435, 1560, QStringLiteral("txtIChildren"), 1755);
    partyStatsFigure(bottom, QStringLiteral("lblITtl"), QStringLiteral("Total:"), 315, 750, 1440, QStringLiteral("txtITtl"), 1755);
    partyStatsFigure(bottom, QStringLiteral("lblAAdults"), QStringLiteral("# Adults:"), 3975, 180, 1440, QStringLiteral("txtAAdults"), 5415);
    partyStatsFigure(bottom, QStringLiteral("lblAChildren"), QStringLiteral("# Children:"), 3975, 450, 1440, QStringLiteral("txtAChildren"), 5415);
    partyStatsFigure(bottom, QStringLiteral("lblATtl"), QStringLiteral("Total:"), 3975, 765, 1440, QStringLiteral("txtATtl"), 5415);
    partyStatsFigure(bottom, QStringLiteral("lblMTtl"), QStringLiteral("Total:"), 7815, 195, 1440, QStringLiteral("txtMTtl"), 9300);
    bottom.onFormat = [this] { formatFigures(); };
}

QString RptPartyStats::statement(const QString &sqlWhere)
{
    return composeQuery(QStringLiteral("SELECT Parties.PartyID, Parties.PartyName, Parties.GivenBy, Parties.Date, Parties.Time, "
                                       "Parties.Address, Parties.City, Parties.State, Parties.PostalCode, Parties.Style, "
                                       "Parties.Theme, Parties.Colors, Parties.FoodService, Parties.MenuSelectionRequired, "
                                       "Parties.Notes FROM Parties "),
                        sqlWhere, QString(), QStringLiteral("ORDER BY ") + GuestReports::partyOrder());
}

void RptPartyStats::reportStart()
{
    startParties(dateFormat(), timeFormat());
    // The three summaries of every party in three reads, handed to the sub-reports party by party.
    const Recordset invited = SrptGuestCtgrySummary::summaryRows(side(), false, QString(), {});
    const Recordset attending = SrptGuestCtgrySummary::summaryRows(side(), true, QString(), {});
    const Recordset meals = SrptMenuSelectionsSummary::summaryRows(side(), QString(), {});
    m_categoryFields = invited.fields();
    m_mealFields = meals.fields();
    m_invitedOf = SrptMenuSelectionsSummary::byParty(invited);
    m_attendingOf = SrptMenuSelectionsSummary::byParty(attending);
    m_mealsOf = SrptMenuSelectionsSummary::byParty(meals);
    for (ContractReport *sub : std::initializer_list<ContractReport *>{m_invited, m_attending, m_meals}) {
        [[maybe_unused]] const bool declared = sub->setProperty(QStringLiteral("ConnectionString"), dataControl().connectionString);
    }
    const Recordset rows = side().query(statement(sqlWhere()));
    sharePartyStatsHeader(*groups().front().header, rows);
    dataControl().setRecordset(rows);
}

void RptPartyStats::formatParty()
{
    if (hasRows())
        m_partyId = fieldValue(QStringLiteral("PartyID")).toLongLong();
}

// The households invited and answered, and the party's three summaries.
void RptPartyStats::formatSummaries()
{
    if (!hasRows())
        return;
    const Recordset counts = side().query(QStringLiteral("SELECT Count(*), Coalesce(Sum(RSVPd = -1), 0) FROM PartyDetails WHERE PartyID = ?"),
                                           {m_partyId});
    control<Field>(QStringLiteral("txtNumInvitations"))->setText(LocaleText::number(counts.at(0, 0).toLongLong()));
    control<Field>(QStringLiteral("txtNumRSVPs"))->setText(LocaleText::number(counts.at(0, 1).toLongLong()));
    [[maybe_unused]] bool declared = m_invited->setProperty(QStringLiteral("PartyID"), m_partyId);
    declared = m_invited->setProperty(QStringLiteral("Attending"), false);
    declared = m_attending->setProperty(QStringLiteral("Attending"), true);
    declared = m_attending->setProperty(QStringLiteral("PartyID"), m_partyId);
    declared = m_meals->setProperty(QStringLiteral("PartyID"), m_partyId);
    m_invited->useRows(m_invitedOf.value(m_partyId, Recordset(m_categoryFields, {})));
    m_attending->useRows(m_attendingOf.value(m_partyId, Recordset(m_categoryFields, {})));
    m_meals->useRows(m_mealsOf.value(m_partyId, Recordset(m_mealFields, {})));
}

// Invited and attending adults and children, their totals, and the attending guests with a meal.
void RptPartyStats::formatFigures()
{
    if (!hasRows())
        return;
    const Recordset figures = side().query(
        QStringLiteral("SELECT Coalesce(Sum(GuestNames.Type < ?), 0), Coalesce(Sum(GuestNames.Type = ?), 0), "
                       "Coalesce(Sum(Invitees.Attending = -1 AND GuestNames.Type < ?), 0), "
                       "Coalesce(Sum(Invitees.Attending = -1 AND GuestNames.Type = ?), 0), "
                       "Coalesce(Sum(Invitees.Attending = -1 AND Invitees.MenuID IS NOT NULL), 0) "
                       "FROM Invitees INNER JOIN GuestNames ON GuestNames.GuestID = Invitees.GuestID WHERE Invitees.PartyID = ?"),
        {Households::Child, Households::Child, Households::Child, Households::Child, m_partyId});
    const qint64 invitedAdults = figures.at(0, 0).toLongLong();
    const qint64 invitedChildren = figures.at(0, 1).toLongLong();
    const qint64 attendingAdults = figures.at(0, 2).toLongLong();
    const qint64 attendingChildren = figures.at(0, 3).toLongLong();
    const std::pair<const char *, qint64> values[] = {{"txtIAdults", invitedAdults},
                                                      {"txtIChildren", invitedChildren},
                                                      {"txtITtl", invitedAdults + invitedChildren},
                                                      {"txtAAdults", attendingAdults},
                                                      {"txtAChildren", attendingChildren},
                                                      {"txtATtl", attendingAdults + attendingChildren},
                                                      {"txtMTtl", figures.at(0, 4).toLongLong()}};
    for (const auto &[name, value] : values)
        control<Field>(QString::fromLatin1(name))->setText(LocaleText::number(value));
}

// ---- the category summary

SrptGuestCtgrySummary::SrptGuestCtgrySummary()
    : FedSubReport(QStringLiteral("srptGuestCtgrySummary"),
                     {QStringLiteral("ConnectionString"), QStringLiteral("SQLWhere"), QStringLiteral("SQLOrderBy"),
                      QStringLiteral("PartyID"), QStringLiteral("Attending")},
                     false)
{
    detail().height = 300;
    ReportControls::addText(detail(), QStringLiteral("txtGCategory"), QStringLiteral("Category"), 60, 15, 2280);
    Field *count = ReportControls::addText(detail(), QStringLiteral("txtGCount"), QStringLiteral("CountOfCategory"), 2460, 15, 900);
    count->alignment = 1;
    detail().onFormat = [this] {
        auto *category = control<Field>(QStringLiteral("txtGCategory"));
        if (hasRows() && category->text().isEmpty())
            category->setText(QStringLiteral("(Not Categorized)"));
    };
}

Recordset SrptGuestCtgrySummary::summaryRows(Connection &connection, bool attending, const QString &partyCondition,
                                             const QVariantList &params)
{
    QStringList conditions;
    if (attending)
        conditions << QStringLiteral("Invitees.Attending = -1");
    if (!partyCondition.isEmpty())
        conditions << partyCondition;
    return connection.query(
        QStringLiteral("SELECT Invitees.PartyID AS PartyID, Min(Coalesce(GroupIDs.Category, '')) AS Category, "
                       "Count(*) AS CountOfCategory "
                       "FROM (GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) "
                       "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID %1"
                       "GROUP BY Invitees.PartyID, Coalesce(GroupIDs.Category, '') COLLATE NOCASE "
                       "ORDER BY Invitees.PartyID, Coalesce(GroupIDs.Category, '') COLLATE NOCASE")
            .arg(conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")) + QLatin1Char(' ')),
        params);
}

Recordset SrptGuestCtgrySummary::ownRows(Connection &connection)
{
    return summaryRows(connection, property(QStringLiteral("Attending")).toBool(), QStringLiteral("Invitees.PartyID = ?"),
                       {property(QStringLiteral("PartyID")).toLongLong()});
}
