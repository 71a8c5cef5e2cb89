#include "home/frmhistory.h"

#include "app/model/currentcontext.h"
#include "home/model/homegridmodel.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "widgets/dateeditors.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

frmHistory::Function &installedHistoryFunction()
{
    static frmHistory::Function function;
    return function;
}

} // namespace

frmHistory::frmHistory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addStretch();
    cmdButton = new QPushButton(QStringLiteral("&Close"), this);
    cmdButton->setObjectName(QStringLiteral("cmdButton"));
    cmdButton->setAutoDefault(false);
    top->addWidget(cmdButton);
    layout->addLayout(top);
    grdHistory = new QTableView(this);
    grdHistory->setObjectName(QStringLiteral("grdHistory"));
    grdHistory->verticalHeader()->setVisible(false);
    grdHistory->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grdHistory, 1);
    connect(cmdButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(620, 300);
}

frmHistory::~frmHistory() = default;

void frmHistory::Display(qint32 HistoryType, qint32 id, const QString &name)
{
    if (installedHistoryFunction()) {
        installedHistoryFunction()(HistoryType, id, name);
        return;
    }
    frmHistory dialog(QApplication::activeWindow());
    if (!dialog.load(HistoryType, id, name))
        return;
    dialog.exec();
}

void frmHistory::setFunction(Function function)
{
    installedHistoryFunction() = std::move(function);
}

bool frmHistory::load(qint32 type, qint32 id, const QString &name)
{
    using K = HomeGridModel::Kind;
    QList<HomeGridModel::Column> columns;
    switch (type) {
    case History::Birthdays:
    case History::Anniversaries: {
        const bool birthdays = type == History::Birthdays;
        columns = {{birthdays ? QStringLiteral("GuestID") : QStringLiteral("GroupID"),
                    birthdays ? QStringLiteral("GuestID") : QStringLiteral("GroupID"), K::Number, true},
                   {birthdays ? QStringLiteral("Birthday") : QStringLiteral("Anniversary"),
                    birthdays ? QStringLiteral("Birthday") : QStringLiteral("Anniversary"), K::Date, true},
                   {birthdays ? QStringLiteral("Age") : QStringLiteral("Anniversary #"),
                    birthdays ? QStringLiteral("Age") : QStringLiteral("Anniversary #"), K::Number, true},
                   {QStringLiteral("Called"), QStringLiteral("Called"), K::Check, false},
                   {QStringLiteral("Gift Sent"), QStringLiteral("Gift Sent"), K::Check, false},
                   {QStringLiteral("Date Sent"), QStringLiteral("Date Sent"), K::Date, false},
                   {QStringLiteral("Gift Description"), QStringLiteral("Gift Description"), K::Text, false}};
        break;
    }
    case History::HolidayCards:
        columns = {{QStringLiteral("Date"), QStringLiteral("Date"), K::Date, true},
                   {QStringLiteral("Cards Sent"), QStringLiteral("Cards Sent"), K::Number, true},
                   {QStringLiteral("Cards Received"), QStringLiteral("Cards Received"), K::Number, true}};
        break;
    default: return false;
    }
    m_type = type;
    m_id = id;
    setWindowTitle(History::title(type, name));
    CDBConnection db;
    Recordset rows;
    try {
        rows = History::load(db.DBConnection(), type, id, name);
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::Critical);
        return false;
    }
    delete m_model;
    m_model = new HomeGridModel(columns, this);
    QString dateFormat;
    if (CurrentContext *context = CurrentContext::instance())
        dateFormat = context->DateFormat();
    m_model->setDateFormat(dateFormat);
    m_model->setRows(rows);
    if (type != History::HolidayCards) {
        const QString dateField = columns.at(1).field;
        m_model->setWriter([this, dateField](int row, const QString &field, const QVariant &value) {
            CDBConnection connection;
            return History::save(connection.DBConnection(), m_type, m_id, m_model->value(row, dateField).toDate(), field, value);
        });
        connect(m_model, &HomeGridModel::editFailed, this, [](const DbError &error) {
            Notices::tellFailure(error, Prompts::Icon::Critical);
        });
    }
    grdHistory->setModel(m_model);
    if (type != History::HolidayCards) {
        grdHistory->setColumnHidden(0, true);
        auto *dates = new DateCellDelegate(grdHistory);
        dates->setDisplayFormat(dateFormat);
        grdHistory->setItemDelegateForColumn(m_model->columnOf(QStringLiteral("Date Sent")), dates);
    }
    grdHistory->resizeColumnsToContents();
    return true;
}
