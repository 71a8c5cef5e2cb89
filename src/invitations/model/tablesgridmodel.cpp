/*
 * Shows the seating controller's tables as rows of a Qt model. Only the table ids are held as
 * rows; the cell texts are read from the controller whenever the view asks for them. After the
 * controller changes, refresh must be called so that the view learns of it. Without a controller
 * there are no rows.
 */
#include "invitations/model/tablesgridmodel.h"

#include <QGuiApplication>
#include <QPalette>

TablesGridModel::TablesGridModel(QObject *parent)
    : StoredRowsModel({QString(), QStringLiteral("Table Name"), QStringLiteral("# Seats"), QStringLiteral("# Seats Available"),
                       QStringLiteral("TableID")},
                      parent)
{
}

SeatingController::Column TablesGridModel::controllerColumn(int column)
{
    // The range is checked before the cast, so columns such as 0 or 5 never become an enum value
    // used to query the controller.
    return column >= SeatingController::NameColumn && column <= SeatingController::TableIdColumn
               ? SeatingController::Column(column)
               : SeatingController::NoColumn;
}

void TablesGridModel::refresh()
{
    QStringList ids;
    const int rows = m_controller ? m_controller->gridRowCount() : 0;
    for (int row = 1; row <= rows; ++row)
        ids << m_controller->gridText(row, SeatingController::TableIdColumn);
    // The ids are compared in order: going from 1, 2 to 2, 1 or to 1, 2, 3 shows new rows, while
    // renaming table 2 leaves them equal and only repaints the cells. That matters because a model
    // reset makes a view lose its selection and current cell.
    if (ids != m_rows)
        showRows(ids);
    else if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
}

QVariant TablesGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_controller)
        return {};
    const auto column = controllerColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return column == SeatingController::NoColumn ? QString() : m_controller->gridText(index.row() + 1, column);
    case Qt::TextAlignmentRole:
        if (column == SeatingController::NumSeatsColumn || column == SeatingController::SeatsAvailableColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // The button colours set apart the column of computed free seats, which flags leaves
        // uneditable.
        if (column == SeatingController::SeatsAvailableColumn)
            return QGuiApplication::palette().button();
        return {};
    case Qt::ForegroundRole:
        if (column == SeatingController::SeatsAvailableColumn)
            return QGuiApplication::palette().buttonText();
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TablesGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const auto column = controllerColumn(index.column());
    if (column == SeatingController::NameColumn || column == SeatingController::NumSeatsColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}
