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
        model->onFailure = [](const DbError &error) {
            Prompts::current().message(error.description(), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                                       Version::productNameText());
        };
        grdInclude->setModel(model);
        grdInclude->resizeColumnToContents(0);
    } catch (const DbError &error) {
        Prompts::current().message(error.description(), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                                   Version::productNameText());
    }
}
