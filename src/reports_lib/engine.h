#pragma once

#include "platform/printer.h"
#include "platform/recordset.h"
#include "reportdoc/pagemodel.h"
#include "reportdoc/reportinterface.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The report engine: banded sections (report, page and group headers and footers, detail), groups
// that break on a column or an "=" expression, detail in columns, fields with output formats and
// summaries, page numbers and counts, sub-reports, run-time controls, rotated and rich text. A run
// lays the report out into the page model. Lengths are twips; positions of controls are relative
// to their section.
namespace Engine {

using ReportDoc::FontSpec;

class Report;

enum class ControlKind { Label, Field, CheckBox, Image, Line, RichText, SubReport };

class Control
{
public:
    virtual ~Control() = default;
    ControlKind kind() const { return m_kind; }

    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;

protected:
    explicit Control(ControlKind kind) : m_kind(kind) {}

private:
    ControlKind m_kind;
};

// One side of a control's border: style 0 none, 1 solid, 2 dashed, 3 dotted, 4 dash-dot,
// 5 dash-dot-dot (another number draws solid).
struct BorderSide
{
    int style = 0;
    QColor color = Qt::black;
};

// What labels, fields and check boxes share.
class TextControl : public Control
{
public:
    FontSpec font;
    QColor foreColor = Qt::black;
    QColor backColor;          // invalid: transparent
    int alignment = 0;         // 0 left, 1 right, 2 centred
    int verticalAlignment = 0; // 0 top, 1 middle, 2 bottom
    int angle = 0;             // tenths of a degree, counter-clockwise
    BorderSide borderTop;
    BorderSide borderBottom;
    BorderSide borderLeft;
    BorderSide borderRight;
    // The same style and colour on all four sides.
    void setBorder(int style, const QColor &color = Qt::black);

protected:
    using Control::Control;
};

class Label final : public TextControl
{
public:
    Label() : TextControl(ControlKind::Label) {}
    QString caption;
};

enum class SummaryType { None, GrandTotal, SubTotal, PageCount };
// None: the total of the whole scope (report or group); Group: running within the group;
// All: running over the report, never reset. With PageCount: None is the number of pages,
// All the running page number.
enum class SummaryRunning { None, Group, All };

class Field final : public TextControl
{
public:
    Field() : TextControl(ControlKind::Field) {}

    QString dataField;    // a column, or "=" and an expression; empty: unbound
    QString outputFormat; // see ReportFormat
    bool canGrow = true;  // more lines than fit make the field and its section taller

    SummaryType summaryType = SummaryType::None;
    SummaryRunning summaryRunning = SummaryRunning::None;
    QString summaryGroup; // the group header a SubTotal belongs to

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);
    // The text shown: the text set last, else the value in the output format.
    QString text() const;
    void setText(const QString &text);
    // What the field shows when it shows a figure (see ReportDoc::FigureKind): its value in its
    // format, or a whole number set as its text (a count).
    ReportDoc::FigureKind figureKind() const;
    double figureValue() const;

    void makePageNumber();
    void makePageCount();

private:
    QVariant m_value;
    QString m_text;
    bool m_textSet = false;
    // The value as last formatted, and the format it was formatted in.
    mutable QString m_formatted;
    mutable QString m_formattedWith;
    mutable bool m_formattedValid = false;
    // The text set last read as a whole number (a field is measured and placed: read once for both).
    std::optional<double> wholeNumber() const;
    mutable std::optional<double> m_wholeNumber;
    mutable bool m_wholeNumberValid = false;
};

// What a figure keeps clear of the next control beside it, so that two figures side by side never
// read as one number.
inline constexpr double figureClearance = 60;

class CheckBox final : public TextControl
{
public:
    CheckBox() : TextControl(ControlKind::CheckBox) {}
    QString caption;
    // The caption is a date or a figure: it prints whole, as a field's figure does.
    bool captionWhole = false;
    QString dataField;
    QVariant value; // ticked when true (any non-zero number)
    bool isChecked() const;
};

class Image final : public Control
{
public:
    Image() : Control(ControlKind::Image) {}
    QImage picture;
    int sizeMode = 0; // 0 clip, 1 stretch, 2 zoom (whole picture, proportions kept)
    bool load(const QString &path);
};

class Line final : public Control
{
public:
    Line() : Control(ControlKind::Line) {}
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double lineWeight = 1; // pixels of a 96-dpi screen
    QColor lineColor = Qt::black;
    void set(double fromX, double fromY, double toX, double toY);
};

class RichTextBox final : public Control
{
public:
    RichTextBox() : Control(ControlKind::RichText) {}
    // RTF or Qt rich text.
    QString content;
    bool canGrow = true;
    // A document the report built itself, laid out as one page (a copy of a stationery card):
    // drawn as its first page in place of content.
    std::shared_ptr<const ReportDoc::RichDocument> document;
};

class SubReport final : public Control
{
public:
    SubReport();
    ~SubReport() override;
    // The report it holds and runs each time its section prints (report start included).
    void setReport(std::unique_ptr<Report> report);
    Report *report() const { return m_report.get(); }

private:
    std::unique_ptr<Report> m_report;
};

// A section's controls: stored ones first, then those added at run time, in order.
class Controls
{
public:
    int count() const { return int(m_items.size()); }
    Control *item(int index) const;
    Control *item(const QString &name) const; // letter case ignored; nullptr when absent
    // Adds a control by the kind names "DDActiveReports2.Label", "DDActiveReports2.Field" and
    // "DDActiveReports2.CheckBox", sized until the report sizes it: a check box 195 twips square,
    // a label or field an inch wide and one line high. nullptr for another kind.
    Control *add(const QString &kind);
    template <class T>
    T *add(const QString &name)
    {
        auto control = std::make_unique<T>();
        control->name = name;
        T *raw = control.get();
        m_items.push_back(std::move(control));
        return raw;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<Control>> m_items;
};

enum class SectionType { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// What a group header keeps on its page: nothing; what prints after it (its first detail); or its
// whole group, which starts on a new page when it does not fit in what is left of one (a group
// taller than a page starts on a new page and then flows on).
enum class KeepTogether { None, FirstDetail, WholeGroup };

// What a detail pass does: print and move on, or take the next position without printing and
// come back with the same row.
enum class LayoutAction { Print = 0, NextPositionNoPrint = 2 };

class Section
{
public:
    Section(SectionType sectionType, QString sectionName) : type(sectionType), name(std::move(sectionName)) {}

    const SectionType type;
    QString name;
    double height = 0;
    bool visible = true;
    QColor backColor; // invalid: transparent
    Controls controls;

    // Format: before layout (texts, values, visibility may change). BeforePrint: placed, about
    // to print (a value may be replaced).
    std::function<void()> onFormat;
    std::function<void()> onBeforePrint;

    // Group headers: the break column or "=" expression; empty: the group spans its enclosing
    // group (or the report).
    QString dataField;
    // Group headers: what the header is kept on one page with.
    KeepTogether keepTogether = KeepTogether::FirstDetail;
    // Group headers: printed again, under the page header, on every page the group goes on to.
    bool repeatOnNewPage = false;
    // Group headers and footers of a detail in columns: across the whole print width instead of
    // in one column.
    bool acrossColumns = false;

    // Group footers: printed after every pass of the detail, printed or skipped, in the detail's
    // column, instead of when the group ends (the spacer under each label of a sheet). One that
    // does not fit in what is left of the column ends the column: the next detail starts the
    // next column or page.
    bool followsEveryDetail = false;

    // Detail: columns filled top to bottom, then left to right. A width of 0 shares the print
    // width out among the columns.
    int columnCount = 1;
    double columnSpacing = 0;
    double columnWidth = 0;
    // Set by the detail's format handler for the current pass; back to Print before each pass.
    LayoutAction layoutAction = LayoutAction::Print;

    template <class T>
    T *control(const QString &controlName) const
    {
        return dynamic_cast<T *>(controls.item(controlName));
    }
    template <class T>
    T *add(const QString &controlName)
    {
        return controls.add<T>(controlName);
    }
};

// Page settings in twips. The paper is a size number (256 and up: custom) with its width and
// height; orientation 1 portrait, 2 landscape (0: as the printer has it).
class PageSettings
{
public:
    double topMargin = 720;
    double bottomMargin = 720;
    double leftMargin = 720;
    double rightMargin = 720;
    int orientation = 0;

    // The usual paper of the user's locale until a size is given.
    PageSettings();

    qint16 paperSize() const { return m_paperSize; }
    // A standard number takes its standard dimensions; a custom one keeps the width and height.
    void setPaperSize(int id);
    double paperWidth() const { return m_paperWidth; }
    double paperHeight() const { return m_paperHeight; }
    // The page as it lies, whatever the orientation.
    void setPaperWidth(double twips);
    void setPaperHeight(double twips);

    // The page as it is printed: explicit dimensions as given; a standard size turned for
    // landscape.
    QSizeF pageSize(int printerOrientation) const;

private:
    qint16 m_paperSize = 1;
    double m_paperWidth = 12240;
    double m_paperHeight = 15840;
    bool m_explicit = false;
};

// The data control: a connection string and a query, run when the report starts its rows.
class DataControl
{
public:
    QString name = QStringLiteral("datRpt");
    QString connectionString;
    QString source; // the query
    QVariantList parameters; // bound to the query's "?" in order

    // Rows given directly take the place of the query.
    void setRecordset(Recordset rows);
    // Runs the query on a connection opened with the connection string (or takes the given rows).
    // Throws DbError.
    void open();
    bool isOpen() const { return m_open; }
    void close();
    Recordset &recordset() { return m_rows; }
    const Recordset &recordset() const { return m_rows; }

private:
    Recordset m_rows;
    std::optional<Recordset> m_given;
    bool m_open = false;
};

// A report definition: sections, controls, the data control, page settings and a printer, the
// report events, and properties set by name. Subclasses build their layout in their constructor
// and override the events.
class Report : public IReportObject
{
public:
    explicit Report(QString definitionName);
    ~Report() override;
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // ---- layout
    Section &reportHeader() { return *m_reportHeader; }
    Section &pageHeader() { return *m_pageHeader; }
    Section &detail() { return *m_detail; }
    Section &pageFooter() { return *m_pageFooter; }
    Section &reportFooter() { return *m_reportFooter; }
    struct Group
    {
        Section *header;
        Section *footer;
    };
    // A group inside the groups added before it.
    Group addGroup(const QString &headerName, const QString &footerName, const QString &breakField = QString());
    const std::vector<Group> &groups() const { return m_groups; }

    // Sections in print order; by name (letter case ignored; nullptr when absent).
    std::vector<Section *> sections() const;
    Section *section(const QString &name) const;
    Control *control(const QString &name) const; // in any section
    template <class T>
    T *control(const QString &name) const
    {
        return dynamic_cast<T *>(control(name));
    }

    DataControl &dataControl() { return m_data; }
    PageSettings &pageSettings() { return m_page; }
    // The width the sections are laid out in; 0: the page width less the side margins.
    double printWidth = 0;
    // The name of the print job and the title of the document; empty: the report's title.
    QString documentNameText;
    // Pages that never print on both sides of the paper (envelopes, label sheets).
    bool oneSidedPages = false;

    // ---- events (handlers of subclasses)
    virtual void reportStart() {}
    virtual void reportEnd() {}
    virtual void pageStart() {}
    virtual void noData() {}

    // ---- during a run
    // Ends the run without pages (from report start or no data).
    void cancel() { m_cancelled = true; }
    int pageNumber() const { return m_pageNumber; }
    // The current row's value of a column (Null when the column or the row is not there).
    QVariant fieldValue(const QString &column) const;
    bool hasRows() const { return m_data.recordset().recordCount() > 0; }

    // ---- properties by name
    [[nodiscard]] bool setProperty(const QString &name, const QVariant &value) override;
    bool hasProperty(const QString &name) const;
    // The value last set (Null when never set).
    QVariant property(const QString &name) const;
    double engineWidth() const { return m_engineWidth; }
    double engineHeight() const { return m_engineHeight; }

    // ---- IReportObject
    QString definitionName() const override { return m_definitionName; }
    // The system's default printer until one is given (looked up when first asked for, so
    // sub-reports and reports that never touch the printer cost no printer query).
    const ReportPrinter &printer() const override;
    void setPrinter(const ReportPrinter &printer) override { m_printer = printer; }
    ReportPrinter &printerObject();
    bool run() override;
    bool hasRun() const override { return m_hasRun; }
    void stop() override { m_stopped = true; }
    void setPageHandler(std::function<void(int pageCount)> handler) override { m_pageHandler = std::move(handler); }
    QList<Notice> notes() const override { return m_notes; }
    QString errorText() const override { return m_error; }
    const ReportDoc::Document &document() const override { return m_document; }
    // The name given, else what the report prints as its title (the caption of lblReportName),
    // else the name of its definition.
    QString documentName() const override;
    std::unique_ptr<IReportObject> remade() const override;
    // How a new object of this report is made (the factory's way); without it remade() is null.
    void setRemaker(std::function<std::unique_ptr<Report>()> remaker) { m_remaker = std::move(remaker); }

protected:
    // Keeps a note for the screen that runs the report (notes()).
    void note(const Notice &notice) { m_notes.append(notice); }
    // Declares a property; its value is kept (see property()) and handed to apply, when given.
    void declareProperty(const QString &name, std::function<void(const QVariant &)> apply = {});
    // Replaces the kept value of a declared property (a setter that keeps a rewritten form).
    void keepProperty(const QString &name, const QVariant &value);

private:
    friend class LayoutRun;
    struct Declared
    {
        QString name;
        QVariant value;
        std::function<void(const QVariant &)> apply;
    };

    QString m_definitionName;
    std::unique_ptr<Section> m_reportHeader;
    std::unique_ptr<Section> m_pageHeader;
    std::unique_ptr<Section> m_detail;
    std::unique_ptr<Section> m_pageFooter;
    std::unique_ptr<Section> m_reportFooter;
    std::vector<std::unique_ptr<Section>> m_groupSections;
    std::vector<Group> m_groups;
    DataControl m_data;
    PageSettings m_page;
    mutable std::optional<ReportPrinter> m_printer;
    QHash<QString, Declared> m_properties; // by lower-case name
    QStringList m_propertiesSet;           // lower-case names in the order they were first set
    std::function<std::unique_ptr<Report>()> m_remaker;
    double m_engineWidth = 0;
    double m_engineHeight = 0;

    ReportDoc::Document m_document;
    std::function<void(int)> m_pageHandler;
    QList<Notice> m_notes;
    QString m_error;
    bool m_hasRun = false;
    bool m_runResult = false;
    bool m_cancelled = false;
    bool m_stopped = false;
    int m_pageNumber = 0;
    int m_currentRow = -1;
};

} // namespace Engine
