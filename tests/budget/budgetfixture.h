#pragma once

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/money.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// A fresh database with an event and helpers that write its budget rows directly.
class BudgetFixture
{
public:
    static constexpr qint32 budgetOwner = 1; // the shipped pseudo-businesses
    static constexpr qint32 actualOwner = 2;

    BudgetFixture() : c(db.DBConnection()) { partyId = party(QStringLiteral("Ari's Bar Mitzvah")); }

    qint32 party(const QString &name, bool tracksBudget = true)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, TrackBudget) VALUES (1, ?, ?)"), {name, tracksBudget ? -1 : 0});
        return qint32(c.lastInsertId());
    }
    qint32 business(const QString &name)
    {
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, -1)"), {name});
        return qint32(c.lastInsertId());
    }
    qint32 category(const QString &name, bool vendorRequired = false, qint32 party = 0)
    {
        c.execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, ?, ?)"),
                  {party ? party : partyId, name, vendorRequired ? -1 : 0});
        return qint32(c.lastInsertId());
    }
    qint32 worksheet(qint32 categoryId, qint32 type, double tax = 0, double tip = 0, qint32 businessId = 0, bool selected = false)
    {
        if (businessId == 0)
            businessId = type == 0 ? budgetOwner : actualOwner;
        if (type == 1)
            selected = true;
        c.execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected, Tax, Tip) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {categoryId, businessId, type, selected ? -1 : 0, tax, tip});
        return qint32(c.lastInsertId());
    }
    void item(qint32 worksheetId, const QString &name, const QString &price, qint64 qty, bool tax = false, bool tip = false,
              bool purchased = false, const QString &description = QString())
    {
        c.execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Description, Price, Qty, Tax, Tip, Purchased) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {worksheetId, name, description, QVariant::fromValue(*Money::parse(price)), qty, tax ? -1 : 0, tip ? -1 : 0,
                   purchased ? -1 : 0});
    }
    void setAmounts(qint32 categoryId, const QString &budget, const QString &actual, const QString &paid)
    {
        c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = ?, Actual = ?, PaymentsMade = ? WHERE CategoryID = ?"),
                  {QVariant::fromValue(*Money::parse(budget)), QVariant::fromValue(*Money::parse(actual)),
                   QVariant::fromValue(*Money::parse(paid)), categoryId});
    }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params); }
    int count(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params).toInt(); }
    // The category's amount, or Null.
    QVariant amount(qint32 categoryId, const char *column)
    {
        return c.scalar(QStringLiteral("SELECT %1 FROM ExpenseCategories WHERE CategoryID = ?").arg(QLatin1String(column)), {categoryId});
    }
    static QVariant money(const char *text) { return QVariant(Money::parse(QString::fromLatin1(text))->tenThousandths()); }

    TestDatabase files;
    CDBConnection db;
    Connection &c;
    qint32 partyId = 0;
};

// Runs work on the next modal dialog once it shows (the dialog is the active modal widget).
inline void onNextModal(std::function<void(QWidget &)> work)
{
    QTimer::singleShot(0, [work = std::move(work)] {
        if (QWidget *modal = QApplication::activeModalWidget())
            work(*modal);
    });
}

template <typename T>
T *budgetControl(QWidget &form, const QString &name)
{
    T *control = form.findChild<T *>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}
