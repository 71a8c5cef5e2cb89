#pragma once

#include "platform/storedrowsmodel.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class CDBConnection;
class Connection;
class DbError;
class QPushButton;
class QTableView;

struct IncludedEventType
{
    qint32 id = 0;
    QString name;
    bool included = false;
};

// The event types the monthly calendar may include, with their ticks (EventTypes.IncludeOnCalendar):
// every type but the family-and-friends and the greeting-card types, by name. A tick is written to
// its type at once; a failed write is told to onFailure and leaves the tick as stored.
class IncludeOptionsModel : public StoredRowsModel<IncludedEventType, DbError>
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

// The modal dialog "Calendar Include Event Type Options". It has no Cancel: "&OK" and the close box
// both leave every tick as changed.
class frmIncludeOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmIncludeOptions(QWidget *parent = nullptr);
    ~frmIncludeOptions() override;

    // Reads the types afresh; a failure is told and leaves the list empty.
    void load();

private:
    std::unique_ptr<CDBConnection> m_db;
    QTableView *grdInclude = nullptr;
    QPushButton *cmdButton = nullptr;
};
