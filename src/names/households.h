#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// Households (GroupIDs) and the people who belong to them (GuestNames): the address book of the
// whole program. Every household has one primary person (Type 0), at most one significant other
// (Type 1: a real person or the "Guest Of" placeholder) and any number of children (Type 2).
namespace Households {

enum PersonType : int { Primary = 0, SignificantOther = 1, Child = 2 };

struct Household
{
    qint32 GroupID = 0;
    bool MyFamily = false; // the user's own family (one household)
    QString Category;
    QString Address;       // street lines joined by CR LF
    QString City;
    QString State;
    QString PostalCode;
    QString Country;
    bool OutOfTown = false;
    QString HPhone;
    QDate Anniversary;
    QString Notes;
    QString Label;                 // generated mailing label
    std::optional<QString> LookUp; // generated look-up name; none until first labelled
};

struct Person
{
    qint32 GuestID = 0;
    qint32 GroupID = 0;
    int Type = Primary;
    bool GuestOf = false; // the "Guest Of" placeholder
    QString GTitle;
    QString GFName;
    QString GLName;
    QString GSuffix;
    QString GCName;       // casual name
    QString Gender;       // "M", "F" or empty
    QDate Birthday;
    std::optional<int> Age; // stored only for sorting; shown ages come from ageOn()
    QString HebrewName;
    QString Sect;
    QString WPhone;
    QString BMPhone;
    QString PMPhone;
    QString FPhone;
    QString PersonalEMail;
    QString BusinessEMail;
};

// The household, or nullopt when there is no such row.
std::optional<Household> readHousehold(Connection &connection, qint32 groupId);
// Its people: primary person, significant other (or placeholder), then the children oldest first.
QList<Person> readPeople(Connection &connection, qint32 groupId);
// The households that the family-and-friends list (that party's households) does not hold yet.
QList<qint32> notOnFamilyAndFriends(Connection &connection, qint32 familyAndFriendsPartyId);

// The "Guest Of" placeholder of a household whose primary person has these (trimmed) name parts:
// "Guest Of Mr. David", last name "Cohen Jr.", casual name "Guest".
Person guestOfPlaceholder(qint32 groupId, const QString &title, const QString &firstName, const QString &lastName,
                          const QString &suffix);

// A person's age: the whole years completed on the day (born 2000-06-20: 23 on 2024-06-19,
// 24 on 2024-06-20; born on 29 February: a year older on 1 March of a common year).
// nullopt without a birthday.
std::optional<int> ageOn(const QDate &birthday, const QDate &day);
// The age today, by the program's clock.
std::optional<int> age(const QDate &birthday);
// The same rule as an SQL expression on a date column (by the program's clock, Now()), for
// queries and reports that list ages: Null without a birthday.
QString ageSql(const QString &birthdayColumn);

// Being somebody, as SQL conditions: a person whose first or last name is not blank, and a
// household with such a member, its "Guest Of" placeholder not counting. Nobody else is listed or
// counted as a guest (the user's own family before anyone in it is named). The argument names the
// GuestNames table, or the household's key, as the statement spells it.
QString namedPersonSql(const QString &guestNames);
QString namedHouseholdSql(const QString &groupKey);

} // namespace Households

KELVORA_MODEL_API_END
