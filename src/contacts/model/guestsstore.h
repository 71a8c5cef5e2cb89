#pragma once

#include "names/households.h"
#include "names/nameconfig.h"
#include "platform/modelapi.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The reads and writes of the family-and-friends screen, on the screen's connection. Every value is
// bound; column names come only from the fixed lists below. Failures throw DbError.
namespace GuestsStore {

// Columns of GroupIDs that the screen's editors write.
enum class HouseholdColumn { Category, Address, City, State, PostalCode, Country, OutOfTown, HPhone, Notes, Anniversary };
// Columns of GuestNames that the screen's editors write.
enum class PersonColumn {
    GTitle, GFName, GLName, GSuffix, GCName, Gender, Birthday, HebrewName, GuestOf,
    WPhone, BMPhone, PMPhone, FPhone, PersonalEMail, BusinessEMail
};

void setHouseholdColumn(Connection &c, qint32 groupId, HouseholdColumn column, const QVariant &value);
void setPersonColumn(Connection &c, qint32 guestId, PersonColumn column, const QVariant &value);

// The category pick list united with the categories in use, in the order of the user's language; a
// Null category gives a null text (shown as an empty entry).
QStringList categories(Connection &c);
// The cities and the states in use, in order; Null gives an empty entry.
QStringList cities(Connection &c);
QStringList states(Connection &c);
// Both lists, as cities() and states() give them, read in one pass over the households.
struct Places
{
    QStringList cities;
    QStringList states;
};
Places places(Connection &c);
// The heads' last names in use (the add dialog's list).
QStringList headLastNames(Connection &c);

// The user's own family: its household, made with its primary person on first use (one
// transaction). Returns its GroupID.
qint32 ensureMyFamily(Connection &c);

// What the add dialog collects, each trimmed.
struct NewHousehold
{
    QString category;
    QString title, firstName, lastName, suffix, casualName;
    QString partnerTitle, partnerFirstName, partnerLastName, partnerSuffix, partnerCasualName;
};
// Writes the household, its primary person and its significant other (a real one when the partner
// has a first or a last name, else the "Guest Of" placeholder) in one transaction; returns the new
// GroupID.
qint32 addHousehold(Connection &c, const NewHousehold &h);
// Deletes the household with its people and everything that hangs on them (one statement, the
// database's cascades do the rest), in one transaction.
void deleteHousehold(Connection &c, qint32 groupId);

// The "Guest Of" placeholder of a primary person with these on-screen name parts, its names cut to
// what their columns hold.
Households::Person placeholder(qint32 groupId, const QString &title, const QString &firstName, const QString &lastName,
                               const QString &suffix);
// Inserts a person (GroupID, Type, GuestOf, the five name parts); returns the GuestID.
qint32 insertPerson(Connection &c, const Households::Person &p);
// Rewrites the placeholder's first and last name.
void setPlaceholderNames(Connection &c, qint32 guestId, const Households::Person &p);
// Makes the placeholder p.GuestID a real person with p's first, last and casual names.
void makePlaceholderReal(Connection &c, const Households::Person &p);
void deletePerson(Connection &c, qint32 guestId);
// Replaces a real significant other by the "Guest Of" placeholder (one transaction); returns the
// placeholder's GuestID.
qint32 replaceByPlaceholder(Connection &c, qint32 guestId, const Households::Person &placeholder);
// The number of the person's invitations to parties (the family-and-friends list, which holds every
// real person, does not count).
int invitationCount(Connection &c, qint32 guestId);
// Gives the household's children whose last name is oldName (letter case counts) the new one.
void renameChildren(Connection &c, qint32 groupId, const QString &oldName, const QString &newName);

// The household's people as the screen lists them.
struct HouseholdPeople
{
    std::optional<Households::Person> primary;
    std::optional<Households::Person> partner; // the Type 1 row, real or placeholder
    QList<Households::Person> children;       // by first name
    QList<Households::Person> members;        // real people: by type, first name, last name
    QList<Households::Person> all;            // every row, in the order the name builders take them
};
HouseholdPeople readPeople(Connection &c, qint32 groupId);

// Whether the household's stored Label and LookUp are what the label configuration makes of these
// rows (the household and its people as read for the screen): then rebuilding them would write
// nothing. Reads nothing.
bool labelIsCurrent(const NameConfiguration &labels, const Households::Household &household,
                    const QList<Households::Person> &people);

// The text of a family-members entry: first name and suffix, outer blanks removed.
QString memberText(const Households::Person &p);

// Blanks removed at both ends (tabs and line breaks stay).
QString trimBlanks(const QString &text);
// The street address as stored: line breaks as CR LF, outer blanks removed, one final line break
// dropped.
QString streetForStorage(const QString &editorText);
// The street address as an editor shows it (line breaks as LF).
QString streetForEditor(const QString &stored);

} // namespace GuestsStore

KELVORA_MODEL_API_END
