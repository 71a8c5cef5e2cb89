#pragma once

#include "gifts_cards/model/cardmanager.h"
#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

KELVORA_MODEL_API_BEGIN

class Connection;

// The families of one occasion for the card manager's grid: GroupID (hidden), the family's name,
// its "Send A Card", "Date Mailed" and "Rcvd. Card" (stored at each change) and the comparison
// occasion's two marks. The name and last-year columns refuse edits and show on the button face; a
// failed write is signalled (editFailed).
class CardTrackerModel : public StoredRowsModel<CardManager::Family>
{
    Q_OBJECT
public:
    enum Column { GroupID, FamilyName, SendACard, DateMailed, RcvdCard, SentCardLastYear, RcvdCardLastYear, ColumnCount };

    explicit CardTrackerModel(QObject *parent = nullptr);

    void load(Connection *connection, qint32 partyId, QList<CardManager::Family> families);
    void clear();
    QList<CardManager::Family> &families() { return m_rows; }
    // Shows the families' marks again after the screen stored them.
    void refresh();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A mark or date was stored.
    void stored();

private:
    qint32 m_partyId = 0;
};

KELVORA_MODEL_API_END
