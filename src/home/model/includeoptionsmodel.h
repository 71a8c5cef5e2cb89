#pragma once

#include "platform/dberror.h"
#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

struct IncludedEventType
{
    qint32 id = 0;
    QString name;
    bool included = false;
};

// The event types the monthly calendar may include, with their ticks (EventTypes.IncludeOnCalendar):
// every type but the family-and-friends and the greeting-card types, by name. A tick is written to
// its type at once; a failed write is signalled (editFailed) and leaves the tick as stored.
class IncludeOptionsModel : public StoredRowsModel<IncludedEventType>
{
    Q_OBJECT
public:
    using Type = IncludedEventType;

    explicit IncludeOptionsModel(Connection &connection, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column 0 takes a tick (Qt::CheckStateRole) and writes it; column 1, the name, takes nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};

KELVORA_MODEL_API_END
