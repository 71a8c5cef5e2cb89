#pragma once

#include "platform/modelapi.h"
#include "platform/preparedstatement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

KELVORA_MODEL_API_BEGIN

class Connection;

// Short display names of households, built from their members' names without any name
// configuration. Both run on the caller's open connection and leave it open.
namespace Module1 {

// One entry of the household list: one household with its adults, last name first ("Smith, John
// and Mary"), and its GroupID.
struct AdultName
{
    QString text;
    qint32 groupId = 0;
    QString lastName; // the head's, that lists sort by before the rest of the entry
};

// The entries of the households of a category ("*?~" every category) in GroupID order, of the user's
// own family when isMyFamily, else of family and friends. Errors pass to the caller.
QList<AdultName> AdultNames(Connection &connection, const QString &category, bool isMyFamily = false);

// The same households with the parts of their entries: each distinct last name kept once, as a
// number the list can be ranked by, and the other names as their bytes, one after another. An
// entry is made only when asked for: a list of twenty thousand households shows a screenful of
// them, and its read then costs little beyond its statement.
class AdultNameList
{
public:
    // A household's parts: its head's last name by its number (-1 for a Null), the other names by
    // their length in bytes (-1 for a Null), each after the one before from bytesAt.
    struct Household
    {
        qint32 groupId = 0;
        int lastName = -1;
        bool hasPartner = false; // a significant other who is not a "Guest Of" placeholder
        size_t bytesAt = 0;
        int suffix = -1;
        int firstName = -1;
        int partnerFirstName = -1;
        int partnerLastName = -1;
    };

    // Adds a household from its head's names as read: UTF-8, a view without data for a Null.
    void addHousehold(qint32 groupId, QByteArrayView lastName, QByteArrayView suffix, QByteArrayView firstName);
    // Gives the household added last its significant other, as read.
    void addPartner(QByteArrayView firstName, QByteArrayView lastName);

    qsizetype size() const { return qsizetype(m_households.size()); }
    const Household &at(qsizetype household) const { return m_households[size_t(household)]; }
    // The last name of the number, a null text for -1.
    const QString &lastName(int number) const { return m_lastNames.at(number); }
    qsizetype lastNameCount() const { return m_lastNames.size(); }
    // The household's entry, as AdultName's.
    QString entry(qsizetype household) const;

private:
    QString part(size_t at, int length) const;

    RepeatedTexts m_lastNames;
    std::string m_bytes; // every household's names but the last, household after household
    std::vector<Household> m_households;
};

// As AdultNames, in parts.
AdultNameList ReadAdultNames(Connection &connection, const QString &category, bool isMyFamily = false);

// The names of the members of one household invited to one party (PartyDetails.PartyGroupID):
// "John and Mary Smith and David, Sarah". Errors pass to the caller.
QString GetInvitedGroupNames(qint32 partyGroupId, Connection &connection);

} // namespace Module1

// The list of every household holds twenty thousand: growing it moves them as bytes.
Q_DECLARE_TYPEINFO(Module1::AdultName, Q_RELOCATABLE_TYPE);

KELVORA_MODEL_API_END
