#include "budget/businessdetails.h"

#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

enum BusinessContactField { BusinessContactBusinessID, BusinessContactID, BusinessContactName };

void showPlaces(QComboBox *combo, const QStringList &places, SaveOnLeaving &save)
{
    const QString shown = combo->currentText();
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(places);
    combo->setEditText(shown);
    save.setChanged(combo, false);
}

} // namespace

namespace BusinessDetails {

void reportUnexpected(const DbError &error)
{
    Notices::tellFailure(BusinessesStore::unexpectedError(error.description()), Prompts::Icon::Warning);
}

QLineEdit *addNameBox(QDialog *dialog, QBoxLayout *layout, int minimumWidth)
{
    auto *caption = new QLabel(QStringLiteral("Business Name:"), dialog);
    caption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(caption);
    auto *box = new QLineEdit(dialog);
    box->setObjectName(QStringLiteral("txtCompany"));
    TextLimits::limitToColumn(box, QStringLiteral("Business Name"), QStringLiteral("Businesses"), QStringLiteral("BusinessName"));
    box->setMinimumWidth(minimumWidth);
    caption->setBuddy(box);
    layout->addWidget(box);
    return box;
}

QPlainTextEdit *newAddressBox(QWidget *parent, const QString &objectName)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(objectName);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setMaximumHeight(3 * box->fontMetrics().lineSpacing() + 12);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (text.size() > 255) {
            box->setPlainText(text.left(255));
            box->moveCursor(QTextCursor::End);
        }
    });
    return box;
}

QComboBox *newPlaceCombo(QWidget *parent, const QString &objectName)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    Module1::AutoCompleteWhileTyping(combo, combo->lineEdit()); // completes the typed text from the list
    return combo;
}

void fillPlaceCombos(Connection &c, QComboBox *city, QComboBox *state, SaveOnLeaving &save)
{
    const QStringList cities = BusinessesStore::distinctValues(c, BusinessesStore::Column::City);
    const QStringList states = BusinessesStore::distinctValues(c, BusinessesStore::Column::State);
    showPlaces(city, cities, save);
    showPlaces(state, states, save);
}

bool storeField(Connection &c, qint32 businessId, BusinessesStore::Column column, const QString &text)
{
    try {
        BusinessesStore::setColumn(c, businessId, column, text.trimmed());
    } catch (const DbError &error) {
        reportUnexpected(error);
        return false;
    }
    return true;
}

bool storePlace(Connection &c, qint32 businessId, BusinessesStore::Column column, QComboBox *combo)
{
    const QString text = combo->currentText().trimmed();
    if (!storeField(c, businessId, column, text))
        return false;
    const QString shown = combo->currentText();
    Module1::AddComboItemIfMissing(combo, text);
    combo->setEditText(shown);
    return true;
}

Renaming rename(Connection &c, qint32 businessId, const QString &name)
{
    if (name.trimmed().isEmpty()) {
        Notices::inform(QStringLiteral("A Business Name cannot be blank."), Prompts::Icon::Warning);
        return Renaming::Refused;
    }
    try {
        BusinessesStore::rename(c, businessId, name);
    } catch (const DbError &error) {
        if (error.isDuplicateKey()) {
            Notices::inform(QStringLiteral("A business named ") + name + QStringLiteral(" already exisits.  ")
                                + QStringLiteral("Business names must be unique."),
                            Prompts::Icon::Information);
            return Renaming::Refused;
        }
        reportUnexpected(error);
        return Renaming::Failed;
    }
    return Renaming::Renamed;
}

} // namespace BusinessDetails

BusinessContactsGrid::BusinessContactsGrid(Setup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup))
{
    const QList<BusinessRowsModel::Column> columns{{QStringLiteral("BusinessID"), QStringLiteral("BusinessID"), 0, true, false},
                                                   {QStringLiteral("ContactID"), QStringLiteral("ContactID"), 1, true, false},
                                                   {QStringLiteral("ContactName"), QStringLiteral("Contact Name"), 2},
                                                   {QStringLiteral("JobTitle"), QStringLiteral("Job Title"), 3},
                                                   {QStringLiteral("EMail"), m_setup.emailCaption, 4},
                                                   {QStringLiteral("BusinessPhone"), QStringLiteral("Business Phone"), 5},
                                                   {QStringLiteral("MobilePhone"), QStringLiteral("Mobile Phone"), 6},
                                                   {QStringLiteral("Fax"), QStringLiteral("Fax"), 7},
                                                   {QStringLiteral("Pager"), QStringLiteral("Pager"), 8}};
    m_model = new BusinessRowsModel(columns, this);
    m_model->onEdit = [this](int row, int column, const QVariant &value) { return edit(row, column, value); };
    m_setup.view->setModel(m_model);
    for (int i = 0; i < columns.size(); ++i)
        m_setup.view->setColumnHidden(i, columns.at(i).hidden);
    // The grid's columns as BusinessContacts stores them.
    const char *stored[] = {"ContactName", "JobTitle", "EMail", "Phone", "Mobile", "Fax", "Pager"};
    for (int i = 0; i < 7; ++i)
        m_setup.view->limitColumn(i + 2, columns.at(i + 2).caption, QStringLiteral("BusinessContacts"), QString::fromLatin1(stored[i]));
    connect(m_setup.add, &LinkLabel::clicked, this, [this] { add(); });
    connect(m_setup.remove, &LinkLabel::clicked, this, [this] { remove(); });
}

void BusinessContactsGrid::refresh(qint32 businessId)
{
    try {
        m_model->setRows(BusinessesStore::contacts(m_setup.connection(), businessId, m_setup.byName));
    } catch (const DbError &error) {
        m_model->setRows({});
        BusinessDetails::reportUnexpected(error);
    }
    // The columns' own widths, in twips; a longer heading or value widens its column.
    const int leastTwips[] = {0, 0, 1215, 960, 1395, 1275, 1140, 960, 960};
    QList<int> leastWidths;
    for (int twips : leastTwips)
        leastWidths.append(int(Twips(twips).pixels(Twips::screenDpi)));
    m_setup.view->sizeColumnsToContents(leastWidths);
    if (m_model->rowCount() > 0)
        m_setup.view->setCurrentIndex(m_model->index(0, BusinessContactName));
    m_setup.remove->setEnabled(m_model->rowCount() > 0);
}

void BusinessContactsGrid::add()
{
    m_setup.view->finishEditing();
    m_setup.save->flush();
    const qint32 businessId = m_setup.businessId();
    if (businessId == 0)
        return;
    try {
        BusinessesStore::addContactPlaceholder(m_setup.connection(), businessId);
    } catch (const DbError &error) {
        if (!error.isDuplicateKey()) { // a "<New Contact>" waiting for its name is edited again
            BusinessDetails::reportUnexpected(error);
            return;
        }
    }
    refresh(businessId);
    m_setup.view->setFocus();
    const int row = m_model->findRow(BusinessContactName, QString::fromLatin1(BusinessesStore::newContactName));
    if (row >= 0) {
        const QModelIndex index = m_model->index(row, BusinessContactName);
        m_setup.view->setCurrentIndex(index);
        m_setup.view->edit(index);
    }
}

void BusinessContactsGrid::remove()
{
    const QModelIndex current = m_setup.view->currentIndex();
    if (!current.isValid())
        return;
    try {
        BusinessesStore::deleteContact(m_setup.connection(), m_model->field(current.row(), BusinessContactID).toInt());
    } catch (const DbError &error) {
        BusinessDetails::reportUnexpected(error);
        return;
    }
    refresh(m_setup.businessId());
}

void BusinessContactsGrid::finishEditing()
{
    m_setup.view->finishEditing();
}

bool BusinessContactsGrid::edit(int row, int column, const QVariant &value)
{
    const int field = m_model->columns().at(column).field;
    if (field == BusinessContactName && value.toString().trimmed().isEmpty()) {
        Notices::inform(QStringLiteral("A Contact Name cannot be blank."), Prompts::Icon::Warning);
        const QModelIndex index = m_model->index(row, column);
        QTimer::singleShot(0, m_setup.view, [view = m_setup.view, index] {
            if (index.isValid())
                view->edit(index);
        });
        return false;
    }
    try {
        BusinessesStore::setContactField(m_setup.connection(), m_model->field(row, BusinessContactID).toInt(),
                                         BusinessesStore::contactFields.at(field), value.toString());
    } catch (const DbError &error) {
        if (error.isDuplicateKey())
            Notices::inform(QStringLiteral("You cannot have duplicate contact names."), Prompts::Icon::Warning);
        else
            BusinessDetails::reportUnexpected(error);
        return false;
    }
    return true;
}
