#pragma once

#include "platform/modelapi.h"
#include "platform/money.h"
#include "platform/notice.h"
#include "platform/storedrowsmodel.h"

#include <QList>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;
namespace BudgetModel {
struct WorksheetSums;
}

// The items of one worksheet, read eagerly, for the worksheet dialog's grid. Each stored cell is one
// bound UPDATE on the dialog's connection (inside its transaction). A value the database refuses,
// or one that is no number where a number belongs, is refused with a message and the cell shows
// the stored value again.
struct QuoteItemRow
{
    qint64 rowId = 0;
    bool tax = false;
    bool tip = false;
    QString item;
    QString description;
    Money price;
    qint64 qty = 0;
    QString paidBy;
    bool purchased = false;
};

class QuoteItemsModel : public StoredRowsModel<QuoteItemRow>
{
    Q_OBJECT
public:
    enum Column { Key, Tax, Tip, Item, Description, UnitPrice, Qty, Total, PaidBy, Purchased, ColumnCount };
    // What the Item column holds, and every other text column.
    static constexpr int itemNameLength = 75;
    static constexpr int textLength = 255;

    using Row = QuoteItemRow;

    QuoteItemsModel(Connection &connection, QObject *parent = nullptr);

    // Reads the worksheet's items again, ordered by name.
    void load(qint32 worksheetId);
    const QList<Row> &items() const { return m_rows; }
    // The row of the item of this name (letter case aside), or -1.
    int rowOfItem(const QString &item) const;
    // The warning for a cell or field that takes a number and holds none.
    static const QString &numericMessage();
    // The column's key ("UnitPrice").
    static QString columnKey(int column);

    // The worksheet's rates, which a price, quantity or flag edit must keep the totals within range with.
    void setRates(PercentRate tax, PercentRate tip);
    // The worksheet's sums at these rates; nullopt when a product or a total would leave the range.
    std::optional<BudgetModel::WorksheetSums> worksheetSums(PercentRate tax, PercentRate tip) const;
    static std::optional<BudgetModel::WorksheetSums> worksheetSums(const QList<Row> &rows, PercentRate tax, PercentRate tip);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The cell edit setData makes, the refusal or failure coming back instead of being signalled
    // (a view that shows it later, once its editor has closed); none when the text was stored.
    std::optional<Notice> storeTyped(const QModelIndex &index, const QString &text);

signals:
    // Why a cell edit was refused or failed, as a warning the dialog shows at once.
    void refused(const Notice &notice);
    // A cell was edited (stored or refused): the dialog counts it as a change.
    void cellEdited();
    // A cell's new value is stored.
    void cellStored(int row, int column);
    // A write failed and ended the transaction: the rows shown are no longer all stored.
    void transactionEnded();

private:
    // Where the refusals go while storeTyped runs; null: they are signalled.
    QList<Notice> *m_heldRefusals = nullptr;
    void warn(const QString &text);
    bool store(int row, int column, const QVariant &value);
    // Whether the worksheet's totals stay within range with this row changed; says so when not.
    bool totalsFitWith(int rowIndex, const Row &changed);
    bool storeColumn(Row &row, const char *column, const QVariant &value);

    qint32 m_worksheetId = 0;
    PercentRate m_taxRate;
    PercentRate m_tipRate;
};

KELVORA_MODEL_API_END
