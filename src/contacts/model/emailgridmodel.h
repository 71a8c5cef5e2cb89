#pragma once

#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

#include <QList>
#include <QString>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

class Recordset;

// The rows of one address grid of the e-mail dialog. Columns are found by key; a query's rows fill
// them field by field in column order, whatever the query calls its fields.
class EMailGridModel : public StoredRowsModel<QVariantList>
{
    Q_OBJECT
public:
    struct Column
    {
        QString key;
        QString heading;
        int widthTwips;
        bool hidden;
    };

    explicit EMailGridModel(QList<Column> columns, QObject *parent = nullptr);

    const QList<Column> &columns() const { return m_columns; }
    int column(const QString &key) const; // -1 when absent
    QVariant cell(int row, const QString &key) const;
    void setRows(const Recordset &rows);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Column> m_columns;
};

KELVORA_MODEL_API_END
