/*
 * Shows a bound report's pages one at a time as a picture, under tool rows and beside a contents
 * list, and runs the report if it has not run yet. Binding queues runReport on the event loop; the
 * report calls back after each page, and pageFinished takes the pages so far and lets waiting
 * events through. Those events can bind another report or destroy the viewer in mid-run, so
 * m_source, m_running and m_runPending are checked again after each such point. Page changes and
 * zoom changes end in the page view's update, which drops the cached picture.
 */
#include "report_ui/reportviewer.h"

#include "platform/busycursor.h"
#include "platform/localetext.h"
#include "report_ui/model/exportlayout.h"
#include "report_ui/printdialogs.h"
#include "reportdoc/renderer.h"
#include "reportdoc/reportinterface.h"
#include "widgets/readernames.h"
#include "widgets/readerroles.h"
#include "widgets/notices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// Has to stay in ascending order: zoomStep takes the first entry above the zoom going forward and
// the first below it going backward. The zoom box lists the same steps, but setZoom takes whole
// percents between them too.
constexpr int zoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr int minZoom = 10;
constexpr int maxZoom = 800;
constexpr int pageMargin = 12; // pixels of grey around the page

} // namespace

// ---- tools ---------------------------------------------------------------------------------------

ViewerTool::ViewerTool(Kind kind, qint16 id, QString caption, QAction *action)
    : m_kind(kind), m_id(id), m_caption(std::move(caption)), m_action(action)
{
}

// Both switches are read from and written to the action, with no copy kept here. A change
// therefore emits QAction::changed, on which the tool rows are laid out again.
bool ViewerTool::isVisible() const
{
    return m_action->isVisible();
}

void ViewerTool::setVisible(bool visible)
{
    m_action->setVisible(visible);
}

bool ViewerTool::isEnabled() const
{
    return m_action->isEnabled();
}

void ViewerTool::setEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

// ---- the page on the screen -----------------------------------------------------------------------

class ReportViewer::PageView final : public QWidget
{
public:
    explicit PageView(ReportViewer &viewer) : QWidget(nullptr), m_viewer(viewer)
    {
        // paintEvent fills the whole widget itself, so Qt need not clear it beforehand.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(QStringLiteral("picPage"));
        ReaderRoles::install();
        ReaderRoles::showText(this, QString());
    }

    // Pixels per twip at the viewer's zoom.
    double scale() const { return m_viewer.m_zoom / 100.0 * logicalDpiX() / ReportDoc::twipsPerInch; }

    // m_current counts from 1 and is 0 without pages, so the index into the document is one less.
    bool hasPage() const { return m_viewer.m_current >= 1 && m_viewer.m_current <= m_viewer.m_pages.pageCount(); }

    std::optional<ReportDoc::Page> page() const
    {
        if (!hasPage())
            return std::nullopt;
        return m_viewer.m_pages.pages.at(m_viewer.m_current - 1);
    }

    // Hides QWidget::update, which is not virtual: only a call through a PageView reaches this
    // one. Call it after any change of page, pages or zoom, or picture() goes on returning the old
    // drawing.
    void update()
    {
        m_cache = QImage();
        const std::optional<ReportDoc::Page> shown = page();
        // A reader names the page by its number and reads its words, which the picture does not give
        // it, by line and word in reading order.
        setAccessibleName(shown ? tr("Page %1 of %2").arg(LocaleText::number(m_viewer.m_current), LocaleText::number(m_viewer.m_pages.pageCount()))
                                : tr("No page"));
        ReaderRoles::showText(this, shown ? ReportExport::Layout::readingText(*shown) : QString());
        // Rounded up, so that a part of a pixel at the edge still has room. An A4 page 11906 twips
        // wide at 100% and 96 dpi gives 793.7, so 794 pixels, and the widget is 818 wide with both
        // margins.
        const QSize sheet = shown ? QSize(int(std::ceil(shown->size.width() * scale())),
                                          int(std::ceil(shown->size.height() * scale())))
                                  : QSize(0, 0);
        resize(sheet + QSize(2 * pageMargin, 2 * pageMargin));
        QWidget::update();
    }

    // The page as drawn at the zoom (drawn once per page and zoom).
    const QImage &picture()
    {
        if (m_cache.isNull()) {
            const std::optional<ReportDoc::Page> shown = page();
            if (!shown)
                return m_cache;
            // Drawn in the screen's physical pixels and then marked with the ratio, so it is sharp
            // yet keeps its logical size: at ratio 2, 96 dpi and 100% the page is rendered at 192
            // dpi and still covers the area it has at 96.
            const double ratio = devicePixelRatioF();
            m_cache = ReportDoc::renderPage(*shown, m_viewer.m_zoom / 100.0 * logicalDpiX() * ratio);
            m_cache.setDevicePixelRatio(ratio);
        }
        return m_cache;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (!hasPage())
            return;
        const QImage &image = picture();
        const QRect sheet(QPoint(pageMargin, pageMargin), image.deviceIndependentSize().toSize());
        // The shadow, three pixels right and down, goes on first so that the page is painted over
        // it.
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90));
        painter.drawImage(sheet.topLeft(), image);
    }

private:
    ReportViewer &m_viewer;
    QImage m_cache;
};

// ---- the tool rows -------------------------------------------------------------------------------

// The viewer's tools on as many rows as its width needs: the first tool bar holds the tools that fit,
// the second the rest, in their order. A tool bar alone would hide what does not fit behind its
// extension button, where a large font or a high scale puts the last tools (Zoom In, Cancel) out of
// sight. Tools move between the rows when the viewer's width or a tool's visibility changes.
class ViewerToolRows final : public QObject
{
public:
    ViewerToolRows(QWidget &viewer, QToolBar &first, QToolBar &second)
        : QObject(&viewer), m_viewer(viewer), m_first(first), m_second(second)
    {
        viewer.installEventFilter(this);
    }

    // The tools in their order, each watched for changes of visibility or caption.
    void watch(QAction *action)
    {
        // m_order also fixes which row a tool belongs to: the first row holds the front of the
        // list and the second the rest. A new action arrives on the first row, so it has to move
        // behind the others when the second row is in use.
        m_order.push_back(action);
        if (!m_second.actions().isEmpty() && m_first.actions().contains(action)) {
            m_first.removeAction(action); // a tool added last follows the others on the second row
            m_second.addAction(action);
        }
        connect(action, &QAction::changed, this, [this] { flow(); });
        flow();
    }

    void flow()
    {
        // A signal or event raised while tools are being moved can lead back here; a nested pass
        // would work on half-moved rows, so it does nothing.
        if (m_flowing)
            return;
        m_flowing = true;
        const qsizetype split = fittingCount();
        moveBetweenRows(split);
        reachInOrder();
        // Asked relative to the viewer, because the answer is needed before the viewer itself is
        // on the screen. A hidden tool bar keeps its second row hidden too.
        m_second.setVisible(m_first.isVisibleTo(&m_viewer) && !m_second.actions().isEmpty());
        m_flowing = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Fonts and styles change the tools' widths as a resize changes the room, so they need a
        // new split as well. The event is only observed and goes on to the viewer.
        if (watched == &m_viewer && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                                     || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            flow();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *widgetOf(QAction *action) const
    {
        if (QWidget *widget = m_first.widgetForAction(action))
            return widget;
        return m_second.widgetForAction(action);
    }

    // How many of the tools, from the first, fit on the first row.
    qsizetype fittingCount() const
    {
        QStyleOption option;
        option.initFrom(&m_first);
        const int spacing = m_first.style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, &option, &m_first);
        const int margin = m_first.style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, &option, &m_first)
                           + m_first.style()->pixelMetric(QStyle::PM_ToolBarItemMargin, &option, &m_first);
        const int room = m_viewer.width() - 2 * margin - m_viewer.contentsMargins().left() - m_viewer.contentsMargins().right();
        // With room for 300, spacing 4 and tools 100, 120 and 90 wide, used grows to 100 and then
        // 224; the third would need 318, so the result is 2. Hidden tools take no width but are
        // counted in the result, which is an index into m_order.
        int used = 0;
        bool anyShown = false;
        for (qsizetype i = 0; i < qsizetype(m_order.size()); ++i) {
            QAction *action = m_order[size_t(i)];
            if (!action->isVisible())
                continue;
            const QWidget *widget = widgetOf(action);
            const int width = widget ? widget->sizeHint().width() : 0;
            // The first shown tool is accepted however narrow the viewer is, so the first row is
            // not left empty while there are tools to show.
            if (anyShown && used + spacing + width > room)
                return i;
            used += (anyShown ? spacing : 0) + width;
            anyShown = true;
        }
        return qsizetype(m_order.size());
    }

    // Moves just the tools between the old split and the new one. This relies on the first row
    // holding exactly the first onFirst entries of m_order.
    void moveBetweenRows(qsizetype split)
    {
        const qsizetype onFirst = m_first.actions().size();
        if (split == onFirst)
            return;
        // A tool button does not survive its removal from a row, and the focus would go with it.
        // The focused tool is therefore remembered by its action, and the widget it has after the
        // move gets the focus back.
        QWidget *focused = QApplication::focusWidget();
        QAction *focusedTool = nullptr;
        for (QAction *action : m_order) {
            if (focused && widgetOf(action) == focused)
                focusedTool = action;
        }
        if (split < onFirst) {
            // Each tool goes in before the same action, which keeps their order: with A B C D
            // above, E below and a split of 2, the second row becomes C E and then C D E. With an
            // empty second row the null action means append.
            QAction *before = m_second.actions().isEmpty() ? nullptr : m_second.actions().constFirst();
            for (qsizetype i = split; i < onFirst; ++i) {
                QAction *action = m_order[size_t(i)];
                m_first.removeAction(action);
                m_second.insertAction(before, action);
            }
        } else {
            // The tools coming back are the next ones in m_order, so appending them to the first
            // row keeps the order.
            for (qsizetype i = onFirst; i < split; ++i) {
                QAction *action = m_order[size_t(i)];
                m_second.removeAction(action);
                m_first.addAction(action);
            }
        }
        if (focusedTool) {
            if (QWidget *widget = widgetOf(focusedTool))
                widget->setFocus(Qt::OtherFocusReason);
        }
    }

    // Tools made anew on their row are reached by Tab as before, in their order.
    void reachInOrder()
    {
        // A box's hidden caption goes with it: a reader finds the caption among the box's siblings.
        for (QToolBar *row : {&m_first, &m_second}) {
            // findChildren returns a list of its own, so giving a caption another parent does not
            // disturb the loop.
            for (QLabel *caption : row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
                if (QWidget *field = caption->buddy(); field && field->parentWidget() && field->parentWidget() != row) {
                    caption->setParent(field->parentWidget());
                    caption->hide();
                }
            }
        }
        QWidget *previous = nullptr;
        for (QAction *action : m_order) {
            QWidget *widget = widgetOf(action);
            if (!widget)
                continue;
            // Set on every pass, since a button made anew by a move starts without a focus policy
            // for Tab.
            if (qobject_cast<QToolButton *>(widget))
                widget->setFocusPolicy(Qt::TabFocus);
            // Skipped without becoming previous, so the Tab chain runs from the tool before it
            // straight to the one after.
            if (widget->focusPolicy() == Qt::NoFocus)
                continue;
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }

    QWidget &m_viewer;
    QToolBar &m_first;
    QToolBar &m_second;
    std::vector<QAction *> m_order;
    bool m_flowing = false;
};

// ---- the viewer ----------------------------------------------------------------------------------

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("abrViewer"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);
    m_toolbarMore = new QToolBar(this);
    m_toolbarMore->setObjectName(QStringLiteral("abrViewerMore"));
    m_toolbarMore->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbarMore->setVisible(false);
    layout->addWidget(m_toolbarMore);
    // Has to exist before the first makeTool, which hands it each action to watch.
    m_toolRows = new ViewerToolRows(*this, *m_toolbar, *m_toolbarMore);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_toc = new QTreeWidget(m_splitter);
    m_toc->setObjectName(QStringLiteral("tvwContents"));
    m_toc->setAccessibleName(QStringLiteral("Contents"));
    m_toc->setHeaderHidden(true);
    m_toc->setRootIsDecorated(false);
    m_toc->setVisible(false);
    m_scroll = new QScrollArea(m_splitter);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(*this);
    // The scroll area takes ownership of the view, which was made without a parent.
    m_scroll->setWidget(m_view);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 800});
    layout->addWidget(m_splitter, 1);

    // The stock tools, by index: 0 contents, 2 print, 4-8 pages, 10 zoom box, 12 and 13 zoom
    // buttons (shown only when the host asks for them), separators between.
    using Kind = ViewerTool::Kind;
    // Has to stay the first tool made: setTocVisible reaches it as tool(0) to keep its check mark
    // in step.
    QAction *contents = m_toolbar->addAction(tr("Table of Contents"));
    contents->setCheckable(true);
    makeTool(Kind::TableOfContents, contents->text(), contents);
    makeTool(Kind::Separator, QString(), m_toolbar->addSeparator());
    ViewerTool *print = makeTool(Kind::Print, tr("Print"), m_toolbar->addAction(tr("Print")));
    print->setEnabled(false); // the host decides how the viewer prints
    makeTool(Kind::Separator, QString(), m_toolbar->addSeparator());
    makeTool(Kind::FirstPage, tr("First Page"), m_toolbar->addAction(tr("First Page")));
    ViewerTool *previous = makeTool(Kind::PreviousPage, tr("Previous Page"), m_toolbar->addAction(tr("Previous Page")));
    previous->action()->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_pageBox = new QSpinBox(m_toolbar);
    m_pageBox->setObjectName(QStringLiteral("spnPage"));
    m_pageBox->setRange(0, 0);
    // Otherwise typing 12 would turn to page 1 on the way; the value is now reported when the
    // entry is finished.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAccessibleName(tr("Page"));
    makeTool(Kind::PageNumber, tr("Page"), m_toolbar->addWidget(m_pageBox));
    ViewerTool *next = makeTool(Kind::NextPage, tr("Next Page"), m_toolbar->addAction(tr("Next Page")));
    next->action()->setShortcut(QKeySequence(Qt::Key_PageDown));
    makeTool(Kind::LastPage, tr("Last Page"), m_toolbar->addAction(tr("Last Page")));
    makeTool(Kind::Separator, QString(), m_toolbar->addSeparator());
    m_zoomBox = new QComboBox(m_toolbar);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    m_zoomBox->setEditable(true);
    // A typed zoom such as 110 is applied without being added to the list.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    // An editable box is named to a reader by its caption (its name is its text): one that does not show.
    ReaderNames::giveHiddenCaption(m_zoomBox, tr("Zoom"));
    // The number goes along as item data: the activated handler reads the zoom from it, and
    // setZoom finds the matching entry by it.
    for (int step : zoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(step), step);
    makeTool(Kind::Zoom, tr("Zoom"), m_toolbar->addWidget(m_zoomBox));
    makeTool(Kind::Separator, QString(), m_toolbar->addSeparator());
    makeTool(Kind::ZoomOut, tr("Zoom Out"), m_toolbar->addAction(tr("Zoom Out")))->setVisible(false);
    makeTool(Kind::ZoomIn, tr("Zoom In"), m_toolbar->addAction(tr("Zoom In")))->setVisible(false);

    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (page > 0 && page != m_current)
            setCurrentPage(page);
    });
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString text = m_zoomBox->currentText().trimmed();
        text.remove(QLatin1Char('%'));
        bool ok = false;
        const int percent = text.toInt(&ok);
        // Text that is not a whole number sets the present zoom again, which puts the box's text
        // right: "80%" gives 80, "abc" leaves the zoom as it was.
        setZoom(ok ? percent : m_zoom);
    });
    connect(m_toc, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { setCurrentPage(item->data(0, Qt::UserRole).toInt()); });
    connect(m_toc, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { setCurrentPage(item->data(0, Qt::UserRole).toInt()); });

    // The tools are reached by Tab as the viewer's other fields are (a tool bar's buttons take no
    // focus of their own).
    for (QAction *action : m_toolbar->actions()) {
        if (QWidget *button = m_toolbar->widgetForAction(action); qobject_cast<QToolButton *>(button))
            button->setFocusPolicy(Qt::TabFocus);
    }

    // The zoom is 100 already; the call writes it into the zoom box. refresh then sets the page
    // box's range and switches off the page tools, as there are no pages yet.
    setZoom(100);
    refresh();
}

// m_running is set only while runReport is on the call stack, so this merely asks the report to
// stop; runReport then finds its QPointer null and returns false.
ReportViewer::~ReportViewer()
{
    // A run under way ends at its next page; its page handler finds the viewer gone.
    if (m_running)
        m_running->stop();
}

ViewerTool *ReportViewer::makeTool(ViewerTool::Kind kind, const QString &caption, QAction *action)
{
    const auto id = qint16(m_tools.size() + 1);
    // Tools are held by pointer so that their addresses stay the same when the vector grows; the
    // click handler below keeps one.
    m_tools.push_back(std::make_unique<ViewerTool>(kind, id, caption, action));
    ViewerTool *tool = m_tools.back().get();
    m_toolRows->watch(action);
    // Separators have no click, and the page and zoom boxes act through their own signals, so
    // toolClick is not emitted for these.
    if (kind != ViewerTool::Kind::Separator && kind != ViewerTool::Kind::PageNumber && kind != ViewerTool::Kind::Zoom)
        connect(action, &QAction::triggered, this, [this, tool] { toolTriggered(tool); });
    return tool;
}

ViewerTool *ReportViewer::tool(int index) const
{
    return index >= 0 && index < toolCount() ? m_tools[size_t(index)].get() : nullptr;
}

ViewerTool *ReportViewer::addTool(const QString &caption)
{
    QAction *action = m_toolbar->addAction(caption);
    if (QWidget *button = m_toolbar->widgetForAction(action))
        button->setFocusPolicy(Qt::TabFocus);
    ViewerTool *tool = makeTool(ViewerTool::Kind::Added, caption, action);
    // Added tools count from 100, clear of the stock tools' ids, which start at 1. After 998 comes
    // 1000, because a tool with id 999 would only report its click.
    while (m_nextToolId == 0 || m_nextToolId == ViewerTool::reportOnly)
        ++m_nextToolId;
    tool->setId(m_nextToolId++);
    return tool;
}

void ReportViewer::toolTriggered(ViewerTool *tool)
{
    using Kind = ViewerTool::Kind;
    // Giving a stock tool the id 999 switches off its action here, and the host acts on toolClick
    // instead. For other tools the signal comes after the action, so a listener sees the new page
    // or zoom.
    if (tool->id() != ViewerTool::reportOnly) {
        switch (tool->kind()) {
        case Kind::TableOfContents: setTocVisible(tool->action()->isChecked()); break;
        case Kind::Print:
            // An exception must not leave a slot and pass through Qt's event loop, so the failure
            // is told to the user here. Direct callers of printReport get the exception.
            try {
                printReport(true);
            } catch (const std::exception &error) {
                reportPrintFailure(error);
            }
            break;
        case Kind::FirstPage: setCurrentPage(1); break;
        case Kind::PreviousPage: setCurrentPage(m_current - 1); break;
        case Kind::NextPage: setCurrentPage(m_current + 1); break;
        case Kind::LastPage: setCurrentPage(m_pages.pageCount()); break;
        case Kind::ZoomOut: zoomStep(-1); break;
        case Kind::ZoomIn: zoomStep(1); break;
        case Kind::Separator:
        case Kind::PageNumber:
        case Kind::Zoom:
        case Kind::Added: break;
        }
    }
    emit toolClick(*tool);
}

// ---- the report ----------------------------------------------------------------------------------

void ReportViewer::setReportSource(IReportObject *report)
{
    // A run that will not be shown is not worth finishing.
    if (m_running && m_running != report)
        m_running->stop();
    m_source = report;
    m_runPending = false;
    m_pages = ReportDoc::Document();
    // Zero also tells pageFinished that the next page to arrive is the first and has to be drawn.
    m_current = 0;
    if (report && report->hasRun()) {
        takePages();
    } else if (report) {
        // The run waits until control is back in the event loop. If printReport or another caller
        // runs the report before that, the flag is cleared and the timer's call finds nothing to
        // do.
        m_runPending = true;
        QTimer::singleShot(0, this, [this] { static_cast<void>(runReport()); });
    }
    refresh();
}

bool ReportViewer::runReport()
{
    // Reached when an event handled between two pages, such as a click on Print, asks for the
    // pages during a run: they are not complete yet.
    if (m_running)
        return false;
    if (!m_runPending || !m_source)
        return true;
    m_runPending = false;
    // Kept in a local, since m_source can be changed by events handled during the run.
    IReportObject *report = m_source;
    m_running = report;
    emit runningChanged(true);
    // The window is drawn before the run holds the event loop.
    if (window()->isVisible())
        window()->repaint();
    const QPointer<ReportViewer> self(this);
    report->setPageHandler([self, report](int) {
        if (self)
            self->pageFinished(report);
    });
    bool ran = false;
    {
        // The inner scope takes the busy cursor away before any notices are shown.
        BusyCursor busy;
        ran = report->run();
    }
    Notices::showAll(report->notes());
    // Removed so that a later run of this report does not call back into this viewer. The report
    // is used here even when the viewer is gone, so it has to outlive its run.
    report->setPageHandler({});
    if (!self)
        return false; // the viewer was destroyed while the report ran
    // Cleared before the signal, so that listeners find isRunning() false.
    m_running = nullptr;
    emit runningChanged(false);
    // The new report's first timer may have fired during this run and been turned away at the top,
    // so another is set. If both fire later, the second finds nothing pending.
    if (m_source != report) {
        // Another report took its place while this one ran: its turn now.
        if (m_runPending)
            QTimer::singleShot(0, this, [this] { static_cast<void>(runReport()); });
        return false;
    }
    takePages();
    refresh();
    // A run that ends early without an error text, as a stopped one may, is not reported as
    // failed. A listener to runFailed may close the window and destroy the viewer, hence the check
    // after it.
    if (!ran && !report->errorText().isEmpty()) {
        emit runFailed(report->errorText());
        if (!self)
            return false;
    }
    // Also true after a failed run: it says that the run is over and the report is still bound.
    return m_source == report;
}

// Called by the running report after each page: the pages so far are shown (the first one drawn
// at once) and the events waiting are handled, a click on a tool among them.
void ReportViewer::pageFinished(IReportObject *report)
{
    if (m_source != report) {
        report->stop();
        return;
    }
    if (m_current == 0) {
        takePages();
        refresh();
    } else {
        // The page on the screen stays the same, so only the page count, contents list and tools
        // are brought up to date and the picture is not drawn again.
        m_pages = report->document();
        refreshControls();
    }
    // The viewer may be gone once this returns: nothing after it touches this.
    QCoreApplication::processEvents();
}

void ReportViewer::takePages()
{
    m_pages = m_source ? m_source->document() : ReportDoc::Document();
    const int count = m_pages.pageCount();
    // Keeps the user's place where it can: 0 with 3 pages becomes 1, page 2 stays, and page 5 of a
    // document that now has 3 becomes 3.
    m_current = count > 0 ? std::clamp(m_current, 1, count) : 0;
}

void ReportViewer::refresh()
{
    refreshControls();
    m_view->update();
}

void ReportViewer::refreshControls()
{
    const int count = m_pages.pageCount();
    {
        // Changing the range or value would otherwise emit valueChanged and call setCurrentPage in
        // the middle of this update. The range goes first, because setValue is held to it.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setRange(count > 0 ? 1 : 0, count);
        m_pageBox->setValue(m_current);
        m_pageBox->setSuffix(tr(" of %1").arg(LocaleText::number(count)));
    }
    // Entries differ only by page number, so a longer document just gets the missing ones
    // appended, one per page during a run; only a shorter one starts the list afresh.
    if (m_toc->topLevelItemCount() > count)
        m_toc->clear();
    for (int page = m_toc->topLevelItemCount() + 1; page <= count; ++page) {
        auto *item = new QTreeWidgetItem(m_toc, {tr("Page %1").arg(LocaleText::number(page))});
        item->setData(0, Qt::UserRole, page);
    }
    if (QTreeWidgetItem *item = m_current > 0 ? m_toc->topLevelItem(m_current - 1) : nullptr) {
        const QSignalBlocker block(m_toc);
        m_toc->setCurrentItem(item);
    }
    using Kind = ViewerTool::Kind;
    // Without pages both comparisons are false (0 > 1 and 0 < 0), which switches off all four page
    // tools.
    for (const auto &tool : m_tools) {
        switch (tool->kind()) {
        case Kind::FirstPage:
        case Kind::PreviousPage: tool->setEnabled(m_current > 1); break;
        case Kind::NextPage:
        case Kind::LastPage: tool->setEnabled(m_current < count); break;
        default: break;
        }
    }
}

// ---- display -------------------------------------------------------------------------------------

void ReportViewer::setZoom(int percent)
{
    m_zoom = std::clamp(percent, minZoom, maxZoom);
    {
        const QSignalBlocker block(m_zoomBox);
        // A zoom that is not in the list leaves the selected entry alone. The text is set last
        // because choosing an entry rewrites it.
        const int index = m_zoomBox->findData(m_zoom);
        if (index >= 0)
            m_zoomBox->setCurrentIndex(index);
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(m_zoom));
    }
    m_view->update();
}

// Compares strictly, so a zoom between steps moves to its neighbour: from 110, in gives 125 and
// out gives 100. Above the last step or below the first nothing changes.
void ReportViewer::zoomStep(int direction)
{
    if (direction > 0) {
        for (int step : zoomSteps) {
            if (step > m_zoom)
                return setZoom(step);
        }
    } else {
        for (auto it = std::rbegin(zoomSteps); it != std::rend(zoomSteps); ++it) {
            if (*it < m_zoom)
                return setZoom(*it);
        }
    }
}

void ReportViewer::setCurrentPage(int page)
{
    const int count = m_pages.pageCount();
    if (count == 0)
        return;
    // Callers may pass a page just outside the document, as the previous and next tools do by
    // adding or subtracting one.
    const int chosen = std::clamp(page, 1, count);
    if (chosen == m_current)
        return;
    m_current = chosen;
    m_scroll->verticalScrollBar()->setValue(0);
    refresh();
}

void ReportViewer::setToolbarVisible(bool visible)
{
    m_toolbarShown = visible;
    m_toolbar->setVisible(visible);
    // flow() decides about the second row by whether the first is visible, so it runs after the
    // first is shown; when hiding, the second row is simply hidden too.
    if (!visible)
        m_toolbarMore->setVisible(false);
    else
        m_toolRows->flow();
}

void ReportViewer::setTocVisible(bool visible)
{
    const bool changed = visible != m_tocShown;
    m_tocShown = visible;
    m_toc->setVisible(visible);
    // setChecked does not emit triggered, so this does not come back through toolTriggered.
    if (ViewerTool *contents = tool(0))
        contents->action()->setChecked(visible);
    if (changed)
        emit tocVisibilityChanged(visible);
}

QImage ReportViewer::pageImage() const
{
    // Uses the same cached picture as the screen, so its pixel size follows the zoom and the
    // screen's pixel ratio; a null image without a page.
    return m_view->hasPage() ? m_view->picture() : QImage();
}

// ---- printing ------------------------------------------------------------------------------------

ReportPrinter &ReportViewer::printer()
{
    if (!m_printer)
        m_printer.emplace();
    return *m_printer;
}

void ReportViewer::setPrinter(const ReportPrinter &printer)
{
    m_printer = printer;
}

void ReportViewer::printReport(bool showDialog)
{
    // Runs a report still pending first. False may mean that the viewer no longer exists, so
    // nothing of it is touched afterwards.
    if (!runReport())
        return;
    const ReportPrinter &with = m_useSourcePrinter && m_source ? m_source->printer() : printer();
    // A paper picked in the print dialog gets the report laid out anew for it, as File > Print does.
    std::unique_ptr<IReportObject> again;
    // again keeps the remade report, whose pages may be the ones being printed, until the call
    // returns. Without a bound report an empty function is passed, and nothing is laid out anew.
    printPages(m_pages, with, showDialog, window(), m_source ? remakingReport(*m_source, again) : LayOutAgain());
}
