#include "home/frmhistory.h"

#include "app/model/currentcontext.h"
#include "home/model/homegridmodel.h"
#include "home/model/reminders.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/dateeditors.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

frmHistory::Function &installedHistoryFunction()
{
    static frmHistory::Function function;
    return function;
}

// The history's edited field as the occurrence row names it.
QString historyColumnOf(const QString &field)
{
    if (field == QLatin1String("Called"))
        return QStringLiteral("Called");
    if (field == QLatin1String("Gift Sent"))
        return QStringLiteral("GiftSent");
    if (field == QLatin1String("Date Sent"))
        return QStringLiteral("DateGiftSent");
    if (field == QLatin1String("Gift Description"))
        return QStringLiteral("GiftDescription");
    return QString();
}

} // namespace

namespace History {

QString title(qint32 type, const QString &name)
{
    switch (type) {
    case Birthdays: return QStringLiteral("Bithday History for ") + name;
    case Anniversaries: return QStringLiteral("Anniversary History for ") + name;
    case HolidayCards: return QStringLiteral("Holiday Card History for ") + name;
    default: return QString();
    }
}

Recordset load(Connection &c, qint32 type, qint32 id, const QString &name)
{
    switch (type) {
    case Birthdays:
        return c.query(QStringLiteral("SELECT GuestNames.GuestID, Birthdays.Birthday, "
                                      "DateDiff('yyyy', GuestNames.Birthday, Birthdays.Birthday) AS Age, Birthdays.Called, "
                                      "Birthdays.GiftSent AS [Gift Sent], Birthdays.DateGiftSent AS [Date Sent], "
                                      "Birthdays.GiftDescription AS [Gift Description] "
                                      "FROM GuestNames INNER JOIN Birthdays ON GuestNames.GuestID = Birthdays.GuestID "
                                      "WHERE GuestNames.GuestID = ? ORDER BY Birthdays.Birthday DESC"),
                       {id});
    case Anniversaries:
        return c.query(QStringLiteral("SELECT GroupIDs.GroupID, Anniversaries.Anniversary, "
                                      "DateDiff('yyyy', GroupIDs.Anniversary, Anniversaries.Anniversary) AS [Anniversary #], "
                                      "Anniversaries.Called, Anniversaries.GiftSent AS [Gift Sent], "
                                      "Anniversaries.DateGiftSent AS [Date Sent], Anniversaries.GiftDescription AS [Gift Description] "
                                      "FROM GroupIDs INNER JOIN Anniversaries ON GroupIDs.GroupID = Anniversaries.GroupID "
                                      "WHERE Anniversaries.GroupID = ? ORDER BY Anniversaries.Anniversary DESC"),
                       {id});
    case HolidayCards:
        return c.query(QStringLiteral("SELECT Parties.Date AS Date, "
                                      "Sum(CASE WHEN PartyDetails.SendCard <> 0 THEN 1 ELSE 0 END) AS [Cards Sent], "
                                      "Sum(CASE WHEN PartyDetails.ReceivedCard <> 0 THEN 1 ELSE 0 END) AS [Cards Received] "
                                      "FROM Parties INNER JOIN PartyDetails ON Parties.PartyID = PartyDetails.PartyID "
                                      "WHERE Parties.PartyName = ? GROUP BY Parties.Date ORDER BY Parties.Date DESC"),
                       {name});
    default: return Recordset();
    }
}

QVariant save(Connection &c, qint32 type, qint32 id, const QDate &occurrence, const QString &field, const QVariant &value)
{
    const QString column = historyColumnOf(field);
    if (column.isEmpty() || (type != Birthdays && type != Anniversaries))
        throw DbError(DbError::Kind::General, QStringLiteral("That column cannot be changed."));
    if (column == QLatin1String("GiftDescription")) {
        // As typed: the history does not trim.
        const QString text = value.toString().isNull() ? QStringLiteral("") : value.toString();
        c.execute(QStringLiteral("UPDATE %1 SET GiftDescription = ? WHERE %2 = ? AND %3 = ?")
                      .arg(type == Birthdays ? QStringLiteral("Birthdays") : QStringLiteral("Anniversaries"),
                           type == Birthdays ? QStringLiteral("GuestID") : QStringLiteral("GroupID"),
                           type == Birthdays ? QStringLiteral("Birthday") : QStringLiteral("Anniversary")),
                  {text, id, occurrence});
        return text;
    }
    return Reminders::saveOccurrence(c, type, id, occurrence, column, value);
}

} // namespace History

frmHistory::frmHistory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addStretch();
    cmdButton = new QPushButton(QStringLiteral("&Close"), this);
    cmdButton->setObjectName(QStringLiteral("cmdButton"));
    cmdButton->setAutoDefault(false);
    top->addWidget(cmdButton);
    layout->addLayout(top);
    grdHistory = new QTableView(this);
    grdHistory->setObjectName(QStringLiteral("grdHistory"));
    grdHistory->verticalHeader()->setVisible(false);
    grdHistory->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grdHistory, 1);
    connect(cmdButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(620, 300);
}

frmHistory::~frmHistory() = default;

void frmHistory::Display(qint32 HistoryType, qint32 id, const QString &name)
{
    if (installedHistoryFunction()) {
        installedHistoryFunction()(HistoryType, id, name);
        return;
    }
    frmHistory dialog(QApplication::activeWindow());
    if (!dialog.load(HistoryType, id, name))
        return;
    dialog.exec();
}

void frmHistory::setFunction(Function function)
{
    installedHistoryFunction() = std::move(function);
}

bool frmHistory::load(qint32 type, qint32 id, const QString &name)
{
    using K = HomeGridModel::Kind;
    QList<HomeGridModel::Column> columns;
    switch (type) {
    case History::Birthdays:
    case History::Anniversaries: {
        const bool birthdays = type == History::Birthdays;
        columns = {{birthdays ? QStringLiteral("GuestID") : QStringLiteral("GroupID"),
                    birthdays ? QStringLiteral("GuestID") : QStringLiteral("GroupID"), K::Number, true},
                   {birthdays ? QStringLiteral("Birthday") : QStringLiteral("Anniversary"),
                    birthdays ? QStringLiteral("Birthday") : QStringLiteral("Anniversary"), K::Date, true},
                   {birthdays ? QStringLiteral("Age") : QStringLiteral("Anniversary #"),
                    birthdays ? QStringLiteral("Age") : QStringLiteral("Anniversary #"), K::Number, true},
                   {QStringLiteral("Called"), QStringLiteral("Called"), K::Check, false},
                   {QStringLiteral("Gift Sent"), QStringLiteral("Gift Sent"), K::Check, false},
                   {QStringLiteral("Date Sent"), QStringLiteral("Date Sent"), K::Date, false},
                   {QStringLiteral("Gift Description"), QStringLiteral("Gift Description"), K::Text, false}};
        break;
    }
    case History::HolidayCards:
        columns = {{QStringLiteral("Date"), QStringLiteral("Date"), K::Date, true},
                   {QStringLiteral("Cards Sent"), QStringLiteral("Cards Sent"), K::Number, true},
                   {QStringLiteral("Cards Received"), QStringLiteral("Cards Received"), K::Number, true}};
        break;
    default: return false;
    }
    m_type = type;
    m_id = id;
    setWindowTitle(History::title(type, name));
    CDBConnection db;
    Recordset rows;
    try {
        rows = History::load(db.DBConnection(), type, id, name);
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::Critical);
        return false;
    }
    delete m_model;
    m_model = new HomeGridModel(columns, this);
    QString dateFormat;
    if (CurrentContext *context = CurrentContext::instance())
        dateFormat = context->DateFormat();
    m_model->setDateFormat(dateFormat);
    m_model->setRows(rows);
    if (type != History::HolidayCards) {
        const QString dateField = columns.at(1).field;
        m_model->setWriter([this, dateField](int row, const QString &field, const QVariant &value) {
            CDBConnection connection;
            return History::save(connection.DBConnection(), m_type, m_id, m_model->value(row, dateField).toDate(), field, value);
        });
        connect(m_model, &HomeGridModel::editFailed, this, [](const DbError &error) {
            Notices::tellFailure(error, Prompts::Icon::Critical);
        });
    }
    grdHistory->setModel(m_model);
    if (type != History::HolidayCards) {
        grdHistory->setColumnHidden(0, true);
        auto *dates = new DateCellDelegate(grdHistory);
        dates->setDisplayFormat(dateFormat);
        grdHistory->setItemDelegateForColumn(m_model->columnOf(QStringLiteral("Date Sent")), dates);
    }
    grdHistory->resizeColumnsToContents();
    return true;
}
