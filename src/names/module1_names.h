#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// The same households with the parts of their entries: each distinct name read once, and each
// household the numbers of its names. An entry is made only when asked for: a list of twenty
// thousand households shows a screenful of them.
class AdultNameList
{
public:
    // A household's parts, each the number of a text of the list, -1 for a Null.
    struct Household
    {
        qint32 groupId = 0;
        int lastName = -1;
        int suffix = -1;
        int firstName = -1;
        bool hasPartner = false; // a significant other who is not a "Guest Of" placeholder
        int partnerFirstName = -1;
        int partnerLastName = -1;
    };

    AdultNameList() = default;
    AdultNameList(QStringList texts, std::vector<Household> households);

    qsizetype size() const { return qsizetype(m_households.size()); }
    const Household &at(qsizetype household) const { return m_households[size_t(household)]; }
    // The text of the number, a null text for -1.
    const QString &text(int number) const;
    qsizetype textCount() const { return m_texts.size(); }
    // The household's entry, as AdultName's.
    QString entry(qsizetype household) const;

private:
    QStringList m_texts;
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
