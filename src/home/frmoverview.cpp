#include "home/frmoverview.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "app/frmmdi.h"
#include "events/eventsgrid.h"
#include "events/model/eventsgridmodel.h"
#include "events/frmevents.h"
#include "home/frmchecklists.h"
#include "home/frmhistory.h"
#include "home/frmmonthlycalendar.h"
#include "home/frmoverviewoptions.h"
#include "home/model/homegridmodel.h"
#include "home/model/reminders.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/datetext.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/prompts.h"
#include "platform/transaction.h"
#include "report_ui/reportpreview.h"
#include "version.h"
#include "widgets/dateeditors.h"
#include "widgets/frmviewoptions.h"
#include "widgets/gridcolumns.h"
#include "widgets/memocelldelegate.h"
#include "widgets/readernames.h"
#include "widgets/readerroles.h"
#include "widgets/toldonce.h"
#include "widgets/notices.h"
#include "widgets/qtprivatenames.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QTextCharFormat>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString overviewPrintTool = QStringLiteral("btnPrint");
const QString overviewPrintBand = QStringLiteral("subBndPrintOverview");

// The link panel's pictures, drawn once per style and kept: a style draws its standard icons from
// compressed images at every call, a fixed cost at every opening of the page.
QPixmap overviewLinkPicture(const QStyle *style, QStyle::StandardPixmap picture)
{
    const QString key = QStringLiteral("kelvora-home-link-%1-%2-%3").arg(style->name()).arg(qApp->devicePixelRatio()).arg(int(picture));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = style->standardIcon(picture).pixmap(56, 56);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QString overviewCaption(const char *start, int rows)
{
    return QString::fromLatin1(start) + LocaleText::number(rows) + QLatin1Char(')');
}

// What a label that may break its text asks for: its lines unbroken, where its place has the room.
QSize overviewUnbrokenHint(const QLabel &label)
{
    const QMargins margins = label.contentsMargins();
    const int width = label.fontMetrics().size(0, label.text()).width() + margins.left() + margins.right() + 2 * label.margin();
    return {width, label.heightForWidth(width)};
}

// A counter of the link panel: broken over lines only where the page is too narrow for them.
class OverviewCountLabel final : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return wordWrap() ? overviewUnbrokenHint(*this) : QLabel::sizeHint(); }
};

// The link panel: at least as high as its captions and counters need at the width it is given,
// where they break over more lines than at the width it asked for.
class OverviewLinkPanel final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (const QLayout *lines = layout(); lines && lines->hasHeightForWidth())
            setMinimumHeight(lines->totalHeightForWidth(width()));
    }
};

// Rows of an outline, headings and their events alike.
int overviewOutlineRows(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    int rows = 0;
    for (int r = 0; r < model.rowCount(parent); ++r)
        rows += 1 + overviewOutlineRows(model, model.index(r, 0, parent));
    return rows;
}

// The columns of a birthday or an anniversary grid: the occasion's own, then the days until it and
// what was done about it.
QList<HomeGridModel::Column> overviewOccasionColumns(QList<HomeGridModel::Column> occasion)
{
    using K = HomeGridModel::Kind;
    occasion += QList<HomeGridModel::Column>{
        {QStringLiteral("DaysUntil"), QStringLiteral("Days\nUntil"), K::Number, true},
        {QStringLiteral("Called"), QStringLiteral("Called"), K::Check, false},
        {QStringLiteral("GiftSent"), QStringLiteral("Card / Gift\nSent"), K::Check, false},
        {QStringLiteral("DateGiftSent"), QStringLiteral("Date\nSent"), K::Date, false},
        {QStringLiteral("GiftDescription"), QStringLiteral("Card / Gift\nDescription"), K::Text, false}};
    return occasion;
}

} // namespace

void registerHomeScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmOverview"), [] { return new frmOverview; });
    ChildScreens::setFactory(QStringLiteral("frmCheckLists"), [] { return new frmCheckLists; });
    ChildScreens::setFactory(QStringLiteral("frmMonthlyCalendar"), [] { return new frmMonthlyCalendar; });
}

// ---------------------------------------------------------------------------------------------

HomeLink::HomeLink(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMargin(2); // room for the focus frame
    ReaderRoles::readAsLink(this);
}

QSize HomeLink::sizeHint() const
{
    return wordWrap() ? overviewUnbrokenHint(*this) : QLabel::sizeHint();
}

void HomeLink::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void HomeLink::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && isEnabled()) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void HomeLink::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn whatever the focus came by: a link shows no other sign of having it.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    frame.backgroundColor = palette().color(backgroundRole());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

// ---------------------------------------------------------------------------------------------

frmOverview::frmOverview(QWidget *parent) : FormattedScreen(QStringLiteral("frmOverview"), parent)
{
    takeContextPatterns();
    buildUi();
}

frmOverview::~frmOverview() = default;

void frmOverview::dateFormatChanged()
{
    for (HomeGridModel *model : {m_birthdaysModel, m_anniversariesModel, m_tasksModel, m_cardsModel})
        model->setDateFormat(dateFormat());
}

void frmOverview::gridTimeFormatChanged()
{
    m_tasksModel->setTimeFormat(gridTimeFormat());
}

HomeLink *frmOverview::makeLink(const QString &name, const QString &caption, QWidget *parent)
{
    auto *link = new HomeLink(parent);
    link->setObjectName(name);
    link->setText(caption);
    QFont font = link->font();
    font.setPointSizeF(9.75);
    font.setBold(true);
    font.setUnderline(true);
    link->setFont(font);
    QPalette colours = link->palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Active, QPalette::Highlight));
    link->setPalette(colours);
    return link;
}

QTableView *frmOverview::makeGrid(const QString &name, HomeGridModel *model)
{
    auto *grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows as high as their text needs: the panels share the window with the links and the month,
    // and on a small laptop's screen the style's taller rows left the last reminders cut.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    GridColumns::fillWithLastColumn(grid);
    return grid;
}

QGroupBox *frmOverview::buildPanel(const QString &name, QWidget *grid, QLabel *history, QLabel *options, QWidget *extra)
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(name);
    auto *layout = new QVBoxLayout(panel);
    auto *top = new QHBoxLayout;
    if (history)
        top->addWidget(history);
    if (extra)
        top->addWidget(extra);
    top->addStretch();
    top->addWidget(options);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    return panel;
}

QWidget *frmOverview::buildLinkPanel()
{
    auto *panel = new OverviewLinkPanel(this);
    panel->setObjectName(QStringLiteral("szrDaybrim"));
    auto *layout = new QGridLayout(panel);
    const char *captions[6] = {"Families and Businesses", "Bar/ Bat Mitzvahs and Other Events", "Tasks", "Greeting Cards",
                               "Printing", "Setup && Utilities"};
    const QStyle::StandardPixmap pictures[6] = {QStyle::SP_DirHomeIcon, QStyle::SP_FileDialogInfoView, QStyle::SP_DialogApplyButton,
                                                QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon, QStyle::SP_ComputerIcon};
    const QString counts[4] = {QStringLiteral("0 Families / 0 Individuals"), QStringLiteral("0 Upcoming"),
                               QStringLiteral("0 Past Due / 0 Upcoming"), QStringLiteral("0 Upcoming")};
    for (int i = 0; i < 6; ++i) {
        imgLink[i] = new HomeLink(panel);
        imgLink[i]->setObjectName(QStringLiteral("imgLink(%1)").arg(i));
        imgLink[i]->setFocusPolicy(Qt::NoFocus); // the text link beside it is the keyboard's way
        imgLink[i]->setPixmap(overviewLinkPicture(style(), pictures[i]));
        imgLink[i]->setToolTip(QString::fromLatin1(captions[i]).replace(QStringLiteral("&&"), QStringLiteral("&")));
        lblLink[i] = makeLink(QStringLiteral("lblLink(%1)").arg(i), QString::fromLatin1(captions[i]).replace(QStringLiteral("&&"), QStringLiteral("&")),
                              panel);
        // On a small screen the captions and counts break over lines rather than push the month's
        // last days out of view; where the page has the room they keep to one line each.
        lblLink[i]->setWordWrap(true);
        auto *text = new QVBoxLayout;
        text->addWidget(lblLink[i]);
        if (i < 4) {
            lblCount[i] = new OverviewCountLabel(counts[i], panel);
            lblCount[i]->setObjectName(QStringLiteral("lblCount(%1)").arg(i));
            lblCount[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            lblCount[i]->setWordWrap(true);
            text->addWidget(lblCount[i]);
        }
        text->addStretch();
        const int row = i % 2;
        const int column = (i / 2) * 2;
        layout->addWidget(imgLink[i], row, column, Qt::AlignTop);
        layout->addLayout(text, row, column + 1);
        const QPointer<frmOverview> page(this);
        connect(imgLink[i], &HomeLink::clicked, qApp, [page, i] { if (page) page->imgLink_Click(i); }, Qt::QueuedConnection);
        connect(lblLink[i], &HomeLink::clicked, qApp, [page, i] { if (page) page->lblLink_Click(i); }, Qt::QueuedConnection);
    }
    mvwCalendar = new QCalendarWidget(panel);
    if (auto *days = mvwCalendar->findChild<QAbstractItemView *>())
        days->setAccessibleName(QStringLiteral("Month"));
    mvwCalendar->setObjectName(QStringLiteral("mvwCalendar"));
    mvwCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The month starts at its narrowest, its headings single letters, and takes the short names
    // where they fit (fitCalendarWeekdayNames): never wider than the names it shows need.
    mvwCalendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    // The month takes the size its font asks for: a width fixed in pixels cut off a column of days
    // where the font is wider (it scrolled sideways).
    mvwCalendar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (QWidget *days = calendarDaysViewport())
        days->installEventFilter(this);
    // The month view only shows: a click leaves the selected day on today.
    connect(mvwCalendar, &QCalendarWidget::selectionChanged, this, [this] {
        const QDate today = Clock::current().today();
        if (mvwCalendar->selectedDate() != today) {
            const QSignalBlocker quiet(mvwCalendar);
            mvwCalendar->setSelectedDate(today);
        }
    });
    connect(mvwCalendar, &QCalendarWidget::currentPageChanged, this, [this] { showCalendarEraYear(); });
    layout->addWidget(mvwCalendar, 0, 6, 2, 1, Qt::AlignRight | Qt::AlignTop);
    layout->setColumnStretch(5, 1);
    return panel;
}

void frmOverview::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    addHeader(layout, this, QStringLiteral("Home"));
    layout->addWidget(buildLinkPanel());

    const QPointer<frmOverview> page(this);
    const char *historyCaptions[4] = {"View History", "View History", "View History", "View Details"};
    for (int i = 0; i < 4; ++i) {
        lblHistory[i] = makeLink(QStringLiteral("lblHistory(%1)").arg(i), QString::fromLatin1(historyCaptions[i]), this);
        connect(lblHistory[i], &HomeLink::clicked, qApp, [page, i] { if (page) page->lblHistory_Click(i); }, Qt::QueuedConnection);
    }
    for (int i = 0; i < 5; ++i) {
        lblOptions[i] = makeLink(QStringLiteral("lblOptions(%1)").arg(i), QStringLiteral("Options"), this);
        lblOptions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(lblOptions[i], &HomeLink::clicked, qApp, [page, i] { if (page) page->lblOptions_Click(i); }, Qt::QueuedConnection);
    }

    using K = HomeGridModel::Kind;
    m_birthdaysModel = new HomeGridModel(overviewOccasionColumns({{QStringLiteral("GuestID"), QStringLiteral("GuestID"), K::Number, true},
                                                                  {QStringLiteral("Name"), QStringLiteral("Name"), K::Text, true},
                                                                  {QStringLiteral("Birthday"), QStringLiteral("Birthday"), K::Date, true},
                                                                  {QStringLiteral("WillBe"), QStringLiteral("Will\nBe"), K::Number, true}}),
                                         this);
    m_anniversariesModel =
        new HomeGridModel(overviewOccasionColumns({{QStringLiteral("GroupID"), QStringLiteral("GroupID"), K::Number, true},
                                                   {QStringLiteral("CoupleName"), QStringLiteral("Couple's Name"), K::Text, true},
                                                   {QStringLiteral("Anniversary"), QStringLiteral("Anniversary"), K::Date, true},
                                                   {QStringLiteral("AnniNum"), QStringLiteral("Anniversay\n#"), K::Number, true}}),
                          this);
    m_tasksModel = new HomeGridModel({{QStringLiteral("TaskID"), QStringLiteral("TaskID"), K::Number, true},
                                      {QStringLiteral("Done"), QStringLiteral("Done"), K::Check, false},
                                      {QStringLiteral("TaskSubject"), QStringLiteral("Subject"), K::Text, false},
                                      {QStringLiteral("Task"), QStringLiteral("Task"), K::Text, false},
                                      {QStringLiteral("DueDate"), QStringLiteral("Due Date"), K::Date, false},
                                      {QStringLiteral("TimeDue"), QStringLiteral("Time"), K::Time, false},
                                      {QStringLiteral("AssignedTo"), QStringLiteral("Assigned To"), K::Text, false}},
                                     this);
    m_cardsModel = new HomeGridModel({{QStringLiteral("PartyName"), QStringLiteral("Occasion"), K::Text, true},
                                      {QStringLiteral("Date"), QStringLiteral("Date"), K::Date, true},
                                      {QStringLiteral("DaysUntil"), QStringLiteral("Days Until"), K::Number, true},
                                      {QStringLiteral("TotalCards"), QStringLiteral("Total # Cards"), K::Number, true},
                                      {QStringLiteral("NumCardsMailed"), QStringLiteral("# Sent"), K::Number, true},
                                      {QStringLiteral("NumCardsToMail"), QStringLiteral("# To Send"), K::Number, true}},
                                     this);
    for (HomeGridModel *model : {m_birthdaysModel, m_anniversariesModel, m_tasksModel, m_cardsModel})
        model->setDateFormat(dateFormat());
    m_tasksModel->setTimeFormat(gridTimeFormat());

    grdBDays = makeGrid(QStringLiteral("grdBDays"), m_birthdaysModel);
    grdAnniversaries = makeGrid(QStringLiteral("grdAnniversaries"), m_anniversariesModel);
    grdTasks = makeGrid(QStringLiteral("grdTasks"), m_tasksModel);
    grdCards = makeGrid(QStringLiteral("grdCards"), m_cardsModel);
    grdBDays->setColumnHidden(0, true);
    grdAnniversaries->setColumnHidden(0, true);
    grdTasks->setColumnHidden(0, true);

    m_eventsModel = new EventsGridModel(QStringLiteral("HonorGuestID"), this);
    grdEvents = new QTreeView(this);
    grdEvents->setObjectName(QStringLiteral("grdEvents"));
    grdEvents->setModel(m_eventsModel);
    grdEvents->setExpandsOnDoubleClick(false);
    // Every event and heading is one line: the tree measures one row, not each of hundreds as it
    // lays them out and scrolls.
    grdEvents->setUniformRowHeights(true);
    grdEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEvents->header()->setDefaultAlignment(Qt::AlignCenter);
    connect(grdEvents, &QTreeView::doubleClicked, this, [this] { grdEvents_DblClick(); });

    cboTaskFilter = new QComboBox(this);
    cboTaskFilter->setObjectName(QStringLiteral("cboTaskFilter"));
    cboTaskFilter->installEventFilter(this);
    auto *view = new QWidget(this);
    auto *viewRow = new QHBoxLayout(view);
    viewRow->setContentsMargins(0, 0, 0, 0);
    auto *viewLabel = new QLabel(QStringLiteral("View:"), view);
    viewLabel->setBuddy(cboTaskFilter);
    viewRow->addWidget(viewLabel);
    viewRow->addWidget(cboTaskFilter);
    connect(cboTaskFilter, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && m_loaded)
            LoadTasks(cboTaskFilter->itemData(index).toInt());
    });

    szrUpEvents = buildPanel(QStringLiteral("szrUpEvents"), grdEvents, lblHistory[3], lblOptions[4]);
    szrUpTasks = buildPanel(QStringLiteral("szrUpTasks"), grdTasks, nullptr, lblOptions[2], view);
    szrUpAnniversaries = buildPanel(QStringLiteral("szrUpAnniversaries"), grdAnniversaries, lblHistory[1], lblOptions[1]);
    szrUpBDays = buildPanel(QStringLiteral("szrUpBDays"), grdBDays, lblHistory[0], lblOptions[0]);
    szrUpGreetingCards = buildPanel(QStringLiteral("szrUpGreetingCards"), grdCards, lblHistory[2], lblOptions[3]);
    tabReminders = new QTabWidget(this);
    tabReminders->setObjectName(QStringLiteral("tabReminders"));
    tabReminders->addTab(szrUpBDays, QString());
    tabReminders->addTab(szrUpGreetingCards, QString());

    auto *panels = new QGridLayout;
    panels->addWidget(szrUpEvents, 0, 0);
    panels->addWidget(szrUpTasks, 0, 1);
    panels->addWidget(szrUpAnniversaries, 1, 0);
    panels->addWidget(tabReminders, 1, 1);
    layout->addLayout(panels, 1);

    setPanelCaption(szrUpEvents, overviewCaption("Upcoming Events (", 0));
    setPanelCaption(szrUpTasks, overviewCaption("Upcoming Tasks (", 0));
    setPanelCaption(szrUpAnniversaries, overviewCaption("Upcoming Anniversaries (", 0));
    setPanelCaption(szrUpBDays, overviewCaption("Upcoming Birthdays (", 0));
    setPanelCaption(szrUpGreetingCards, overviewCaption("Upcoming Holiday Card Occasions (", 0));
    // Tab follows the page from top left to bottom right, each panel's links before its grid.
    const QList<QWidget *> panelOrder{lblHistory[3], lblOptions[4], grdEvents,        cboTaskFilter,  lblOptions[2],
                                      grdTasks,      lblHistory[1], lblOptions[1],    grdAnniversaries, tabReminders->tabBar(),
                                      lblHistory[0], lblOptions[0], grdBDays,         lblHistory[2],  lblOptions[3],
                                      grdCards};
    for (qsizetype i = 1; i < panelOrder.size(); ++i)
        setTabOrder(panelOrder[i - 1], panelOrder[i]);
    setUpEditing();
}

// The reminders' two tab pages end the page. The focus chain ran on from the page not shown into
// the tab widget and its tab bar, which comes earlier, so Tab went round the tab bar and the shown
// page for ever: from the shown page's last field Tab goes round to the page's first field, and
// Shift+Tab from the first to that last one.
bool frmOverview::focusNextPrevChild(bool next)
{
    QWidget *focused = QApplication::focusWidget();
    QWidget *last = tabReminders->currentWidget() == szrUpGreetingCards ? static_cast<QWidget *>(grdCards)
                                                                         : static_cast<QWidget *>(grdBDays);
    QWidget *first = lblLink[0];
    const auto holds = [focused](QWidget *field) { return field && focused && (focused == field || field->isAncestorOf(focused)); };
    QWidget *to = next && holds(last) ? first : !next && holds(first) ? last : nullptr;
    if (to && to->isVisible() && to->isEnabled()) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return FormattedScreen::focusNextPrevChild(next);
}

void frmOverview::setUpEditing()
{
    const auto greetingWriter = [this](HomeGridModel *model, qint32 kind, const QString &key, const QString &dateField) {
        model->setWriter([this, model, kind, key, dateField](int row, const QString &field, const QVariant &value) {
            return Reminders::saveOccurrence(m_db->DBConnection(), kind, model->value(row, key).toInt(),
                                             model->value(row, dateField).toDate(), field, value);
        });
    };
    greetingWriter(m_birthdaysModel, Reminders::Birthdays, QStringLiteral("GuestID"), QStringLiteral("Birthday"));
    greetingWriter(m_anniversariesModel, Reminders::Anniversaries, QStringLiteral("GroupID"), QStringLiteral("Anniversary"));
    m_tasksModel->setWriter([this](int row, const QString &field, const QVariant &value) {
        return Reminders::saveTask(m_db->DBConnection(), m_tasksModel->value(row, QStringLiteral("TaskID")).toInt(), field, value);
    });
    for (HomeGridModel *model : {m_birthdaysModel, m_anniversariesModel, m_tasksModel})
        connect(model, &HomeGridModel::editFailed, this, [this](const DbError &error) { reportError(error); });

    for (QTableView *grid : {grdBDays, grdAnniversaries, grdTasks}) {
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                              | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        auto *model = static_cast<HomeGridModel *>(grid->model());
        for (int c = 0; c < model->columnCount(); ++c) {
            const HomeGridModel::Column &column = model->column(c);
            if (column.shaded)
                continue;
            if (column.kind == HomeGridModel::Kind::Date) {
                auto *dates = new DateCellDelegate(grid);
                dates->setObjectName(QStringLiteral("dtm") + column.field);
                dates->setDisplayFormat(dateFormat());
                grid->setItemDelegateForColumn(c, dates);
            } else if (column.kind == HomeGridModel::Kind::Time) {
                auto *times = new TimeCellDelegate(grid);
                times->setObjectName(QStringLiteral("dtmTimeDue"));
                times->setDisplayFormat(gridTimeFormat());
                times->setEditFormat(timeFormat());
                grid->setItemDelegateForColumn(c, times);
            } else if (column.field == QLatin1String("GiftDescription") || column.field == QLatin1String("Task")) {
                grid->setItemDelegateForColumn(c, new MemoCellDelegate(grid));
            }
        }
    }
}

void frmOverview::commitOpenEditors()
{
    for (QTableView *grid : {grdBDays, grdAnniversaries, grdTasks}) {
        const QModelIndex current = grid->currentIndex();
        if (QWidget *editor = grid->indexWidget(current)) {
            QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget *, editor));
            QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget *, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    }
}

void frmOverview::setPanelCaption(QGroupBox *panel, const QString &caption)
{
    panel->setTitle(caption);
    // Its links are named by what they open, "Upcoming Events Options", not one "Options" of four:
    // the caption without its count.
    const QString subject = ReaderNames::captionWords(caption.section(QStringLiteral(" ("), 0, 0));
    for (HomeLink *link : panel->findChildren<HomeLink *>(QString(), Qt::FindDirectChildrenOnly))
        link->setAccessibleName(subject + QLatin1Char(' ') + link->text());
    if (tabReminders) {
        const int tab = tabReminders->indexOf(panel);
        if (tab >= 0)
            tabReminders->setTabText(tab, caption);
    }
}

void frmOverview::reportError(const std::exception &error)
{
    Notices::tellFailure(error, Prompts::Icon::Critical, Version::productNameText());
}

// ---------------------------------------------------------------------------------------------
// Load and close

Qt::DayOfWeek frmOverview::calendarFirstDay(Qt::DayOfWeek localeFirstDay)
{
    return localeFirstDay; // as the Monthly Calendar starts its weeks
}

// The weekend's days in red, the others plain: the days the locale keeps free (Saturday and Sunday
// in the United States, Friday and Saturday in Israel).
void frmOverview::paintCalendarWeekend()
{
    const QList<Qt::DayOfWeek> workdays = mvwCalendar->locale().weekdays();
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QTextCharFormat format = mvwCalendar->weekdayTextFormat(Qt::DayOfWeek(day));
        format.setForeground(workdays.contains(Qt::DayOfWeek(day)) ? mvwCalendar->palette().brush(QPalette::Text) : QBrush(Qt::red));
        mvwCalendar->setWeekdayTextFormat(Qt::DayOfWeek(day), format);
    }
}

void frmOverview::showCalendarEraYear()
{
    // Qt 6.4's month view writes its year as a Gregorian one (QCalendar has no Buddhist era): where
    // the locale counts its years in another era, the year button shows the era's year, and its
    // Gregorian year box, which would show and take the other count, is not offered. Can go when
    // QCalendar offers the Buddhist calendar (a test of the platform's tells), given to the view.
    const int era = DateText::eraYears(mvwCalendar->locale());
    QToolButton *year = QtPrivateNames::calendarYearButton(*mvwCalendar);
    if (era == 0 || !year)
        return;
    year->disconnect(mvwCalendar);
    year->setText(LocaleText::number(mvwCalendar->yearShown() + era, mvwCalendar->locale()));
}

QWidget *frmOverview::calendarDaysViewport() const
{
    const auto *days = mvwCalendar->findChild<QAbstractItemView *>();
    return days ? days->viewport() : nullptr;
}

// The month's weekday headings in the locale's short names, or in its narrow ones where a short
// name does not fit the room its cell gives text (Persian's short names are whole words): the
// narrowest of the seven columns that share the viewport, less the margin the cell keeps at
// either side of its text, measured in the heading's own font.
void frmOverview::fitCalendarWeekdayNames()
{
    const QLocale locale = mvwCalendar->locale();
    const auto *days = mvwCalendar->findChild<QAbstractItemView *>();
    if (!days || !days->model())
        return;
    const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
    const int room = days->viewport()->width() / 7 - 2 * margin;
    const int first = int(mvwCalendar->firstDayOfWeek());
    // The widest short name in the heading's own font at a size (a heading shrunk before is measured
    // anew at the size asked).
    const auto widestAt = [&](double points) {
        int widest = 0;
        for (int column = 0; column < 7; ++column) {
            QFont font = days->font();
            const QVariant own = days->model()->index(0, column).data(Qt::FontRole);
            if (own.canConvert<QFont>())
                font = own.value<QFont>().resolve(days->font());
            font.setPointSizeF(points);
            const int day = (first - 1 + column) % 7 + 1;
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(locale.dayName(day, QLocale::ShortFormat)));
        }
        return widest;
    };
    const double viewSize = days->font().pointSizeF();
    const int widest = widestAt(viewSize);
    // the single letters as the view writes them (its header row)
    mvwCalendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    QStringList letters;
    for (int c = 0; c < days->model()->columnCount(); ++c)
        letters << days->model()->index(0, c).data().toString();
    letters.removeAll(QString());
    letters.removeDuplicates();
    QTextCharFormat heading = mvwCalendar->headerTextFormat();
    heading.clearProperty(QTextFormat::FontPointSize); // the view's own size, unless the names must shrink
    if (widest <= room || letters.size() < 7) {
        // the short names, where they fit or where single letters would not tell the days apart
        // (bn_BD's "র স ম ব ব শ শ"): then as small as their column needs
        mvwCalendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        if (widest > room && room > 0) {
            // the size the widest needs, checked as measured with a pixel to spare: the drawn text's
            // pixels round, and a name a pixel too wide is cut to "…"
            double size = viewSize * room / widest;
            while (size > 5 && widestAt(size) >= room)
                size -= 0.25;
            heading.setFontPointSize(std::max(5.0, size));
        }
    } else {
        mvwCalendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    }
    mvwCalendar->setHeaderTextFormat(heading);
}

void frmOverview::Form_Load()
{
    const BusyCursor hourglass;
    m_db = std::make_unique<CDBConnection>();
    RefreshCounts();
    addNextOccurrences();
    LoadBirthdays();
    LoadAnniversaries();
    LoadEvents();
    m_loaded = true;
    LoadTaskFilter();
    LoadHolidayCards();

    const QDate today = Clock::current().today();
    mvwCalendar->setFirstDayOfWeek(calendarFirstDay(LocalePatterns::current().firstDayOfWeek()));
    paintCalendarWeekend();
    fitCalendarWeekdayNames();
    {
        const QSignalBlocker quiet(mvwCalendar);
        mvwCalendar->setSelectedDate(today);
    }
    mvwCalendar->setCurrentPage(today.year(), today.month());
    showCalendarEraYear();

    if (frmMDI *mdi = frmMDI::instance()) {
        // Tool states outlive the screens: the Print tool a screen before disabled serves the home
        // page's print menu again.
        mdi->SetToolDropDown(overviewPrintTool, overviewPrintBand);
        mdi->EnableTool(overviewPrintTool);
        mdi->SetSliderVisible(false);
    }
}

void frmOverview::closeEvent(QCloseEvent *event)
{
    commitOpenEditors();
    if (cboTaskFilter->hasFocus())
        storeTaskView();
    if (frmMDI *mdi = frmMDI::instance())
        mdi->SetToolDropDown(overviewPrintTool, QString());
    m_db.reset();
    event->accept();
}

bool frmOverview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cboTaskFilter && event->type() == QEvent::FocusOut)
        storeTaskView();
    if (event->type() == QEvent::Resize && watched == calendarDaysViewport())
        fitCalendarWeekdayNames();
    return ChildScreen::eventFilter(watched, event);
}

void frmOverview::storeTaskView()
{
    if (!m_db || cboTaskFilter->currentIndex() < 0)
        return;
    try {
        Reminders::storeTaskView(m_db->DBConnection(), cboTaskFilter->currentData().toInt());
    } catch (const DbError &error) {
        reportError(error);
    }
}

void frmOverview::callMember(ScreenMember member)
{
    switch (member) {
    case ScreenMember::PrintUpcomingBirthdays: PrintUpcomingBirthdays(false); break;
    case ScreenMember::PrintUpcomingAnniversaries: PrintUpcomingAnniversaries(false); break;
    case ScreenMember::PrintUpcomingTasks: PrintUpcomingTasks(false); break;
    case ScreenMember::PrintUpcomingHolidays: PrintUpcomingHolidays(false); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Panel reports

QString frmOverview::GetReportCriteria(qint32 kind)
{
    const std::optional<Reminders::Window> window = Reminders::readWindow(m_db->DBConnection(), kind);
    if (!window)
        return QString();
    return Reminders::criteriaText(kind, *window, Clock::current().now(), dateFormat());
}

void frmOverview::printPanel(const QString &reportName, int birthdays, const BoundQuery &source, qint32 kind, const QString &title)
{
    commitOpenEditors();
    try {
        ReportPreview::Properties properties{{QStringLiteral("TimeFormat"), timeFormat()},
                                                   {QStringLiteral("DateFormat"), dateFormat()}};
        if (birthdays >= 0)
            properties.append({QStringLiteral("Birthdays"), birthdays != 0});
        properties.append({QStringLiteral("ConnectionString"), m_db->DBConnection().connectionString()});
        properties.append(source.reportSource());
        properties.append({QStringLiteral("Criteria"), GetReportCriteria(kind)});
        properties.append({QStringLiteral("ReportName"), title});
        ReportPreview::show(reportName, properties, window());
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmOverview::PrintUpcomingBirthdays(bool IncludeHistory)
{
    Q_UNUSED(IncludeHistory);
    printPanel(QStringLiteral("rptBDaysAnniv"), 1, m_birthdaysQuery, Reminders::Birthdays, QStringLiteral("Upcoming Birthdays"));
}

void frmOverview::PrintUpcomingAnniversaries(bool IncludeHistory)
{
    Q_UNUSED(IncludeHistory);
    printPanel(QStringLiteral("rptBDaysAnniv"), 0, m_anniversariesQuery, Reminders::Anniversaries,
               QStringLiteral("Upcoming Anniversaries"));
}

void frmOverview::PrintUpcomingTasks(bool IncludeHistory)
{
    Q_UNUSED(IncludeHistory);
    printPanel(QStringLiteral("Tasks - Tabular"), -1, m_tasksQuery, Reminders::Tasks, QStringLiteral("Upcoming Tasks"));
}

void frmOverview::PrintUpcomingHolidays(bool IncludeHistory)
{
    Q_UNUSED(IncludeHistory);
    printPanel(QStringLiteral("rptUpcomingHolidays"), -1, m_cardsQuery, Reminders::HolidayCards, QStringLiteral("Upcoming Holiday Cards"));
}

// ---------------------------------------------------------------------------------------------
// Counters and the next-occurrence pass

void frmOverview::RefreshCounts()
{
    Reminders::SpecialTypes types;
    if (CurrentContext *context = CurrentContext::instance()) {
        types.holidayCard = context->HolidayCardEventTypeID();
        types.familyAndFriends = context->FamilyAndFriendsEventTypeID();
        types.greetingCard = context->GreetingCardEventTypeID();
    }
    const Reminders::Counts counts = Reminders::countTexts(m_db->DBConnection(), Clock::current().now(), types);
    lblCount[0]->setText(counts.families);
    lblCount[1]->setText(counts.events);
    lblCount[2]->setText(counts.tasks);
    lblCount[3]->setText(counts.holidayCards);
}

namespace {

// Tells a failure with its number and reason, unless the same action told it already.
void overviewTellOnce(const DbError &error)
{
    Notices::tellFailure(error.numberedText(), Prompts::Icon::None, Version::productNameText());
}

} // namespace

bool frmOverview::addNext(bool birthdays)
{
    try {
        if (birthdays)
            Reminders::addNextBirthdays(m_db->DBConnection(), Clock::current().today());
        else
            Reminders::addNextAnniversaries(m_db->DBConnection(), Clock::current().today());
    } catch (const DbError &error) {
        overviewTellOnce(error);
        return !error.endedTransaction();
    }
    return true;
}

// Both passes in one transaction: the first opening on a new file writes the next occurrences of
// every person and household with one commit, not two. The passes are independent: one that fails
// is told and rolled back alone and the other still lands, unless the failure ended the whole
// transaction (the other pass would then land without it): that stops both.
void frmOverview::addNextOccurrences()
{
    const ToldOnce told; // a full disk fails both passes and the commit alike: told once
    try {
        Transaction both(m_db->DBConnection());
        if (addNext(true) && addNext(false))
            both.commit();
    } catch (const DbError &error) {
        overviewTellOnce(error);
    }
}

void frmOverview::AddNextBirthdays()
{
    addNext(true);
}

void frmOverview::AddNextAnniversaries()
{
    addNext(false);
}

// ---------------------------------------------------------------------------------------------
// Panels

frmOverview::DayWindow frmOverview::dayWindow(qint32 kind)
{
    DayWindow w;
    QString upUnit, pastUnit;
    Reminders::GetReminderWindow(m_db->DBConnection(), kind, w.upcoming, upUnit, w.past, pastUnit, false);
    return w;
}

void frmOverview::LoadBirthdays()
{
    const DayWindow w = dayWindow(Reminders::Birthdays);
    m_birthdaysQuery = Reminders::birthdaysStatement(Clock::current().now(), w.upcoming, w.past);
    m_birthdaysModel->setRows(m_birthdaysQuery.rows(m_db->DBConnection()));
    GridColumns::sizeToContents(grdBDays);
    GridColumns::fillWithLastColumn(grdBDays);
    setPanelCaption(szrUpBDays, overviewCaption("Upcoming Birthdays (", m_birthdaysModel->rowCount()));
}

void frmOverview::LoadAnniversaries()
{
    const DayWindow w = dayWindow(Reminders::Anniversaries);
    m_anniversariesQuery = Reminders::anniversariesStatement(Clock::current().now(), w.upcoming, w.past);
    m_anniversariesModel->setRows(m_anniversariesQuery.rows(m_db->DBConnection()));
    GridColumns::sizeToContents(grdAnniversaries);
    GridColumns::fillWithLastColumn(grdAnniversaries);
    setPanelCaption(szrUpAnniversaries, overviewCaption("Upcoming Anniversaries (", m_anniversariesModel->rowCount()));
}

void frmOverview::LoadEvents()
{
    const bool hidePast = AppSettings::hidePastEvents();
    const bool group = AppSettings::groupEvents();
    const qint32 sort = AppSettings::sortEvents();
    Reminders::SpecialTypes types;
    if (CurrentContext *context = CurrentContext::instance()) {
        types.holidayCard = context->HolidayCardEventTypeID();
        types.familyAndFriends = context->FamilyAndFriendsEventTypeID();
        types.greetingCard = context->GreetingCardEventTypeID();
    }
    const QDateTime now = Clock::current().now();
    CDBConnection events;
    const Recordset rows = Reminders::upcomingEvents(events.DBConnection(), now, types, hidePast, group, sort);
    Module1::FillEventsGrid(grdEvents, rows, events.DBConnection(), 0, dateFormat(), gridTimeFormat());
    const int count = overviewOutlineRows(*m_eventsModel);
    setPanelCaption(szrUpEvents, overviewCaption("Upcoming Events (", count));
    lblHistory[3]->setEnabled(count > 0);
}

void frmOverview::LoadTaskFilter()
{
    const qint32 stored = Reminders::storedTaskView(m_db->DBConnection());
    const QSignalBlocker quiet(cboTaskFilter);
    cboTaskFilter->clear();
    cboTaskFilter->addItem(QStringLiteral("All Tasks"), qint32(Reminders::AllTasks));
    cboTaskFilter->addItem(QStringLiteral("Completed Tasks"), qint32(Reminders::CompletedTasks));
    cboTaskFilter->addItem(QStringLiteral("Tasks Not Completed"), qint32(Reminders::TasksNotCompleted));
    const int index = cboTaskFilter->findData(stored);
    cboTaskFilter->setCurrentIndex(index >= 0 ? index : 0);
    LoadTasks(cboTaskFilter->currentData().toInt());
}

void frmOverview::LoadTasks(qint32 view)
{
    const DayWindow w = dayWindow(Reminders::Tasks);
    m_tasksQuery = Reminders::tasksStatement(Clock::current().now(), w.upcoming, w.past, view);
    m_tasksModel->setRows(m_tasksQuery.rows(m_db->DBConnection()));
    GridColumns::sizeToContents(grdTasks);
    GridColumns::fillWithLastColumn(grdTasks);
    setPanelCaption(szrUpTasks, overviewCaption("Upcoming Tasks (", m_tasksModel->rowCount()));
}

void frmOverview::LoadHolidayCards()
{
    const DayWindow w = dayWindow(Reminders::HolidayCards);
    qint32 holidayType = 0;
    if (CurrentContext *context = CurrentContext::instance())
        holidayType = context->HolidayCardEventTypeID();
    m_cardsQuery = Reminders::holidayCardsStatement(Clock::current().now(), w.upcoming, w.past, holidayType);
    m_cardsModel->setRows(m_cardsQuery.rows(m_db->DBConnection()));
    GridColumns::sizeToContents(grdCards);
    GridColumns::fillWithLastColumn(grdCards);
    setPanelCaption(szrUpGreetingCards, overviewCaption("Upcoming Holiday Card Occasions (", m_cardsModel->rowCount()));
}

// ---------------------------------------------------------------------------------------------
// Links

void frmOverview::imgLink_Click(int index)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    frmMDI *mdi = frmMDI::instance();
    if (!mdi)
        return;
    // The page change closes this page: nothing of it is touched afterwards.
    mdi->ChangeChildBand(index);
    mdi->SetSliderVisible(true);
}

void frmOverview::lblLink_Click(int index)
{
    if (frmMDI *mdi = frmMDI::instance())
        mdi->ChangeChildBand(index);
}

void frmOverview::grdEvents_DblClick()
{
    const QModelIndex current = grdEvents->currentIndex();
    if (!current.isValid())
        return;
    const QModelIndex row = current.siblingAtColumn(0);
    if (EventsGridModel::partyIdOf(row) != 0 || m_eventsModel->rowCount(row) == 0)
        return;
    if (grdEvents->isExpanded(row)) {
        grdEvents->collapse(row);
    } else {
        grdEvents->expand(row);
        grdEvents->setCurrentIndex(m_eventsModel->index(0, 0, row));
    }
}

void frmOverview::lblHistory_Click(int index)
{
    commitOpenEditors();
    try {
        switch (index) {
        case 0: {
            const int row = grdBDays->currentIndex().isValid() ? grdBDays->currentIndex().row() : 0;
            if (row >= m_birthdaysModel->rowCount())
                return;
            frmHistory::Display(History::Birthdays, m_birthdaysModel->value(row, QStringLiteral("GuestID")).toInt(),
                                m_birthdaysModel->value(row, QStringLiteral("Name")).toString());
            LoadBirthdays();
            break;
        }
        case 1: {
            const int row = grdAnniversaries->currentIndex().isValid() ? grdAnniversaries->currentIndex().row() : 0;
            if (row >= m_anniversariesModel->rowCount())
                return;
            frmHistory::Display(History::Anniversaries, m_anniversariesModel->value(row, QStringLiteral("GroupID")).toInt(),
                                m_anniversariesModel->value(row, QStringLiteral("CoupleName")).toString());
            LoadAnniversaries();
            break;
        }
        case 2: {
            const int row = grdCards->currentIndex().isValid() ? grdCards->currentIndex().row() : 0;
            if (row >= m_cardsModel->rowCount())
                return;
            frmHistory::Display(History::HolidayCards, 0, m_cardsModel->value(row, QStringLiteral("PartyName")).toString());
            break;
        }
        case 3: {
            QModelIndex current = grdEvents->currentIndex();
            if (!current.isValid())
                current = m_eventsModel->firstRow();
            const QModelIndex event = m_eventsModel->firstEventFrom(current.siblingAtColumn(0));
            const qint32 partyId = EventsGridModel::partyIdOf(event);
            if (partyId == 0)
                return;
            frmMDI *mdi = frmMDI::instance();
            if (!mdi)
                return;
            mdi->ShowChildBand(1);
            // Opening the events screen closes this page: nothing of it is touched afterwards.
            frmEvents::DisplayEvent(partyId);
            return;
        }
        default: return;
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmOverview::lblOptions_Click(int index)
{
    commitOpenEditors();
    try {
        switch (index) {
        case 0:
            if (frmOverviewOptions::Update(Reminders::Birthdays)) {
                LoadBirthdays();
                RefreshCounts();
            }
            break;
        case 1:
            if (frmOverviewOptions::Update(Reminders::Anniversaries)) {
                LoadAnniversaries();
                RefreshCounts();
            }
            break;
        case 2:
            if (frmOverviewOptions::Update(Reminders::Tasks)) {
                LoadTasks(cboTaskFilter->currentData().toInt());
                RefreshCounts();
            }
            break;
        case 3:
            if (frmOverviewOptions::Update(Reminders::HolidayCards)) {
                LoadHolidayCards();
                RefreshCounts();
            }
            break;
        case 4:
            if (frmViewOptions::SetOptions(ListKind::Events))
                LoadEvents();
            break;
        default: break;
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
}
