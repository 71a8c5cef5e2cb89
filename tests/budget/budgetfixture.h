#pragma once

#include "budget/model/quoteitemsmodel.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/money.h"
#include "support/drawntexts.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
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

// The rows of a test over the locales that write figures differently, in a column "locale".
inline void figureLocaleRows()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"en_US", "de_DE", "ru_RU", "he_IL"})
        QTest::newRow(locale) << locale;
}

// The widest amount the user types, 9999999.99 written as the default locale writes it.
inline QString widestTypedAmount()
{
    return QLocale().toString(9999999.99, 'f', 2).remove(QLocale().groupSeparator());
}

// Types the figure as the unit price of the worksheet dialog's item in the row, by keys as the user
// does, and closes the dialog with OK.
inline void typeWorksheetPrice(QWidget &worksheet, int row, const QString &figure)
{
    QApplication::setActiveWindow(&worksheet);
    if (!QTest::qWaitForWindowActive(&worksheet))
        qFatal("the worksheet did not become the active window");
    auto *items = budgetControl<QTableView>(worksheet, QStringLiteral("vsfItems"));
    items->setFocus();
    items->setCurrentIndex(items->model()->index(row, QuoteItemsModel::UnitPrice));
    QTest::keyClick(items, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    if (!qobject_cast<QLineEdit *>(editor))
        qFatal("the price cell opened no editor");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, figure);
    QTest::keyClick(editor, Qt::Key_Return);
    budgetControl<QPushButton>(worksheet, QStringLiteral("cmdButtons(2)"))->click();
}

// The cells of the grid's columns whose text it does not draw whole, as "row,column text"; the grid
// scrolls to each column in turn.
inline QStringList cellsNotDrawnWhole(QTableView &grid, const QList<int> &columns)
{
    QStringList drawn;
    for (const int column : columns) {
        grid.scrollTo(grid.model()->index(0, column));
        for (const DrawnTexts::Text &text : DrawnTexts::of(*grid.viewport()))
            drawn << text.text;
    }
    QStringList cut;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        for (const int column : columns) {
            const QString text = grid.model()->index(row, column).data().toString();
            if (!text.isEmpty() && !drawn.contains(text))
                cut << QStringLiteral("%1,%2 %3").arg(row).arg(column).arg(text);
        }
    }
    return cut;
}
