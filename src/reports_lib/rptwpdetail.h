#pragma once

#include "platform/money.h"
#include "platform/recordset.h"
#include "reports_lib/contract.h"
#include "reports_lib/fedsubreport.h"

#include <QHash>

class Connection;

class SrptOneLineBusContacts;

// The party vendors' worksheets: per worksheet a vendor block (address, web site, phones,
// contacts, delivery, payment schedule, cancellation policy, notes), then its items with their
// sub total, tax, tip and grand total. The budget and actual-costs pseudo-businesses never appear.
class RptWPDetail final : public ContractReport
{
public:
    RptWPDetail();

    void reportStart() override;

    // The worksheets' items the filter admits, one row with empty item columns for a worksheet
    // without items; by category, business name, worksheet and item.
    static QString worksheetsQuery(const QString &sqlWhere);
    // The vendor block's address: the street, then "City, State Zip", a missing part without its
    // separator ("Teaneck", "NJ 07666").
    static QString addressText(const QVariant &address, const QVariant &city, const QVariant &state,
                               const QVariant &postalCode);

private:
    void formatBlock();
    void formatItem();
    void printTotals();

    SrptOneLineBusContacts *m_contacts = nullptr;
    QHash<qint64, Recordset> m_contactsOf;
    PercentRate m_taxRate;
    PercentRate m_tipRate;
    WorksheetFigures m_figures; // the block's worksheet
};

// The contacts of one business, one line each (see oneLineContact).
class SrptOneLineBusContacts final : public FedSubReport
{
public:
    SrptOneLineBusContacts();

    // The name, then "   (" job title ")", "   (W) " phone, "   (M) " mobile, "   (P) " pager,
    // "   (F) " fax and "   (E) " e-mail for each channel whose trimmed value is not empty.
    static QString oneLineContact(const QString &name, const QString &jobTitle, const QString &phone,
                                  const QString &mobile, const QString &pager, const QString &fax, const QString &email);
    // The contact lines (BusinessID, Contact) of the businesses the condition selects, by name.
    static Recordset contactLines(Connection &connection, const QString &businessCondition, const QVariantList &params);

protected:
    Recordset ownRows(Connection &connection) override;
};
