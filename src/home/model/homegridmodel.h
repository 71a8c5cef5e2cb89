#pragma once

#include "platform/modelapi.h"
#include "platform/recordset.h"
#include "platform/shownvaluetexts.h"
#include "platform/storedrowsmodel.h"

#include <QList>
#include <QString>

#include <functional>

KELVORA_MODEL_API_BEGIN

// The rows of one home page list (a reminder panel or the history dialog) as a grid: one column
// per field of its statement, in order. Shaded columns are read only (button-face background);
// the others are edited by kind, and every change is written at once through the model's writer,
// which returns the value stored; a writer that fails (throws DbError) leaves the cell as it was
// and the grid signals the failure (editFailed).
class HomeGridModel : public StoredRowsModel<QVariantList>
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
    // value stored. Throws DbError to refuse.
    using Writer = std::function<QVariant(int row, const QString &field, const QVariant &value)>;

    explicit HomeGridModel(QList<Column> columns, QObject *parent = nullptr);

    // The statement's rows, kept as read: a cell's value and text are made when asked for.
    void setRows(const Recordset &rows);
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    // Display patterns (the program's letters) of Date and Time columns.
    void setDateFormat(const QString &pattern);
    void setTimeFormat(const QString &pattern);

    int columnOf(const QString &field) const; // -1 when none
    const Column &column(int index) const { return m_columns.at(index); }
    // The stored value of a cell: Date and Time columns a QDate or QTime (no value: null), Check
    // columns a bool, Text columns a text, Number columns the number as read.
    QVariant value(int row, const QString &field) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Drops rows from the grid only (the caller has dealt with what they show).
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // A cell shows what its column makes of its value alone: rows that read the same value, or no
    // value, show alike; every cell of a Check column shows its box and no text.
    QList<int> rowsShownAlike(int column, int rows) const override;

private:
    void showAllChanged();
    const QVariant &readValue(int row, int column) const;
    QVariant storedValue(int row, int column) const;
    QString shownText(Kind kind, const QVariant &value) const;

    QList<Column> m_columns;
    QList<int> m_fields; // each column's field in the rows read; past their end where none
    Writer m_writer;
    // The texts its dates, times and numbers show as; forgotten when other rows are read.
    mutable ShownValueTexts m_shownTexts;
};

KELVORA_MODEL_API_END
