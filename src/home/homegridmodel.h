#pragma once

#include "platform/modelapi.h"
#include "platform/recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

KELVORA_MODEL_API_BEGIN

// The rows of one home page list (a reminder panel or the history dialog) as a grid: one column
// per field of its statement, in order. Shaded columns are read only (button-face background);
// the others are edited by kind, and every change is written at once through the model's writer,
// which returns the value stored; a failing writer leaves the cell as it was.
class HomeGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Kind { Text, Number, Check, Date, Time };
    struct Column
    {
        QString field;   // the statement's field name (the column's key)
        QString heading;
        Kind kind = Kind::Text;
        bool shaded = true; // read only
    };
    // Writes one cell (the row of the rows shown, the column's field, the new value) and returns the
    // value stored. Throws to refuse.
    using Writer = std::function<QVariant(int row, const QString &field, const QVariant &value)>;
    // Shows a failed write (the model then keeps the old value).
    using FailureReporter = std::function<void(const std::exception &error)>;

    explicit HomeGridModel(QList<Column> columns, QObject *parent = nullptr);

    // The statement's rows; Date and Time columns are read into QDate/QTime (no value: null).
    void setRows(const Recordset &rows);
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    void setFailureReporter(FailureReporter reporter) { m_reporter = std::move(reporter); }
    // Display patterns (the program's letters) of Date and Time columns.
    void setDateFormat(const QString &pattern);
    void setTimeFormat(const QString &pattern);

    int columnOf(const QString &field) const; // -1 when none
    const Column &column(int index) const { return m_columns.at(index); }
    // The stored value of a cell (QDate, QTime, bool, text or number).
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Drops rows from the grid only (the caller has deleted what they show).
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    QList<Column> m_columns;
    // The cells row after row, each row as many as the columns: one allocation for every row.
    QList<QVariant> m_cells;
    int m_rowCount = 0;
    Writer m_writer;
    FailureReporter m_reporter;
    QString m_dateFormat;
    QString m_timeFormat;
};

KELVORA_MODEL_API_END
