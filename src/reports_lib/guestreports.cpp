/*
 * Builds the texts, SQL fragments, counts and controls that guest reports have in common. The text
 * functions turn nullable column values into printable lines, and the SQL helpers read a caller's
 * filter and sort clause. Answer counts take a fixed path: answerCounts queries them,
 * addAnswerCounts lays out unbound fields, and showAnswerCounts finds those fields by name and
 * writes the numbers. Format handlers are chained through appendFormat, so a report can add its
 * own step to one already installed.
 */
#include "reports_lib/guestreports.h"

#include "platform/connection.h"
#include "platform/localetext.h"
#include "platform/sqltext.h"
#include "reports_lib/engine.h"
#include "reports_lib/financecommon.h"
#include "reports_lib/partyblock.h"
#include "reports_lib/reportcontrols.h"

#include <QRegularExpression>

namespace GuestReports {

// Compares each guest with the one before, so equal last names must stand together in the list; a
// name that comes back later starts a second line. (Smith, Ann), (Smith, Ben), (Jones, Dan) gives
// "Smith: Ann, Ben", a line break, then "Jones: Dan".
QString namesText(const QList<QPair<QString, QString>> &lastFirst)
{
    if (lastFirst.isEmpty())
        return QString();
    // The first last name is written before the loop and kept as previous, so the loop's first
    // pass takes the equal branch and adds just the first name.
    QString text = lastFirst.first().first + QStringLiteral(": ");
    QString previous = lastFirst.first().first;
    for (const auto &[last, first] : lastFirst) {
        if (last == previous) {
            text += first + QStringLiteral(", ");
        } else {
            // Each first name is followed by ", "; the two characters left at the end of a line go
            // before the break, and those of the last line after the loop.
            text.chop(2);
            text += QStringLiteral("\r\n") + last + QStringLiteral(": ") + first + QStringLiteral(", ");
            previous = last;
        }
    }
    text.chop(2);
    return text;
}

// Parts are tested for being empty but not trimmed, so a missing title or suffix leaves no stray
// blank between the others.
QString displayName(const QVariant &title, const QVariant &first, const QVariant &last, const QVariant &suffix)
{
    QStringList parts;
    for (const QVariant *part : {&title, &first, &last, &suffix}) {
        const QString text = part->isNull() ? QString() : part->toString();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

// City "Teaneck", state "NJ" and postal code "07666" give "Teaneck, NJ  07666" with two blanks.
// With the city alone the trimmed text is "Teaneck,", and the comma is then cut off.
QString addressBlock(const QVariant &address, const QVariant &city, const QVariant &state, const QVariant &postalCode,
                     const QVariant &country)
{
    const auto part = [](const QVariant &value) { return value.isNull() ? QString() : value.toString().trimmed(); };
    const QString crLf = QStringLiteral("\r\n");
    const QString street = part(address);
    const QString town = part(city);
    QString place;
    if (!town.isEmpty() || !part(state).isEmpty() || !part(postalCode).isEmpty())
        place = ((town.isEmpty() ? QString() : town + QStringLiteral(", ")) + part(state) + QStringLiteral("  ") + part(postalCode))
                    .trimmed();
    if (place.endsWith(QLatin1Char(','))) // a city alone: no comma after it
        place.chop(1);
    // The country joins the place before the street is looked at, so the last step has just two
    // texts to put together and no line break can stand at the start or end.
    const QString land = part(country);
    if (!land.isEmpty())
        place = place.isEmpty() ? land : place + crLf + land;
    if (street.isEmpty())
        return place;
    return place.isEmpty() ? street : street + crLf + place;
}

// Looks at each literal together with the text piece in front of it and returns the first one that
// follows the category column. The lookbehind refuses a name that continues to the left:
// "SubCategory = " and "Vendors.Category = " do not match, while "GroupIDs.Category = " does
// through the optional prefix.
std::optional<QString> categoryCondition(const QString &sqlWhere)
{
    // The column with "=" right before a literal; a column of another table does not count.
    static const QRegularExpression onCategory(QStringLiteral("(?<![\\w.\\]])(?:GroupIDs\\.)?Category\\s*=\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QList<SqlText::Piece> pieces = SqlText::splitAtLiterals(sqlWhere);
    // Starts at the second piece because a literal at the very beginning has no column before it.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (pieces.at(i).literal && !pieces.at(i - 1).literal && onCategory.match(pieces.at(i - 1).text).hasMatch())
            return pieces.at(i).text;
    }
    return std::nullopt;
}

// The id comes last as a tie-breaker: two parties with the same date and name would otherwise mix
// their rows.
QString partyOrder()
{
    return QStringLiteral("Parties.Date, Parties.PartyName, Parties.PartyID");
}

// "ORDER BY City, Category DESC" becomes "City COLLATE USERLOCALE, Category DESC": a column with a
// direction or any other blank inside is not bare and passes through unchanged. The connection
// that runs the query must know the collation USERLOCALE.
QString sortColumns(const QString &sqlOrderBy)
{
    static const QRegularExpression orderBy(QStringLiteral("^\\s*ORDER\\s+BY\\s+"), QRegularExpression::CaseInsensitiveOption);
    QString columns = sqlOrderBy;
    columns.remove(orderBy);
    // A bare column orders in the user's language (names, categories, cities); numbers are not
    // touched by a collation, and stored dates have one form, so their order stays.
    static const QRegularExpression bareColumn(QStringLiteral("^[\\w.\\[\\]]+$"));
    // Empty parts are skipped, so an empty clause yields an empty text and not a lone collation.
    QStringList ordered;
    for (const QString &column : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = column.trimmed();
        ordered << (bareColumn.match(trimmed).hasMatch() ? trimmed + QStringLiteral(" COLLATE USERLOCALE") : trimmed);
    }
    return ordered.join(QStringLiteral(", "));
}

// Gets all four counts in one row, each from its own sub-select. The household counts go through
// PartyDetails and the guest counts through Invitees; the second of each pair adds the test for
// -1, the stored value for yes.
AnswerCounts answerCounts(Connection &connection, qint64 partyId, const std::optional<QString> &category)
{
    const QString inCategory = category ? QStringLiteral(" AND GroupIDs.Category = ?") : QString();
    const QString households = QStringLiteral(
        "SELECT Count(*) FROM GroupIDs INNER JOIN PartyDetails ON GroupIDs.GroupID = PartyDetails.GroupID "
        "WHERE PartyDetails.PartyID = ?");
    const QString guests = QStringLiteral(
        "SELECT Count(*) FROM (GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID) "
        "INNER JOIN Invitees ON GuestNames.GuestID = Invitees.GuestID WHERE Invitees.PartyID = ?");
    const QString sql = QStringLiteral("SELECT (%1%2), (%1 AND PartyDetails.RSVPd = -1%2), (%3%2), (%3 AND Invitees.Attending = -1%2)")
                            .arg(households, inCategory, guests);
    // The party (and the category) for each of the four counts.
    QVariantList params;
    // Parameters are bound by position, so their order must follow the placeholders: the party id,
    // then the category if there is one, four times over. That makes four values without a
    // category and eight with one.
    for (int i = 0; i < 4; ++i) {
        params << partyId;
        if (category)
            params << *category;
    }
    const Recordset rows = connection.query(sql, params);
    AnswerCounts counts;
    // Without a row the counts keep their initial zeros.
    if (rows.isEmpty())
        return counts;
    counts.invitations = rows.at(0, 0).toLongLong();
    counts.rsvps = rows.at(0, 1).toLongLong();
    counts.invitees = rows.at(0, 2).toLongLong();
    counts.attendees = rows.at(0, 3).toLongLong();
    return counts;
}

// Grouping by both ids makes each (party, household) pair occur once, so no insert overwrites
// another. Looking up an absent pair with QHash::value gives 0.
HouseholdCounts attendingByHousehold(Connection &connection)
{
    HouseholdCounts counts;
    const Recordset rows = connection.query(
        QStringLiteral("SELECT Invitees.PartyID, GuestNames.GroupID, Count(*) FROM GuestNames INNER JOIN Invitees ON "
                       "GuestNames.GuestID = Invitees.GuestID WHERE Invitees.Attending = -1 GROUP BY Invitees.PartyID, GuestNames.GroupID"));
    for (const QVariantList &row : rows.rows())
        counts.insert({row.at(0).toLongLong(), row.at(1).toLongLong()}, row.at(2).toLongLong());
    return counts;
}

// Adds as many label and field pairs as there are tops, up to four. The fields are bound to no
// column; showAnswerCounts fills them by these names, so a rename must be made in both functions.
void addAnswerCounts(Engine::Section &section, double labelLeft, double fieldLeft, const QList<double> &tops)
{
    const struct
    {
        const char *label;
        const char *caption;
        const char *field;
    } counts[] = {{"lblNumInvitations", "# Invitations:", "txtNumInvitations"},
                  {"lblNumRSVPs", "# RSVPs:", "txtRSVPs"},
                  {"lblChildren", "# Invitees:", "txtInvitees"},
                  {"lblAttendees", "# Attendees:", "txtAttendees"}};
    for (int i = 0; i < 4 && i < tops.size(); ++i) {
        ReportControls::addHeading(section, QString::fromLatin1(counts[i].label), QString::fromLatin1(counts[i].caption),
                                   labelLeft, tops.at(i), 1890);
        ReportControls::addText(section, QString::fromLatin1(counts[i].field), QString(), fieldLeft, tops.at(i), 1440);
    }
}

// Places the date and time labels relative to dateLeft, while the left-hand part of the block
// stays fixed.
void addPartyBlockWithCounts(Engine::Section &header, double dateLeft, double countsLabelLeft, double countsFieldLeft)
{
    PartyBlock::Layout layout;
    layout.givenByLabel = {180, 195, 990};
    layout.locationLabel = {165, 540, 990};
    layout.notesLabel = {180, 1125, 990};
    layout.dateLabel = {dateLeft - 630, 195, 645};
    layout.timeLabel = {dateLeft - 615, 540, 630};
    layout.givenBy = {1260, 195, 3540};
    layout.address = {1260, 540, 3525};
    layout.notes = {1260, 1125, 5310};
    layout.notesHeight = 450;
    // The date and the time take the room up to the counts, so that a date with a month name keeps
    // to one line.
    layout.date = {dateLeft, 195, countsLabelLeft - 90 - dateLeft};
    // Starts 15 further right than the date and is 15 narrower, so both end 90 before the counts:
    // with dateLeft 5500 and countsLabelLeft 8000 the date is 2410 wide, the time 2395, and both
    // end at 7910. The gap between the two arguments must exceed 105 for a positive width.
    layout.time = {dateLeft + 15, 540, countsLabelLeft - 105 - dateLeft};
    PartyBlock::add(header, layout);
    addAnswerCounts(header, countsLabelLeft, countsFieldLeft, {195, 540, 855, 1170});
}

// A field that the section does not have is passed over, so a section laid out with fewer than
// four tops works too.
void showAnswerCounts(Engine::Section &section, const AnswerCounts &counts)
{
    const std::pair<const char *, qint64> values[] = {{"txtNumInvitations", counts.invitations},
                                                      {"txtRSVPs", counts.rsvps},
                                                      {"txtInvitees", counts.invitees},
                                                      {"txtAttendees", counts.attendees}};
    for (const auto &[name, value] : values) {
        if (auto *field = section.control<Engine::Field>(QString::fromLatin1(name)))
            field->setText(LocaleText::number(value));
    }
}

// Repeated calls build a chain that runs in the order of the calls. Assigning onFormat directly
// afterwards discards the chain, so a handler installed that way has to come first.
void appendFormat(Engine::Section &section, std::function<void()> extra)
{
    // The current handler is taken out before onFormat is assigned, and the new handler owns it;
    // it may be empty, hence the test before the call.
    std::function<void()> before = section.onFormat;
    section.onFormat = [before = std::move(before), extra = std::move(extra)] {
        if (before)
            before();
        extra();
    };
}

} // namespace GuestReports
