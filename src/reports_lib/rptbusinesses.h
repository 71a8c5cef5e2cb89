#pragma once

#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/fedsubreport.h"

#include <QHash>

class Connection;

class SrptBusContacts;

// The business directory: every visible business with its address block, phone text and
// contacts, under the first letter of its name ("Businesses by Business Name") or under each of
// its business categories (any other ReportName). Each page is headed by its first and last entry.
class RptBusinesses final : public ContractReport
{
public:
    RptBusinesses();

    void reportStart() override;
    void pageStart() override;

    static bool isNameLayout(const QString &reportName);
    static QString directoryQuery(bool nameLayout);

    // The business name with its address under it. Trimmed parts; the city line is "City, State  Zip"
    // without what is empty; a country goes on a line of its own.
    static QString addressBlock(const QString &name, const QString &address, const QString &city,
                                const QString &state, const QString &postalCode, const QString &country);
    // The phone, then "  (Fax) " and the fax when there is one.
    static QString phoneText(const QString &phone, const QString &fax);

private:
    void formatDetail();
    QString pageKey() const;

    SrptBusContacts *m_contacts = nullptr;
    QHash<qint64, Recordset> m_contactsOf;
    QStringList m_contactFields;
    bool m_nameLayout = false;
};

// The contacts of one business: name and job title, and under them one line per filled channel:
// "(W) " phone, "(M) " mobile, "(P) " pager, "(F) " fax, "(E) " e-mail.
class SrptBusContacts final : public FedSubReport
{
public:
    SrptBusContacts();

    // The contact lines of the businesses the condition selects ("BusinessID = ?" for one), by
    // business, contact name and channel.
    static QString contactsQuery(const QString &businessCondition);

protected:
    Recordset ownRows(Connection &connection) override;

private:
    static void fitContactLine(Engine::Field &line);
};
