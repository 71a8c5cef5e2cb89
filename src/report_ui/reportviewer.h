#pragma once

#include "platform/printer.h"
#include "reportdoc/pagemodel.h"
#include "widgets/screensapi.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

KELVORA_SCREENS_API_BEGIN

class IReportObject;
class QAction;
class QComboBox;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class ReportViewer;
class ViewerToolRows;

// A tool of the viewer's tool bar: an id, a caption and two switches (shown, enabled). A tool with
// the id 999 does not act itself; the viewer only reports its click.
class ViewerTool
{
public:
    enum class Kind {
        TableOfContents, Separator, Print, FirstPage, PreviousPage, PageNumber, NextPage, LastPage, Zoom,
        ZoomOut, ZoomIn, Added
    };
    static constexpr qint16 reportOnly = 999;

    ViewerTool(Kind kind, qint16 id, QString caption, QAction *action);

    Kind kind() const { return m_kind; }
    qint16 id() const { return m_id; }
    void setId(qint16 id) { m_id = id; }
    const QString &caption() const { return m_caption; }
    bool isVisible() const;
    void setVisible(bool visible);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    QAction *action() const { return m_action; }

private:
    Kind m_kind;
    qint16 m_id;
    QString m_caption;
    QAction *m_action;
};

// The report viewer: shows the pages of the report bound to it, a page at a time at a zoom, with
// its tool bar and a table of contents (one entry per page). A report that has not run yet is run
// by the viewer just after binding, once the event loop turns. The run holds the user-interface
// thread, but after every page the viewer shows the pages made so far and lets the event loop
// turn, so its tools (a Cancel that stops the report, page and zoom changes) act while it runs.
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // ---- the bound report (not owned)
    IReportObject *reportSource() const { return m_source; }
    // Binds a report (nullptr clears): its pages when it has run, else it runs shortly. A report
    // still running when another takes its place (or none) is stopped.
    void setReportSource(IReportObject *report);
    // Runs the bound report now if its run is still to come. True when the pages are complete
    // afterwards: no run under way and the report still bound. False also when the viewer was
    // destroyed meanwhile (the window closed from inside the run): the caller then touches
    // neither the viewer nor its window.
    [[nodiscard]] bool runReport();
    bool isRunning() const { return m_running != nullptr; }
    // The viewer's own pages: those of the bound report, the pages made so far while it runs.
    const ReportDoc::Document &pages() const { return m_pages; }

    // ---- display
    int zoom() const { return m_zoom; }
    void setZoom(int percent); // 10 to 800
    int currentPage() const { return m_current; } // 1-based, 0 without pages
    void setCurrentPage(int page);
    bool isToolbarVisible() const { return m_toolbarShown; }
    void setToolbarVisible(bool visible);
    bool isTocVisible() const { return m_tocShown; }
    void setTocVisible(bool visible);

    // ---- tools
    int toolCount() const { return int(m_tools.size()); }
    ViewerTool *tool(int index) const; // nullptr out of range
    // A tool added at the end of the tool bar, with an id of its own (never 0 or 999).
    ViewerTool *addTool(const QString &caption);

    // ---- printing
    // The printer the viewer prints with (the system's default printer until one is given).
    ReportPrinter &printer();
    void setPrinter(const ReportPrinter &printer);
    // On: printing uses the bound report's printer; off: the viewer's own.
    bool useSourcePrinter() const { return m_useSourcePrinter; }
    void setUseSourcePrinter(bool on) { m_useSourcePrinter = on; }
    // Prints the pages, through the print dialog when showDialog; nothing while they are not
    // complete (see runReport). Throws PrintError.
    void printReport(bool showDialog);

    // The page shown, as drawn (for tests and pictures).
    QImage pageImage() const;

signals:
    // Every click on a tool.
    void toolClick(ViewerTool &tool);
    // The run of the bound report failed; text says why.
    void runFailed(const QString &text);
    void tocVisibilityChanged(bool visible);
    // A run of the bound report starts (true) or has ended (false).
    void runningChanged(bool running);

private:
    class PageView;

    ViewerTool *makeTool(ViewerTool::Kind kind, const QString &caption, QAction *action);
    void toolTriggered(ViewerTool *tool);
    void pageFinished(IReportObject *report);
    void takePages();
    void refresh();
    void refreshControls();
    void zoomStep(int direction);

    QToolBar *m_toolbar = nullptr;
    QToolBar *m_toolbarMore = nullptr; // the tools the first row has no room for
    ViewerToolRows *m_toolRows = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_toc = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QComboBox *m_zoomBox = nullptr;
    std::vector<std::unique_ptr<ViewerTool>> m_tools;
    qint16 m_nextToolId = 100;

    IReportObject *m_source = nullptr;
    ReportDoc::Document m_pages;
    bool m_runPending = false;
    IReportObject *m_running = nullptr; // the report whose run is under way
    int m_zoom = 100;
    int m_current = 0;
    bool m_toolbarShown = true;
    bool m_tocShown = false;
    std::optional<ReportPrinter> m_printer;
    bool m_useSourcePrinter = true;
};

KELVORA_SCREENS_API_END
