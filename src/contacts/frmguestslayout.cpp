#include "contacts/frmguests.h"

#include "app/saveonleaving.h"
#include "contacts/childrengrid.h"
#include "contacts/model/childrenmodel.h"
#include "contacts/model/guestsstore.h"
#include "contacts/householdlistdelegate.h"
#include "contacts/model/householdlistmodel.h"
#include "platform/nameorder.h"
#include "widgets/dateeditors.h"
#include "widgets/notices.h"
#include "widgets/textlimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// The family-and-friends screen's layout: the household list, the editors of the household and its
// significant other, and the pages of the tabs, each editor saving itself when it is left.

using GuestsStore::PersonColumn;

namespace {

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

// An editable combo without Qt's completer: the screen completes what is typed by its own rules.
// The combo is given its line editor holding a placeholder completer (one for all the screen's
// combos, taken off again at once): made editable the usual way, a combo would build a completer
// over its list and its drop-down list with it, about half the making of the screen, only for the
// completer to be thrown away. The drop-down list is made when it first drops down, as it would be.
QComboBox *editableCombo(QWidget *parent, const char *name, const QStringList &items, bool sorted,
                         QCompleter *placeholder)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    auto *edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    edit->setCompleter(placeholder);
    combo->setLineEdit(edit); // editable from here on
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setProperty("sorted", sorted);
    QStringList list = items;
    if (sorted)
        NameOrder::sort(list);
    combo->addItems(list);
    combo->setEditText(QString());
    return combo;
}

// A text box of the screen; given a field, it holds what the table's column holds, telling a cut paste.
QLineEdit *guestsTextBox(QWidget *parent, const QString &name, const QString &field = QString(), const QString &table = QString(),
                         const QString &column = QString())
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (!field.isEmpty())
        TextLimits::limitToColumn(box, field, table, column);
    // A short name whole on the smallest screen: the screen scrolls rather than cut it.
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 8 + 12);
    return box;
}

QLabel *guestsCaption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// The editors beside the household list, as high as they need. They keep the width they need
// whole, the window area scrolling where the screen is narrower, until the user moves the handle
// between them and the list: from then on a wider list takes their room and they scroll.
class GuestsEditorsScroller final : public QScrollArea
{
public:
    GuestsEditorsScroller(QWidget *editors, QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(editors);
    }
    void giveWay()
    {
        if (m_givesWay)
            return;
        m_givesWay = true;
        updateGeometry();
    }
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override
    {
        const QSize whole = widget()->minimumSizeHint();
        return {m_givesWay ? verticalScrollBar()->sizeHint().width() + 4 * fontMetrics().averageCharWidth() : whole.width(), whole.height()};
    }

private:
    bool m_givesWay = false;
};

// The handle between the household list and the editors: dragged, or with the focus (Tab from
// the list) moved by the arrow keys, Home and End, so that long names can be read whole.
class GuestsSplitterHandle final : public QSplitterHandle
{
public:
    GuestsSplitterHandle(Qt::Orientation orientation, QSplitter *parent) : QSplitterHandle(orientation, parent)
    {
        setObjectName(QStringLiteral("splGuests"));
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Household list width"));
        setToolTip(QStringLiteral("Household list width (Left/Right)"));
    }
    // The handle serves the list: it is there for Tab and the mouse while the list is.
    void follow(QWidget *list)
    {
        list->installEventFilter(this);
        setEnabled(list->isEnabled());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            setEnabled(static_cast<QWidget *>(watched)->isEnabled());
        return QSplitterHandle::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const int step = std::max(4, 2 * fontMetrics().averageCharWidth());
        const int at = pos().x();
        int to = at;
        switch (event->key()) {
        case Qt::Key_Left:
            to = at - step;
            break;
        case Qt::Key_Right:
            to = at + step;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = splitter()->width();
            break;
        default:
            QSplitterHandle::keyPressEvent(event);
            return;
        }
        editorsGiveWay();
        moveSplitter(closestLegalPosition(to));
        event->accept();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        editorsGiveWay();
        QSplitterHandle::mousePressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QSplitterHandle::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QSplitterHandle::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent *event) override
    {
        QSplitterHandle::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

private:
    void editorsGiveWay()
    {
        for (int i = 0; i < splitter()->count(); ++i) {
            if (auto *editors = dynamic_cast<GuestsEditorsScroller *>(splitter()->widget(i)))
                editors->giveWay();
        }
    }
};

// The split between the household list and the editors. Until the user moves it, it shares the
// room as the screen always did: a quarter to the list, the rest to the editors and never less
// than they need whole.
class GuestsSplitter final : public QSplitter
{
public:
    explicit GuestsSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
    {
        setChildrenCollapsible(false);
        connect(this, &QSplitter::splitterMoved, this, [this] { m_userPlaced = true; });
    }

protected:
    QSplitterHandle *createHandle() override { return new GuestsSplitterHandle(orientation(), this); }
    void resizeEvent(QResizeEvent *event) override
    {
        QSplitter::resizeEvent(event);
        if (m_userPlaced || count() != 2 || !widget(0)->isVisibleTo(this))
            return;
        const int total = width() - handleWidth();
        const int editors = std::max(widget(1)->minimumSizeHint().width(), total * 3 / 4);
        const int list = std::max(widget(0)->minimumSizeHint().width(), total - editors);
        setSizes({list, total - list});
    }

private:
    bool m_userPlaced = false;
};

} // namespace

void frmGuests::buildUi()
{
    auto *root = new QVBoxLayout(this);
    lblCaption = ChildScreen::addHeader(root, this, QStringLiteral(" Family and Friends"));
    lblCaption->setObjectName(QStringLiteral("lblCaption"));

    auto *split = new GuestsSplitter(this);
    root->addWidget(split, 1);
    m_listPanel = new QWidget(split);
    auto *left = new QVBoxLayout(m_listPanel);
    left->setContentsMargins(0, 0, 0, 0);
    buildHouseholdList(left);

    auto *editors = new QWidget;
    auto *right = new QVBoxLayout(editors);
    right->setContentsMargins(0, 0, 0, 0);
    QCompleter noCompletion; // lent to the editable combos while they are made
    buildPeople(&noCompletion);
    right->addWidget(szrHousehold);
    right->addWidget(szrSignificantOther);
    tabGuestInfo = new QTabWidget(this);
    tabGuestInfo->setObjectName(QStringLiteral("tabGuestInfo"));
    right->addWidget(tabGuestInfo, 1);
    split->addWidget(m_listPanel);
    split->addWidget(new GuestsEditorsScroller(editors, split));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    // Tab goes from the list to the handle between it and the editors, then on to the editors.
    auto *handle = static_cast<GuestsSplitterHandle *>(split->handle(1));
    handle->follow(lstPGuests);
    QWidget::setTabOrder(lstPGuests, handle);
    QWidget::setTabOrder(handle, cboTitle[0]);

    buildAddressPage(&noCompletion);
    buildChildrenPage();
    buildPhonePage();
    buildNotesPage();
    setEditorsTabOrder();
    connectControls();
}

// The household list by category.
void frmGuests::buildHouseholdList(QVBoxLayout *left)
{
    auto *picker = new PickerCombo(this);
    cboShowCtgry = picker;
    cboShowCtgry->setObjectName(QStringLiteral("cboShowCtgry"));
    cboShowCtgry->setProperty("sorted", true);
    m_households = new HouseholdListModel(this);
    lstPGuests = new QListView(this);
    lstPGuests->setObjectName(QStringLiteral("lstPGuests"));
    lstPGuests->setModel(m_households);
    // Every entry is one line: the list lays out only what it shows, however many households.
    lstPGuests->setUniformItemSizes(true);
    lstPGuests->setItemDelegate(new HouseholdListDelegate(lstPGuests));
    lstPGuests->setToolTip(QStringLiteral("Family and Friends (Alt+Up/Down)"));
    left->addWidget(guestsCaption(QStringLiteral("Show by Category:"), cboShowCtgry));
    left->addWidget(cboShowCtgry);
    left->addWidget(guestsCaption(QStringLiteral("Family and Friends:"), lstPGuests));
    left->addWidget(lstPGuests, 1);

    picker->beforePopup = [this] {
        if (!m_loaded)
            return true;
        if (!m_save->flush())
            return false;
        fillPicker(cboShowCtgry->currentText());
        refill();
        return true;
    };
}

// The primary person with the household, and the significant other.
void frmGuests::buildPeople(QCompleter *noCompletion)
{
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
        cboTitle[i] = editableCombo(owner, i == 0 ? "cboTitle(0)" : "cboTitle(1)", titles, true, noCompletion);
        cboSuffix[i] = editableCombo(owner, i == 0 ? "cboSuffix(0)" : "cboSuffix(1)", suffixes, false, noCompletion);
        TextLimits::limitToColumn(cboTitle[i]->lineEdit(), QStringLiteral("Title"), QStringLiteral("GuestNames"), QStringLiteral("GTitle"));
        TextLimits::limitToColumn(cboSuffix[i]->lineEdit(), QStringLiteral("Suffix"), QStringLiteral("GuestNames"), QStringLiteral("GSuffix"));
        const char *const nameFields[3][2] = {{"First Name", "GFName"}, {"Last Name", "GLName"}, {"Casual Name", "GCName"}};
        for (int n = 0; n < 3; ++n)
            names[n] = guestsTextBox(owner, prefix.arg(n), QString::fromLatin1(nameFields[n][0]), QStringLiteral("GuestNames"),
                                     QString::fromLatin1(nameFields[n][1]));
        dtmBirthday[i] = new DateField(owner);
        dtmBirthday[i]->setObjectName(QStringLiteral("dtmBirthday(%1)").arg(i));
        dtmBirthday[i]->setRefusesInvalidText(true);
        lngAge[i] = guestsTextBox(owner, QStringLiteral("lngAge(%1)").arg(i));
        lngAge[i]->setReadOnly(true);
        cboGender[i] = new QComboBox(owner);
        cboGender[i]->setObjectName(QStringLiteral("cboGender(%1)").arg(i));
        QLineEdit *hebrew = guestsTextBox(owner, i == 0 ? QStringLiteral("txtPHebrewName") : QStringLiteral("txtSOHebrewName"),
                                          QStringLiteral("Hebrew Name"), QStringLiteral("GuestNames"), QStringLiteral("HebrewName"));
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
    txtHPhone = guestsTextBox(szrHousehold, QStringLiteral("txtHPhone"), QStringLiteral("Home Phone"), QStringLiteral("GroupIDs"),
                              QStringLiteral("HPhone"));
    // Room for a whole phone number with its area code, so that its start is never scrolled away.
    txtHPhone->setMinimumWidth(txtHPhone->fontMetrics().horizontalAdvance(QStringLiteral("(000) 000-0000 x00")) + 12);
    cboCategory = editableCombo(szrHousehold, "cboCategory", {}, true, noCompletion);
    TextLimits::limitToColumn(cboCategory->lineEdit(), QStringLiteral("Category"), QStringLiteral("GroupIDs"), QStringLiteral("Category"));
    head->addWidget(guestsCaption(QStringLiteral("Anniversary:"), dtmAnniversary), 2, 2);
    head->addWidget(dtmAnniversary, 2, 3);
    head->addWidget(guestsCaption(QStringLiteral("Home Phone:"), txtHPhone), 2, 4);
    head->addWidget(txtHPhone, 2, 5);
    head->addWidget(guestsCaption(QStringLiteral("Category:"), cboCategory), 2, 6);
    head->addWidget(cboCategory, 2, 7);

}

void frmGuests::buildAddressPage(QCompleter *noCompletion)
{
    szrAddress = new QWidget;
    szrAddress->setObjectName(QStringLiteral("szrAddress"));
    auto *address = new QGridLayout(szrAddress);
    txtStreet = new QPlainTextEdit(szrAddress);
    txtStreet->setObjectName(QStringLiteral("txtGAddress(0)"));
    txtStreet->setTabChangesFocus(true);
    txtStreet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cboCity = editableCombo(szrAddress, "cboCity", {}, true, noCompletion);
    cboState = editableCombo(szrAddress, "cboState", {}, true, noCompletion);
    TextLimits::limitToColumn(cboCity->lineEdit(), QStringLiteral("City"), QStringLiteral("GroupIDs"), QStringLiteral("City"));
    TextLimits::limitToColumn(cboState->lineEdit(), QStringLiteral("State"), QStringLiteral("GroupIDs"), QStringLiteral("State"));
    txtGAddress[1] = guestsTextBox(szrAddress, QStringLiteral("txtGAddress(1)"), QStringLiteral("Postal Code"), QStringLiteral("GroupIDs"),
                                   QStringLiteral("PostalCode"));
    txtGAddress[2] = guestsTextBox(szrAddress, QStringLiteral("txtGAddress(2)"), QStringLiteral("Country"), QStringLiteral("GroupIDs"),
                                   QStringLiteral("Country"));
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

}

void frmGuests::buildChildrenPage()
{
    auto *childrenPage = new QWidget;
    auto *childrenLayout = new QVBoxLayout(childrenPage);
    auto *links = new QHBoxLayout;
    lblAdd = new QLabel(QStringLiteral("<a href=\"add\">Add</a>"), childrenPage);
    lblAdd->setObjectName(QStringLiteral("lblAdd(0)"));
    lblDelete = new QLabel(QStringLiteral("<a href=\"delete\">Delete</a>"), childrenPage);
    lblDelete->setObjectName(QStringLiteral("lblDelete(0)"));
    for (QLabel *link : {lblAdd, lblDelete}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        links->addWidget(link);
    }
    links->addStretch();
    childrenLayout->addLayout(links);
    m_children = new ChildrenModel(this);
    connect(m_children, &ChildrenModel::refused, this, [](const Notice &notice) { Notices::show(notice); });
    connect(m_children, &ChildrenModel::edited, this, [this] { m_formalDirty = m_casualDirty = true; });
    childrenLayout->addWidget(vsfChildren = new ChildrenGrid(childrenPage), 1);
    vsfChildren->setObjectName(QStringLiteral("vsfChildren"));
    tabGuestInfo->addTab(childrenPage, QStringLiteral("&Children"));

}

void frmGuests::buildPhonePage()
{
    auto *phonePage = new QWidget;
    auto *phone = new QGridLayout(phonePage);
    lstFamily = new QListWidget(phonePage);
    lstFamily->setObjectName(QStringLiteral("lstFamily"));
    phone->addWidget(new QLabel(QStringLiteral("Family Members:"), phonePage), 0, 0);
    phone->addWidget(lstFamily, 1, 0, 6, 1);
    const QStringList phoneCaptions{QStringLiteral("Work:"), QStringLiteral("Business Mobile:"),
                                    QStringLiteral("Personal Mobile:"), QStringLiteral("FAX:")};
    const char *const phoneFields[4][2] = {{"Work", "WPhone"}, {"Business Mobile", "BMPhone"}, {"Personal Mobile", "PMPhone"}, {"FAX", "FPhone"}};
    for (int i = 0; i < 4; ++i) {
        txtPhone[i] = guestsTextBox(phonePage, QStringLiteral("txtPhone(%1)").arg(i), QString::fromLatin1(phoneFields[i][0]),
                                    QStringLiteral("GuestNames"), QString::fromLatin1(phoneFields[i][1]));
        phone->addWidget(guestsCaption(phoneCaptions.at(i), txtPhone[i]), i + 1, 1);
        phone->addWidget(txtPhone[i], i + 1, 2);
    }
    const QStringList mailCaptions{QStringLiteral("Personal E-Mail:"), QStringLiteral("Business E-Mail:")};
    for (int i = 0; i < 2; ++i) {
        txtEMail[i] = guestsTextBox(phonePage, QStringLiteral("txtEMail(%1)").arg(i), mailCaptions.at(i).chopped(1), QStringLiteral("GuestNames"),
                                    i == 0 ? QStringLiteral("PersonalEMail") : QStringLiteral("BusinessEMail"));
        phone->addWidget(guestsCaption(mailCaptions.at(i), txtEMail[i]), i + 5, 1);
        phone->addWidget(txtEMail[i], i + 5, 2);
    }
    tabGuestInfo->addTab(phonePage, QStringLiteral("&Phone/E-Mail"));

}

void frmGuests::buildNotesPage()
{
    auto *notesPage = new QWidget;
    auto *notes = new QVBoxLayout(notesPage);
    txtGNotes = new QPlainTextEdit(notesPage);
    txtGNotes->setObjectName(QStringLiteral("txtGNotes"));
    txtGNotes->setTabChangesFocus(true);
    txtGNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->addWidget(txtGNotes);
    tabGuestInfo->addTab(notesPage, QStringLiteral("N&otes"));

}

void frmGuests::setEditorsTabOrder()
{
    // Tab moves through the boxes as they stand on the screen, row by row: the household's, then
    // the significant other's, then the page of the tabs.
    const QList<QWidget *> tabOrder{cboTitle[0], txtGName[0], txtGName[1], cboSuffix[0], txtGName[2], dtmBirthday[0],
                                    lngAge[0], cboGender[0], txtPHebrewName, dtmAnniversary, txtHPhone, cboCategory,
                                    cboTitle[1], txtAGName[0], txtAGName[1], cboSuffix[1], txtAGName[2], dtmBirthday[1],
                                    lngAge[1], cboGender[1], txtSOHebrewName, tabGuestInfo, txtStreet, cboCity, cboState,
                                    txtGAddress[1], txtGAddress[2], chkOutOfTown};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

void frmGuests::connectControls()
{
    connect(cboShowCtgry, &QComboBox::activated, this, [this] {
        if (m_save->flush())
            refill();
    });
    connect(lstPGuests->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { listRowChanged(current.isValid() ? current.row() : -1); });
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
        m_save->watch(txtGName[i], [this, i] { return saveHeadName(i); }, [this, i] { revertHeadName(i); });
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
