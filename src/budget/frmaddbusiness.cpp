#include "budget/frmaddbusiness.h"

#include "budget/budgetmodel.h"
#include "budget/businessesstore.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/textlimits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAddBusiness::frmAddBusiness(Connection &connection) : m_connection(connection)
{
    setObjectName(QStringLiteral("frmAddBusiness"));
    setWindowTitle(QStringLiteral("Add a Business"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *caption = new QLabel(QStringLiteral("Business Name:"), this);
    caption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(caption);
    txtCompany = new QLineEdit(this);
    txtCompany->setObjectName(QStringLiteral("txtCompany"));
    TextLimits::limit(txtCompany, 100);
    txtCompany->setMinimumWidth(286); // 4290 twips
    caption->setBuddy(txtCompany);
    layout->addWidget(txtCompany);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(captions[i], this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton(%1)").arg(i));
        buttons->addWidget(cmdButton[i]);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    cmdButton[0]->setDefault(true);
    cmdButton[0]->setEnabled(false);
    connect(txtCompany, &QLineEdit::textChanged, this,
            [this](const QString &text) { cmdButton[0]->setEnabled(!text.trimmed().isEmpty()); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdButton[1], &QPushButton::clicked, this, &QDialog::reject);
    txtCompany->setFocus();
}

void frmAddBusiness::okClicked()
{
    const QString name = txtCompany->text().trimmed();
    if (name.isEmpty())
        return;
    BusinessesStore::AddResult result;
    try {
        result = BusinessesStore::addBusiness(m_connection, name);
    } catch (const DbError &error) {
        if (!error.isDuplicateKey()) {
            Prompts::current().message(QStringLiteral("The business could not be added.  ") + BudgetModel::errorDescription(error),
                                       Prompts::Buttons::Ok, Prompts::Icon::Warning);
            txtCompany->setFocus();
            return;
        }
        result.outcome = BusinessesStore::AddResult::AlreadyListed; // added by someone else in the meantime
    }
    if (result.outcome == BusinessesStore::AddResult::AlreadyListed) {
        Prompts::current().message(QStringLiteral("You already have a business named ") + name + QStringLiteral(". "), Prompts::Buttons::Ok,
                                   Prompts::Icon::Warning);
        txtCompany->setFocus();
        return;
    }
    m_result = result.storedName;
    accept();
}

QString frmAddBusiness::Add(qint32 lngCategoryID, const QString &strCategory, Connection &cnnDB)
{
    Q_UNUSED(lngCategoryID);
    Q_UNUSED(strCategory);
    frmAddBusiness dialog(cnnDB);
    dialog.exec();
    return dialog.m_result;
}
