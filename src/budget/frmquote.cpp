/*
 * Runs a modal dialog that edits one worksheet, a budget, actual costs or a vendor quote, within a
 * single database transaction. Edit drives it: Open starts the transaction, finds the worksheet
 * and fills the fields, exec shows them, and Close rolls back whatever is still open and tells
 * whether anything was saved. Header fields are written into the transaction while the user types
 * or leaves them, and only OK, or Yes on the close box's question, commits. Totals run one way,
 * from the item model and the two rates through RefreshTotals and setGrandTotal to
 * recomputeBalance, which also stores the balance.
 */
#include "budget/frmquote.h"

#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "app/programkeys.h"
#include "app/saveonleaving.h"
#include "budget/model/budgetmodel.h"
#include "budget/frmadditems.h"
#include "budget/model/quoteitemsmodel.h"
#include "budget/model/quotestore.h"
#include "budget/quoteitemsview.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/numbervalidator.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "widgets/dateeditors.h"
#include "widgets/gridcolumns.h"
#include "widgets/notices.h"
#include "widgets/scrollingpage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int quoteHelpContext = 1041;
constexpr int quoteAddressLength = 255;
// Row i holds the amount, due date and paid columns of payment line i, and the same i picks the
// widgets of dtmPayment and chkPayment. Row 3 is the balance, whose amount field is cncBalance and
// not an element of cncPayment.
const char *const quotePaymentColumns[4][3] = {{"Deposit", "DepositDue", "DepositPaid"},
                                                 {"Pay1", "Pay1Due", "Pay1Paid"},
                                                 {"Pay2", "Pay2Due", "Pay2Paid"},
                                                 {"Balance", "BalanceDue", "BalancePaid"}};

// The amount fields accept 0 to 9000000000; the balance also shows (and takes) what the payments
// leave below the total.
constexpr qint64 quoteAmountLimit = qint64(9000000000) * Money::scale;
// Used with both signs, so a tax or tip rate may be negative, unlike the payment amounts.
constexpr qint64 quoteRateLimit = qint64(9000000000) * PercentRate::scale;

// A read-only field gets no validator. moneyField allows for that, but leavingNumberField uses the
// validator unchecked, so only editable fields may be passed there. The validator belongs to the
// field and is deleted with it.
QLineEdit *quoteAmountField(QWidget *parent, const QString &name, bool editable, qint64 minimum = 0)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight);
    field->setReadOnly(!editable);
    if (editable)
        field->setValidator(new NumberValidator(NumberValidator::Kind::Money, minimum, quoteAmountLimit, field));
    return field;
}

// Each item column's share of the grid's width, without and with a Purchased column.
struct QuoteColumnShare
{
    int column;
    double without, with;
};
// Both sets of shares add up to 1, so raising one share means lowering another in the same set.
// The 0.1 for Purchased comes from Item and Description, 0.05 from each. A share of 0 takes the
// column out of the sizing altogether.
const QuoteColumnShare quoteColumnShares[] = {
    {QuoteItemsModel::Tax, 0.05, 0.05},     {QuoteItemsModel::Tip, 0.05, 0.05},   {QuoteItemsModel::Item, 0.25, 0.2},
    {QuoteItemsModel::Description, 0.3, 0.25}, {QuoteItemsModel::UnitPrice, 0.1, 0.1}, {QuoteItemsModel::Qty, 0.05, 0.05},
    {QuoteItemsModel::Total, 0.1, 0.1},     {QuoteItemsModel::PaidBy, 0.1, 0.1},  {QuoteItemsModel::Purchased, 0.0, 0.1}};

// A column without an entry, such as Key, has a share of 0.
double quoteShareOf(int column, bool purchased)
{
    for (const QuoteColumnShare &share : quoteColumnShares)
        if (share.column == column)
            return purchased ? share.with : share.without;
    return 0;
}

// The width a column takes to show its heading and its cells whole.
int quoteColumnNeeds(const QTableView &grid, int column)
{
    // QTableView redeclares sizeHintForColumn as protected, so the call goes through the base
    // class, where it is public. Being virtual, it still reaches the table's own version.
    return std::max(static_cast<const QAbstractItemView &>(grid).sizeHintForColumn(column),
                    grid.horizontalHeader()->sectionSizeHint(column));
}

// Only tells the user. While the dialog is in use reportFailure is the one to call, because it
// also reloads the fields when the error has ended the transaction.
void quoteReport(const DbError &error)
{
    Notices::tellFailure(BudgetModel::errorDescription(error), Prompts::Icon::None);
}

// The default format serves both when there is no current context and when its format is empty.
QString quoteDateFormat()
{
    const CurrentContext *context = CurrentContext::instance();
    return context && !context->DateFormat().isEmpty() ? context->DateFormat() : QStringLiteral("MM/dd/yyyy");
}

QString quoteTimeFormat()
{
    const CurrentContext *context = CurrentContext::instance();
    return context && !context->TimeFormat().isEmpty() ? context->TimeFormat() : QStringLiteral("h:nn AP");
}

} // namespace

frmQuote::frmQuote(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuote"));
    setWindowTitle(QStringLiteral("Quote"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Has to exist before the pages are built, since buildPaymentPage ends by registering the
    // fields with it.
    m_saving = new SaveOnLeaving(this);

    auto *layout = new QVBoxLayout(this);
    tabQuote = new QTabWidget(this);
    tabQuote->setObjectName(QStringLiteral("tabQuote"));
    auto *items = new QWidget(tabQuote);
    auto *payments = new QWidget(tabQuote);
    // The pages scroll where the screen is too low for them (large fonts).
    tabQuote->addTab(new ScrollingPage(items, tabQuote), QStringLiteral("Expense Items"));
    tabQuote->addTab(new ScrollingPage(payments, tabQuote), QStringLiteral("Delivery and Payment Information"));
    layout->addWidget(tabQuote, 1);
    // The items page comes first because the payment page's watchFields also watches dblTax and
    // dblTip, which are created here. In the other order it would be handed pointers that are not
    // set yet.
    buildItemsPage(items);
    buildPaymentPage(payments);
    layout->addLayout(buildButtons());

    // It opens at its own size, and is made smaller only where the screen is.
    resize(QSize(Twips(10110).wholePixels(logicalDpiX()), Twips(6930).wholePixels(logicalDpiY())).expandedTo(minimumSizeHint()));
}

frmQuote::~frmQuote()
{
    // An open cell editor would store its text while the dialog's children go, after its
    // connection is gone: it is closed unstored first.
    vsfItems->discardOpenEditor();
}

void frmQuote::buildItemsPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    vsfItems = new QuoteItemsView(page);
    vsfItems->setObjectName(QStringLiteral("vsfItems"));
    vsfItems->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfItems->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              | QAbstractItemView::SelectedClicked);
    vsfItems->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Key presses go to the view and resizes of the cell area to its viewport, so eventFilter is
    // installed on both.
    vsfItems->installEventFilter(this);
    ProgramKeys::keepOwnTabAtEnds(*vsfItems); // Tab on the last cell goes to the tax rate
    vsfItems->viewport()->installEventFilter(this); // the columns share the grid's width
    vsfItems->verticalHeader()->setDefaultSectionSize(vsfItems->fontMetrics().height() + 8);
    m_itemsDelegate = new QuoteItemsDelegate(vsfItems);
    // Typing in a cell marks the dialog changed before the cell is stored, so the close box asks
    // even about an edit that is still open.
    m_itemsDelegate->setOnTyping([this] { markChanged(); });
    vsfItems->setItemDelegate(m_itemsDelegate);
    layout->addWidget(vsfItems, 1);

    auto *bottom = new QHBoxLayout;
    // The field pointers are taken by reference, so that one body creates the widgets of both
    // groups and sets the members dblTax, cncTaxTtl, dblTip and cncTipTtl.
    const auto rateGroup = [&](const QString &title, const QString &name, QLineEdit *&rate, QLineEdit *&total, const QString &totalName) {
        auto *group = new QGroupBox(title, page);
        auto *grid = new QGridLayout(group);
        rate = new QLineEdit(group);
        rate->setObjectName(name);
        rate->setAlignment(Qt::AlignRight);
        rate->setValidator(new NumberValidator(NumberValidator::Kind::Rate, -quoteRateLimit, quoteRateLimit, rate));
        total = quoteAmountField(group, totalName, false);
        // The two groups' fields have the same captions: a reader hears each by its group's name.
        rate->setAccessibleName(QStringLiteral("%1 rate (%)").arg(title));
        total->setAccessibleName(QStringLiteral("%1 total").arg(title));
        auto *rateLabel = new QLabel(QStringLiteral("Rate (%):"), group);
        rateLabel->setBuddy(rate);
        grid->addWidget(rateLabel, 0, 0);
        grid->addWidget(rate, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Total:"), group), 1, 0);
        grid->addWidget(total, 1, 1);
        bottom->addWidget(group);
    };
    rateGroup(QStringLiteral("Tax"), QStringLiteral("dblTax"), dblTax, cncTaxTtl, QStringLiteral("cncTaxTtl"));
    rateGroup(QStringLiteral("Tip"), QStringLiteral("dblTip"), dblTip, cncTipTtl, QStringLiteral("cncTipTtl"));
    bottom->addStretch();
    auto *totals = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        lblTotals[i] = new QLabel(page);
        lblTotals[i]->setObjectName(QStringLiteral("lblTotals(%1)").arg(i));
        lblTotals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The other two labels carry the category's name and get their texts in loadDialog, once the
    // category is known.
    lblTotals[1]->setText(QStringLiteral("Tax + Tip"));
    cncSubTtl = quoteAmountField(page, QStringLiteral("cncSubTtl"), false);
    cncTaxTip = quoteAmountField(page, QStringLiteral("cncTaxTip"), false);
    cncTtl = quoteAmountField(page, QStringLiteral("cncTtl"), false);
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    totals->addWidget(lblTotals[0], 0, 0);
    totals->addWidget(cncSubTtl, 0, 1);
    totals->addWidget(lblTotals[1], 1, 0);
    totals->addWidget(cncTaxTip, 1, 1);
    totals->addWidget(rule, 2, 0, 1, 2);
    totals->addWidget(lblTotals[2], 3, 0);
    totals->addWidget(cncTtl, 3, 1);
    bottom->addLayout(totals);
    layout->addLayout(bottom);

    // textEdited is sent for typing but not for setText. rateEdited and leavingRateField can
    // therefore rewrite the field without starting another round of rateEdited.
    connect(dblTax, &QLineEdit::textEdited, this, [this] { rateEdited(true); });
    connect(dblTip, &QLineEdit::textEdited, this, [this] { rateEdited(false); });
}

void frmQuote::buildPaymentPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);

    auto *delivery = new QGroupBox(QStringLiteral("Delivery Information"), page);
    delivery->setObjectName(QStringLiteral("fraGeneral(0)"));
    auto *deliveryLayout = new QGridLayout(delivery);
    dtmDeliveryDate = new DateField(delivery);
    dtmDeliveryDate->setObjectName(QStringLiteral("dtmDeliveryDate"));
    dtmDeliveryDate->setRefusesInvalidText(true);
    dtmDeliveryTime = new TimeField(delivery);
    dtmDeliveryTime->setObjectName(QStringLiteral("dtmDeliveryTime"));
    dtmDeliveryTime->setRefusesInvalidText(true);
    deliveryLayout->addWidget(new QLabel(QStringLiteral("Date:"), delivery), 0, 0);
    deliveryLayout->addWidget(dtmDeliveryDate, 0, 1);
    deliveryLayout->addWidget(new QLabel(QStringLiteral("Time:"), delivery), 0, 2);
    deliveryLayout->addWidget(dtmDeliveryTime, 0, 3);
    // The three boxes start out as children of the page and are given to their group's layout
    // later, which reparents them: box 0 goes to the delivery group just below, boxes 1 and 2 to
    // the groups made by textGroup.
    for (int i = 0; i < 3; ++i) {
        txtGeneral[i] = new QPlainTextEdit(page);
        txtGeneral[i]->setObjectName(QStringLiteral("txtGeneral(%1)").arg(i));
        txtGeneral[i]->setTabChangesFocus(true);
    }
    deliveryLayout->addWidget(txtGeneral[0], 1, 0, 1, 4);
    grid->addWidget(delivery, 0, 0);

    auto *payment = new QGroupBox(QStringLiteral("Payment Information"), page);
    payment->setObjectName(QStringLiteral("fraGeneral(1)"));
    auto *paymentLayout = new QGridLayout(payment);
    paymentLayout->addWidget(new QLabel(QStringLiteral("Due Date:"), payment), 0, 2);
    paymentLayout->addWidget(new QLabel(QStringLiteral("Paid?"), payment), 0, 3);
    const QString rowLabels[4] = {QStringLiteral("Deposit:"), QStringLiteral("Payment 1:"), QStringLiteral("Payment 2:"),
                                  QStringLiteral("Balance:")};
    // Line i sits in grid row i + 1, under the headings. Only the balance may go below zero, since
    // payments can exceed the total: 600 and 500 paid against 1,000 leave -100.
    for (int i = 0; i < 4; ++i) {
        paymentLayout->addWidget(new QLabel(rowLabels[i], payment), i + 1, 0);
        QLineEdit *amount = i < 3 ? quoteAmountField(payment, QStringLiteral("cncPayment(%1)").arg(i), true)
                                  : quoteAmountField(payment, QStringLiteral("cncBalance"), true, -quoteAmountLimit);
        if (i < 3)
            cncPayment[i] = amount;
        else
            cncBalance = amount;
        paymentLayout->addWidget(amount, i + 1, 1);
        dtmPayment[i] = new DateField(payment);
        dtmPayment[i]->setObjectName(QStringLiteral("dtmPayment(%1)").arg(i));
        dtmPayment[i]->setRefusesInvalidText(true);
        paymentLayout->addWidget(dtmPayment[i], i + 1, 2);
        chkPayment[i] = new QCheckBox(payment);
        chkPayment[i]->setObjectName(QStringLiteral("chkPayment(%1)").arg(i));
        paymentLayout->addWidget(chkPayment[i], i + 1, 3);
    }
    auto *rule = new QFrame(payment);
    rule->setFrameShape(QFrame::HLine);
    paymentLayout->addWidget(rule, 5, 0, 1, 4);
    paymentLayout->addWidget(new QLabel(QStringLiteral("Total:"), payment), 6, 0);
    cncGTtl = quoteAmountField(payment, QStringLiteral("cncGTtl"), false);
    paymentLayout->addWidget(cncGTtl, 6, 1);
    grid->addWidget(payment, 0, 1);

    // The index is raised by one for the object name because fraGeneral(0) and fraGeneral(1) are
    // the delivery and payment groups. Text box 1 thus sits in fraGeneral(2) and text box 2 in
    // fraGeneral(3).
    const auto textGroup = [&](const QString &title, int index, int column) {
        auto *group = new QGroupBox(title, page);
        group->setObjectName(QStringLiteral("fraGeneral(%1)").arg(index + 1));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(txtGeneral[index]);
        grid->addWidget(group, 1, column);
    };
    textGroup(QStringLiteral("Cancellation Policy"), 1, 0);
    textGroup(QStringLiteral("Notes"), 2, 1);
    watchFields();
}

QHBoxLayout *frmQuote::buildButtons()
{
    auto *row = new QHBoxLayout;
    const QString captions[5] = {QStringLiteral("&Add"), QStringLiteral("&Delete"), QStringLiteral("&OK"), QStringLiteral("&Cancel"),
                                 QStringLiteral("&Help")};
    // The position in captions is the button's number everywhere else: LoadItems, addClicked and
    // deleteClicked switch number 1, Delete, on and off, and okClicked moves the focus to number
    // 2. Reordering the captions would break those uses.
    for (int i = 0; i < 5; ++i) {
        cmdButtons[i] = new QPushButton(captions[i], this);
        cmdButtons[i]->setObjectName(QStringLiteral("cmdButtons(%1)").arg(i));
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // then take over Enter. With this off, OK stays the default button.
        cmdButtons[i]->setAutoDefault(false);
        row->addWidget(cmdButtons[i]);
        if (i == 1)
            row->addStretch();
    }
    cmdButtons[2]->setDefault(true);
    connect(cmdButtons[0], &QPushButton::clicked, this, [this] { addClicked(); });
    connect(cmdButtons[1], &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(cmdButtons[2], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdButtons[3], &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(cmdButtons[4], &QPushButton::clicked, this, [this] { helpClicked(); });
    return row;
}

// Fields are followed in two ways. Edit signals react while the user types, and the callbacks
// given to m_saving check or store the field when it is left, returning false when its content is
// refused. okClicked stops on such a refusal, while closeEvent goes on despite it.
void frmQuote::watchFields()
{
    m_saving->watch(dtmDeliveryDate, [this] { return saveDate(dtmDeliveryDate, "DeliveryDate"); });
    m_saving->watch(dtmDeliveryTime, [this] {
        if (!dtmDeliveryTime->hasValidText()) {
            Notices::inform(dtmDeliveryTime->refusalMessage(), Prompts::Icon::Warning);
            return false;
        }
        // A field that yields no time stores Null, so clearing it removes the stored time.
        const QTime time = dtmDeliveryTime->time();
        saveColumn("DeliveryTime", time.isValid() ? QVariant(time) : QVariant());
        return true;
    });
    connect(dtmDeliveryDate, &QLineEdit::textEdited, this, [this] { markChanged(); });
    connect(dtmDeliveryTime, &QLineEdit::textEdited, this, [this] { markChanged(); });
    const char *textColumns[3] = {"DeliveryAddress", "CancellationPolicy", "Notes"};
    for (int i = 0; i < 3; ++i) {
        QPlainTextEdit *text = txtGeneral[i];
        const char *column = textColumns[i];
        // Unlike textEdited, textChanged is also sent when the program sets the text. Loading the
        // header therefore marks the dialog changed, which loadDialog takes back at its end.
        connect(text, &QPlainTextEdit::textChanged, this, [this, text, i] {
            if (i == 0 && text->toPlainText().size() > quoteAddressLength) {
                // the delivery address column holds 255 characters
                QTextCursor cursor = text->textCursor();
                // setPlainText moves the cursor to the start, so its place is remembered and put
                // back, at most at the new end: a paste that makes 300 characters with the cursor
                // at 300 leaves 255 and the cursor at 255. The replacement runs this handler once
                // more, which then finds the length within the limit and cuts nothing.
                const int position = cursor.position();
                text->setPlainText(text->toPlainText().left(quoteAddressLength));
                cursor = text->textCursor();
                cursor.setPosition(std::min(position, quoteAddressLength));
                text->setTextCursor(cursor);
            }
            markChanged();
        });
        // The text boxes are stored when left and not at each keystroke, unlike the amounts and
        // rates.
        m_saving->watch(text, [this, text, column] { return saveColumn(column, text->toPlainText()); });
    }
    for (int i = 0; i < 3; ++i) {
        connect(cncPayment[i], &QLineEdit::textEdited, this, [this, i] { paymentEdited(i); });
        // The amount itself has been stored by paymentEdited during typing. Leaving the field only
        // checks it and shows it formatted.
        m_saving->watch(cncPayment[i], [this, i] { return leavingMoneyField(cncPayment[i]); });
    }
    // A balance typed by hand is stored as it stands, but it lasts only until the next
    // recomputeBalance, which overwrites both the field and the column. An edit of a payment, a
    // rate or an item's figures brings that about.
    connect(cncBalance, &QLineEdit::textEdited, this, [this] {
        if (const std::optional<Money> balance = moneyField(cncBalance))
            saveColumn("Balance", QVariant::fromValue(*balance));
        markChanged();
    });
    m_saving->watch(cncBalance, [this] { return leavingMoneyField(cncBalance); });
    m_saving->watch(dblTax, [this] { return leavingRateField(true); });
    m_saving->watch(dblTip, [this] { return leavingRateField(false); });
    for (int i = 0; i < 4; ++i) {
        DateField *due = dtmPayment[i];
        const char *column = quotePaymentColumns[i][1];
        connect(due, &QLineEdit::textEdited, this, [this] { markChanged(); });
        // With a valid date the balance is worked out and stored again before the date is. Invalid
        // text goes straight to saveDate, which reports it, and the balance stays as it was.
        m_saving->watch(due, [this, due, column] {
            if (!due->hasValidText())
                return saveDate(due, column);
            recomputeBalance();
            return saveDate(due, column);
        });
        // clicked is sent for the user's own clicks and not for setChecked, so loading the header
        // stores nothing. A ticked box is stored as -1 and an empty one as 0.
        connect(chkPayment[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            markChanged();
            saveColumn(quotePaymentColumns[i][2], checked ? -1 : 0);
        });
    }
}

// Returns true only when the user's changes were committed. False covers both a worksheet that
// could not be opened and a dialog left without saving.
bool frmQuote::Edit(qint32 PartyID, const QString &strCategory, qint32 lngCategoryID, bool VendorRequired, const QString &ColKey,
                    qint32 BusinessAssignmentID)
{
    frmQuote dialog(frmMDI::instance());
    if (!dialog.Open(PartyID, strCategory, lngCategoryID, VendorRequired, ColKey, BusinessAssignmentID))
        return false;
    dialog.exec();
    return dialog.Close();
}

// Fills the dialog before it is shown. The transaction begins ahead of the first lookup, so
// everything read and written here belongs to it. On failure the transaction is finished without
// saving, the connection is dropped, and the user has already been told why.
bool frmQuote::Open(qint32 PartyID, const QString &strCategory, qint32 lngCategoryID, bool VendorRequired, const QString &ColKey,
                    qint32 BusinessAssignmentID)
{
    mstrColKey = ColKey;
    mlngPartyID = PartyID;
    mlngCategoryID = lngCategoryID;
    mstrCategory = strCategory;
    try {
        mcnnQuote = std::make_unique<CDBConnection>();
        m_transaction.begin(mcnnQuote->DBConnection());
        m_selectedVendor = false;
        m_posted = false;
        mblnVendorRequired = VendorRequired;
        if (!findWorksheet(BusinessAssignmentID)) {
            finishTransaction(false);
            closeConnection();
            return false;
        }
        loadDialog();
    } catch (const DbError &error) {
        quoteReport(error);
        finishTransaction(false);
        closeConnection();
        return false;
    }
    // Set only after a complete load, because Close posts the worksheet's amounts just for a
    // dialog that really opened.
    m_opened = true;
    return true;
}

// Chooses the worksheet from the column key and sets its type, its id and, for a vendor, the
// business name. An empty key means the vendor worksheet the caller names. "Budget" means the
// category's budget. Other keys mean the actual costs, or the selected vendor's quote when a
// vendor is required. The key "Payments" thus opens the actual costs with mblnVendorRequired false
// and the selected vendor's quote with it true.
bool frmQuote::findWorksheet(qint32 businessAssignmentId)
{
    Connection &c = mcnnQuote->DBConnection();
    if (mstrColKey.isEmpty()) {
        const std::optional<QuoteStore::VendorWorksheet> worksheet = QuoteStore::vendorWorksheet(c, businessAssignmentId);
        // A worksheet that exists but belongs to another category counts as not found and ends in
        // the message at the bottom.
        if (worksheet && worksheet->categoryId == mlngCategoryID) {
            mlngBusinessAssignmentID = businessAssignmentId;
            mstrBusinessName = worksheet->businessName;
            m_selectedVendor = worksheet->selected;
            mlngWorksheetType = WorksheetType::VendorQuote;
            return true;
        }
    } else if (mstrColKey == QLatin1String("Budget") || !mblnVendorRequired) {
        const bool budget = mstrColKey == QLatin1String("Budget");
        mlngWorksheetType = budget ? WorksheetType::Budget : WorksheetType::ActualCosts;
        if (const std::optional<qint32> id = QuoteStore::categoryWorksheet(c, mlngCategoryID, qint32(mlngWorksheetType))) {
            mlngBusinessAssignmentID = *id;
            return true;
        }
    } else {
        mlngWorksheetType = WorksheetType::VendorQuote;
        const std::optional<QuoteStore::VendorWorksheet> worksheet = QuoteStore::selectedVendorWorksheet(c, mlngCategoryID);
        // Here the user still has to choose a vendor, so this case gives its own advice and
        // returns before the general message about a worksheet that could not be found.
        if (!worksheet) {
            Notices::inform(QStringLiteral("You must first select a prefered event vendor for ") + mstrCategory
                                + QStringLiteral(" before you can view the actual quote!  To do this, click on the Event "
                                                 "Vendors icon on the left and then select the event vendor that you will "
                                                 "use for this expense category."),
                            Prompts::Icon::Warning);
            return false;
        }
        m_selectedVendor = true;
        mlngBusinessAssignmentID = worksheet->businessAssignmentId;
        mstrBusinessName = worksheet->businessName;
        return true;
    }
    Notices::inform(QStringLiteral("The worksheet of ") + mstrCategory
                        + QStringLiteral(" could not be found.  It may have been deleted; close this screen and open it again."),
                    Prompts::Icon::None);
    return false;
}

// Runs on opening and again after a failure that ended the transaction, so it has to set the whole
// dialog anew. The order matters: LoadItems creates the model, LoadQuoteHeader hands it the rates,
// and RefreshTotals needs both. Database errors are left to the caller.
void frmQuote::loadDialog()
{
    BusyCursor busy;
    dtmDeliveryDate->setDisplayFormat(quoteDateFormat());
    dtmDeliveryTime->setDisplayFormat(quoteTimeFormat());
    mblnLoading = true;
    for (DateField *due : dtmPayment)
        due->setDisplayFormat(quoteDateFormat());
    for (QLineEdit *amount : cncPayment)
        setMoneyField(amount, Money());
    setMoneyField(cncGTtl, Money());
    mblnLoading = false;
    rebuildPaidByList();
    LoadItems();
    LoadQuoteHeader();
    lblTotals[0]->setText(QStringLiteral("Sub-Total for ") + mstrCategory + QStringLiteral(":"));
    lblTotals[2]->setText(QStringLiteral("Total for ") + mstrCategory);
    // These tests follow the cases of findWorksheet, so the title matches the kind of worksheet it
    // chose. An empty key falls through to the vendor title.
    if (mstrColKey == QLatin1String("Budget"))
        setWindowTitle(QStringLiteral("Budget for ") + mstrCategory);
    else if (!mstrColKey.isEmpty() && !mblnVendorRequired)
        setWindowTitle(QStringLiteral("Actual Costs for ") + mstrCategory);
    else
        setWindowTitle(QStringLiteral("Quote from ") + mstrBusinessName + QStringLiteral(" for ") + mstrCategory);
    tabQuote->setCurrentIndex(0);
    // Not just display: with mblnLoading off again this works out the balance and writes it into
    // the open transaction. Unless the user saves, that write is rolled back with the rest.
    RefreshTotals();
    // Only a vendor quote has delivery and payment details to show. The page is made visible
    // before the key "Payments" may bring it to the front.
    const bool quote = mlngWorksheetType == WorksheetType::VendorQuote;
    tabQuote->setTabVisible(1, quote);
    if (quote && mstrColKey == QLatin1String("Payments"))
        tabQuote->setCurrentIndex(1);
    // Has to stay last, because setting the texts and the totals above raises the flag.
    mblnChanged = false;
}

void frmQuote::LoadItems()
{
    // The model is created and connected once. A later loadDialog reuses it and only reloads the
    // rows, so no signal is connected twice.
    if (!m_items) {
        m_items = new QuoteItemsModel(mcnnQuote->DBConnection(), this);
        connect(m_items, &QuoteItemsModel::refused, this, [](const Notice &notice) { Notices::show(notice); });
        connect(m_items, &QuoteItemsModel::cellEdited, this, [this] { markChanged(); });
        connect(m_items, &QuoteItemsModel::cellStored, this, [this](int row, int column) { afterCellStored(row, column); });
        connect(m_items, &QuoteItemsModel::transactionEnded, this, [this] { showStoredAgain(); });
        vsfItems->setModel(m_items);
        GridColumns::widenForFigures(vsfItems);
        // Columns can be hidden only once the model is set, since a header without a model has no
        // sections.
        vsfItems->setColumnHidden(QuoteItemsModel::Key, true);
    }
    m_items->load(mlngBusinessAssignmentID);
    if (m_items->rowCount() == 0) {
        cmdButtons[1]->setEnabled(false);
    } else {
        cmdButtons[1]->setEnabled(true);
        vsfItems->setCurrentIndex(m_items->index(0, QuoteItemsModel::Tip));
    }
    SizeItemColumns();
}

// Copies the stored header row into the fields and into m_taxRate, m_tipRate and m_payments, which
// later sums use in place of the displayed texts. It runs after LoadItems so that the model is
// there to take the rates.
void frmQuote::LoadQuoteHeader()
{
    const Recordset row = QuoteStore::header(mcnnQuote->DBConnection(), mlngBusinessAssignmentID);
    // A missing row is thrown as a DbError, so it ends in the same catch blocks as a failed query.
    if (row.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("The worksheet of ") + mstrCategory + QStringLiteral(" could not be found."));
    dtmDeliveryDate->setDate(DbValue::toDate(row.value(QStringLiteral("DeliveryDate"))));
    dtmDeliveryTime->setTime(DbValue::toTime(row.value(QStringLiteral("DeliveryTime"))));
    txtGeneral[0]->setPlainText(DbValue::toText(row.value(QStringLiteral("DeliveryAddress"))));
    txtGeneral[1]->setPlainText(DbValue::toText(row.value(QStringLiteral("CancellationPolicy"))));
    txtGeneral[2]->setPlainText(DbValue::toText(row.value(QStringLiteral("Notes"))));
    // a Null rate shows as 0; the stored rate is kept exactly and only shown with two decimals
    m_taxRate = PercentRate::fromPercent(row.value(QStringLiteral("Tax")).toDouble());
    m_tipRate = PercentRate::fromPercent(row.value(QStringLiteral("Tip")).toDouble());
    if (m_items)
        m_items->setRates(m_taxRate, m_tipRate);
    dblTax->setText(m_taxRate.toText(QLocale()));
    dblTip->setText(m_tipRate.toText(QLocale()));
    // A Null payment leaves its field blank, which keeps it apart from a stored zero. The balance
    // field is filled in either case.
    for (int i = 0; i < 4; ++i) {
        const QVariant amount = row.value(QString::fromLatin1(quotePaymentColumns[i][0]));
        QLineEdit *field = i < 3 ? cncPayment[i] : cncBalance;
        if (i < 3)
            m_payments[i] = DbValue::toMoney(amount);
        if (i < 3 && amount.isNull())
            field->clear();
        else
            setMoneyField(field, DbValue::toMoney(amount));
        dtmPayment[i]->setDate(DbValue::toDate(row.value(QString::fromLatin1(quotePaymentColumns[i][1]))));
        chkPayment[i]->setChecked(DbValue::toBool(row.value(QString::fromLatin1(quotePaymentColumns[i][2]))));
    }
}

// Runs at loading and again after a Paid By cell is stored, so that a newly typed name is offered
// in the other rows too. It can throw a DbError.
void frmQuote::rebuildPaidByList()
{
    m_itemsDelegate->setPaidByList(QuoteStore::paidByValues(mcnnQuote->DBConnection(), mlngPartyID));
}

void frmQuote::setMoneyField(QLineEdit *field, Money value)
{
    field->setText(value.toCurrencyString(QLocale()));
}

// A blank field counts as zero, while an empty result means text that cannot be read, and callers
// must keep the two apart. The validator reads in ten-thousandths, so 12.50 arrives as 125000.
// Fields without a validator, the read-only ones, are parsed as money directly.
std::optional<Money> frmQuote::moneyField(const QLineEdit *field) const
{
    if (field->text().trimmed().isEmpty())
        return Money();
    const auto *validator = static_cast<const NumberValidator *>(field->validator());
    if (!validator)
        return Money::parse(field->text(), QLocale());
    const std::optional<qint64> value = validator->read(field->text());
    if (!value)
        return std::nullopt;
    return Money::fromTenThousandths(*value);
}

// Accepts a blank field or a readable number, and otherwise tells the user and returns false. The
// field must have a validator.
bool frmQuote::leavingNumberField(const QLineEdit *field)
{
    const auto *validator = static_cast<const NumberValidator *>(field->validator());
    if (field->text().trimmed().isEmpty() || validator->read(field->text()))
        return true;
    Notices::inform(numericValueRequiredText(validator->kind()), Prompts::Icon::Warning);
    return false;
}

// A typed amount is shown again as the field shows amounts: "5000" becomes "$5,000.00".
bool frmQuote::leavingMoneyField(QLineEdit *field)
{
    if (!leavingNumberField(field))
        return false;
    // A blank field stays blank and is not filled with a zero amount.
    if (field->text().trimmed().isEmpty())
        return true;
    if (const std::optional<Money> amount = moneyField(field))
        setMoneyField(field, *amount);
    return true;
}

// A typed rate is shown again as the field shows rates, in the locale's digits: "10" becomes "१०.००".
bool frmQuote::leavingRateField(bool tax)
{
    QLineEdit *field = tax ? dblTax : dblTip;
    if (!leavingNumberField(field))
        return false;
    // The text is made from the rate that rateEdited last accepted and not from what stands in the
    // field, so the field shows the rate the totals are using.
    if (!field->text().trimmed().isEmpty())
        field->setText((tax ? m_taxRate : m_tipRate).toText(QLocale()));
    return true;
}

// Works out all totals from the model's items and the two rates. It ends in setGrandTotal, so a
// refresh also marks the dialog changed and, outside loading, stores a new balance. If the model
// has no sums to give, the fields keep their earlier figures.
void frmQuote::RefreshTotals()
{
    if (!m_items)
        return;
    const std::optional<BudgetModel::WorksheetSums> totals = m_items->worksheetSums(m_taxRate, m_tipRate);
    if (!totals)
        return; // never stored: every edit that would leave the range is refused before it is
    const WorksheetFigures &figures = totals->figures;
    setMoneyField(cncSubTtl, figures.subTotal());
    setMoneyField(cncTaxTtl, figures.tax());
    setMoneyField(cncTipTtl, figures.tip());
    setMoneyField(cncTaxTip, figures.tax() + figures.tip());
    setGrandTotal(figures.total());
}

// Shows the total on both pages and keeps the exact amount in m_grandTotal, from which the balance
// is worked out.
void frmQuote::setGrandTotal(Money total)
{
    m_grandTotal = total;
    setMoneyField(cncTtl, total);
    setMoneyField(cncGTtl, total);
    markChanged();
    if (!mblnLoading)
        recomputeBalance();
}

// Brings the balance field and its stored column in line with the total and the three payments. If
// the sum fails, the error is reported and both keep their earlier value.
void frmQuote::recomputeBalance()
{
    // from the amounts as stored, not as the fields show them in the minor unit
    Money balance;
    try {
        balance = BudgetModel::balanceOf(m_grandTotal, m_payments[0], m_payments[1], m_payments[2]);
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    setMoneyField(cncBalance, balance);
    saveColumn("Balance", QVariant::fromValue(balance));
    markChanged();
}

// Runs at each keystroke in a rate field. The new rate is first tried out on the sums, and only if
// they stay in range do the member, the model, the totals and the stored column take it. Otherwise
// the field goes back to the rate in use, and nothing has to be undone.
void frmQuote::rateEdited(bool tax)
{
    QLineEdit *field = tax ? dblTax : dblTip;
    markChanged();
    if (!m_items)
        return;
    const auto *validator = static_cast<const NumberValidator *>(field->validator());
    // An emptied field counts as a rate of 0 and is stored as such.
    const std::optional<qint64> typed = field->text().trimmed().isEmpty() ? qint64(0) : validator->read(field->text());
    if (!typed)
        return; // unreadable so far: nothing is taken from it; leaving the field refuses it
    const PercentRate rate = PercentRate::fromTenThousandths(*typed);
    // Only the edited rate is replaced for the trial, and the other one goes in as it stands.
    if (!m_items->worksheetSums(tax ? rate : m_taxRate, tax ? m_tipRate : rate)) {
        Notices::inform(Money::outOfRangeMessage(), Prompts::Icon::Warning);
        field->setText((tax ? m_taxRate : m_tipRate).toText(QLocale()));
        return;
    }
    (tax ? m_taxRate : m_tipRate) = rate;
    m_items->setRates(m_taxRate, m_tipRate);
    RefreshTotals();
    // Stored as a percentage, the form in which LoadQuoteHeader reads it back with fromPercent.
    saveColumn(tax ? "Tax" : "Tip", (tax ? m_taxRate : m_tipRate).toPercent());
    markChanged();
}

// Runs at each keystroke: typing 5000 stores 5, 50, 500 and 5000 in turn, with a new balance for
// each, all within the open transaction. A blank field is stored as zero and not as Null.
void frmQuote::paymentEdited(int i)
{
    if (mblnLoading)
        return;
    markChanged();
    const std::optional<Money> amount = moneyField(cncPayment[i]);
    if (!amount)
        return; // unreadable so far: nothing is taken from it; leaving the field refuses it
    // Must be set before recomputeBalance, which reads the payments from m_payments and not from
    // the fields.
    m_payments[i] = *amount;
    recomputeBalance();
    saveColumn(quotePaymentColumns[i][0], QVariant::fromValue(*amount));
}

// Writes one column of the worksheet's header row into the open transaction. A failure is reported
// here, so callers need not tell the user again, and if it ended the transaction the stored state
// is loaded anew.
bool frmQuote::saveColumn(const char *column, const QVariant &value)
{
    // A field may still be left after the transaction has been finished. There is nothing to write
    // to then, and that does not count as a failure.
    if (!m_transaction.isOpen())
        return true;
    try {
        QuoteStore::saveHeaderColumn(mcnnQuote->DBConnection(), mlngBusinessAssignmentID, column, value);
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("Error: ") + BudgetModel::errorDescription(error), Prompts::Icon::Critical);
        if (error.endedTransaction())
            showStoredAgain();
        return false;
    }
    return true;
}

// Returns false only for text that is not a valid date. A field that yields no date stores Null,
// which clears the column.
bool frmQuote::saveDate(DateField *field, const char *column)
{
    if (!field->hasValidText()) {
        Notices::inform(field->refusalMessage(), Prompts::Icon::Warning);
        return false;
    }
    const QDate date = field->date();
    saveColumn(column, date.isValid() ? QVariant(date) : QVariant());
    return true;
}

// Follows up a stored cell. The four columns that enter the sums refresh the totals, a payer's
// name refreshes the list of names, and other columns only mark the dialog changed.
void frmQuote::afterCellStored(int, int column)
{
    switch (column) {
    case QuoteItemsModel::Tax:
    case QuoteItemsModel::Tip:
    case QuoteItemsModel::Qty:
    case QuoteItemsModel::UnitPrice: RefreshTotals(); break;
    case QuoteItemsModel::PaidBy:
        // Caught here because this runs as a signal handler, and an exception must not travel back
        // through Qt's signal delivery.
        try {
            rebuildPaidByList();
        } catch (const DbError &error) {
            reportFailure(error);
        }
        break;
    default: break;
    }
    markChanged();
}

// Shares the grid's width among the columns in three steps: shares, widened where a narrow
// column's text needs more; then Description and Item give up what that cost; then Item takes room
// from Description for its names. Runs after loading and whenever the dialog or the cell area
// changes size.
void frmQuote::SizeItemColumns()
{
    if (!m_items)
        return;
    const bool purchased = !vsfItems->isColumnHidden(QuoteItemsModel::Purchased);
    const int width = vsfItems->viewport()->width();
    int wanting = 0; // what the narrow columns take beyond their shares, for their texts to show whole
    for (const QuoteColumnShare &share : quoteColumnShares) {
        const int shared = int(std::nearbyint(width * (purchased ? share.with : share.without)));
        const bool text = share.column == QuoteItemsModel::Item || share.column == QuoteItemsModel::Description;
        // The two text columns report no need here, as they are the ones to give way. A share of 0
        // means the column is not shown and needs nothing.
        const int needed = text || shared == 0 ? 0 : quoteColumnNeeds(*vsfItems, share.column);
        wanting += std::max(0, needed - shared);
        vsfItems->setColumnWidth(share.column, std::max(shared, needed));
    }
    // The item and description columns give that room, the description first, each down to half
    // its share.
    for (const int column : {int(QuoteItemsModel::Description), int(QuoteItemsModel::Item)}) {
        // In a grid 1000 wide without Purchased, Description starts at 300 and Item at 250. If
        // Total needs 180 against its share of 100, Description gives the 80 and ends at 220. If
        // Total needs 280, Description gives its limit of 150 and Item the remaining 30. Anything
        // still wanting after that makes the columns together wider than the grid.
        const int current = vsfItems->columnWidth(column);
        const int given = std::min(wanting, current / 2);
        vsfItems->setColumnWidth(column, current - given);
        wanting -= given;
    }
    // The item names come before their descriptions: the item column takes what its names need from
    // the description, down to half the description's share.
    const int description = vsfItems->columnWidth(QuoteItemsModel::Description);
    const int descriptionFloor = int(std::nearbyint(width * quoteShareOf(QuoteItemsModel::Description, purchased) / 2));
    const int item = vsfItems->columnWidth(QuoteItemsModel::Item);
    // Continuing with Description at 220 and its floor at 150: an Item column of 250 whose names
    // need 300 takes 50, leaving Description 170. With names needing 400 it would take only 70.
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    const int taken = std::clamp(quoteColumnNeeds(*vsfItems, QuoteItemsModel::Item) - item, 0, std::max(0, description - descriptionFloor));
    vsfItems->setColumnWidth(QuoteItemsModel::Description, description - taken);
    vsfItems->setColumnWidth(QuoteItemsModel::Item, item + taken);
}

// Widens the dialog, and never narrows it, so that the columns can show their texts at their
// normal shares. A column needing 130 at a share of 0.1 asks for a grid of 1300, one needing 300
// at 0.25 for 1200, and the largest demand wins. Description is left out because it may be cut.
void frmQuote::widenForItems()
{
    if (!m_items || m_items->rowCount() == 0)
        return;
    const bool purchased = !vsfItems->isColumnHidden(QuoteItemsModel::Purchased);
    int gridWidth = 0; // the narrowest grid whose shares hold every column's texts
    for (const QuoteColumnShare &share : quoteColumnShares) {
        const double part = purchased ? share.with : share.without;
        if (part > 0 && share.column != QuoteItemsModel::Description)
            gridWidth = std::max(gridWidth, int(std::ceil(quoteColumnNeeds(*vsfItems, share.column) / part)));
    }
    const QRect available = screen()->availableGeometry();
    // Before the window manager has framed the dialog its frame is allowed for as a thin border.
    const int frame = frameGeometry() != geometry() ? frameGeometry().width() - width()
                                                    : 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    // What the dialog has beside the cell area stays the same: a dialog of 1100 with a cell area
    // of 1050 grows to 1350 for a grid of 1300. The screen's width less the frame is the limit.
    const int wanted = std::min(width() + gridWidth - vsfItems->viewport()->width(), available.width() - frame);
    if (wanted <= width())
        return;
    // Grows evenly to both sides, then shifts to stay on the screen. QRect's right() is the last
    // pixel inside, hence the + 1. Because wanted was capped above, the upper bound cannot fall
    // below the left edge, as std::clamp requires.
    const int left = std::clamp(x() - (wanted - width()) / 2, available.left(), available.right() + 1 - wanted - frame);
    resize(wanted, height());
    move(left, y());
}

// The add dialog works on this dialog's connection, so a new item belongs to the open transaction
// and goes away again on Cancel. An empty name means nothing was added.
void frmQuote::addClicked()
{
    const QString item = frmAddItems::Add(mstrCategory, mlngCategoryID, mlngBusinessAssignmentID, mcnnQuote->DBConnection());
    if (item.isEmpty())
        return;
    markChanged(); // an addition alone makes the close box ask
    // Painting stays off until the end of the method, so nothing in between may return early. That
    // is why a failed reload is reported and the method then carries on.
    vsfItems->setUpdatesEnabled(false);
    try {
        m_items->load(mlngBusinessAssignmentID);
    } catch (const DbError &error) {
        reportFailure(error);
    }
    // The row is negative when the item is not among the loaded rows, and the current cell is then
    // left alone.
    const int row = m_items->rowOfItem(item);
    if (row >= 0)
        vsfItems->setCurrentIndex(m_items->index(row, QuoteItemsModel::Description));
    cmdButtons[1]->setEnabled(m_items->rowCount() > 0);
    RefreshTotals();
    vsfItems->setUpdatesEnabled(true);
}

void frmQuote::deleteClicked()
{
    const QModelIndex current = vsfItems->currentIndex();
    if (!current.isValid() || m_items->rowCount() == 0)
        return;
    // An open cell editor is stored first, and if its text is refused the deletion does not go
    // ahead.
    if (!vsfItems->storeOpenEditor())
        return;
    markChanged();
    const int rowNumber = current.row();
    // The name is copied, since reloading the model replaces the rows it comes from.
    const QString item = m_items->items().at(rowNumber).item;
    if (!frmAddItems::Delete(mstrCategory, mlngCategoryID, mlngBusinessAssignmentID, item, mcnnQuote->DBConnection()))
        return;
    vsfItems->setUpdatesEnabled(false);
    try {
        m_items->load(mlngBusinessAssignmentID);
    } catch (const DbError &error) {
        reportFailure(error);
    }
    const int rows = m_items->rowCount();
    if (rows == 0) {
        cmdButtons[1]->setEnabled(false);
    } else {
        // Stays on the same row number, where the next item has moved up, or goes to the new last
        // row: deleting row 4 of rows 0 to 4 selects row 3, deleting row 1 selects row 1 again.
        vsfItems->setCurrentIndex(m_items->index(rowNumber < rows ? rowNumber : rows - 1, current.column()));
    }
    RefreshTotals();
    vsfItems->setUpdatesEnabled(true);
}

// Stores what is still being edited, commits and closes. The open cell goes first, then the field
// with the focus, then whatever m_saving still holds. A refusal at any of these steps, or a failed
// commit, keeps the dialog open.
void frmQuote::okClicked()
{
    if (!vsfItems->storeOpenEditor())
        return;
    // Taking the focus away makes the field being edited run its leaving callback before flush is
    // asked for the result.
    cmdButtons[2]->setFocus();
    if (!m_saving->flush() || m_saving->refusedEditor())
        return;
    try {
        commitWithPosting();
    } catch (const DbError &error) {
        reportFailure(error);
        return;
    }
    mblnSaved = true;
    done(Accepted);
}

void frmQuote::cancelClicked()
{
    mblnSaved = false;
    finishTransaction(false);
    done(Rejected);
}

// Escape arrives here, and it must roll back just as the Cancel button does. The default handling
// would only hide the dialog.
void frmQuote::reject()
{
    cancelClicked();
}

void frmQuote::helpClicked()
{
    const frmMDI *mdi = frmMDI::instance();
    // Without a main window the page is looked up beside the program, here as help/1041.html.
    const QString page = mdi ? mdi->helpPage(quoteHelpContext)
                             : QCoreApplication::applicationDirPath() + QStringLiteral("/help/%1.html").arg(quoteHelpContext);
    Shell::current().openUrl(QUrl::fromLocalFile(page));
}

// Returns true at once when no transaction is open, so it may be called repeatedly, as happens
// when Close follows cancelClicked. False means the commit or rollback failed and the user has
// been told.
bool frmQuote::finishTransaction(bool save)
{
    if (!m_transaction.isOpen())
        return true;
    try {
        if (save)
            commitWithPosting();
        else
            m_transaction.rollback();
    } catch (const DbError &error) {
        reportFailure(error);
        return false;
    }
    return true;
}

// When the error has ended the transaction, earlier edits are no longer in it, so the fields are
// loaded again to show what is really stored.
void frmQuote::reportFailure(const DbError &error)
{
    quoteReport(error);
    if (error.endedTransaction())
        showStoredAgain();
}

// The reload waits for the event loop because callers may be in the middle of a cell or field
// edit, and replacing the rows at that point would pull them away underneath it. The timer is tied
// to the dialog and does not fire once the dialog is gone.
void frmQuote::showStoredAgain()
{
    QTimer::singleShot(0, this, [this] {
        // The dialog may have been finished before the timer fires, and there is no transaction
        // left to load in then.
        if (!m_transaction.isOpen())
            return;
        // An open editor belongs to a row from before the reload, so its text is dropped and not
        // stored.
        vsfItems->discardOpenEditor();
        try {
            loadDialog();
        } catch (const DbError &again) {
            // Only reported: going through reportFailure could queue another reload, and a lasting
            // failure would then repeat without end.
            quoteReport(again);
        }
    });
}

// The dialog's transaction goes before the connection it runs on.
void frmQuote::closeConnection()
{
    m_transaction.abandon();
    mcnnQuote.reset();
}

// The connection is a parameter because commitWithPosting posts over the dialog's own connection,
// inside its transaction, while Close posts over a new one.
void frmQuote::postWorksheet(Connection &c)
{
    BudgetModel::postWorksheet(c, mlngCategoryID, mlngBusinessAssignmentID, mlngWorksheetType, mblnVendorRequired);
}

// The saved items and the category amounts they make commit together.
void frmQuote::commitWithPosting()
{
    Connection &c = mcnnQuote->DBConnection();
    if (postsOnClosing()) {
        BusyCursor busy;
        postWorksheet(c);
    }
    // Comes after the posting, so an exception there skips the commit and leaves m_posted as it
    // was. m_posted is set only once the commit has succeeded, and it keeps Close from posting a
    // second time.
    m_transaction.commit();
    m_posted = postsOnClosing();
}

// Handles the close box, asking only if something was changed. With the dialog hidden or its
// transaction already finished there is nothing left to decide, and the base class takes over.
void frmQuote::closeEvent(QCloseEvent *event)
{
    if (!isVisible() || !m_transaction.isOpen()) {
        QDialog::closeEvent(event);
        return;
    }
    m_saving->flush(); // an edit refused here does not hold the close up
    if (mblnChanged) {
        const bool save =
            Notices::message(QStringLiteral("You have made changes.  Would you like to save the changes that you have made?"),
                             Prompts::Buttons::YesNo, Prompts::Icon::Question)
            == Prompts::Answer::Yes;
        // Only a failed save keeps the dialog open. A failed rollback does not, since the user has
        // chosen to give the changes up.
        if (!finishTransaction(save) && save) {
            event->ignore(); // as after OK: the edits stay open for another try
            return;
        }
        mblnSaved = save;
    } else {
        mblnSaved = false;
        finishTransaction(false);
    }
    event->accept();
    done(mblnSaved ? Accepted : Rejected);
}

// Ends the dialog's work after exec, however it was left. If the amounts were not posted along
// with a commit, they are posted now from what the database holds, over a new connection because
// the dialog's own has just been dropped. The result reflects only whether the user's edits were
// saved, not this posting.
bool frmQuote::Close()
{
    finishTransaction(false); // a dialog closed any other way keeps nothing
    closeConnection();
    if (m_opened && postsOnClosing() && !m_posted) {
        try {
            BusyCursor busy;
            CDBConnection db;
            postWorksheet(db.DBConnection());
        } catch (const DbError &error) {
            quoteReport(error);
        }
    }
    m_opened = false;
    return mblnSaved;
}

void frmQuote::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Widened at the first showing only, so a size the user has chosen since then is kept.
    if (!m_widened) {
        m_widened = true;
        widenForItems();
    }
    vsfItems->setFocus();
}

void frmQuote::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    SizeItemColumns();
}

bool frmQuote::eventFilter(QObject *watched, QEvent *event)
{
    // The cell area can change width without the dialog doing so, for instance when a vertical
    // scroll bar appears, and resizeEvent would miss that.
    if (watched == vsfItems->viewport() && event->type() == QEvent::Resize)
        SizeItemColumns();
    if (watched == vsfItems && event->type() == QEvent::KeyPress && m_items) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const QModelIndex current = vsfItems->currentIndex();
            // Hidden columns at the end are passed over, so that the last cell is one the user can
            // see.
            int lastColumn = QuoteItemsModel::ColumnCount - 1;
            while (lastColumn > 0 && vsfItems->isColumnHidden(lastColumn))
                --lastColumn;
            if (current.isValid() && current.row() == m_items->rowCount() - 1 && current.column() == lastColumn) {
                // The focus leaves first: a reader hears the tax rate, not the cell on the way.
                dblTax->setFocus(Qt::TabFocusReason);
                // The grid goes back to its first row, so that the next visit starts at the top.
                // Returning true keeps the view from acting on the same key press as well.
                vsfItems->setCurrentIndex(m_items->index(0, QuoteItemsModel::Tax));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
