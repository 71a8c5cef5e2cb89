#pragma once

#include "platform/money.h"

#include <QString>
#include <QVariant>

class Connection;

// Rows of the budget and vendor tables, written directly, for the finance reports' tests.
namespace FinanceFixture {

constexpr qint32 budgetBusiness = 1; // the shipped pseudo-businesses
constexpr qint32 actualBusiness = 2;

void addEvent(Connection &c, qint32 partyId, const QString &name);
qint32 addCategory(Connection &c, qint32 partyId, const QString &name, bool vendorRequired);
qint32 addBusiness(Connection &c, const QString &name, bool visible = true);
// A worksheet of the category (type 0 budget, 1 actual costs, 2 a quote) with its rates in per cent.
qint32 addWorksheet(Connection &c, qint32 categoryId, qint32 businessId, int type, bool selected, const QVariant &taxRate,
                    const QVariant &tipRate);
void addItem(Connection &c, qint32 worksheetId, const QString &item, Money price, const QVariant &qty, bool tax, bool tip,
             const QString &paidBy = QString());

// One item's grand total as the budget roll-up counts it.
Money grandTotalOf(Money price, qint64 qty, bool tax, bool tip, double taxRate, double tipRate);

} // namespace FinanceFixture
