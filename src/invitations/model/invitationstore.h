#pragma once

#include "platform/modelapi.h"
#include "platform/question.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// Who of the family and friends is invited to an event: the view the invitation screen shows and
// the save of one household, callable without a window.
namespace InvitationStore {

// The category entry that shows every household.
QString allCategories();

// One member cell of a household row: the member's name (empty where the household has no member
// in that column), its GuestID and whether it is invited.
struct MemberCell
{
    QString text;
    qint32 guestId = 0;
    bool invited = false;
};

// One household row: its GroupID, the head's last name and its member cells in column order (head,
// significant other, then children; a household without a significant other has an empty second cell).
struct Household
{
    qint32 groupId = 0;
    QString lastName;
    QList<MemberCell> members;
    bool changed = false;
};

// Whose category pick list a category list offers: event type 0's alone (the invitation screen's)
// or every event type's (the RSVP screen's).
enum class CategoryPickList { EventTypeZero, EveryEventType };
// The categories of the pick list united with every category a household uses, in the order of
// the user's language; a household without a category gives a null.
QVariantList categoryValues(Connection &c, CategoryPickList pickList);

// The pick-list categories of event type 0 and every category a household uses, sorted, without
// empty values, then the entry for all households.
QStringList categories(Connection &c);

// The households of the category (all with allCategories()) with their members and invited state
// for the party, sorted by last name, ties by the member names from left to right.
QList<Household> households(Connection &c, qint32 partyId, const QString &category);

// The households of the category as households() gives them, nobody marked invited.
QList<Household> householdNames(Connection &c, const QString &category);
// Marks every member cell invited to the party as invited.
void markInvited(Connection &c, qint32 partyId, QList<Household> &households);

// The households of a screen's views kept from one view to the next: read again only when a
// person's name, type or household or a household's category changed since (through any
// connection), another category is shown or the user's language changed. Who is invited is read at
// every view.
class ViewHouseholds
{
public:
    ViewHouseholds();
    QList<Household> households(Connection &c, qint32 partyId, const QString &category);

private:
    QString m_key;
    bool m_known = false;
    QString m_category;
    QString m_language;
    QList<Household> m_names;
};

// The user's answer to the removal question about one member.
enum class Removal { Confirmed, Refused };
// The answers to the removal questions, by the member's GuestID.
using RemovalAnswers = QHash<qint32, Removal>;

// What saving the household asks first: before it removes the invitation of a member while no
// member stays invited and the household has answered or sent gifts, the removal question, asked
// once for each such member (their GuestIDs, in column order). None when the save removes nobody
// that way. Reads only.
struct RemovalQuestions
{
    Question question;
    QList<qint32> guestIds;
};
std::optional<RemovalQuestions> removalQuestions(Connection &c, qint32 partyId, qint32 groupId, const QString &lastName,
                                                 const QList<MemberCell> &members);

// Saves the household's invited state for the party in one transaction: adds and removes its
// Invitees rows, gives Primary to the first invited member, makes the PartyDetails row when somebody
// is invited and deletes it with every Invitees row of the household (members without a name too)
// when nobody is. A member whose removal the user confirmed goes, and the household's registry gifts
// are given back once; one the user refused stays with the household row, and the result is true
// (refused). A member without an answer goes without a give-back. Database failures throw DbError
// and leave the household as stored.
bool SaveFamilyRow(Connection &c, qint32 partyId, qint32 groupId, const QList<MemberCell> &members,
                   const RemovalAnswers &removals);

// Invites every member of the households shown (each member cell that names somebody) and saves
// every household row that this or an earlier change marked, with the same rows as a SaveFamilyRow
// of each, but in a few set-based statements in one transaction. Marks the rows and their cells in
// place; database failures throw DbError and leave everything as stored.
void InviteAll(Connection &c, qint32 partyId, QList<Household> &households);

// Un-invites every member of the households shown and saves every household row that this or an
// earlier change marked, as SaveFamilyRow does without its question, in one transaction. Marks the
// rows and their cells in place; database failures throw DbError and leave everything as stored.
void UnInviteAll(Connection &c, qint32 partyId, QList<Household> &households);

// The removal question for a household that answered and/or sent gifts.
QString removalQuestion(const QString &lastName, bool answered, bool gifts);

} // namespace InvitationStore

KELVORA_MODEL_API_END
