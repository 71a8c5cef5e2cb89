/*
 * Shows the families of one holiday card occasion in an editable grid, with send-to rules, a
 * mailing-date stamp, totals and a printed list. Form_Load() opens the connection, fills the
 * occasion list and the categories, then loads the grid. Picking an occasion sets m_partyId, which
 * the load, rule, stamp, total and print steps share; at 0 no occasion is shown and they return at
 * once. Rules and stamps go through CardManager with the families held by the tracker model, after
 * which the grid is refreshed and the totals are read again. If applying either fails, the grid is
 * reloaded from the database.
 */
#include "gifts_cards/frmcardmanager.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "gifts_cards/model/cardsstore.h"
#include "gifts_cards/model/cardtrackermodel.h"
#include "gifts_cards/occasionslist.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "report_ui/reportpreview.h"
#include "reportdoc/reportinterface.h"
#include "widgets/dateeditors.h"
#include "widgets/frmviewoptions.h"
#include "widgets/gridcolumns.h"
#include "widgets/notices.h"
#include "widgets/toldonce.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shared by reportFailure() and the tracker model's editFailed handler, so a failed cell edit is
// told the same way as a failed load.
void managerShowFailure(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::Critical);
}

} // namespace

frmCardManager::frmCardManager(QWidget *parent) : FormattedScreen(QStringLiteral("frmCardManager"), parent)
{
    setWindowTitle(QStringLiteral("Holiday Card Management"));
    takeContextPatterns();
    buildUi();
}

// Defined here because m_db is a std::unique_ptr to CDBConnection, which the header only
// forward-declares: deleting it needs the full type.
frmCardManager::~frmCardManager() = default;

// The format is held in two places, the date field above the grid and the delegate of the Date
// Mailed column, so both are set. The cast skips a delegate that is missing or of another kind.
void frmCardManager::dateFormatChanged()
{
    dtmDateMailed->setDisplayFormat(dateFormat());
    if (auto *dates = qobject_cast<DateCellDelegate *>(grdCardTracker->itemDelegateForColumn(CardTrackerModel::DateMailed)))
        dates->setDisplayFormat(dateFormat());
}

void frmCardManager::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    addHeader(layout, this, QStringLiteral("Holiday Card Manager"));
    lblViewOptions = ViewOptions::addLinkRow(layout, this);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    lstOccasions = OccasionsList::addTo(left, this);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *controls = new QGridLayout;
    auto *categoryCaption = new QLabel(QStringLiteral("Show Category:"), this);
    cboCategory = new QComboBox(this);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    cboCategory->setMinimumContentsLength(20);
    categoryCaption->setBuddy(cboCategory);
    controls->addWidget(categoryCaption, 0, 0);
    controls->addWidget(cboCategory, 0, 1);
    const char *captions[3] = {"Send a card to everyone", "Send a card to those I sent cards to last year",
                               "Send a card to those who sent me a card last year"};
    // Box i keeps its meaning in the other methods: 0, 1 and 2 stand for SendTo's all, same and
    // received. The boxes take rows 0 to 2 across columns 2 to 4, which leaves row 3 for the date
    // and the button.
    for (int i = 0; i < 3; ++i) {
        chkSend[i] = new QCheckBox(QString::fromLatin1(captions[i]), this);
        chkSend[i]->setObjectName(QStringLiteral("chkSend(%1)").arg(i));
        controls->addWidget(chkSend[i], i, 2, 1, 3);
        // setChecked() does not emit clicked, so filling the boxes from the database does not
        // store them again.
        connect(chkSend[i], &QCheckBox::clicked, this, [this, i] { chkSend_Click(i); });
    }
    auto *dateCaption = new QLabel(QStringLiteral("Set Date Mailed to:"), this);
    dateCaption->setObjectName(QStringLiteral("lblDateMailed"));
    dtmDateMailed = new DateField(this);
    dtmDateMailed->setObjectName(QStringLiteral("dtmDateMailed"));
    dtmDateMailed->setRefusesInvalidText(true);
    dtmDateMailed->setDisplayFormat(dateFormat());
    dateCaption->setBuddy(dtmDateMailed);
    cmdButton = new QPushButton(QStringLiteral("Go!"), this);
    cmdButton->setObjectName(QStringLiteral("cmdButton"));
    controls->addWidget(dateCaption, 3, 2);
    controls->addWidget(dtmDateMailed, 3, 3);
    controls->addWidget(cmdButton, 3, 4);
    right->addLayout(controls);

    grdCardTracker = new QTableView(this);
    grdCardTracker->setObjectName(QStringLiteral("grdCardTracker"));
    grdCardTracker->setAccessibleName(QStringLiteral("Holiday Cards"));
    m_tracker = new CardTrackerModel(grdCardTracker);
    connect(m_tracker, &CardTrackerModel::stored, this, [this] { ShowTotals(); });
    connect(m_tracker, &CardTrackerModel::editFailed, this, [](const DbError &error) { managerShowFailure(error); });
    grdCardTracker->setModel(m_tracker);
    auto *dates = new DateCellDelegate(grdCardTracker);
    dates->setDisplayFormat(dateFormat());
    grdCardTracker->setItemDelegateForColumn(CardTrackerModel::DateMailed, dates);
    // The hidden column still counts in the model, so the column numbers and the widths below must
    // include it.
    grdCardTracker->setColumnHidden(CardTrackerModel::GroupID, true);
    grdCardTracker->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCardTracker->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // CurrentChanged opens the editor as soon as a cell becomes current, without a double click or
    // the edit key.
    grdCardTracker->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                                    | QAbstractItemView::EditKeyPressed);
    grdCardTracker->verticalHeader()->hide();
    // One width per model column, in column order. A twip is 1/1440 inch, so at 96 dpi 960 twips
    // give 64 pixels, and the added 24 makes 88.
    const int widths[CardTrackerModel::ColumnCount] = {960, 1905, 1095, 960, 975, 1590, 1080}; // twips
    for (int column = 0; column < CardTrackerModel::ColumnCount; ++column)
        GridColumns::setWidthKeepingHeading(grdCardTracker, column,
                                            int(Twips(widths[column]).pixels(Twips::screenDpi)) + 24);
    right->addWidget(grdCardTracker, 1);

    auto *totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("szrTotals(0)"));
    auto *strip = new QGridLayout(totals);
    // The order must match the values array in ShowTotals(), since names and figures are tied by
    // index alone.
    const char *names[5] = {"# Families", "Total Cards", "Cards Sent", "Cards To Send", "Cards Received"};
    for (int i = 0; i < 5; ++i) {
        auto *name = new QLabel(QStringLiteral("<u>%1</u>").arg(QString::fromLatin1(names[i])), totals);
        name->setObjectName(QStringLiteral("lblTotalName(%1)").arg(i));
        name->setAlignment(Qt::AlignHCenter);
        lblValue[i] = new QLabel(QStringLiteral("0"), totals);
        lblValue[i]->setObjectName(QStringLiteral("lblValue(%1)").arg(i));
        lblValue[i]->setAlignment(Qt::AlignHCenter);
        strip->addWidget(name, 0, i);
        strip->addWidget(lblValue[i], 1, i);
    }
    right->addWidget(totals);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);

    connect(lstOccasions, &QListWidget::currentRowChanged, this, [this] { lstOccasions_Click(); });
    // activated answers the user's choice and not setCurrentIndex(), so Form_Load() can fill the
    // box without starting a load.
    connect(cboCategory, &QComboBox::activated, this, [this] { LoadCardTracker(); });
    connect(cmdButton, &QPushButton::clicked, this, [this] { stampDateMailed(); });
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });
}

void frmCardManager::Form_Load()
{
    BusyCursor busy;
    m_db = std::make_unique<CDBConnection>();
    // While m_opening is set, lstOccasions_Click() records the occasion but does not load the
    // grid: the categories are not filled yet, and the one load comes at the end of this method.
    m_opening = true;
    LoadOccasions();
    m_opening = false;
    QStringList categories;
    // A failure here is told but does not stop the opening: the category list stays empty and the
    // box offers just "All".
    try {
        categories = CardManager::categories(m_db->DBConnection());
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    cboCategory->clear();
    for (const QString &category : categories)
        cboCategory->addItem(category, 0);
    // The item data tells the two kinds apart, 0 for a category and 1 for "All". After three
    // categories "All" lands at index 3, which is count() - 1, and becomes the starting choice.
    cboCategory->addItem(QStringLiteral("All"), 1);
    cboCategory->setCurrentIndex(cboCategory->count() - 1);
    LoadCardTracker();
}

void frmCardManager::callMember(ScreenMember member)
{
    if (member == ScreenMember::PrintData)
        PrintData();
}

void frmCardManager::setControlsEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{cboCategory, chkSend[0], chkSend[1], chkSend[2],
                                                            dtmDateMailed, cmdButton, grdCardTracker})
        control->setEnabled(enabled);
    lstOccasions->setEnabled(true); // empty, it still takes the focus and says that it is empty
    lblViewOptions->setEnabled(true);
}

void frmCardManager::LoadOccasions()
{
    // A false result means there is nothing to show. Setting m_partyId to 0 turns the methods that
    // depend on an occasion into no-ops, and clearing the model removes the previous occasion's
    // families.
    if (!OccasionsList::fill(lstOccasions, m_db->DBConnection(), [this](const std::exception &error) { reportFailure(error); })) {
        m_partyId = 0;
        m_tracker->clear();
        setControlsEnabled(false);
        return;
    }
    // Called directly, so the current occasion is taken over even if filling the list raised no
    // row change.
    lstOccasions_Click();
    setControlsEnabled(true);
}

void frmCardManager::lstOccasions_Click()
{
    const QListWidgetItem *item = lstOccasions->currentItem();
    if (!item)
        return;
    m_partyId = item->data(Qt::UserRole).toInt();
    if (CurrentContext *context = CurrentContext::instance())
        context->setCurrentHolidayCardID(m_partyId);
    if (!m_opening)
        LoadCardTracker();
}

// Returns no value when the grid and the report should not be narrowed by category, which covers
// both "All" and a box without a current item.
std::optional<QString> frmCardManager::chosenCategory() const
{
    // "All" is told by its item data, so a category of that name is still a category.
    if (cboCategory->currentIndex() < 0 || cboCategory->currentData().toInt() == 1)
        return std::nullopt;
    return cboCategory->currentText();
}

void frmCardManager::LoadCardTracker()
{
    if (m_partyId == 0 || !m_db || cboCategory->currentIndex() < 0)
        return;
    BusyCursor busy;
    // Makes chkSend_Click() return while the boxes are being set. It is cleared after the catch,
    // so a failed load does not leave the boxes without effect.
    m_loading = true;
    try {
        Connection &c = m_db->DBConnection();
        // The model must be loaded before ShowTotals(), which passes on its row count. It is also
        // handed the connection's address, so it depends on m_db staying open.
        m_tracker->load(&c, m_partyId, CardManager::loadTracker(c, m_partyId, chosenCategory()));
        // Its heading is wider than the column's designed width.
        grdCardTracker->resizeColumnToContents(CardTrackerModel::RcvdCardLastYear);
        const CardManager::SendTo boxes = CardManager::sendTo(c, m_partyId);
        chkSend[0]->setChecked(boxes.all);
        chkSend[1]->setChecked(boxes.same);
        chkSend[2]->setChecked(boxes.received);
        ShowTotals();
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    m_loading = false;
}

void frmCardManager::ShowTotals()
{
    if (!m_db || m_partyId == 0)
        return;
    // If the query fails, m_totals and the labels both keep their previous figures.
    try {
        m_totals = CardManager::totals(m_db->DBConnection(), m_partyId, m_tracker->rowCount());
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    const qint64 values[5] = {m_totals.families, m_totals.totalCards, m_totals.sent, m_totals.toSend, m_totals.received};
    for (int i = 0; i < 5; ++i)
        lblValue[i]->setText(LocaleText::number(values[i]));
}

void frmCardManager::chkSend_Click(int index)
{
    if (m_loading || !m_db || m_partyId == 0)
        return;
    // The boxes, then every family's mark, then the totals: a failure each step meets is told once.
    const ToldOnce told;
    BusyCursor busy;
    try {
        CardManager::SendTo boxes{chkSend[0]->isChecked(), chkSend[1]->isChecked(), chkSend[2]->isChecked()};
        boxes = CardManager::setSendTo(m_db->DBConnection(), m_partyId, boxes);
        // A click on the first box can change the other two: they take the values that setSendTo()
        // returned and stay locked for as long as "everyone" is ticked.
        if (index == 0) {
            chkSend[1]->setChecked(boxes.same);
            chkSend[2]->setChecked(boxes.received);
            chkSend[1]->setEnabled(!boxes.all);
            chkSend[2]->setEnabled(!boxes.all);
        }
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    ProcessSendTo();
    ShowTotals();
}

// Applies the boxes as they stand on screen to the families in the model, so with a category
// chosen just the loaded rows are handed over. On failure the reload brings back the stored marks
// and boxes.
void frmCardManager::ProcessSendTo()
{
    if (!m_db || m_partyId == 0)
        return;
    try {
        CardManager::applySendTo(m_db->DBConnection(), m_partyId, m_tracker->families(),
                                 {chkSend[0]->isChecked(), chkSend[1]->isChecked(), chkSend[2]->isChecked()});
    } catch (const std::exception &error) {
        reportFailure(error);
        LoadCardTracker();
        return;
    }
    m_tracker->refresh();
}

void frmCardManager::stampDateMailed()
{
    if (!m_db || m_partyId == 0 || m_tracker->rowCount() == 0)
        return;
    QList<int> rows;
    bool anyToSend = false;
    // Selected rows are collected whether ticked or not, and one ticked row is enough to go on.
    // With rows 2 and 5 selected and just 5 ticked, rows holds both and anyToSend is true.
    for (const QModelIndex &row : grdCardTracker->selectionModel()->selectedRows()) {
        rows << row.row();
        anyToSend = anyToSend || m_tracker->families().value(row.row()).sendCard;
    }
    if (!anyToSend) {
        // Ticks alone choose nothing: Go! stamps the selected families that get a card.
        Notices::inform(QStringLiteral("Please select the families whose cards were mailed (rows with \"Send A Card\" "
                                       "ticked), then click Go!."),
                        Prompts::Icon::Information);
        grdCardTracker->setFocus();
        return;
    }
    if (!dtmDateMailed->hasValidText()) {
        // text that is no date would clear the families' mailing dates: it is refused and kept
        Notices::inform(dtmDateMailed->refusalMessage(), Prompts::Icon::Warning);
        dtmDateMailed->setFocus();
        return;
    }
    try {
        CardManager::stampDateMailed(m_db->DBConnection(), m_partyId, m_tracker->families(), rows, dtmDateMailed->date());
    } catch (const std::exception &error) {
        reportFailure(error);
        // The reload drops whatever the failed stamp left in the model's families, and it renews
        // the totals as well.
        LoadCardTracker();
        return;
    }
    m_tracker->refresh();
    ShowTotals();
}

void frmCardManager::lblViewOptions_Click()
{
    // m_opening is false by now, so LoadOccasions() also reloads the grid through
    // lstOccasions_Click().
    if (frmViewOptions::SetOptions(ListKind::HolidayCards))
        LoadOccasions();
}

// The report gets the same occasion and category as the grid, but as a filter for its own query:
// it does not print the model's rows.
void frmCardManager::PrintData()
{
    if (!m_db || m_partyId == 0)
        return;
    try {
        ReportPreview::show(QStringLiteral("Card Manager"),
                            {{QStringLiteral("PartyID"), m_partyId},
                             {QStringLiteral("TimeFormat"), timeFormat()},
                             {QStringLiteral("DateFormat"), dateFormat()},
                             {QStringLiteral("ConnectionString"), m_db->DBConnection().connectionString()},
                             {QStringLiteral("SQLWhere"), CardManager::reportFilter(m_partyId, chosenCategory())},
                             {QStringLiteral("Criteria"), lstOccasions->currentItem() ? lstOccasions->currentItem()->text() : QString()},
                             {QStringLiteral("ReportName"), QStringLiteral("Card Manager Report")}},
                            window());
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

void frmCardManager::reportFailure(const std::exception &error)
{
    managerShowFailure(error);
}

void frmCardManager::closeEvent(QCloseEvent *event)
{
    // The model was given the connection's address in LoadCardTracker(), so it is emptied before
    // the connection goes. After the reset, the !m_db checks stop late signals from reaching the
    // database.
    m_tracker->clear();
    m_db.reset();
    if (CurrentContext *context = CurrentContext::instance())
        context->setEventTypeEnum(ListKind::HolidayCards);
    event->accept();
}
