#include "home/frmincludeoptions.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/prompts.h"
#include "version.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

IncludeOptionsModel::IncludeOptionsModel(Connection &connection, QObject *parent)
    : QAbstractTableModel(parent), m_connection(connection)
{
    // The family-and-friends and greeting-card types are the rows their flags mark.
    const Recordset rows = connection.query(QStringLiteral("SELECT EventTypeID, IncludeOnCalendar, EventType FROM EventTypes "
                                                           "WHERE IsFamilyAndFriends = 0 AND IsGreetingCard = 0 "
                                                           "ORDER BY EventType"));
    for (const QVariantList &row : rows.rows())
        m_types.append({row.at(0).toInt(), DbValue::toText(row.at(2)), DbValue::toBool(row.at(1))});
}

int IncludeOptionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_types.size());
}

int IncludeOptionsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant IncludeOptionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Type &type = m_types.at(index.row());
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return type.included ? Qt::Checked : Qt::Unchecked;
    if (index.column() == 1 && role == Qt::DisplayRole)
        return type.name;
    return QVariant();
}

Qt::ItemFlags IncludeOptionsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool IncludeOptionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    const bool included = value.toInt() == Qt::Checked;
    Type &type = m_types[index.row()];
    try {
        m_connection.execute(QStringLiteral("UPDATE EventTypes SET IncludeOnCalendar = ? WHERE EventTypeID = ?"),
                             {included, type.id});
    } catch (const DbError &error) {
        Prompts::current().message(error.description(), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                                   Version::productNameText());
        return false;
    }
    type.included = included;
    emit dataChanged(index, index);
    return true;
}

// ---------------------------------------------------------------------------------------------

frmIncludeOptions::frmIncludeOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIncludeOptions"));
    setWindowTitle(QStringLiteral("Calendar Include Event Type Options"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    grdInclude = new QTableView(this);
    grdInclude->setObjectName(QStringLiteral("grdInclude"));
    grdInclude->horizontalHeader()->setVisible(false);
    grdInclude->verticalHeader()->setVisible(false);
    grdInclude->horizontalHeader()->setStretchLastSection(true);
    grdInclude->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInclude->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grdInclude, 1);
    cmdButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    cmdButton->setObjectName(QStringLiteral("cmdButton"));
    cmdButton->setDefault(true);
    connect(cmdButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdButton);
    layout->addLayout(buttons);
    resize(360, 320);
}

frmIncludeOptions::~frmIncludeOptions() = default;

void frmIncludeOptions::load()
{
    try {
        m_db = std::make_unique<CDBConnection>();
        auto *model = new IncludeOptionsModel(m_db->DBConnection(), this);
        grdInclude->setModel(model);
        grdInclude->resizeColumnToContents(0);
    } catch (const DbError &error) {
        Prompts::current().message(error.description(), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                                   Version::productNameText());
    }
}
