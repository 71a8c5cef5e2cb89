#include "home/model/includeoptionsmodel.h"

#include "platform/connection.h"
#include "platform/dbvalue.h"

namespace {

QList<IncludeOptionsModel::Type> readCalendarTypes(Connection &connection)
{
    // The family-and-friends and greeting-card types are the rows their flags mark.
    const Recordset rows = connection.query(QStringLiteral("SELECT EventTypeID, IncludeOnCalendar, EventType FROM EventTypes "
                                                           "WHERE IsFamilyAndFriends = 0 AND IsGreetingCard = 0 "
                                                           "ORDER BY EventType"));
    QList<IncludeOptionsModel::Type> types;
    for (const Recordset::Row row : rows.records())
        types.append({row["EventTypeID"].toInt(), DbValue::toText(row["EventType"]), DbValue::toBool(row["IncludeOnCalendar"])});
    return types;
}

} // namespace

IncludeOptionsModel::IncludeOptionsModel(Connection &connection, QObject *parent)
    : StoredRowsModel({QString(), QString()}, parent) // the grid shows no headings
{
    reload(&connection, readCalendarTypes);
}

QVariant IncludeOptionsModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return QVariant();
    const Type &type = m_rows.at(index.row());
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return type.included ? Qt::Checked : Qt::Unchecked;
    if (index.column() == 1 && role == Qt::DisplayRole)
        return type.name;
    return QVariant();
}

Qt::ItemFlags IncludeOptionsModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = rowFlags(index, false);
    return index.isValid() && index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

bool IncludeOptionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!holdsRow(index) || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    const bool included = value.toInt() == Qt::Checked;
    Type &type = m_rows[index.row()];
    return storeEdit(index, [this, &type, included] {
        m_connection->execute(QStringLiteral("UPDATE EventTypes SET IncludeOnCalendar = ? WHERE EventTypeID = ?"),
                              {included, type.id});
        type.included = included;
    });
}
