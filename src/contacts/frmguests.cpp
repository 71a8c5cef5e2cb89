#include "contacts/frmguests.h"
#include "contacts/nextoccurrence.h"
#include "platform/textlimits.h"

#include "app/currentcontext.h"
#include "app/frmmdi.h"
#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "contacts/childrenmodel.h"
#include "contacts/frmaddguest.h"
#include "contacts/frmemail.h"
#include "contacts/guestsstore.h"
#include "names/czeffunctions.h"
#include "names/module1_names.h"
#include "names/namescontext.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/transaction.h"
#include "widgets/dateeditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>
#include <utility>

using GuestsStore::HouseholdColumn;
using GuestsStore::PersonColumn;
using GuestsStore::trimBlanks;

namespace {

const QString everyCategory = QStringLiteral("*?~");

// The picker: it refreshes its items each time its list drops down.
class PickerCombo final : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<bool()> beforePopup;
    void showPopup() override
    {
        if (beforePopup && !beforePopup())
            return;
        QComboBox::showPopup();
    }
};

// The children grid: the open cell editor can be committed from outside (before a switch).
class ChildrenGrid final : public QTableView
{
public:
    using QTableView::QTableView;
    void commitOpenEditor()
    {
        QWidget *editor = QApplication::focusWidget();
        if (state() != EditingState || !editor || !viewport()->isAncestorOf(editor))
            return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

// A cell that picks from a fixed list.
class ListCellDelegate final : public QStyledItemDelegate
{
public:
    ListCellDelegate(QStringList items, QObject *parent) : QStyledItemDelegate(parent), m_items(std::move(items)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItems(m_items);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchFixedString));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_items;
};

// A text cell whose editor takes no more characters than the cell's column holds.
class LimitedTextCellDelegate final : public QStyledItemDelegate
{
public:
    LimitedTextCellDelegate(int maxLength, QObject *parent) : QStyledItemDelegate(parent), m_maxLength(maxLength) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *box = qobject_cast<QLineEdit *>(editor))
            TextLimits::limit(box, m_maxLength);
        return editor;
    }

private:
    int m_maxLength;
};

bool lessNoCase(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QComboBox *editableCombo(QWidget *parent, const char *name, const QStringList &items, bool sorted)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    TextLimits::limit(combo->lineEdit(), 255);
    combo->setProperty("sorted", sorted);
    QStringList list = items;
    if (sorted)
        std::sort(list.begin(), list.end(), lessNoCase);
    combo->addItems(list);
    combo->setEditText(QString());
    return combo;
}

QLineEdit *guestsTextBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        TextLimits::limit(box, maxLength);
    return box;
}

QLabel *guestsCaption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// Sets an editable combo's text, or a drop-down list's entry (none when the value is not listed).
void showInCombo(QComboBox *combo, const QString &value)
{
    if (combo->isEditable())
        combo->setEditText(value);
    else
        combo->setCurrentIndex(combo->findText(value));
}

QString notesForStorage(const QString &editorText)
{
    QString text = editorText;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

frmGuests::frmGuests(QWidget *parent) : ChildScreen(QStringLiteral("frmGuests"), parent)
{
    m_save = new SaveOnLeaving(this);
    buildUi();
    watchEditors();
    qApp->installEventFilter(this);
}

frmGuests::~frmGuests()
{
    qApp->removeEventFilter(this);
}

void frmGuests::buildUi()
{
    auto *root = new QVBoxLayout(this);
    lblCaption = ChildScreen::addHeader(root, this, QStringLiteral(" Family and Friends"));
    lblCaption->setObjectName(QStringLiteral("lblCaption"));

    auto *body = new QHBoxLayout;
    root->addLayout(body, 1);

    // The household list by category.
    auto *left = new QVBoxLayout;
    auto *picker = new PickerCombo(this);
    cboShowCtgry = picker;
    cboShowCtgry->setObjectName(QStringLiteral("cboShowCtgry"));
    cboShowCtgry->setProperty("sorted", true);
    lstPGuests = new QListWidget(this);
    lstPGuests->setObjectName(QStringLiteral("lstPGuests"));
    // Every entry is one line: the list lays out only what it shows, however many households.
    lstPGuests->setUniformItemSizes(true);
    lstPGuests->setToolTip(QStringLiteral("Family and Friends (Alt+Up/Down)"));
    left->addWidget(guestsCaption(QStringLiteral("Show by Category:"), cboShowCtgry));
    left->addWidget(cboShowCtgry);
    left->addWidget(guestsCaption(QStringLiteral("Family and Friends:"), lstPGuests));
    left->addWidget(lstPGuests, 1);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    body->addLayout(right, 3);

    const QStringList titles{QStringLiteral("Dr."), QStringLiteral("Miss"), QStringLiteral("Mr."), QStringLiteral("Mrs."),
                             QStringLiteral("Ms.")};
    const QStringList suffixes{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("Jr."),
                               QStringLiteral("Sr.")};
    const QStringList genders{QString(), QStringLiteral("M"), QStringLiteral("F")};

    // The primary person and the household.
    szrHousehold = new QWidget(this);
    szrHousehold->setObjectName(QStringLiteral("szrHousehold"));
    auto *head = new QGridLayout(szrHousehold);
    head->setContentsMargins(0, 0, 0, 0);
    // The significant other.
    auto *partnerBox = new QGroupBox(QStringLiteral("Significant Other"), this);
    szrSignificantOther = partnerBox;
    szrSignificantOther->setObjectName(QStringLiteral("szrSignificantOther"));
    auto *partner = new QGridLayout(szrSignificantOther);

    for (int i = 0; i < 2; ++i) {
        QWidget *owner = i == 0 ? szrHousehold : szrSignificantOther;
        QGridLayout *grid = i == 0 ? head : partner;
        QLineEdit **names = i == 0 ? txtGName : txtAGName;
        const QString prefix = i == 0 ? QStringLiteral("txtGName(%1)") : QStringLiteral("txtAGName(%1)");
        cboTitle[i] = editableCombo(owner, i == 0 ? "cboTitle(0)" : "cboTitle(1)", titles, true);
        cboSuffix[i] = editableCombo(owner, i == 0 ? "cboSuffix(0)" : "cboSuffix(1)", suffixes, false);
        for (int n = 0; n < 3; ++n)
            names[n] = guestsTextBox(owner, prefix.arg(n), 50);
        dtmBirthday[i] = new DateField(owner);
        dtmBirthday[i]->setObjectName(QStringLiteral("dtmBirthday(%1)").arg(i));
        dtmBirthday[i]->setRefusesInvalidText(true);
        lngAge[i] = guestsTextBox(owner, QStringLiteral("lngAge(%1)").arg(i), 0);
        lngAge[i]->setReadOnly(true);
        cboGender[i] = new QComboBox(owner);
        cboGender[i]->setObjectName(QStringLiteral("cboGender(%1)").arg(i));
        QLineEdit *hebrew = guestsTextBox(owner, i == 0 ? QStringLiteral("txtPHebrewName") : QStringLiteral("txtSOHebrewName"), 255);
        (i == 0 ? txtPHebrewName : txtSOHebrewName) = hebrew;

        grid->addWidget(guestsCaption(QStringLiteral("Title:"), cboTitle[i]), 0, 0);
        grid->addWidget(cboTitle[i], 0, 1);
        grid->addWidget(guestsCaption(QStringLiteral("First Name:"), names[0]), 0, 2);
        grid->addWidget(names[0], 0, 3);
        grid->addWidget(guestsCaption(i == 0 ? QStringLiteral("Last Name") : QStringLiteral("Last Name:"), names[1]), 0, 4);
        grid->addWidget(names[1], 0, 5);
        grid->addWidget(guestsCaption(QStringLiteral("Suffix:"), cboSuffix[i]), 0, 6);
        grid->addWidget(cboSuffix[i], 0, 7);
        grid->addWidget(guestsCaption(QStringLiteral("Casual Name:"), names[2]), 1, 0);
        grid->addWidget(names[2], 1, 1);
        grid->addWidget(guestsCaption(QStringLiteral("Birthday:"), dtmBirthday[i]), 1, 2);
        grid->addWidget(dtmBirthday[i], 1, 3);
        grid->addWidget(guestsCaption(QStringLiteral("Age:"), lngAge[i]), 1, 4);
        grid->addWidget(lngAge[i], 1, 5);
        grid->addWidget(guestsCaption(QStringLiteral("Gender:"), cboGender[i]), 1, 6);
        grid->addWidget(cboGender[i], 1, 7);
        grid->addWidget(guestsCaption(QStringLiteral("Hebrew Name:"), hebrew), 2, 0);
        grid->addWidget(hebrew, 2, 1);
    }
    dtmAnniversary = new DateField(szrHousehold);
    dtmAnniversary->setObjectName(QStringLiteral("dtmAnniversary"));
    dtmAnniversary->setRefusesInvalidText(true);
    txtHPhone = guestsTextBox(szrHousehold, QStringLiteral("txtHPhone"), 17);
    cboCategory = editableCombo(szrHousehold, "cboCategory", {}, true);
    head->addWidget(guestsCaption(QStringLiteral("Anniversary:"), dtmAnniversary), 2, 2);
    head->addWidget(dtmAnniversary, 2, 3);
    head->addWidget(guestsCaption(QStringLiteral("Home Phone:"), txtHPhone), 2, 4);
    head->addWidget(txtHPhone, 2, 5);
    head->addWidget(guestsCaption(QStringLiteral("Category:"), cboCategory), 2, 6);
    head->addWidget(cboCategory, 2, 7);
    right->addWidget(szrHousehold);
    right->addWidget(szrSignificantOther);

    // The tabs.
    tabGuestInfo = new QTabWidget(this);
    tabGuestInfo->setObjectName(QStringLiteral("tabGuestInfo"));
    right->addWidget(tabGuestInfo, 1);

    szrAddress = new QWidget;
    szrAddress->setObjectName(QStringLiteral("szrAddress"));
    auto *address = new QGridLayout(szrAddress);
    txtStreet = new QPlainTextEdit(szrAddress);
    txtStreet->setObjectName(QStringLiteral("txtGAddress(0)"));
    txtStreet->setTabChangesFocus(true);
    txtStreet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cboCity = editableCombo(szrAddress, "cboCity", {}, true);
    cboState = editableCombo(szrAddress, "cboState", {}, true);
    txtGAddress[1] = guestsTextBox(szrAddress, QStringLiteral("txtGAddress(1)"), 10);
    txtGAddress[2] = guestsTextBox(szrAddress, QStringLiteral("txtGAddress(2)"), 50);
    chkOutOfTown = new QCheckBox(QStringLiteral("Out Of Town"), szrAddress);
    chkOutOfTown->setObjectName(QStringLiteral("chkOutOfTown"));
    address->addWidget(guestsCaption(QStringLiteral("Street Address:"), txtStreet), 0, 0, Qt::AlignTop);
    address->addWidget(txtStreet, 0, 1, 1, 3);
    address->addWidget(guestsCaption(QStringLiteral("City:"), cboCity), 1, 0);
    address->addWidget(cboCity, 1, 1);
    address->addWidget(guestsCaption(QStringLiteral("State:"), cboState), 1, 2);
    address->addWidget(cboState, 1, 3);
    address->addWidget(guestsCaption(QStringLiteral("Postal Code:"), txtGAddress[1]), 2, 0);
    address->addWidget(txtGAddress[1], 2, 1);
    address->addWidget(guestsCaption(QStringLiteral("Country:"), txtGAddress[2]), 2, 2);
    address->addWidget(txtGAddress[2], 2, 3);
    address->addWidget(chkOutOfTown, 3, 1);
    address->setRowStretch(4, 1);
    txtStreet->setFixedHeight(txtStreet->fontMetrics().lineSpacing() * 4 + 12);
    tabGuestInfo->addTab(szrAddress, QStringLiteral("Add&ress"));

    auto *childrenPage = new QWidget;
    auto *childrenLayout = new QVBoxLayout(childrenPage);
    auto *links = new QHBoxLayout;
    lblAdd = new QLabel(QStringLiteral("<a href=\"add\">Add</a>"), childrenPage);
    lblAdd->setObjectName(QStringLiteral("lblAdd(0)"));
    lblDelete = new QLabel(QStringLiteral("<a href=\"delete\">Delete</a>"), childrenPage);
    lblDelete->setObjectName(QStringLiteral("lblDelete(0)"));
    for (QLabel *link : {lblAdd, lblDelete}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        links->addWidget(link);
    }
    links->addStretch();
    childrenLayout->addLayout(links);
    m_children = new ChildrenModel(this);
    childrenLayout->addWidget(vsfChildren = new ChildrenGrid(childrenPage), 1);
    vsfChildren->setObjectName(QStringLiteral("vsfChildren"));
    tabGuestInfo->addTab(childrenPage, QStringLiteral("&Children"));

    auto *phonePage = new QWidget;
    auto *phone = new QGridLayout(phonePage);
    lstFamily = new QListWidget(phonePage);
    lstFamily->setObjectName(QStringLiteral("lstFamily"));
    phone->addWidget(new QLabel(QStringLiteral("Family Members:"), phonePage), 0, 0);
    phone->addWidget(lstFamily, 1, 0, 6, 1);
    const QStringList phoneCaptions{QStringLiteral("Work:"), QStringLiteral("Business Mobile:"),
                                    QStringLiteral("Personal Mobile:"), QStringLiteral("FAX:")};
    for (int i = 0; i < 4; ++i) {
        txtPhone[i] = guestsTextBox(phonePage, QStringLiteral("txtPhone(%1)").arg(i), 17);
        phone->addWidget(guestsCaption(phoneCaptions.at(i), txtPhone[i]), i + 1, 1);
        phone->addWidget(txtPhone[i], i + 1, 2);
    }
    const QStringList mailCaptions{QStringLiteral("Personal E-Mail:"), QStringLiteral("Business E-Mail:")};
    for (int i = 0; i < 2; ++i) {
        txtEMail[i] = guestsTextBox(phonePage, QStringLiteral("txtEMail(%1)").arg(i), 100);
        phone->addWidget(guestsCaption(mailCaptions.at(i), txtEMail[i]), i + 5, 1);
        phone->addWidget(txtEMail[i], i + 5, 2);
    }
    tabGuestInfo->addTab(phonePage, QStringLiteral("&Phone/E-Mail"));

    auto *notesPage = new QWidget;
    auto *notes = new QVBoxLayout(notesPage);
    txtGNotes = new QPlainTextEdit(notesPage);
    txtGNotes->setObjectName(QStringLiteral("txtGNotes"));
    txtGNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->addWidget(txtGNotes);
    tabGuestInfo->addTab(notesPage, QStringLiteral("N&otes"));

    // Tab moves through the boxes as they stand on the screen, row by row: the household's, then
    // the significant other's, then the page of the tabs.
    const QList<QWidget *> tabOrder{cboTitle[0], txtGName[0], txtGName[1], cboSuffix[0], txtGName[2], dtmBirthday[0],
                                    lngAge[0], cboGender[0], txtPHebrewName, dtmAnniversary, txtHPhone, cboCategory,
                                    cboTitle[1], txtAGName[0], txtAGName[1], cboSuffix[1], txtAGName[2], dtmBirthday[1],
                                    lngAge[1], cboGender[1], txtSOHebrewName, tabGuestInfo, txtStreet, cboCity, cboState,
                                    txtGAddress[1], txtGAddress[2], chkOutOfTown};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // Signals.
    picker->beforePopup = [this] {
        if (!m_loaded)
            return true;
        if (!m_save->flush())
            return false;
        fillPicker(cboShowCtgry->currentText());
        refill();
        return true;
    };
    connect(cboShowCtgry, &QComboBox::activated, this, [this] {
        if (m_save->flush())
            refill();
    });
    connect(lstPGuests, &QListWidget::currentRowChanged, this, &frmGuests::listRowChanged);
    connect(lstFamily, &QListWidget::currentRowChanged, this, &frmGuests::memberChosen);
    connect(tabGuestInfo, &QTabWidget::currentChanged, this, &frmGuests::tabChanged);
    connect(lblAdd, &QLabel::linkActivated, this, &frmGuests::addChild);
    connect(lblDelete, &QLabel::linkActivated, this, &frmGuests::deleteChild);
    connect(txtStreet, &QPlainTextEdit::textChanged, this, [this] {
        // The stored street holds at most 255 characters.
        if (GuestsStore::streetForStorage(txtStreet->toPlainText()).size() > 255) {
            const QSignalBlocker quiet(txtStreet);
            txtStreet->setPlainText(m_acceptedStreet);
            txtStreet->moveCursor(QTextCursor::End);
        } else {
            m_acceptedStreet = txtStreet->toPlainText();
        }
    });
}

void frmGuests::watchEditors()
{
    for (int i = 0; i < 3; ++i) {
        m_save->watch(txtGName[i], [this, i] { return saveHeadName(i); });
        m_save->watch(txtAGName[i], [this, i] { return savePartnerName(i); });
    }
    for (int i = 0; i < 2; ++i) {
        m_save->watch(cboTitle[i], [this, i] { return saveTitle(i); });
        m_save->watch(cboSuffix[i], [this, i] { return saveSuffix(i); });
        m_save->watch(cboGender[i], [this, i] { return saveGender(i); });
        m_save->watch(dtmBirthday[i], [this, i] { return saveBirthday(i); });
    }
    m_save->watch(dtmAnniversary, [this] { return saveAnniversary(); });
    m_save->watch(cboCity, [this] { return saveCity(); });
    m_save->watch(cboState, [this] { return saveState(); });
    m_save->watch(chkOutOfTown, [this] { return saveOutOfTown(); });
    m_save->watch(cboCategory, [this] { return saveCategory(); });
    m_save->watch(txtStreet, [this] { return saveStreet(0); });
    m_save->watch(txtGAddress[1], [this] { return saveStreet(1); });
    m_save->watch(txtGAddress[2], [this] { return saveStreet(2); });
    m_save->watch(txtHPhone, [this] { return saveHomePhone(); });
    m_save->watch(txtPHebrewName, [this] { return saveHebrewName(0); });
    m_save->watch(txtSOHebrewName, [this] { return saveHebrewName(1); });
    m_save->watch(txtGNotes, [this] { return saveNotes(); });
    const PersonColumn phoneColumns[4] = {PersonColumn::WPhone, PersonColumn::BMPhone, PersonColumn::PMPhone, PersonColumn::FPhone};
    for (int i = 0; i < 4; ++i) {
        m_save->watch(txtPhone[i], [this, i, phoneColumns] { return saveMemberField(txtPhone[i], int(phoneColumns[i])); });
    }
    m_save->watch(txtEMail[0], [this] { return saveMemberField(txtEMail[0], int(PersonColumn::PersonalEMail)); });
    m_save->watch(txtEMail[1], [this] { return saveMemberField(txtEMail[1], int(PersonColumn::BusinessEMail)); });
    m_save->watch(vsfChildren, [this] { return commitChildEdit(); });
}

// ---------------------------------------------------------------------------------------------
// Load, tools, closing.

void frmGuests::Form_Load()
{
    int stage = 0;
    try {
        const BusyCursor hourglass;
        stage = 1;
        m_db = std::make_unique<CDBConnection>();
        m_children->setConnection(&m_db->DBConnection());
        stage = 2;
        m_functions = std::make_unique<CZefFunctions>();
        if (NamesContext *context = NamesContext::current()) {
            m_labelOptions = context->GroupLabelConfig();
            m_labelSeparator = context->GroupSeparator();
            m_labelChildren = context->GroupShowChildNameAs();
        }
        if (CurrentContext *context = CurrentContext::instance())
            m_dateFormat = context->DateFormat();
        for (DateField *field : {dtmBirthday[0], dtmBirthday[1], dtmAnniversary})
            field->setDisplayFormat(m_dateFormat);

        stage = 3;
        m_children->dateFormat = m_dateFormat.isEmpty() ? QStringLiteral("MM/dd/yyyy") : m_dateFormat;
        m_children->onEdited = [this] { m_formalDirty = m_casualDirty = true; };
        m_children->storeBirthday = [this](qint32 guestId, const QDate &birthday) {
            return saveNextBirthday(guestId, birthday).has_value();
        };
        vsfChildren->setModel(m_children);
        dateCells = new DateCellDelegate(vsfChildren);
        dateCells->setDisplayFormat(m_children->dateFormat);
        vsfChildren->setItemDelegateForColumn(ChildrenModel::column(QStringLiteral("Birthday")), dateCells);
        vsfChildren->setItemDelegateForColumn(ChildrenModel::column(QStringLiteral("Gender")),
                                              new ListCellDelegate({QStringLiteral("M"), QStringLiteral("F")}, vsfChildren));
        const std::pair<int, int> textCellLimits[] = {{ChildrenModel::Title, 255}, {ChildrenModel::FirstName, 50},
                                                      {ChildrenModel::LastName, 50}, {ChildrenModel::Suffix, 255},
                                                      {ChildrenModel::HebrewName, 255}};
        for (const auto &[column, maxLength] : textCellLimits)
            vsfChildren->setItemDelegateForColumn(column, new LimitedTextCellDelegate(maxLength, vsfChildren));
        for (const char *hidden : {"GroupID", "GuestID", "Type"})
            vsfChildren->setColumnHidden(ChildrenModel::column(QLatin1String(hidden)), true);
        vsfChildren->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        vsfChildren->setSelectionMode(QAbstractItemView::SingleSelection);

        stage = 4;
        for (QComboBox *gender : cboGender) {
            gender->clear();
            gender->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
        }
        Connection &c = m_db->DBConnection();
        cboCity->clear();
        cboCity->addItems(GuestsStore::cities(c));
        cboState->clear();
        cboState->addItems(GuestsStore::states(c));
        stage = 5;
        cboCategory->clear();
        cboCategory->addItems(GuestsStore::categories(c));
        for (QComboBox *combo : {cboCity, cboState, cboCategory})
            combo->setEditText(QString());
        stage = 9;
        if (m_isMyFamily)
            hideHouseholdList();
        fillPicker(QStringLiteral("All"));
        m_loaded = true;
        refill();
        stage = 11;
    } catch (const std::exception &error) {
        const auto *db = dynamic_cast<const DbError *>(&error);
        Prompts::current().message(QStringLiteral("An Unexpected Error has occurred in frmGuests line: ") + QString::number(stage)
                                       + QStringLiteral("\r\n") + QString::number(db ? db->nativeCode() : 0)
                                       + QLatin1Char(':') + QString::fromStdString(error.what()),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
}

void frmGuests::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::email: email(); break;
    default: break;
    }
}

void frmGuests::email()
{
    if (!m_loaded || !m_save->flush())
        return;
    frmEMail::CreateEMail(frmEMail::FamilyAndFriends, -1);
}

void frmGuests::closeEvent(QCloseEvent *event)
{
    if (m_loaded) {
        if (!m_save->flush()) {
            event->ignore();
            return;
        }
        if (QListWidgetItem *item = lstPGuests->currentItem())
            rebuildLabels(item->data(Qt::UserRole).toInt());
        m_functions.reset();
        m_loaded = false;
    }
    event->accept();
}

bool frmGuests::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn
        && type != QEvent::MouseButtonPress && type != QEvent::Shortcut)
        return ChildScreen::eventFilter(watched, event);

    // The tab strip: a switch waits until the editor being left has saved itself.
    if (watched == tabGuestInfo->tabBar()) {
        if (type == QEvent::Shortcut) {
            if (!m_save->flush())
                return true;
        } else if (type == QEvent::MouseButtonPress) {
            const int tab = tabGuestInfo->tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (tab >= 0 && tab != tabGuestInfo->currentIndex() && !m_save->flush())
                return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::Shortcut)
        return false;

    auto *widget = qobject_cast<QWidget *>(watched);
    // Alt+Up and Alt+Down move through the household list from anywhere on the screen.
    if (type == QEvent::KeyPress && widget && (widget == this || isAncestorOf(widget))) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            QWidget *had = QApplication::focusWidget();
            moveHousehold(key->key() == Qt::Key_Up ? -1 : 1);
            if (had && had->isEnabled() && had->isVisible())
                had->setFocus();
            else if (txtStreet->isVisible())
                txtStreet->setFocus();
            return true;
        }
    }
    QWidget *box = keyedBox(widget);
    if (!box)
        return false;

    if (type == QEvent::FocusIn) {
        // Entering a name, address or phone box selects its whole text.
        if (auto *line = qobject_cast<QLineEdit *>(box))
            QTimer::singleShot(0, line, &QLineEdit::selectAll);
        else if (box == txtStreet)
            QTimer::singleShot(0, txtStreet, &QPlainTextEdit::selectAll);
        return false;
    }
    const bool nameBox = std::find(std::begin(txtGName), std::end(txtGName), box) != std::end(txtGName)
        || std::find(std::begin(txtAGName), std::end(txtAGName), box) != std::end(txtAGName);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool typed = !key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    if (type == QEvent::KeyPress && typed) {
        if (nameBox || box == cboSuffix[0] || box == cboSuffix[1])
            m_formalDirty = m_casualDirty = true;
        else if (box == txtStreet || box == txtGAddress[1] || box == txtGAddress[2])
            m_formalDirty = true;
    } else if (type == QEvent::KeyRelease && watched == box) {
        if (box == cboTitle[0] || box == cboTitle[1]) {
            Module1::AutoCompleteCombo(static_cast<QComboBox *>(box), key->key(), key->modifiers());
            m_formalDirty = m_casualDirty = true;
        } else if (box == cboCity || box == cboState) {
            Module1::AutoCompleteCombo(static_cast<QComboBox *>(box), key->key(), key->modifiers());
            m_formalDirty = true;
        }
    }
    return false;
}

QWidget *frmGuests::keyedBox(QWidget *widget) const
{
    const std::initializer_list<QWidget *> boxes{
        txtGName[0], txtGName[1], txtGName[2], txtAGName[0], txtAGName[1], txtAGName[2], cboTitle[0], cboTitle[1],
        cboSuffix[0], cboSuffix[1], cboCity, cboState, txtStreet, txtGAddress[1], txtGAddress[2],
        txtPhone[0], txtPhone[1], txtPhone[2], txtPhone[3]};
    for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        if (std::find(boxes.begin(), boxes.end(), w) != boxes.end())
            return w;
    }
    return nullptr;
}

void frmGuests::reportError(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    Prompts::current().message((db ? QString::number(db->nativeCode()) + QLatin1Char(':') : QString())
                                   + QString::fromStdString(error.what()),
                               Prompts::Buttons::Ok);
}

void frmGuests::setTool(const QString &toolName, bool enabled)
{
    m_tools.insert(toolName, enabled);
    if (frmMDI *mdi = frmMDI::instance()) {
        if (enabled)
            mdi->EnableTool(toolName);
        else
            mdi->DisableTool(toolName);
    }
}

// ---------------------------------------------------------------------------------------------
// The household list.

void frmGuests::fillPicker(const QString &select)
{
    QStringList values = GuestsStore::categories(m_db->DBConnection());
    struct Item
    {
        QString text;
        int data;
    };
    QList<Item> items;
    for (const QString &v : values)
        items.append({v.isNull() ? QString(QLatin1String("")) : v, 0});
    items.append({QStringLiteral("All"), 1});
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return lessNoCase(a.text, b.text); });
    const QSignalBlocker quiet(cboShowCtgry);
    cboShowCtgry->clear();
    int chosen = -1;
    for (const Item &item : items) {
        cboShowCtgry->addItem(item.text, item.data);
        if (chosen < 0 && item.text == select && (item.data == 0 || select == QLatin1String("All")))
            chosen = cboShowCtgry->count() - 1;
    }
    if (chosen < 0)
        chosen = cboShowCtgry->findData(1);
    cboShowCtgry->setCurrentIndex(chosen);
}

// The user's own family is one household: the picker and the list give way, with their captions.
void frmGuests::hideHouseholdList()
{
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->buddy() == cboShowCtgry || label->buddy() == lstPGuests)
            label->hide();
    }
    cboShowCtgry->hide();
    lstPGuests->hide();
}

void frmGuests::refill()
{
    try {
        const BusyCursor hourglass;
        if (m_formalDirty || m_casualDirty)
            rebuildLabels(m_currentGroupId);
        m_formalDirty = m_casualDirty = false;
        {
            const QSignalBlocker quiet(tabGuestInfo);
            tabGuestInfo->setCurrentIndex(0);
            m_previousTab = 0;
        }
        if (m_isMyFamily) {
            GuestsStore::ensureMyFamily(m_db->DBConnection());
            chkOutOfTown->hide();
        }
        refillList(0);
        const bool all = cboShowCtgry->currentData().toInt() != 0;
        if (lstPGuests->count() == 0) {
            emptyEditors(false);
            setEditorsEnabled(false);
            m_currentGroupId = 0;
            m_head.reset();
            m_partner.reset();
            setTool(QStringLiteral("btnDelete"), false);
            setTool(QStringLiteral("btnEMail"), false);
        } else {
            setEditorsEnabled(true);
            cboCategory->setEnabled(all);
            selectRow(0);
            setTool(QStringLiteral("btnDelete"), true);
            setTool(QStringLiteral("btnEMail"), true);
        }
    } catch (const std::exception &error) {
        const auto *db = dynamic_cast<const DbError *>(&error);
        Prompts::current().message(QStringLiteral("An Unexpected Error has occurred at in frmGuests.cboShowCtgry_Click: \r\n")
                                       + QString::number(db ? db->nativeCode() : 0) + QLatin1Char(':')
                                       + QString::fromStdString(error.what()),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
}

void frmGuests::refillList(qint32 selectGroupId)
{
    const bool all = cboShowCtgry->currentData().toInt() != 0;
    const int scroll = lstPGuests->verticalScrollBar()->value();
    try {
        fillList(Module1::AdultNames(m_db->DBConnection(), all ? everyCategory : cboShowCtgry->currentText(), m_isMyFamily));
    } catch (const DbError &error) {
        // The list keeps what it held.
        Prompts::current().message(QStringLiteral("An Unexpected Error has occurred at in GetAdultNames: \n")
                                       + QString::number(error.nativeCode()) + QLatin1Char(':') + error.message(),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
    lstPGuests->verticalScrollBar()->setValue(scroll);
    lstPGuests->setEnabled(lstPGuests->count() > 0);
    if (selectGroupId != 0) {
        const int row = rowOfGroup(selectGroupId);
        if (row >= 0)
            selectRow(row);
    }
}

// The list is kept in alphabetical order, letter case aside.
void frmGuests::fillList(const QList<Module1::AdultName> &names)
{
    // Each text is case-folded once, not at every comparison (the order is lessNoCase's).
    struct Entry
    {
        QString folded;
        const Module1::AdultName *name;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(names.size()));
    for (const Module1::AdultName &name : std::as_const(names))
        entries.push_back(Entry{name.text.toCaseFolded(), &name});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int c = a.folded.compare(b.folded);
        return c != 0 ? c < 0 : a.name->text < b.name->text;
    });
    const QSignalBlocker quiet(lstPGuests);
    lstPGuests->clear();
    for (const Entry &entry : entries) {
        auto *item = new QListWidgetItem(entry.name->text);
        item->setData(Qt::UserRole, entry.name->groupId);
        lstPGuests->addItem(item);
    }
}

int frmGuests::rowOfGroup(qint32 groupId) const
{
    for (int r = 0; r < lstPGuests->count(); ++r) {
        if (lstPGuests->item(r)->data(Qt::UserRole).toInt() == groupId)
            return r;
    }
    return -1;
}

void frmGuests::selectRow(int row)
{
    {
        const QSignalBlocker quiet(lstPGuests);
        lstPGuests->setCurrentRow(row);
    }
    if (QListWidgetItem *item = lstPGuests->item(row))
        loadHousehold(item->data(Qt::UserRole).toInt());
}

void frmGuests::listRowChanged(int row)
{
    if (row < 0)
        return;
    if (!m_save->flush()) {
        const QSignalBlocker quiet(lstPGuests);
        lstPGuests->setCurrentRow(rowOfGroup(m_currentGroupId));
        m_save->refocus();
        return;
    }
    if (QListWidgetItem *item = lstPGuests->item(row))
        loadHousehold(item->data(Qt::UserRole).toInt());
}

void frmGuests::moveHousehold(int step)
{
    if (!m_save->flush())
        return;
    const int count = lstPGuests->count();
    const int row = lstPGuests->currentRow();
    int next = -1;
    if (step < 0 && row > 0)
        next = row - 1;
    else if (step > 0 && count > 0 && row < count - 1)
        next = row < 0 ? 0 : row + 1;
    if (next >= 0)
        selectRow(next);
}

void frmGuests::rebuildLabels(qint32 groupId)
{
    if (groupId != 0 && m_functions) {
        m_functions->CreateLabelForGroup(groupId, m_labelOptions, m_labelSeparator, m_labelChildren, *m_db);
        if (m_formalDirty)
            m_functions->UpdateFamilyNames(groupId, 1);
        if (m_casualDirty)
            m_functions->UpdateFamilyNames(groupId, 2);
    }
    m_formalDirty = m_casualDirty = false;
}

void frmGuests::loadHousehold(qint32 groupId)
{
    const BusyCursor hourglass;
    try {
        // A cell still being edited belongs to the household being left: it is stored, and its
        // names marked for rebuilding, before that household's labels are rebuilt.
        static_cast<ChildrenGrid *>(vsfChildren)->commitOpenEditor();
        rebuildLabels(m_currentGroupId);
        m_currentGroupId = groupId;
        Connection &c = m_db->DBConnection();
        const std::optional<Households::Household> household = Households::readHousehold(c, groupId);
        const GuestsStore::HouseholdPeople people = GuestsStore::readPeople(c, groupId);
        m_head = people.primary;
        m_partner = people.partner;
        const Households::Household h = household.value_or(Households::Household{});
        const Households::Person p = people.primary.value_or(Households::Person{});

        showInCombo(cboTitle[0], p.GTitle);
        txtGName[0]->setText(p.GFName);
        txtGName[1]->setText(p.GLName);
        showInCombo(cboSuffix[0], p.GSuffix);
        txtGName[2]->setText(p.GCName);
        dtmBirthday[0]->setDate(p.Birthday);
        showInCombo(cboCategory, h.Category);
        dtmAnniversary->setDate(h.Anniversary);
        m_anniversary = h.Anniversary;
        txtHPhone->setText(h.HPhone);
        const auto age = Households::age(p.Birthday);
        lngAge[0]->setText(age ? QString::number(*age) : QString());
        showInCombo(cboGender[0], p.Gender);
        txtPHebrewName->setText(p.HebrewName);
        txtStreet->setPlainText(GuestsStore::streetForEditor(h.Address));
        showInCombo(cboCity, h.City);
        showInCombo(cboState, h.State);
        txtGAddress[1]->setText(h.PostalCode);
        txtGAddress[2]->setText(h.Country);
        chkOutOfTown->setChecked(h.OutOfTown);
        txtGNotes->setPlainText(GuestsStore::streetForEditor(h.Notes));

        const bool real = m_partner && !m_partner->GuestOf;
        const Households::Person s = real ? *m_partner : Households::Person{};
        showInCombo(cboTitle[1], s.GTitle);
        txtAGName[0]->setText(s.GFName);
        txtAGName[1]->setText(s.GLName);
        txtAGName[2]->setText(s.GCName);
        showInCombo(cboSuffix[1], s.GSuffix);
        dtmBirthday[1]->setDate(s.Birthday);
        txtSOHebrewName->setText(s.HebrewName);
        showInCombo(cboGender[1], s.Gender);
        const auto partnerAge = Households::age(s.Birthday);
        lngAge[1]->setText(partnerAge ? QString::number(*partnerAge) : QString());
        dtmBirthday[1]->setEnabled(real);
        if (!m_partner && m_head) {
            Households::Person guest = placeholderFromScreen();
            guest.GuestID = GuestsStore::insertPerson(c, guest);
            m_partner = guest;
        }

        LoadChildren();
        LoadFamilyMembers();
    } catch (const std::exception &error) {
        Prompts::current().message(QString::fromStdString(error.what()), Prompts::Buttons::Ok);
    }
    m_formalDirty = m_casualDirty = false;
}

void frmGuests::setEditorsEnabled(bool enabled)
{
    lstPGuests->setEnabled(enabled);
    for (QWidget *w : std::initializer_list<QWidget *>{szrHousehold, szrSignificantOther, szrAddress, tabGuestInfo,
                                                        chkOutOfTown, cboCategory, lngAge[0]})
        w->setEnabled(enabled);
}

void frmGuests::emptyEditors(bool resetChanged)
{
    for (QComboBox *combo : {cboTitle[0], cboTitle[1], cboSuffix[0], cboSuffix[1], cboCategory, cboCity, cboState})
        combo->setEditText(QString());
    for (QComboBox *gender : cboGender)
        gender->setCurrentIndex(-1);
    for (QLineEdit *box : {txtGName[0], txtGName[1], txtGName[2], txtAGName[0], txtAGName[1], txtAGName[2], lngAge[0],
                           lngAge[1], txtPHebrewName, txtSOHebrewName, txtHPhone, txtGAddress[1], txtGAddress[2],
                           txtPhone[0], txtPhone[1], txtPhone[2], txtPhone[3], txtEMail[0], txtEMail[1]})
        box->clear();
    for (DateField *field : {dtmBirthday[0], dtmBirthday[1], dtmAnniversary})
        field->setDate(QDate());
    m_anniversary = QDate();
    txtStreet->clear();
    txtGNotes->clear();
    chkOutOfTown->setChecked(false);
    {
        const QSignalBlocker quiet(lstFamily);
        lstFamily->clear();
    }
    m_children->clear();
    m_members.clear();
    m_currentMemberId = 0;
    if (resetChanged) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 cboTitle[0], cboTitle[1], cboSuffix[0], cboSuffix[1], cboCategory, cboCity, cboState, cboGender[0],
                 cboGender[1], txtGName[0], txtGName[1], txtGName[2], txtAGName[0], txtAGName[1], txtAGName[2],
                 txtPHebrewName, txtSOHebrewName, txtHPhone, txtStreet, txtGAddress[1], txtGAddress[2], txtGNotes,
                 txtPhone[0], txtPhone[1], txtPhone[2], txtPhone[3]})
            m_save->setChanged(w, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Children and family members.

void frmGuests::LoadChildren()
{
    if (m_currentGroupId == 0)
        return;
    m_children->load(m_currentGroupId, GuestsStore::readPeople(m_db->DBConnection(), m_currentGroupId).children);
    // The visible columns share the width of the widest, plus a little room.
    vsfChildren->resizeColumnsToContents();
    int widest = 0;
    for (int col = 0; col < m_children->columnCount(); ++col) {
        if (!vsfChildren->isColumnHidden(col))
            widest = std::max(widest, vsfChildren->columnWidth(col));
    }
    for (int col = 0; col < m_children->columnCount(); ++col) {
        if (!vsfChildren->isColumnHidden(col))
            vsfChildren->setColumnWidth(col, widest + 8);
    }
}

void frmGuests::LoadFamilyMembers()
{
    if (m_currentGroupId == 0)
        return;
    m_members = GuestsStore::readPeople(m_db->DBConnection(), m_currentGroupId).members;
    {
        const QSignalBlocker quiet(lstFamily);
        lstFamily->clear();
        for (const Households::Person &p : m_members) {
            auto *item = new QListWidgetItem(GuestsStore::memberText(p));
            item->setData(Qt::UserRole, p.GuestID);
            lstFamily->addItem(item);
        }
    }
    m_currentMemberId = 0;
    if (lstFamily->count() > 0)
        lstFamily->setCurrentRow(0);
}

void frmGuests::memberChosen(int row)
{
    QListWidgetItem *item = lstFamily->item(row);
    if (!item)
        return;
    const qint32 guestId = item->data(Qt::UserRole).toInt();
    for (const Households::Person &p : m_members) {
        if (p.GuestID != guestId)
            continue;
        m_currentMemberId = guestId;
        txtPhone[0]->setText(p.WPhone);
        txtPhone[1]->setText(p.BMPhone);
        txtPhone[2]->setText(p.PMPhone);
        txtPhone[3]->setText(p.FPhone);
        txtEMail[0]->setText(p.PersonalEMail);
        txtEMail[1]->setText(p.BusinessEMail);
        return;
    }
}

void frmGuests::tabChanged(int index)
{
    if (m_save->refusedEditor()) {
        // The editor on the page that was left refused its value: the page stays.
        {
            const QSignalBlocker quiet(tabGuestInfo);
            tabGuestInfo->setCurrentIndex(m_previousTab);
        }
        m_save->refocus();
        return;
    }
    try {
        if (index == 1)
            LoadChildren();
        else if (index == 2)
            LoadFamilyMembers();
    } catch (const std::exception &error) {
        reportError(error);
    }
    m_previousTab = index;
}

bool frmGuests::commitChildEdit()
{
    static_cast<ChildrenGrid *>(vsfChildren)->commitOpenEditor();
    return true;
}

void frmGuests::addChild()
{
    const BusyCursor hourglass;
    if (m_currentGroupId == 0)
        return;
    commitChildEdit();
    try {
        const int row = m_children->addChild(txtGName[1]->text());
        if (row < 0) {
            const int last = m_children->rowCount() - 1;
            vsfChildren->setCurrentIndex(m_children->index(last, ChildrenModel::column(QStringLiteral("FirstName"))));
            return;
        }
        lblDelete->setEnabled(true);
        vsfChildren->setFocus();
        vsfChildren->setCurrentIndex(m_children->index(row, ChildrenModel::column(QStringLiteral("Title"))));
        m_formalDirty = m_casualDirty = true;
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmGuests::deleteChild()
{
    const BusyCursor hourglass;
    const int row = vsfChildren->currentIndex().row();
    if (row < 0 || row >= m_children->rowCount())
        return;
    try {
        m_children->deleteChild(row);
        if (m_children->rowCount() == 0)
            lblDelete->setEnabled(false);
        m_formalDirty = m_casualDirty = true;
    } catch (const std::exception &error) {
        reportError(error);
    }
}

std::optional<NextOccurrence::StoredBirthday> frmGuests::saveNextBirthday(qint32 guestId, const QDate &birthday)
{
    try {
        return NextOccurrence::storeBirthday(m_db->DBConnection(), guestId,
                                             birthday.isValid() ? std::optional<QDate>(birthday) : std::nullopt);
    } catch (const std::exception &error) {
        reportError(error);
        return std::nullopt;
    }
}

std::optional<NextOccurrence::StoredAnniversary> frmGuests::saveNextAnniversary(qint32 groupId, const QDate &anniversary)
{
    try {
        return NextOccurrence::storeAnniversary(m_db->DBConnection(), groupId,
                                                anniversary.isValid() ? std::optional<QDate>(anniversary) : std::nullopt);
    } catch (const std::exception &error) {
        reportError(error);
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// Adding and deleting households.

void frmGuests::Add()
{
    if (!m_loaded || !m_save->flush())
        return;
    if (m_formalDirty || m_casualDirty)
        rebuildLabels(m_currentGroupId);
    m_formalDirty = m_casualDirty = false;

    Connection &c = m_db->DBConnection();
    frmAddGuest dialog(c, cboShowCtgry->currentText(), cboShowCtgry->currentData().toInt(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    qint32 groupId = 0;
    try {
        groupId = GuestsStore::addHousehold(c, dialog.values());
    } catch (const std::exception &error) {
        Prompts::current().message(QString::fromStdString(error.what()), Prompts::Buttons::Ok);
        return;
    }
    try {
        refillList(groupId);
    } catch (const std::exception &error) {
        reportError(error);
    }
    if (lstPGuests->count() == 1) {
        setEditorsEnabled(true);
        setTool(QStringLiteral("btnDelete"), true);
        setTool(QStringLiteral("btnEMail"), true);
    }
    {
        const QSignalBlocker quiet(tabGuestInfo);
        tabGuestInfo->setCurrentIndex(0);
        m_previousTab = 0;
    }
    if (txtStreet->isVisible())
        txtStreet->setFocus();
    m_formalDirty = m_casualDirty = true;
}

void frmGuests::Delete()
{
    if (!m_loaded || !m_save->flush())
        return;
    const int row = lstPGuests->currentRow();
    if (row < 0 || m_currentGroupId == 0)
        return;
    const QString name = trimBlanks(txtGName[0]->text() + QLatin1Char(' ') + txtGName[1]->text());
    const QString question = QStringLiteral("Are you sure that you want to remove ") + name + QStringLiteral(" from the ")
        + QStringLiteral("list of Family and Friends?  All information about ") + name + QStringLiteral(" will be removed ")
        + QStringLiteral("including any significant other or children.");
    if (Prompts::current().message(question, Prompts::Buttons::YesNo, Prompts::Icon::Question) != Prompts::Answer::Yes)
        return;
    const BusyCursor hourglass;
    try {
        GuestsStore::deleteHousehold(m_db->DBConnection(), m_currentGroupId);
    } catch (const std::exception &error) {
        reportError(error);
        return;
    }
    m_formalDirty = m_casualDirty = false;
    m_currentGroupId = 0;
    m_head.reset();
    m_partner.reset();
    {
        const QSignalBlocker quiet(lstPGuests);
        delete lstPGuests->takeItem(row);
    }
    if (lstPGuests->count() > 0) {
        selectRow(row > 0 ? row - 1 : 0);
    } else {
        emptyEditors(true);
        setEditorsEnabled(false);
        setTool(QStringLiteral("btnDelete"), false);
    }
}

// ---------------------------------------------------------------------------------------------
// Save steps.

Households::Person frmGuests::placeholderFromScreen() const
{
    return GuestsStore::placeholder(m_currentGroupId, cboTitle[0]->currentText(), txtGName[0]->text(), txtGName[1]->text(),
                                    cboSuffix[0]->currentText());
}

void frmGuests::refreshPlaceholder()
{
    if (!m_partner || !m_partner->GuestOf)
        return;
    const Households::Person names = placeholderFromScreen();
    GuestsStore::setPlaceholderNames(m_db->DBConnection(), m_partner->GuestID, names);
    m_partner->GFName = names.GFName;
    m_partner->GLName = names.GLName;
}

void frmGuests::addPartnerRowIfMissing()
{
    if (m_partner)
        return;
    Households::Person p;
    p.GroupID = m_currentGroupId;
    p.Type = Households::SignificantOther;
    p.GuestID = GuestsStore::insertPerson(m_db->DBConnection(), p);
    m_partner = p;
}

bool frmGuests::saveHeadName(int index)
{
    if (lstPGuests->count() == 0)
        return true;
    if (trimBlanks(txtGName[0]->text()).isEmpty() && trimBlanks(txtGName[1]->text()).isEmpty()) {
        Prompts::current().message(QStringLiteral("A person must have at least a first name or a last name!"),
                                   Prompts::Buttons::Ok, Prompts::Icon::Information);
        return false;
    }
    if (!txtGName[index]->isEnabled() || !m_save->isChanged(txtGName[index]) || !m_head)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        const QString value = trimBlanks(txtGName[index]->text());
        if (index == 0) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GFName, value);
            m_head->GFName = value;
        } else if (index == 2) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GCName, value);
            m_head->GCName = value;
        } else {
            const QString old = m_head->GLName;
            Transaction transaction(c);
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GLName, value);
            if (m_partner && m_partner->GLName == old) {
                GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GLName, value);
                m_partner->GLName = value;
                txtAGName[1]->setText(value);
            }
            m_head->GLName = value;
            refreshPlaceholder();
            GuestsStore::renameChildren(c, m_currentGroupId, old, value);
            transaction.commit();
        }
        refillList(m_currentGroupId);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::savePartnerName(int index)
{
    if (!m_save->isChanged(txtAGName[index]) || !m_head || m_currentGroupId == 0)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        const auto listed = [this] {
            const bool real = m_partner && !m_partner->GuestOf;
            return std::make_tuple(real, real ? m_partner->GFName : QString(), real ? m_partner->GLName : QString());
        };
        const auto before = listed();
        const QString first = trimBlanks(txtAGName[0]->text());
        const QString last = trimBlanks(txtAGName[1]->text());
        if (!first.isEmpty() || !last.isEmpty()) {
            addPartnerRowIfMissing();
            Households::Person &p = *m_partner;
            const QString value = trimBlanks(txtAGName[index]->text());
            if (index == 0) {
                p.GFName = value;
                if (trimBlanks(txtAGName[2]->text()).isEmpty()) {
                    txtAGName[2]->setText(value);
                    p.GCName = value;
                }
            } else if (index == 1) {
                p.GLName = value;
                if (p.GuestOf)
                    p.GFName = p.GCName = QString();
            } else {
                p.GCName = value;
                if (p.GuestOf)
                    p.GFName = p.GLName = QString();
            }
            p.GuestOf = false;
            c.execute(QStringLiteral("UPDATE GuestNames SET GFName = ?, GLName = ?, GCName = ?, GuestOf = 0 WHERE GuestID = ?"),
                      {p.GFName, p.GLName, p.GCName, p.GuestID});
        } else if (!m_partner) {
            Households::Person guest = placeholderFromScreen();
            guest.GuestID = GuestsStore::insertPerson(c, guest);
            m_partner = guest;
        } else if (!m_partner->GuestOf) {
            if (GuestsStore::invitationCount(c, m_partner->GuestID) > 0) {
                const QString question = QStringLiteral("A person requires at least a first name or a last name.  ")
                    + QStringLiteral("This person has been invited to some of your parties.  You will lose ")
                    + QStringLiteral("all RSVP and gift information about this person.  Do you want to continue?");
                if (Prompts::current().message(question, Prompts::Buttons::YesNo, Prompts::Icon::Information)
                    != Prompts::Answer::Yes)
                    return false;
            }
            Households::Person guest = placeholderFromScreen();
            guest.GuestID = GuestsStore::replaceByPlaceholder(c, m_partner->GuestID, guest);
            m_partner = guest;
            cboTitle[1]->setEditText(QString());
            txtAGName[2]->clear();
            cboSuffix[1]->setEditText(QString());
        }
        // Only a real significant other has a birthday to edit.
        const bool real = m_partner && !m_partner->GuestOf;
        dtmBirthday[1]->setEnabled(real);
        if (!real) {
            dtmBirthday[1]->setDate(QDate());
            lngAge[1]->clear();
        }
        if (listed() != before)
            refillList(m_currentGroupId);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveTitle(int index)
{
    if (!m_save->isChanged(cboTitle[index]) || !m_head)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        const QString title = trimBlanks(cboTitle[index]->currentText());
        if (index == 0) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GTitle, title);
            m_head->GTitle = title;
            refreshPlaceholder();
            return true;
        }
        addPartnerRowIfMissing();
        GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GTitle, title);
        m_partner->GTitle = title;
        if (txtAGName[1]->text().isEmpty() && cboTitle[1]->currentText() == QLatin1String("Mrs.")) {
            const QString last = trimBlanks(txtGName[1]->text());
            txtAGName[1]->setText(last);
            GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GLName, last);
            GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::Gender, QStringLiteral("F"));
            m_partner->GLName = last;
            m_partner->Gender = QStringLiteral("F");
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveSuffix(int index)
{
    if (!m_save->isChanged(cboSuffix[index]) || !m_head)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        const QString suffix = trimBlanks(cboSuffix[index]->currentText());
        if (index == 0) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GSuffix, suffix);
            m_head->GSuffix = suffix;
            refreshPlaceholder();
        } else if (m_partner) {
            GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GSuffix, suffix);
            m_partner->GSuffix = suffix;
        }
        refillList(m_currentGroupId);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveGender(int index)
{
    if (!m_save->isChanged(cboGender[index]) || !m_head)
        return true;
    try {
        const QString gender = trimBlanks(cboGender[index]->currentText());
        if (index == 0) {
            GuestsStore::setPersonColumn(m_db->DBConnection(), m_head->GuestID, PersonColumn::Gender, gender);
            m_head->Gender = gender;
        } else {
            addPartnerRowIfMissing();
            GuestsStore::setPersonColumn(m_db->DBConnection(), m_partner->GuestID, PersonColumn::Gender, gender);
            m_partner->Gender = gender;
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveCity()
{
    if (!m_save->isChanged(cboCity) || !m_head)
        return true;
    try {
        const QString typed = cboCity->currentText();
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::City, trimBlanks(typed));
        Module1::AddComboItemIfMissing(cboCity, typed);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveState()
{
    if (!m_head)
        return true;
    try {
        const QString typed = cboState->currentText();
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::State, typed);
        Module1::AddComboItemIfMissing(cboState, typed);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveOutOfTown()
{
    if (!m_head)
        return true;
    try {
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::OutOfTown,
                                        chkOutOfTown->isChecked());
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveCategory()
{
    if (!m_save->isChanged(cboCategory) || !m_head)
        return true;
    try {
        const QString category = trimBlanks(cboCategory->currentText());
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::Category, category);
        Module1::AddComboItemIfMissing(cboCategory, category);
        if (cboShowCtgry->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            const QSignalBlocker quiet(cboShowCtgry);
            Module1::AddComboItemIfMissing(cboShowCtgry, category);
            cboShowCtgry->setItemData(cboShowCtgry->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveStreet(int index)
{
    QWidget *box = index == 0 ? static_cast<QWidget *>(txtStreet) : txtGAddress[index];
    if (!m_save->isChanged(box) || !m_head)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        if (index == 0)
            GuestsStore::setHouseholdColumn(c, m_currentGroupId, HouseholdColumn::Address,
                                            GuestsStore::streetForStorage(txtStreet->toPlainText()));
        else
            GuestsStore::setHouseholdColumn(c, m_currentGroupId,
                                            index == 1 ? HouseholdColumn::PostalCode : HouseholdColumn::Country,
                                            trimBlanks(txtGAddress[index]->text()));
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveHomePhone()
{
    if (!m_head)
        return true;
    try {
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::HPhone,
                                        trimBlanks(txtHPhone->text()));
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveHebrewName(int index)
{
    const std::optional<Households::Person> &person = index == 0 ? m_head : m_partner;
    if (!person)
        return true;
    try {
        const QString value = trimBlanks((index == 0 ? txtPHebrewName : txtSOHebrewName)->text());
        GuestsStore::setPersonColumn(m_db->DBConnection(), person->GuestID, PersonColumn::HebrewName, value);
        (index == 0 ? m_head : m_partner)->HebrewName = value;
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveNotes()
{
    if (!m_save->isChanged(txtGNotes) || !m_head)
        return true;
    try {
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::Notes,
                                        notesForStorage(txtGNotes->toPlainText()));
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveMemberField(QWidget *box, int column)
{
    if (!m_save->isChanged(box) || m_currentMemberId == 0)
        return true;
    try {
        const QString value = trimBlanks(static_cast<QLineEdit *>(box)->text());
        const auto col = PersonColumn(column);
        GuestsStore::setPersonColumn(m_db->DBConnection(), m_currentMemberId, col, value);
        for (Households::Person &p : m_members) {
            if (p.GuestID != m_currentMemberId)
                continue;
            switch (col) {
            case PersonColumn::WPhone: p.WPhone = value; break;
            case PersonColumn::BMPhone: p.BMPhone = value; break;
            case PersonColumn::PMPhone: p.PMPhone = value; break;
            case PersonColumn::FPhone: p.FPhone = value; break;
            case PersonColumn::PersonalEMail: p.PersonalEMail = value; break;
            case PersonColumn::BusinessEMail: p.BusinessEMail = value; break;
            default: break;
            }
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveBirthday(int index)
{
    std::optional<Households::Person> &person = index == 0 ? m_head : m_partner;
    // The "Guest Of" placeholder has no birthday: its field stays empty and disabled.
    if (!person || m_currentGroupId == 0 || (index == 1 && person->GuestOf))
        return true;
    DateField *field = dtmBirthday[index];
    if (!field->hasValidText())
        return refuseInvalidDate();
    const QDate typed = field->date();
    if (typed != person->Birthday) {
        const std::optional<NextOccurrence::StoredBirthday> stored = saveNextBirthday(person->GuestID, typed);
        if (!stored)
            return false;
        person->Birthday = typed;
        lngAge[index]->setText(stored->age ? QString::number(*stored->age) : QString());
    }
    // The date as the screen writes dates, whatever form it was typed in.
    if (field->text() != DateField::format(typed, field->displayFormat()))
        field->setDate(typed);
    return true;
}

// A typed text that names no date stays in its field, for the user to mend.
bool frmGuests::refuseInvalidDate()
{
    Prompts::current().message(QStringLiteral("You did not enter a valid date.  Please re-enter a valid date."),
                               Prompts::Buttons::Ok, Prompts::Icon::Warning);
    return false;
}

bool frmGuests::saveAnniversary()
{
    if (!m_head || m_currentGroupId == 0)
        return true;
    if (!dtmAnniversary->hasValidText())
        return refuseInvalidDate();
    const QDate typed = dtmAnniversary->date();
    if (typed != m_anniversary) {
        if (!saveNextAnniversary(m_currentGroupId, typed))
            return false;
        m_anniversary = typed;
    }
    if (dtmAnniversary->text() != DateField::format(typed, dtmAnniversary->displayFormat()))
        dtmAnniversary->setDate(typed);
    return true;
}
