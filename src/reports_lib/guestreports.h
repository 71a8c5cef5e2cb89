#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Connection;

namespace Engine {
class Report;
class Section;
} // namespace Engine

// What the guest reports share: the names text of a household, the guest display name, the
// category condition of a caller's filter, the order that keeps each party's rows together and
// the answer counts of a party.
namespace GuestReports {

// The household's invited guests as one text: a line per run of equal last names (compared with
// letter case), "Last: First, First", lines joined by CR LF. The guests come as (last, first) in
// the order they print; an empty list gives an empty text.
QString namesText(const QList<QPair<QString, QString>> &lastFirst);

// The non-empty parts of title, first name, last name and suffix joined by single blanks (Null
// counts as empty).
QString displayName(const QVariant &title, const QVariant &first, const QVariant &last, const QVariant &suffix);

// A household's address as lines joined by CR LF, each part trimmed and Null counting as empty:
// the address; the place, that is the city followed by ", " (nothing without a city), the state,
// two blanks and the postal code, trimmed, when any of the three is there; the country. Empty
// lines are left out.
QString addressBlock(const QVariant &address, const QVariant &city, const QVariant &state, const QVariant &postalCode,
                     const QVariant &country);

// The value of the filter's condition on the household category ("Category = " or
// "GroupIDs.Category = " with a literal, anywhere in the filter); none when it has no such condition.
std::optional<QString> categoryCondition(const QString &sqlWhere);

// The columns that order rows party by party: the party's date, name, then id.
QString partyOrder();
// The sort columns of a caller's "ORDER BY ..." clause (empty for an empty clause), each bare
// column in the order of the user's language.
QString sortColumns(const QString &sqlOrderBy);

// The answer counts of a party: households invited and answered, guests invited and attending
// (every invitee of the party, of every type). With a category, only that category's households.
struct AnswerCounts
{
    qint64 invitations = 0;
    qint64 rsvps = 0;
    qint64 invitees = 0;
    qint64 attendees = 0;
};
AnswerCounts answerCounts(Connection &connection, qint64 partyId, const std::optional<QString> &category);

// How many invited guests of each household attend each party, by (party, household), read in one
// query; a household with nobody attending is absent (counts as 0).
using HouseholdCounts = QHash<QPair<qint64, qint64>, qint64>;
HouseholdCounts attendingByHousehold(Connection &connection);

// Adds the four count labels and fields ("# Invitations:", "# RSVPs:", "# Invitees:",
// "# Attendees:") at the left, top and steps given.
void addAnswerCounts(Engine::Section &section, double labelLeft, double fieldLeft, const QList<double> &tops);
// The party block (date field at dateLeft, the notes below the location's two lines) with the four
// answer counts at its right.
void addPartyBlockWithCounts(Engine::Section &header, double dateLeft, double countsLabelLeft, double countsFieldLeft);
// Shows the counts in the fields addAnswerCounts added.
void showAnswerCounts(Engine::Section &section, const AnswerCounts &counts);

// Runs extra after the section's current format handler.
void appendFormat(Engine::Section &section, std::function<void()> extra);

} // namespace GuestReports
