#include "financefixture.h"

#include "platform/connection.h"

namespace FinanceFixture {

void addEvent(Connection &c, qint32 partyId, const QString &name)
{
    c.execute(QStringLiteral("INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (?, 1, ?)"), {partyId, name});
}

qint32 addCategory(Connection &c, qint32 partyId, const QString &name, bool vendorRequired)
{
    c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, ?, ?)"),
              {partyId, name, vendorRequired ? -1 : 0});
    return qint32(c.lastInsertId());
}

qint32 addBusiness(Connection &c, const QString &name, bool visible)
{
    c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, ?)"), {name, visible ? -1 : 0});
    return qint32(c.lastInsertId());
}

qint32 addWorksheet(Connection &c, qint32 categoryId, qint32 businessId, int type, bool selected, const QVariant &taxRate,
                    const QVariant &tipRate)
{
    c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected, Tax, Tip) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {categoryId, businessId, type, selected ? -1 : 0, taxRate, tipRate});
    return qint32(c.lastInsertId());
}

void addItem(Connection &c, qint32 worksheetId, const QString &item, Money price, const QVariant &qty, bool tax, bool tip,
             const QString &paidBy)
{
    c.execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Price, Qty, Tax, Tip, PaidBy) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {worksheetId, item, qlonglong(price.tenThousandths()), qty, tax ? -1 : 0, tip ? -1 : 0, paidBy});
}

Money grandTotalOf(Money price, qint64 qty, bool tax, bool tip, double taxRate, double tipRate)
{
    return itemTotal(price, qty, tax, tip, PercentRate::fromPercent(taxRate), PercentRate::fromPercent(tipRate))
        .grandTotalRounded();
}

} // namespace FinanceFixture
