#include "reports_lib/engine.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/localetext.h"
#include "platform/memorytuning.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/expression.h"
#include "reports_lib/reportformat.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace Engine {

using namespace ReportDoc;

// ---- controls ------------------------------------------------------------------------------------

void Field::setValue(const QVariant &value)
{
    m_value = value;
    m_textSet = false;
    m_formattedValid = false;
}

QString Field::text() const
{
    if (m_textSet)
        return m_text;
    // A field is measured and then placed: the value is formatted once for both.
    if (!m_formattedValid || m_formattedWith != outputFormat) {
        m_formatted = ReportFormat::apply(m_value, outputFormat);
        m_formattedWith = outputFormat;
        m_formattedValid = true;
    }
    return m_formatted;
}

void Field::setText(const QString &text)
{
    m_text = text;
    m_value = text;
    m_textSet = true;
    m_formattedValid = false;
    m_wholeNumberValid = false;
}

namespace {

// A whole number a report set as a field's text ("12", "-3", "۱۲" in the locale's digits); nullopt
// for any other text.
std::optional<double> wholeNumberText(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,15}$"));
    // most texts are names: no need to ask the expression
    if (text.isEmpty() || text.size() > 16 || !(text.front().isDigit() || text.front() == QLatin1Char('-')))
        return std::nullopt;
    const QString latin = LocaleText::latinDigits(text);
    if (!whole.match(latin).hasMatch())
        return std::nullopt;
    return latin.toDouble();
}

} // namespace

std::optional<double> Field::wholeNumber() const
{
    if (!m_wholeNumberValid) {
        m_wholeNumber = wholeNumberText(m_text);
        m_wholeNumberValid = true;
    }
    return m_wholeNumber;
}

ReportDoc::FigureKind Field::figureKind() const
{
    if (m_textSet)
        return wholeNumber() ? ReportDoc::FigureKind::Number : ReportDoc::FigureKind::None;
    return ReportFormat::figure(m_value, outputFormat).kind;
}

double Field::figureValue() const
{
    if (m_textSet)
        return wholeNumber().value_or(0);
    return ReportFormat::figure(m_value, outputFormat).value;
}

void Field::makePageNumber()
{
    summaryType = SummaryType::PageCount;
    summaryRunning = SummaryRunning::All;
}

void Field::makePageCount()
{
    summaryType = SummaryType::PageCount;
    summaryRunning = SummaryRunning::None;
}

void TextControl::setBorder(int style, const QColor &color)
{
    for (BorderSide *side : {&borderTop, &borderBottom, &borderLeft, &borderRight})
        *side = BorderSide{style, color};
}

bool CheckBox::isChecked() const
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double n = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return n != 0;
        return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return value.toDouble() != 0 || value.toBool();
}

bool Image::load(const QString &path)
{
    QImage loaded;
    if (!QFileInfo(path).isFile() || !loaded.load(path))
        return false;
    picture = loaded;
    return true;
}

void Line::set(double fromX, double fromY, double toX, double toY)
{
    x1 = fromX;
    y1 = fromY;
    x2 = toX;
    y2 = toY;
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    width = std::abs(x2 - x1);
    height = std::abs(y2 - y1);
}

SubReport::SubReport() : Control(ControlKind::SubReport)
{
}

SubReport::~SubReport() = default;

void SubReport::setReport(std::unique_ptr<Report> report)
{
    m_report = std::move(report);
}

Control *Controls::item(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)].get() : nullptr;
}

Control *Controls::item(const QString &name) const
{
    for (const auto &control : m_items) {
        if (control->name.compare(name, Qt::CaseInsensitive) == 0)
            return control.get();
    }
    return nullptr;
}

namespace {

template <class T>
T *sizedAsText(T *control)
{
    control->width = twipsPerInch;
    control->height = std::ceil(textHeight(control->font));
    return control;
}

} // namespace

Control *Controls::add(const QString &kind)
{
    if (kind == QLatin1String("DDActiveReports2.Label"))
        return sizedAsText(add<Label>(QString()));
    if (kind == QLatin1String("DDActiveReports2.Field"))
        return sizedAsText(add<Field>(QString()));
    if (kind == QLatin1String("DDActiveReports2.CheckBox")) {
        auto *box = add<CheckBox>(QString());
        box->width = 195;
        box->height = 195;
        return box;
    }
    return nullptr;
}

// ---- page settings and data ----------------------------------------------------------------------

PageSettings::PageSettings()
{
    setPaperSize(PaperSizes::usualFor(QLocale()));
}

void PageSettings::setPaperSize(int id)
{
    m_paperSize = qint16(id);
    if (id >= PaperSizes::firstCustom) {
        m_explicit = true;
        return;
    }
    const QSizeF standard = PaperSizes::twips(id);
    if (standard.isValid()) {
        m_paperWidth = standard.width();
        m_paperHeight = standard.height();
        m_explicit = false;
    }
}

void PageSettings::setPaperWidth(double twips)
{
    if (!m_explicit && orientation == 2)
        m_paperHeight = m_paperWidth;
    m_paperWidth = twips;
    m_explicit = true;
}

void PageSettings::setPaperHeight(double twips)
{
    if (!m_explicit && orientation == 2)
        m_paperWidth = m_paperHeight;
    m_paperHeight = twips;
    m_explicit = true;
}

QSizeF PageSettings::pageSize(int printerOrientation) const
{
    if (m_explicit)
        return QSizeF(m_paperWidth, m_paperHeight);
    const int turn = orientation != 0 ? orientation : printerOrientation;
    return turn == 2 ? QSizeF(m_paperHeight, m_paperWidth) : QSizeF(m_paperWidth, m_paperHeight);
}

void DataControl::setRecordset(Recordset rows)
{
    m_given = std::move(rows);
}

void DataControl::open()
{
    if (m_given) {
        m_rows = *m_given;
    } else if (source.trimmed().isEmpty()) {
        m_rows = Recordset();
    } else {
        Connection connection(connectionString);
        if (!connection.isOpen())
            throw DbError(DbError::Kind::NotOpen,
                          QStringLiteral("The database \"%1\" could not be opened.").arg(connectionString));
        m_rows = connection.query(source, parameters);
    }
    m_rows.moveFirst();
    m_open = true;
}

void DataControl::close()
{
    m_open = false;
}

// ---- the layout of one run -----------------------------------------------------------------------

namespace {

constexpr double epsilon = 0.5;
constexpr int maxSkippedPasses = 100000;

// The column a field reads; a name that fits several columns stops the run.
int resolvedColumn(const Recordset &rows, const QString &column)
{
    const int index = rows.resolveField(column);
    if (index == Recordset::ambiguousField)
        throw std::runtime_error(QStringLiteral("The report reads \"%1\", but its query returns more than one column "
                                                "of that name and does not tell which is meant.")
                                     .arg(column)
                                     .toStdString());
    return index;
}

QVariant addValues(const QVariant &sum, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sum;
    auto integral = [](const QVariant &v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Bool
               || v.typeId() == QMetaType::Short || v.typeId() == QMetaType::UInt;
    };
    QVariant number = value;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // a figure a report wrote in the locale's digits adds up as well
        const QString text = LocaleText::latinDigits(value.toString().trimmed());
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            number = whole;
        else {
            const double d = text.toDouble(&ok);
            if (!ok)
                return sum;
            number = d;
        }
    }
    if (value.typeId() == QMetaType::Bool)
        number = qlonglong(value.toBool() ? -1 : 0);
    if (!sum.isValid() || sum.isNull())
        return integral(number) ? QVariant(number.toLongLong()) : QVariant(number.toDouble());
    if (integral(sum) && integral(number))
        return QVariant(sum.toLongLong() + number.toLongLong());
    return QVariant(sum.toDouble() + number.toDouble());
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    const auto numeric = [](const QVariant &v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
    };
    if (numeric(a) && numeric(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

LineStyle lineStyleOf(int borderStyle)
{
    return borderStyle >= 2 && borderStyle <= 5 ? LineStyle(borderStyle) : LineStyle::Solid;
}

// A border drawn all round in one solid style is an outlined box; other borders are their sides.
void addBorder(QList<Item> &out, const TextControl &control, const QRectF &rect)
{
    const BorderSide &top = control.borderTop;
    const auto same = [&](const BorderSide &side) { return side.style == top.style && side.color == top.color; };
    if (top.style != 0 && lineStyleOf(top.style) == LineStyle::Solid && same(control.borderBottom)
        && same(control.borderLeft) && same(control.borderRight)) {
        out.append(BoxItem{rect, QColor(), top.color, 15.0});
        return;
    }
    const auto side = [&](const BorderSide &border, QPointF from, QPointF to) {
        if (border.style != 0)
            out.append(LineItem{from, to, border.color, 15.0, lineStyleOf(border.style)});
    };
    side(control.borderTop, rect.topLeft(), rect.topRight());
    side(control.borderBottom, rect.bottomLeft(), rect.bottomRight());
    side(control.borderLeft, rect.topLeft(), rect.bottomLeft());
    side(control.borderRight, rect.topRight(), rect.bottomRight());
}

HAlign hAlignOf(int alignment)
{
    return alignment == 1 ? HAlign::Right : alignment == 2 ? HAlign::Center : HAlign::Left;
}

VAlign vAlignOf(int alignment)
{
    return alignment == 1 ? VAlign::Middle : alignment == 2 ? VAlign::Bottom : VAlign::Top;
}

bool quarterTurn(int angle)
{
    const int a = ((angle % 3600) + 3600) % 3600;
    return a == 900 || a == 2700;
}

// How many lines of the font fit in height (at least one).
int linesThatFit(const FontSpec &font, double height)
{
    const double first = textHeight(font);
    if (height <= first)
        return 1;
    return 1 + int(std::floor((height - first) / lineSpacing(font) + 1e-6));
}

// The height lines of text need.
double heightOfLines(const FontSpec &font, int lines)
{
    return lines <= 0 ? 0 : textHeight(font) + lineSpacing(font) * (lines - 1);
}

void translateItem(Item &item, const QPointF &by)
{
    std::visit(
        [&](auto &it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                it.from += by;
                it.to += by;
            } else {
                it.rect.translate(by);
            }
        },
        item);
}

// The smallest size a figure's font steps down to: the smallest a report prints its words in.
constexpr double smallestFigureSize = smallestWholeWordSize;

struct FigureFit
{
    double left = 0;
    double width = 0;
    FontSpec font;
    QStringList lines; // a text broken between its words where one line does not fit; empty: one line
};

// The text broken between its words into lines no wider than room, none of its words cut; empty
// when it takes one line or a word alone is wider than room.
QStringList figureWordLines(const QString &text, const FontSpec &font, double room)
{
    const QStringList lines = breakLines(text, font, room);
    if (lines.size() < 2 || lines.join(QLatin1Char(' ')) != text.simplified())
        return {};
    for (const QString &line : lines)
        if (lineWidth(line, font) > room + 0.01)
            return {};
    return lines;
}

// Where a figure prints, on one line, within a section of width sectionWidth whose other controls
// stand in others (positions within the section). The edge it is aligned to stays where the report
// put it, so that its column lines up; on its other side (both sides when centred) it keeps clear of
// the next control of its row, or stays within the section. A figure wider than its box
// takes the free space there; one that still does not fit prints in a font stepped down by half
// points until it does, to smallestFigureSize at the least (the reports share their columns' width
// so that their figures fit at that size). A text that may wrap (a date or a time of words) takes
// two or more lines between its words where they fit the box's height at a larger size than one
// line would, and wraps at the smallest size where nothing else fits. A figure still too wide at
// the smallest size is never cut: it takes the width it needs, reaching past the free space on
// the side it is not aligned to. The box given back holds the box and the figure.
FigureFit fitFigure(const TextControl &field, const QString &text, const QRectF &box, const QList<QRectF> &others,
                    double sectionWidth, bool mayWrap = false)
{
    double freeLeft = std::min(0.0, box.left());
    double freeRight = std::max(sectionWidth, box.right());
    bool neighbourLeft = false;
    bool neighbourRight = false;
    for (const QRectF &other : others) {
        if (other.top() >= box.bottom() - epsilon || box.top() >= other.bottom() - epsilon)
            continue; // another row
        if (other.right() <= box.left() + epsilon && other.right() >= freeLeft) {
            freeLeft = other.right();
            neighbourLeft = true;
        } else if (other.left() >= box.right() - epsilon && other.left() <= freeRight) {
            freeRight = other.left();
            neighbourRight = true;
        }
    }
    freeLeft = std::min(box.left() + box.width() / 4, freeLeft + (neighbourLeft ? figureClearance : 0));
    freeRight = std::max(box.right() - box.width() / 4, freeRight - (neighbourRight ? figureClearance : 0));
    const double room = field.alignment == 1   ? box.right() - freeLeft
                        : field.alignment == 0 ? freeRight - box.left()
                                               : freeRight - freeLeft;
    FigureFit fit{box.left(), box.width(), field.font, {}};
    for (;;) {
        if (lineWidth(text, fit.font) <= room + 0.01)
            break;
        if (mayWrap) {
            fit.lines = figureWordLines(text, fit.font, room);
            if (!fit.lines.isEmpty() && (heightOfLines(fit.font, int(fit.lines.size())) <= box.height() + 0.01
                                         || fit.font.size <= smallestFigureSize))
                break;
            fit.lines.clear();
        }
        if (fit.font.size <= smallestFigureSize)
            break;
        fit.font.size = std::max(smallestFigureSize, fit.font.size - 0.5);
    }
    double needed = 0;
    if (fit.lines.isEmpty())
        needed = lineWidth(text, fit.font);
    for (const QString &line : std::as_const(fit.lines))
        needed = std::max(needed, lineWidth(line, fit.font));
    const bool tooWide = needed > room + 0.01; // at the smallest size
    if (field.alignment == 1) {
        fit.left = std::min(box.left(), tooWide ? box.right() - needed : std::max(freeLeft, box.right() - needed));
        fit.width = box.right() - fit.left;
    } else if (field.alignment == 0) {
        fit.width = std::max(box.width(), tooWide ? needed : std::min(freeRight - box.left(), needed));
    } else if (needed > box.width()) {
        // centred on the box, moved only as far as the free space makes it
        double inkLeft = box.center().x() - needed / 2;
        if (!tooWide)
            inkLeft = std::max(freeLeft, std::min(inkLeft, freeRight - needed));
        fit.left = inkLeft;
        fit.width = needed;
    }
    return fit;
}

// Where a one-line text's baseline stands below its box's top, as the renderer places it.
double figureBaseline(VAlign valign, const FontSpec &font, double boxHeight)
{
    const double free = boxHeight - textHeight(font);
    return (valign == VAlign::Middle ? free / 2 : valign == VAlign::Bottom ? free : 0.0) + textAscent(font);
}

// A column of figures: one alignment, one edge they are aligned to, one font.
using FigureColumn = std::tuple<int, qint64, double, QString, bool, bool>;

// A figure printed at a smaller size, on the baseline it had.
void shrinkFigure(TextItem &text, double size)
{
    FontSpec smaller = text.font;
    smaller.size = size;
    text.rect.translate(0, figureBaseline(text.valign, text.font, text.rect.height())
                               - figureBaseline(text.valign, smaller, text.rect.height()));
    text.font = smaller;
}

// Dates and times side by side in one row (their lines overlap by half their height) print at one
// size, the smallest of them: a received date beside a thank-you date.
void evenShownFigureRows(QList<Item> &items)
{
    QList<TextItem *> shown;
    for (Item &item : items) {
        if (auto *text = std::get_if<TextItem>(&item); text && text->figureFullSize > 0 && text->figure == FigureKind::Shown)
            shown.append(text);
    }
    const auto sameRow = [](const TextItem &a, const TextItem &b) {
        const double overlap = std::min(a.rect.bottom(), b.rect.bottom()) - std::max(a.rect.top(), b.rect.top());
        return overlap > std::min(a.rect.height(), b.rect.height()) / 2;
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            TextItem &a = *shown[i];
            TextItem &b = *shown[j];
            if (a.font.size == b.font.size || !sameRow(a, b))
                continue;
            shrinkFigure(a.font.size > b.font.size ? a : b, std::min(a.font.size, b.font.size));
        }
    }
}

// The figures of one column of a page print at one size, the smallest any of them needed on this
// page or on an earlier one (smallest carries it from page to page), each on its own baseline: a
// column of amounts does not change size from row to row. Dates and times of one row print at one
// size too (evenShownFigureRows).
void evenFigureSizes(QList<Item> &items, std::map<FigureColumn, double> &smallest)
{
    using ColumnKey = FigureColumn;
    const auto columnOf = [](const TextItem &text) {
        const double edge = text.align == HAlign::Right  ? text.rect.right()
                            : text.align == HAlign::Left ? text.rect.left()
                                                         : text.rect.center().x();
        return ColumnKey{int(text.align), std::llround(edge), text.figureFullSize, text.font.name, text.font.bold, text.font.italic};
    };
    // Twice: a column's size may part a row's dates, and a row's size a column.
    for (int round = 0; round < 2; ++round) {
        evenShownFigureRows(items);
        for (const Item &item : std::as_const(items)) {
            if (const auto *text = std::get_if<TextItem>(&item); text && text->figureFullSize > 0) {
                const auto [at, added] = smallest.try_emplace(columnOf(*text), text->font.size);
                if (!added)
                    at->second = std::min(at->second, text->font.size);
            }
        }
        for (Item &item : items) {
            auto *text = std::get_if<TextItem>(&item);
            if (!text || text->figureFullSize <= 0)
                continue;
            if (const double size = smallest.at(columnOf(*text)); size < text->font.size)
                shrinkFigure(*text, size);
        }
    }
    for (Item &item : items) {
        if (auto *text = std::get_if<TextItem>(&item))
            text->figureFullSize = 0;
    }
}

// A text of several lines cut between page lines: each part's text is what its lines show, the
// text's own line breaks kept. Lines that are not pieces of the text leave both texts whole.
void splitTextAtLine(TextItem &first, TextItem &rest, int firstLines)
{
    const QString &whole = first.text;
    qsizetype at = 0;
    for (int i = 0; i <= firstLines && i < first.lines.size(); ++i) {
        const QString line = first.lines.at(i).trimmed();
        const qsizetype found = line.isEmpty() ? at : whole.indexOf(line, at);
        if (found < 0)
            return;
        if (i == firstLines) {
            QString head = whole.left(found);
            while (!head.isEmpty() && head.back().isSpace())
                head.chop(1);
            rest.text = whole.mid(found);
            first.text = head;
            return;
        }
        at = found + line.size();
    }
}

double itemTop(const Item &item)
{
    return std::visit(
        [](const auto &it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, LineItem>)
                return std::min(it.from.y(), it.to.y());
            else
                return it.rect.top();
        },
        item);
}

} // namespace

class LayoutRun
{
public:
    LayoutRun(Report &report, bool embedded, double embeddedWidth, int parentPage)
        : r(report), m_embedded(embedded), m_embeddedWidth(embeddedWidth), m_parentPage(parentPage)
    {
    }

    // Runs the report: false when it was cancelled. Errors of handlers and queries throw.
    bool execute();

    QList<Item> items; // embedded: the content, from (0, 0)
    double height = 0; // embedded: its height

private:
    struct Geometry
    {
        Control *control;
        double top;    // after the shift of controls above that grew
        double height; // after growth
        QList<Item> subItems;
        std::shared_ptr<const RichDocument> rich; // a rich-text box's value, built once
        // A growing field's text as it was measured, broken to the field's width: printed as it
        // stands when the text has not changed since.
        QString measuredText;
        QStringList measuredLines;
        // The lines stand as they are in a box of another width (a figure that took room beside it).
        bool linesFitted = false;
        // The size the measured lines fit in, smaller than the field's where a word is wider than
        // the field (breakLinesWhole); 0: the field's own.
        double measuredSize = 0;
    };
    // Where a section's controls are placed for one pass. Kept from pass to pass (see
    // MeasuredSlot): its lists keep their room instead of growing again for every section printed.
    struct Measured
    {
        std::vector<Geometry> controls;
        double height = 0;
        // scratch of the measuring: each control's extent and growth, and their order from the top
        struct Extent
        {
            double top;
            double bottom;
            double growth;
            double shift;
        };
        std::vector<Extent> extents;
        std::vector<size_t> order;
    };
    // A measure of the pool, one per section being laid out at once (a section whose placing
    // starts a new page lays out the page's headers before it is printed itself).
    class MeasuredSlot
    {
    public:
        explicit MeasuredSlot(LayoutRun &run) : m_run(run)
        {
            if (run.m_measuredInUse == run.m_measuredPool.size())
                run.m_measuredPool.push_back(std::make_unique<Measured>());
            m_measured = run.m_measuredPool[run.m_measuredInUse++].get();
        }
        ~MeasuredSlot() { --m_run.m_measuredInUse; }
        MeasuredSlot(const MeasuredSlot &) = delete;
        MeasuredSlot &operator=(const MeasuredSlot &) = delete;
        Measured &get() const { return *m_measured; }

    private:
        LayoutRun &m_run;
        Measured *m_measured = nullptr;
    };
    struct Late
    {
        int page;
        int item;
        QString format;
    };

    // rows and values
    QVariant columnValue(const QString &column, int row);
    QVariant sourceValue(const QString &dataField, int row);
    QVariant summaryValue(Field &field);
    int groupLevel(const QString &headerName) const;
    void computeBreaks();
    void startRow(int row);
    void bind(Section &section);

    // layout
    // Measures the section's controls into measured, refilling it.
    void measure(Section &section, Measured &measured);
    void output(Section &section, const Measured &measured, double x, double y, double width, QList<Item> &out,
              std::vector<int> *lateItems);
    void addText(QList<Item> &out, const TextControl &control, const QString &text, const QRectF &rect, bool late,
                 std::vector<int> *lateItems, const Geometry *measured = nullptr);
    // A text showing a figure (a field's, or a check box's caption of a date), whole and on one line
    // or, a date or a time of words, between its words (see fitFigure); boxLeft and boxWidth are
    // the text's place in its section.
    struct FigureText
    {
        const TextControl &control;
        QString text;
        double boxLeft;
        double boxWidth;
        FigureKind kind;
        double value;
    };
    void addFigure(QList<Item> &out, const Measured &measured, const Geometry &figure, const FigureText &shown, double x,
                   double y, double width);
    // A repeated section is a group header printed again on a page its group goes on to.
    LayoutAction process(Section &section, bool repeated = false);
    bool inColumns(const Section &section) const;
    QPointF place(double sectionHeight, bool columns);
    void advance(double sectionHeight);
    void splitAcrossPages(QList<Item> items, double sectionBottom);
    double columnLeft(int column) const { return m_left + column * (m_columnWidth + m_columnSpacing); }
    void startBlock();
    void nextColumn();

    // group headers held on the page with what follows them
    struct Held
    {
        bool carried = false;
        QList<Item> items;
        std::vector<int> late; // page-count texts among the items
        double x = 0;
        double top = 0;
        double height = 0;
        bool columns = false;
    };
    void holdFrom(const QPointF &at, bool columns);
    void releaseHold();
    // The held sections, cut from the page to go on to the next column or page; none (and the
    // hold released) when they started no lower than floor, where moving them would gain nothing.
    Held takeHeld(double floor);
    void putHeld(const Held &held, double x);
    void endGroup(int level);
    void repeatGroupHeaders();

    // pages
    void beginPage(bool first);
    void finishPage();
    void startPageItems();
    void newPage();

    Report &r;
    bool m_embedded;
    double m_embeddedWidth;
    int m_parentPage;

    // geometry
    QSizeF m_pageSize;
    double m_left = 0;
    double m_topMargin = 0;
    double m_printWidth = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = std::numeric_limits<double>::max();
    int m_columns = 1;
    double m_columnWidth = 0;
    double m_columnSpacing = 0;

    // flow
    double m_y = 0;
    bool m_inBlock = false;
    int m_column = 0;
    double m_blockTop = 0;
    double m_blockBottom = 0;

    // hold: sections placed since m_holdFrom (an index into the page's items) move on with the
    // section that follows them
    int m_holdFrom = -1;
    double m_holdX = 0;
    double m_holdTop = 0;
    int m_holdColumn = 0;
    bool m_holdInColumns = false;
    int m_holdWholeGroup = -1;       // the level of a group held whole, else -1
    std::vector<int> m_heldLevels;   // group headers among the held sections
    std::vector<bool> m_groupOpen;   // per level: its header printed, its footer not yet

    // page: the items placed so far, and the finished page (its header, then its body) as it is
    // stored; both keep their room from page to page
    Page m_page;
    Page m_finished;
    bool m_pageOpen = false;
    bool m_headerShown = false;
    double m_headerTop = 0;
    Measured m_headerMeasure;
    std::vector<int> m_pageLate; // indices of page-count texts among the page's items
    std::vector<Late> m_late;
    std::map<FigureColumn, double> m_figureColumns; // the size each column of figures prints at so far
    std::vector<std::unique_ptr<Measured>> m_measuredPool;
    size_t m_measuredInUse = 0;
    QList<QRectF> m_figureNeighbours; // addFigure's scratch

    // rows
    int m_rowCount = 0;
    std::vector<int> m_breakLevel;
    QHash<QString, int> m_columnIndex;
    QHash<QString, std::shared_ptr<ReportExpression>> m_expressions;
    std::vector<Field *> m_summaries;
    QHash<Field *, QVariant> m_running;
    QHash<Field *, QPair<int, QVariant>> m_totals; // scope start row and total
};

QVariant LayoutRun::columnValue(const QString &column, int row)
{
    const Recordset &rows = r.m_data.recordset();
    if (row < 0 || row >= rows.recordCount())
        return QVariant();
    auto it = m_columnIndex.constFind(column);
    if (it == m_columnIndex.constEnd())
        it = m_columnIndex.insert(column, resolvedColumn(rows, column));
    return it.value() < 0 ? QVariant() : rows.at(row, it.value());
}

QVariant LayoutRun::sourceValue(const QString &dataField, int row)
{
    if (dataField.startsWith(QLatin1Char('='))) {
        auto it = m_expressions.constFind(dataField);
        if (it == m_expressions.constEnd())
            it = m_expressions.insert(dataField, std::make_shared<ReportExpression>(dataField.mid(1)));
        return it.value()->evaluate([&](const QString &column) { return columnValue(column, row); });
    }
    return columnValue(dataField, row);
}

int LayoutRun::groupLevel(const QString &headerName) const
{
    for (size_t i = 0; i < r.m_groups.size(); ++i) {
        if (r.m_groups[i].header->name.compare(headerName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void LayoutRun::computeBreaks()
{
    const int levels = int(r.m_groups.size());
    m_breakLevel.assign(size_t(m_rowCount), levels);
    if (m_rowCount > 0)
        m_breakLevel[0] = 0;
    for (int level = 0; level < levels; ++level) {
        const QString &field = r.m_groups[size_t(level)].header->dataField;
        if (field.isEmpty())
            continue;
        QVariant previous = sourceValue(field, 0);
        for (int row = 1; row < m_rowCount; ++row) {
            const QVariant key = sourceValue(field, row);
            if (!sameKey(key, previous) && m_breakLevel[size_t(row)] > level)
                m_breakLevel[size_t(row)] = level;
            previous = key;
        }
    }
}

QVariant LayoutRun::summaryValue(Field &field)
{
    const int row = r.m_currentRow;
    if (field.summaryRunning != SummaryRunning::None)
        return m_running.value(&field);
    // The total of the whole scope: the report, or the instance of the group holding the row.
    int level = field.summaryType == SummaryType::SubTotal ? groupLevel(field.summaryGroup) : -1;
    int first = 0;
    int last = m_rowCount - 1;
    if (level >= 0 && row >= 0) {
        first = row;
        while (first > 0 && m_breakLevel[size_t(first)] > level)
            --first;
        last = row;
        while (last + 1 < m_rowCount && m_breakLevel[size_t(last + 1)] > level)
            ++last;
    }
    const auto cached = m_totals.constFind(&field);
    if (cached != m_totals.constEnd() && cached->first == first)
        return cached->second;
    QVariant total;
    for (int i = first; i <= last; ++i)
        total = addValues(total, sourceValue(field.dataField, i));
    m_totals.insert(&field, qMakePair(first, total));
    return total;
}

void LayoutRun::startRow(int row)
{
    r.m_currentRow = row;
    r.m_data.recordset().setPosition(row);
    const int breakLevel = m_breakLevel[size_t(row)];
    for (Field *field : m_summaries) {
        if (field->summaryRunning == SummaryRunning::None)
            continue;
        if (field->summaryRunning == SummaryRunning::Group) {
            int level = field->summaryType == SummaryType::SubTotal ? groupLevel(field->summaryGroup) : -1;
            if (row == 0 || (level >= 0 && breakLevel <= level))
                m_running.remove(field);
        }
        m_running[field] = addValues(m_running.value(field), sourceValue(field->dataField, row));
    }
    // The detail's fields hold the row from the start, so a page that a group header of this row
    // begins already sees it (page start handlers read them).
    bind(*r.m_detail);
}

void LayoutRun::bind(Section &section)
{
    const int row = r.m_currentRow;
    for (const auto &control : section.controls) {
        if (control->kind() == ControlKind::Field) {
            auto *field = static_cast<Field *>(control.get());
            switch (field->summaryType) {
            case SummaryType::PageCount:
                field->setValue(field->summaryRunning == SummaryRunning::None ? QVariant()
                                                                               : QVariant(r.m_pageNumber));
                break;
            case SummaryType::GrandTotal:
            case SummaryType::SubTotal:
                field->setValue(summaryValue(*field));
                break;
            case SummaryType::None:
                if (!field->dataField.isEmpty())
                    field->setValue(sourceValue(field->dataField, row));
                break;
            }
        } else if (control->kind() == ControlKind::CheckBox) {
            auto *box = static_cast<CheckBox *>(control.get());
            if (!box->dataField.isEmpty())
                box->value = sourceValue(box->dataField, row);
        }
    }
}

void LayoutRun::measure(Section &section, Measured &m)
{
    m.controls.clear();
    m.height = 0;
    std::vector<Measured::Extent> &entries = m.extents;
    entries.clear();
    for (const auto &owned : section.controls) {
        Control *control = owned.get();
        if (!control->visible)
            continue;
        double top = control->top;
        double bottom = control->top + control->height;
        if (auto *line = dynamic_cast<Line *>(control)) {
            top = std::min(line->y1, line->y2);
            bottom = std::max(line->y1, line->y2);
        }
        double growth = 0;
        Geometry g{control, top, bottom - top, {}, {}, {}, {}};
        if (auto *field = dynamic_cast<Field *>(control)) {
            // a figure stays on one line (see fitFigure)
            if (field->canGrow && field->angle % 3600 == 0 && field->figureKind() == FigureKind::None) {
                g.measuredText = field->text();
                WholeWordLines whole = breakLinesWhole(g.measuredText, field->font, field->width);
                g.measuredLines = std::move(whole.lines);
                g.measuredSize = whole.font.size;
                growth = std::max(0.0, heightOfLines(whole.font, int(g.measuredLines.size())) - field->height);
            }
        } else if (auto *rich = dynamic_cast<RichTextBox *>(control)) {
            if (rich->document) {
                g.rich = rich->document;
            } else if (!rich->content.isEmpty()) {
                g.rich = RichDocument::forBox(rich->content, rich->width);
                if (rich->canGrow)
                    growth = std::max(0.0, g.rich->height() - rich->height);
            }
        } else if (auto *sub = dynamic_cast<SubReport *>(control)) {
            if (Report *child = sub->report()) {
                child->m_cancelled = false;
                LayoutRun run(*child, true, sub->width, m_embedded ? m_parentPage : r.m_pageNumber);
                if (run.execute()) {
                    g.subItems = std::move(run.items);
                    growth = std::max(0.0, run.height - sub->height);
                }
            }
        }
        g.height += growth;
        m.controls.push_back(std::move(g));
        entries.push_back(Measured::Extent{top, bottom, growth, 0});
    }
    // A control moves down by as much as the controls wholly above it grew (and moved).
    std::vector<size_t> &order = m.order;
    order.resize(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Ordered from the top, controls at the same top kept in their order: a stable insertion sort,
    // which unlike std::stable_sort takes no buffer of its own for each section printed.
    for (size_t k = 1; k < order.size(); ++k) {
        const size_t index = order[k];
        size_t at = k;
        for (; at > 0 && entries[index].top < entries[order[at - 1]].top; --at)
            order[at] = order[at - 1];
        order[at] = index;
    }
    double deepest = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        Measured::Extent &e = entries[order[k]];
        for (size_t j = 0; j < k; ++j) {
            const Measured::Extent &above = entries[order[j]];
            if (above.bottom <= e.top + epsilon && above.growth + above.shift > 0)
                e.shift = std::max(e.shift, above.shift + above.growth);
        }
        m.controls[order[k]].top = e.top + e.shift;
        deepest = std::max(deepest, e.shift + e.growth);
    }
    m.height = section.height + deepest;
}

void LayoutRun::addText(QList<Item> &out, const TextControl &control, const QString &text, const QRectF &rect,
                        bool late, std::vector<int> *lateItems, const Geometry *measured)
{
    TextItem item;
    item.rect = rect;
    item.text = text;
    item.font = control.font;
    item.color = control.foreColor;
    item.align = hAlignOf(control.alignment);
    item.valign = vAlignOf(control.verticalAlignment);
    item.angle = control.angle;
    item.background = control.backColor;
    const QSizeF frame = quarterTurn(control.angle) ? rect.size().transposed() : rect.size();
    const bool broken = measured && !measured->measuredLines.isEmpty()
                        && (frame.width() == control.width || measured->linesFitted) && measured->measuredText == text;
    if (broken) {
        item.lines = measured->measuredLines;
        if (measured->measuredSize > 0)
            item.font.size = measured->measuredSize;
    } else {
        WholeWordLines whole = breakLinesWhole(text, control.font, frame.width());
        item.lines = std::move(whole.lines);
        item.font = whole.font;
    }
    const int fit = linesThatFit(item.font, frame.height());
    if (item.lines.size() > fit)
        item.lines = item.lines.mid(0, fit);
    if (late && lateItems)
        lateItems->push_back(int(out.size()));
    out.append(std::move(item));
    addBorder(out, control, rect);
}

void LayoutRun::addFigure(QList<Item> &out, const Measured &measured, const Geometry &figure, const FigureText &shown,
                          double x, double y, double width)
{
    const TextControl &field = shown.control;
    // what stands beside it: a control that shows nothing (an empty text) leaves its space free
    QList<QRectF> &others = m_figureNeighbours;
    others.clear();
    for (const Geometry &g : measured.controls) {
        const Control *other = g.control;
        if (&g == &figure || !other->visible || other->kind() == ControlKind::Line)
            continue;
        if (const auto *text = dynamic_cast<const Field *>(other); text && text->text().isEmpty())
            continue;
        if (const auto *caption = dynamic_cast<const Label *>(other); caption && caption->caption.isEmpty())
            continue;
        others.append(QRectF(other->left, g.top, other->width, g.height));
    }
    const QString &text = shown.text;
    const FigureFit fit = fitFigure(field, text, QRectF(shown.boxLeft, figure.top, shown.boxWidth, figure.height), others, width,
                                    shown.kind == FigureKind::Shown);
    const qsizetype at = out.size();
    Geometry oneLine{figure.control, figure.top, figure.height, {}, {}, text,
                     fit.lines.isEmpty() ? QStringList{text} : fit.lines, true};
    // A figure in a smaller font stands on its row's baseline, where the field's own font puts it;
    // one of several lines starts at the box's top.
    const VAlign valign = vAlignOf(field.verticalAlignment);
    const double baselineShift = fit.lines.isEmpty() ? figureBaseline(valign, field.font, figure.height)
                                                           - figureBaseline(valign, fit.font, figure.height)
                                                     : 0.0;
    addText(out, field, text, QRectF(x + fit.left, y + figure.top + baselineShift, fit.width, figure.height), false, nullptr, &oneLine);
    auto &item = std::get<TextItem>(out[at]);
    item.font = fit.font;
    item.lines = oneLine.measuredLines; // whole, in the font it fits in
    item.figure = shown.kind;
    item.figureValue = shown.value;
    item.figureFullSize = field.font.size;
}

void LayoutRun::output(Section &section, const Measured &measured, double x, double y, double width,
                     QList<Item> &out, std::vector<int> *lateItems)
{
    if (section.backColor.isValid())
        out.append(BoxItem{QRectF(x, y, width, measured.height), section.backColor, QColor(), 0});
    for (const Geometry &g : measured.controls) {
        Control *control = g.control;
        if (!control->visible)
            continue;
        const QRectF rect(x + control->left, y + g.top, control->width, g.height);
        switch (control->kind()) {
        case ControlKind::Label: {
            const auto *label = static_cast<Label *>(control);
            addText(out, *label, label->caption, rect, false, lateItems);
            break;
        }
        case ControlKind::Field: {
            const auto *field = static_cast<Field *>(control);
            const bool late = field->summaryType == SummaryType::PageCount
                              && field->summaryRunning == SummaryRunning::None;
            const FigureKind figure = late || field->angle % 3600 != 0 ? FigureKind::None : field->figureKind();
            if (figure != FigureKind::None) {
                addFigure(out, measured, g, FigureText{*field, field->text(), field->left, field->width, figure, field->figureValue()},
                          x, y, width);
                break;
            }
            addText(out, *field, late ? QString() : field->text(), rect, late && !m_embedded, lateItems, &g);
            break;
        }
        case ControlKind::CheckBox: {
            const auto *box = static_cast<CheckBox *>(control);
            const double side = std::min(195.0, std::max(60.0, std::min(rect.height(), rect.width())));
            const double boxTop = rect.top() + std::max(0.0, (std::min(rect.height(), textHeight(box->font)) - side) / 2);
            out.append(CheckBoxItem{QRectF(rect.left(), boxTop, side, side), box->isChecked()});
            if (!box->caption.isEmpty()) {
                const double gap = side + 60;
                if (box->captionWhole)
                    addFigure(out, measured, g,
                              FigureText{*box, box->caption, box->left + gap, std::max(0.0, box->width - gap), FigureKind::Shown, 0}, x,
                              y, width);
                else
                    addText(out, *box, box->caption,
                            QRectF(rect.left() + gap, rect.top(), std::max(0.0, rect.width() - gap), rect.height()), false,
                            lateItems);
            }
            break;
        }
        case ControlKind::Image: {
            const auto *image = static_cast<Image *>(control);
            if (!image->picture.isNull())
                out.append(ImageItem{rect, image->picture, ImageSizing(std::clamp(image->sizeMode, 0, 2))});
            break;
        }
        case ControlKind::Line: {
            const auto *line = static_cast<Line *>(control);
            const double shift = g.top - std::min(line->y1, line->y2);
            out.append(LineItem{QPointF(x + line->x1, y + line->y1 + shift), QPointF(x + line->x2, y + line->y2 + shift),
                                line->lineColor, std::max(1.0, line->lineWeight) * 15.0});
            break;
        }
        case ControlKind::RichText: {
            const auto *rich = static_cast<RichTextBox *>(control);
            if (rich->document)
                out.append(RichTextItem{rect, rich->document, rich->document->paged() ? 1 : 0});
            else if (!rich->content.isEmpty())
                out.append(RichTextItem{rect, g.rich ? g.rich : RichDocument::forBox(rich->content, rich->width), 0});
            break;
        }
        case ControlKind::SubReport:
            for (Item item : g.subItems) {
                translateItem(item, rect.topLeft());
                out.append(std::move(item));
            }
            break;
        }
    }
}

bool LayoutRun::inColumns(const Section &section) const
{
    if (m_embedded || m_columns <= 1)
        return false;
    if (section.type == SectionType::Detail)
        return true;
    return (section.type == SectionType::GroupHeader || section.type == SectionType::GroupFooter)
           && !section.acrossColumns;
}

void LayoutRun::startBlock()
{
    m_inBlock = true;
    m_column = 0;
    m_blockTop = m_y;
    m_blockBottom = m_y;
}

void LayoutRun::nextColumn()
{
    const bool heldHere = m_holdFrom >= 0 && m_holdInColumns && m_holdColumn == m_column;
    const Held held = takeHeld(heldHere ? m_blockTop : std::numeric_limits<double>::max());
    ++m_column;
    m_y = m_blockTop;
    if (held.carried)
        putHeld(held, columnLeft(m_column));
}

QPointF LayoutRun::place(double sectionHeight, bool columns)
{
    if (m_embedded)
        return QPointF(0, m_y);
    if (columns) {
        if (!m_inBlock)
            startBlock();
        while (m_y + sectionHeight > m_bodyBottom + epsilon) {
            if (m_y > m_blockTop + epsilon && m_column + 1 < m_columns) {
                nextColumn();
            } else if (m_y > m_bodyTop + epsilon) {
                newPage();
                if (!m_inBlock)
                    startBlock();
            } else {
                break; // taller than a whole column: it prints as it is
            }
        }
        return QPointF(columnLeft(m_column), m_y);
    }
    if (m_inBlock) {
        m_y = m_blockBottom;
        m_inBlock = false;
    }
    if (m_y + sectionHeight > m_bodyBottom + epsilon && m_y > m_bodyTop + epsilon)
        newPage();
    return QPointF(m_left, m_y);
}

void LayoutRun::advance(double sectionHeight)
{
    m_y += sectionHeight;
    if (m_inBlock)
        m_blockBottom = std::max(m_blockBottom, m_y);
}

LayoutAction LayoutRun::process(Section &section, bool repeated)
{
    bind(section);
    if (section.type == SectionType::Detail)
        section.layoutAction = LayoutAction::Print;
    if (section.onFormat)
        section.onFormat();
    const LayoutAction action =
        section.type == SectionType::Detail ? section.layoutAction : LayoutAction::Print;
    if (!section.visible)
        return action;
    const bool columns = inColumns(section);
    const double width = m_embedded ? m_embeddedWidth : columns ? m_columnWidth : m_printWidth;
    const MeasuredSlot slot(*this);
    Measured &measured = slot.get();
    measure(section, measured);
    if (section.followsEveryDetail && !m_embedded && m_y + measured.height > m_bodyBottom + epsilon) {
        // A spacer that does not fit ends the column (or the page).
        m_y = std::max(m_y, m_bodyBottom);
        return action;
    }
    const QPointF at = place(measured.height, columns);
    const int level = section.type == SectionType::GroupHeader ? groupLevel(section.name) : -1;
    const bool holds = !m_embedded && !repeated && level >= 0 && section.keepTogether != KeepTogether::None;
    if (holds) {
        if (m_holdFrom < 0)
            holdFrom(at, columns);
        m_heldLevels.push_back(level);
        if (section.keepTogether == KeepTogether::WholeGroup && m_holdWholeGroup < 0)
            m_holdWholeGroup = level;
    } else if (!repeated && m_holdWholeGroup < 0) {
        // What follows the held headers is placed: they stay where they are.
        releaseHold();
    }
    if (action == LayoutAction::NextPositionNoPrint) {
        advance(measured.height);
        return action;
    }
    if (section.onBeforePrint)
        section.onBeforePrint();
    if (!m_embedded && !columns && measured.height > m_bodyBottom - m_bodyTop + epsilon) {
        // Taller than a whole page: it goes on over the next pages.
        releaseHold();
        QList<Item> parts;
        output(section, measured, at.x(), at.y(), width, parts, nullptr);
        splitAcrossPages(std::move(parts), at.y() + measured.height);
        return action;
    }
    output(section, measured, at.x(), at.y(), width, m_embedded ? items : m_page.items,
         m_embedded ? nullptr : &m_pageLate);
    advance(measured.height);
    return action;
}

void LayoutRun::holdFrom(const QPointF &at, bool columns)
{
    m_holdFrom = int(m_page.items.size());
    m_holdX = at.x();
    m_holdTop = at.y();
    m_holdColumn = m_column;
    m_holdInColumns = columns;
}

void LayoutRun::releaseHold()
{
    m_holdFrom = -1;
    m_holdWholeGroup = -1;
    m_heldLevels.clear();
}

LayoutRun::Held LayoutRun::takeHeld(double floor)
{
    Held held;
    if (m_holdFrom < 0)
        return held;
    if (m_holdTop <= floor + epsilon) {
        releaseHold();
        return held;
    }
    held.carried = true;
    held.items = m_page.items.mid(m_holdFrom);
    m_page.items.resize(m_holdFrom);
    std::vector<int> stay;
    for (int index : m_pageLate) {
        if (index >= m_holdFrom)
            held.late.push_back(index - m_holdFrom);
        else
            stay.push_back(index);
    }
    m_pageLate = std::move(stay);
    held.x = m_holdX;
    held.top = m_holdTop;
    held.height = m_y - m_holdTop;
    held.columns = m_holdInColumns;
    m_holdFrom = -1; // taken; the held levels stay until the sections are put back
    return held;
}

void LayoutRun::putHeld(const Held &held, double x)
{
    holdFrom(QPointF(x, m_y), held.columns);
    const QPointF by(x - held.x, m_y - held.top);
    for (Item item : held.items) {
        translateItem(item, by);
        m_page.items.append(std::move(item));
    }
    for (int index : held.late)
        m_pageLate.push_back(m_holdFrom + index);
    advance(held.height);
}

void LayoutRun::endGroup(int level)
{
    m_groupOpen[size_t(level)] = false;
    Section &footer = *r.m_groups[size_t(level)].footer;
    if (!footer.followsEveryDetail)
        process(footer);
    if (m_holdWholeGroup == level)
        releaseHold();
}

void LayoutRun::repeatGroupHeaders()
{
    for (size_t level = 0; level < r.m_groups.size(); ++level) {
        Section &header = *r.m_groups[level].header;
        if (m_groupOpen[level] && header.repeatOnNewPage
            && std::find(m_heldLevels.begin(), m_heldLevels.end(), int(level)) == m_heldLevels.end())
            process(header, true);
    }
}

void LayoutRun::splitAcrossPages(QList<Item> pending, double sectionBottom)
{
    while (true) {
        const double bottom = m_bodyBottom;
        QList<Item> next;
        for (Item &item : pending) {
            if (itemTop(item) >= bottom - epsilon) {
                next.append(std::move(item));
                continue;
            }
            if (auto *text = std::get_if<TextItem>(&item); text && text->angle == 0 && text->rect.bottom() > bottom
                                                              && text->lines.size() > 1) {
                // The lines that fit stay; the others go on at the top of the next page.
                if (bottom - text->rect.top() < textHeight(text->font)) {
                    translateItem(item, QPointF(0, bottom - text->rect.top()));
                    next.append(std::move(item));
                    continue;
                }
                const int fit = linesThatFit(text->font, bottom - text->rect.top());
                if (fit < text->lines.size()) {
                    TextItem rest = *text;
                    rest.lines = text->lines.mid(fit);
                    splitTextAtLine(*text, rest, fit);
                    rest.rect = QRectF(text->rect.left(), bottom, text->rect.width(), text->rect.bottom() - bottom);
                    text->lines = text->lines.mid(0, fit);
                    text->rect.setHeight(bottom - text->rect.top());
                    next.append(std::move(rest));
                }
            } else if (auto *box = std::get_if<BoxItem>(&item); box && box->rect.bottom() > bottom) {
                BoxItem rest = *box;
                rest.rect = QRectF(box->rect.left(), bottom, box->rect.width(), box->rect.bottom() - bottom);
                box->rect.setBottom(bottom);
                next.append(rest);
            }
            m_page.items.append(std::move(item));
        }
        if (next.isEmpty())
            break;
        newPage();
        const double delta = m_y - bottom;
        for (Item &item : next)
            translateItem(item, QPointF(0, delta));
        sectionBottom += delta;
        pending = std::move(next);
    }
    m_y = std::max(m_y, sectionBottom);
}

void LayoutRun::beginPage(bool first)
{
    ++r.m_pageNumber;
    startPageItems();
    m_page.size = m_pageSize;
    m_pageOpen = true;
    m_pageLate.clear();
    m_y = m_topMargin;
    m_bodyTop = m_y;
    m_bodyBottom = m_pageSize.height() - r.m_page.bottomMargin
                   - (r.m_pageFooter->visible ? r.m_pageFooter->height : 0);
    r.pageStart();
    if (first)
        process(*r.m_reportHeader);
    Section &header = *r.m_pageHeader;
    bind(header);
    if (header.onFormat)
        header.onFormat();
    m_headerShown = header.visible;
    if (m_headerShown) {
        measure(header, m_headerMeasure);
        m_headerTop = m_y;
        m_y += m_headerMeasure.height;
    }
    m_bodyTop = m_y;
    m_page.bodyTop = m_bodyTop;
    m_page.bodyBottom = m_bodyBottom;
}

void LayoutRun::finishPage()
{
    if (!m_pageOpen)
        return;
    m_inBlock = false;
    Section &footer = *r.m_pageFooter;
    bind(footer);
    if (footer.onFormat)
        footer.onFormat();
    if (footer.visible) {
        const MeasuredSlot slot(*this);
        Measured &measured = slot.get();
        measure(footer, measured);
        if (footer.onBeforePrint)
            footer.onBeforePrint();
        output(footer, measured, m_left, m_pageSize.height() - r.m_page.bottomMargin - footer.height, m_printWidth,
             m_page.items, &m_pageLate);
    }
    // The page header shows its controls as they stand now that the page is complete, and comes
    // first on the page: the finished page is the header's items, then the body's.
    std::vector<int> headerLate;
    m_finished.items.clear();
    Section &header = *r.m_pageHeader;
    if (m_headerShown && header.visible) {
        if (header.onBeforePrint)
            header.onBeforePrint();
        output(header, m_headerMeasure, m_left, m_headerTop, m_printWidth, m_finished.items, &headerLate);
    }
    const int pageIndex = int(r.m_document.pages.size());
    const int headerCount = int(m_finished.items.size());
    for (int index : headerLate)
        m_late.push_back(Late{pageIndex, index, QString()});
    for (int index : m_pageLate)
        m_late.push_back(Late{pageIndex, index + headerCount, QString()});
    m_finished.items.append(std::move(m_page.items));
    m_finished.size = m_page.size;
    m_finished.bodyTop = m_page.bodyTop;
    m_finished.bodyBottom = m_page.bodyBottom;
    evenFigureSizes(m_finished.items, m_figureColumns);
    r.m_document.pages.append(m_finished);
    // Both lists keep their room for the next page; what they hold is stored.
    m_finished.items.clear();
    startPageItems();
    m_pageOpen = false;
    if (r.m_pageHandler) {
        // A copy: the handler may replace itself.
        const std::function<void(int)> handler = r.m_pageHandler;
        handler(int(r.m_document.pages.size()));
    }
}

void LayoutRun::startPageItems()
{
    // Cleared, not replaced: a page's list of items keeps the room the pages before it grew, so
    // laying out thousands of pages does not grow a list of the same size again on every page.
    m_page.items.clear();
    m_page.size = QSizeF();
    m_page.bodyTop = 0;
    m_page.bodyBottom = 0;
}

void LayoutRun::newPage()
{
    const Held held = takeHeld(m_bodyTop);
    finishPage();
    beginPage(false);
    repeatGroupHeaders();
    m_bodyTop = m_y;
    if (held.carried) {
        if (held.columns && !m_inBlock)
            startBlock();
        putHeld(held, held.columns ? columnLeft(m_column) : m_left);
    }
}

bool LayoutRun::execute()
{
    r.m_cancelled = false;
    r.reportStart();
    if (r.m_cancelled)
        return false;

    r.m_data.open();
    m_rowCount = r.m_data.recordset().recordCount();
    r.m_currentRow = -1;
    computeBreaks();
    for (Section *section : r.sections()) {
        for (const auto &control : section->controls) {
            auto *field = dynamic_cast<Field *>(control.get());
            if (field && (field->summaryType == SummaryType::GrandTotal || field->summaryType == SummaryType::SubTotal))
                m_summaries.push_back(field);
        }
    }

    if (m_rowCount == 0) {
        r.noData();
        if (r.m_cancelled)
            return false;
    }

    if (m_embedded) {
        r.m_pageNumber = m_parentPage;
        m_printWidth = m_embeddedWidth;
        m_y = 0;
    } else {
        m_pageSize = r.m_page.pageSize(r.m_printer ? r.m_printer->orientation() : 1);
        m_left = r.m_page.leftMargin;
        m_topMargin = r.m_page.topMargin;
        m_printWidth = r.printWidth > 0 ? r.printWidth
                                        : m_pageSize.width() - r.m_page.leftMargin - r.m_page.rightMargin;
        m_columns = std::max(1, r.m_detail->columnCount);
        m_columnSpacing = std::max(0.0, r.m_detail->columnSpacing);
        m_columnWidth = r.m_detail->columnWidth > 0
                            ? r.m_detail->columnWidth
                            : (m_printWidth - m_columnSpacing * (m_columns - 1)) / m_columns;
        r.m_pageNumber = 0;
        if (m_rowCount > 0) {
            // The first page starts with the first row's values in the detail's fields.
            r.m_currentRow = 0;
            r.m_data.recordset().setPosition(0);
            bind(*r.m_detail);
        }
        beginPage(true);
    }
    if (m_embedded)
        process(*r.m_reportHeader);

    const int levels = int(r.m_groups.size());
    m_groupOpen.assign(size_t(levels), false);
    int skipped = 0;
    for (int row = 0; row < m_rowCount && !r.m_stopped; ++row) {
        const int breakLevel = m_breakLevel[size_t(row)];
        if (row > 0) {
            for (int level = levels - 1; level >= breakLevel; --level)
                endGroup(level);
        }
        startRow(row);
        for (int level = breakLevel; level < levels; ++level) {
            process(*r.m_groups[size_t(level)].header);
            m_groupOpen[size_t(level)] = true;
        }
        while (true) {
            const LayoutAction action = process(*r.m_detail);
            for (int level = levels - 1; level >= 0; --level) {
                if (r.m_groups[size_t(level)].footer->followsEveryDetail)
                    process(*r.m_groups[size_t(level)].footer);
            }
            if (action != LayoutAction::NextPositionNoPrint || r.m_stopped)
                break;
            if (++skipped > maxSkippedPasses)
                throw std::runtime_error("The detail section never printed its row.");
        }
        skipped = 0;
    }
    if (m_rowCount > 0 && !r.m_stopped) {
        for (int level = levels - 1; level >= 0; --level)
            endGroup(level);
    }
    releaseHold();
    if (!r.m_stopped)
        process(*r.m_reportFooter);

    if (m_embedded) {
        height = m_y;
    } else {
        finishPage();
        // Texts known only when every page is laid out: the page count.
        const QString count = LocaleText::number(r.m_document.pages.size());
        for (const Late &late : m_late)
            r.m_document.pages.setText(late.page, late.item, count);
    }
    r.reportEnd();
    return true;
}

// ---- the report ----------------------------------------------------------------------------------

Report::Report(QString definitionName)
    : m_definitionName(std::move(definitionName)),
      m_reportHeader(std::make_unique<Section>(SectionType::ReportHeader, QStringLiteral("ReportHeader"))),
      m_pageHeader(std::make_unique<Section>(SectionType::PageHeader, QStringLiteral("PageHeader"))),
      m_detail(std::make_unique<Section>(SectionType::Detail, QStringLiteral("Detail"))),
      m_pageFooter(std::make_unique<Section>(SectionType::PageFooter, QStringLiteral("PageFooter"))),
      m_reportFooter(std::make_unique<Section>(SectionType::ReportFooter, QStringLiteral("ReportFooter")))
{
}

Report::~Report() = default;

const ReportPrinter &Report::printer() const
{
    if (!m_printer) {
        m_printer.emplace();
        // The default printer's own paper may be an envelope: a report is laid out on paper.
        m_printer->takeReportPaper();
    }
    return *m_printer;
}

ReportPrinter &Report::printerObject()
{
    printer();
    return *m_printer;
}

Report::Group Report::addGroup(const QString &headerName, const QString &footerName, const QString &breakField)
{
    auto header = std::make_unique<Section>(SectionType::GroupHeader, headerName);
    auto footer = std::make_unique<Section>(SectionType::GroupFooter, footerName);
    header->dataField = breakField;
    Group group{header.get(), footer.get()};
    m_groupSections.push_back(std::move(header));
    m_groupSections.push_back(std::move(footer));
    m_groups.push_back(group);
    return group;
}

std::vector<Section *> Report::sections() const
{
    std::vector<Section *> out{m_reportHeader.get(), m_pageHeader.get()};
    for (const Group &group : m_groups)
        out.push_back(group.header);
    out.push_back(m_detail.get());
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        out.push_back(it->footer);
    out.push_back(m_pageFooter.get());
    out.push_back(m_reportFooter.get());
    return out;
}

Section *Report::section(const QString &name) const
{
    for (Section *section : sections()) {
        if (section->name.compare(name, Qt::CaseInsensitive) == 0)
            return section;
    }
    return nullptr;
}

Control *Report::control(const QString &name) const
{
    for (Section *section : sections()) {
        if (Control *control = section->controls.item(name))
            return control;
    }
    return nullptr;
}

QString Report::documentName() const
{
    if (!documentNameText.isEmpty())
        return documentNameText;
    if (const auto *title = control<Label>(QStringLiteral("lblReportName")); title && !title->caption.trimmed().isEmpty())
        return title->caption.trimmed();
    return m_definitionName;
}

QVariant Report::fieldValue(const QString &column) const
{
    const Recordset &rows = m_data.recordset();
    if (m_currentRow < 0 || m_currentRow >= rows.recordCount())
        return QVariant();
    const int index = resolvedColumn(rows, column);
    return index < 0 ? QVariant() : rows.at(m_currentRow, index);
}

void Report::declareProperty(const QString &name, std::function<void(const QVariant &)> apply)
{
    m_properties.insert(name.toLower(), Declared{name, QVariant(), std::move(apply)});
}

void Report::keepProperty(const QString &name, const QVariant &value)
{
    const auto it = m_properties.find(name.toLower());
    if (it != m_properties.end())
        it->value = value;
}

bool Report::setProperty(const QString &name, const QVariant &value)
{
    const QString key = name.toLower();
    auto it = m_properties.find(key);
    if (it != m_properties.end()) {
        if (!m_propertiesSet.contains(key))
            m_propertiesSet.append(key);
        it->value = value;
        if (it->apply)
            it->apply(value);
        return true;
    }
    // The engine's own size of the report object: accepted on every report, no effect on layout.
    if (key == QLatin1String("width")) {
        m_engineWidth = value.toDouble();
        return true;
    }
    if (key == QLatin1String("height")) {
        m_engineHeight = value.toDouble();
        return true;
    }
    return false;
}

bool Report::hasProperty(const QString &name) const
{
    return m_properties.contains(name.toLower());
}

QVariant Report::property(const QString &name) const
{
    const auto it = m_properties.constFind(name.toLower());
    return it == m_properties.constEnd() ? QVariant() : it->value;
}

std::unique_ptr<IReportObject> Report::remade() const
{
    std::unique_ptr<Report> copy = m_remaker ? m_remaker() : nullptr;
    if (!copy)
        return nullptr;
    for (const QString &key : m_propertiesSet) {
        const Declared &declared = m_properties[key];
        if (!copy->setProperty(declared.name, declared.value))
            return nullptr;
    }
    copy->m_engineWidth = m_engineWidth;
    copy->m_engineHeight = m_engineHeight;
    copy->setPrinter(printer());
    copy->setRemaker(m_remaker);
    return copy;
}

bool Report::run()
{
    if (m_hasRun)
        return m_runResult;
    m_hasRun = true;
    MemoryTuning::keepFreedMemoryForReuse();
    m_document = ReportDoc::Document();
    m_document.title = documentName();
    m_error.clear();
    m_stopped = false;
    m_pageNumber = 0;
    m_runResult = false;
    try {
        LayoutRun layout(*this, false, 0, 0);
        m_runResult = layout.execute();
    } catch (const DbError &error) {
        m_error = error.message();
    } catch (const PrinterError &error) {
        m_error = error.message();
    } catch (const std::exception &error) {
        m_error = QString::fromLocal8Bit(error.what());
    }
    if (!m_runResult)
        m_document.pages.clear();
    m_document.title = documentName();
    m_document.oneSided = oneSidedPages;
    const auto *heading = control<Label>(QStringLiteral("lblReportName"));
    m_document.fileName = heading ? heading->caption.trimmed() : QString();
    return m_runResult;
}

} // namespace Engine
