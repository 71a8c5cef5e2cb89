#include "home/frmincludeoptions.h"

#include "home/model/includeoptionsmodel.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "version.h"
#include "widgets/notices.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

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
        connect(model, &IncludeOptionsModel::editFailed, this, [](const DbError &error) {
            Notices::tellFailure(error.description(), Prompts::Icon::Critical, Version::productNameText());
        });
        grdInclude->setModel(model);
        grdInclude->resizeColumnToContents(0);
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::Critical, Version::productNameText());
    }
}
