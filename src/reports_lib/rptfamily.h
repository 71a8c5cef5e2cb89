#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/fedsubreport.h"

#include <QHash>

class Connection;

class SrptContact;

// The directory of the family's households: one entry per household head, by family name and
// first name, under the first letter of the family name, with the household's label, home phone
// and category and, under them, each person's phone numbers and e-mail addresses. Each page is
// headed by its first and last family name.
class RptFamilyAndFriends final : public ContractReport
{
public:
    RptFamilyAndFriends();

    void reportStart() override;
    void pageStart() override;

    // The households' query: the caller's filter, the heads-only condition and the order.
    static QString householdsQuery(const QString &sqlWhere);

private:
    void formatDetail();

    SrptContact *m_contacts = nullptr;
    QHash<qint64, Recordset> m_contactsOf;
    QStringList m_contactFields;
};

// The phone numbers and e-mail addresses of one household's people: each person's name with the
// first contact beside it and one more line for each further contact. A contact is its kind,
// "(W) " work phone, "(PM) " personal mobile, "(WM) " work mobile, "(F) " fax, "(H) " personal
// e-mail, "(W) " business e-mail, then the number or address.
class SrptContact final : public FedSubReport
{
public:
    SrptContact();

    // The contact rows (GroupID, Type, Name, Contact) of the households the condition selects
    // ("GroupID = ?" for one), by household, head first, then by name.
    static QString contactsQuery(const QString &groupCondition);

protected:
    Recordset ownRows(Connection &connection) override;

private:
    bool m_firstOfPerson = false;
};
