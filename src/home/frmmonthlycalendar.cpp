#include "home/frmmonthlycalendar.h"

#include "app/model/currentcontext.h"
#include "home/model/calendarmonth.h"
#include "home/frmincludeoptions.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/datetext.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "reportdoc/textmetrics.h"
#include "report_ui/printdialogs.h"
#include "version.h"
#include "widgets/textlimits.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

frmMonthlyCalendar::IncludeFunction &calendarIncludeFunction()
{
    static frmMonthlyCalendar::IncludeFunction function;
    return function;
}

// A day cell's paragraphs: its text split at every kind of line break it may hold (the stored CR LF,
// and the line separator that an item view puts in place of a line feed), without the empty one
// after the last break.
QStringList calendarCellParagraphs(const QString &text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar separator : {QChar(QLatin1Char('\r')), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        normal.replace(separator, QLatin1Char('\n'));
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    return normal.split(QLatin1Char('\n'));
}

// A day cell's text broken into the lines of its width, each line of the text its own paragraph,
// measured in the font it is drawn in (a name of a script the cell's font would draw in several
// faces is drawn in one).
QStringList calendarCellLines(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    for (const QString &paragraph : calendarCellParagraphs(text)) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, ReportDoc::fontDrawingScriptInOneFace(font, paragraph));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// The text area of a day cell, a little in from its sides.
QRect calendarTextArea(QStyleOptionViewItem cell)
{
    cell.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    const QWidget *view = cell.widget;
    const QStyle *style = view ? view->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view).adjusted(2, 0, -2, 0);
}

// The lines a day cell shows in its text area: as many as fit, the last of them the mark that the
// day holds more when not all do.
QStringList calendarShownLines(const QString &text, const QFont &font, const QRect &area)
{
    const int lineHeight = std::max(1, QFontMetrics(font).lineSpacing());
    return CalendarMonth::fittedLines(calendarCellLines(text, font, area.width()), area.height() / lineHeight);
}

class CalendarDayDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        // The model's own text: the option's has its line feeds turned into line separators.
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect area = calendarTextArea(cell);
        cell.text.clear();
        const QWidget *view = cell.widget;
        (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        const int lineHeight = std::max(1, QFontMetrics(cell.font).lineSpacing());
        painter->save();
        painter->setPen(cell.palette.color(cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        int top = area.top();
        for (const QString &line : calendarShownLines(text, cell.font, area)) {
            // Each line in a font that draws its letters of one script from one face, at the
            // cell's line height.
            painter->setFont(ReportDoc::fontDrawingScriptInOneFace(cell.font, line));
            painter->drawText(QRect(area.left(), top, area.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            top += lineHeight;
        }
        painter->restore();
    }
};

} // namespace

CalendarGridView::CalendarGridView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new CalendarDayDelegate(this));
}

QStringList CalendarGridView::dayLines(const QModelIndex &index) const
{
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    cell.rect = visualRect(index);
    return calendarShownLines(index.data().toString(), cell.font, calendarTextArea(cell));
}

bool CalendarGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && (editTriggers() & trigger))
        emit editRequested(index);
    Q_UNUSED(event);
    return false;
}

void CalendarGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    emit resized();
}

// ---------------------------------------------------------------------------------------------

frmMonthlyCalendar::frmMonthlyCalendar(QWidget *parent) : ChildScreen(QStringLiteral("frmMonthlyCalendar"), parent)
{
    m_gridTimeFormat = QStringLiteral("h:nn AMPM");
    if (CurrentContext *context = CurrentContext::instance(); context && !context->GridTimeFormat().isEmpty())
        m_gridTimeFormat = context->GridTimeFormat();
    buildUi();
}

frmMonthlyCalendar::~frmMonthlyCalendar() = default;

void frmMonthlyCalendar::setIncludeFunction(IncludeFunction function)
{
    calendarIncludeFunction() = std::move(function);
}

void frmMonthlyCalendar::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    lblHeader = addHeader(layout, this, QStringLiteral("Monthly Calendar "));
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);

    dtmMonth = new QComboBox(this);
    dtmMonth->setObjectName(QStringLiteral("dtmMonth"));
    dtmMonth->addItems(LocalePatterns::current().monthNames());
    auto *monthLabel = new QLabel(QStringLiteral("Month:"), this);
    monthLabel->setBuddy(dtmMonth);
    lngYear = new QLineEdit(this);
    lngYear->setObjectName(QStringLiteral("lngYear"));
    lngYear->setValidator(new QIntValidator(0, 9999, lngYear));
    TextLimits::limit(lngYear, 4);
    lngYear->setMaximumWidth(lngYear->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    auto *yearLabel = new QLabel(QStringLiteral("Year:"), this);
    yearLabel->setBuddy(lngYear);
    cboShow = new QComboBox(this);
    cboShow->setObjectName(QStringLiteral("cboShow"));
    cboShow->addItem(QStringLiteral("All items"), 0);
    cboShow->addItem(QStringLiteral("Items to do"), 1);
    cboShow->addItem(QStringLiteral("Items completed"), 2);
    cboShow->setCurrentIndex(-1);
    auto *showLabel = new QLabel(QStringLiteral("Show:"), this);
    showLabel->setBuddy(cboShow);
    cmdInclude = new QPushButton(QStringLiteral("Include..."), this);
    cmdInclude->setObjectName(QStringLiteral("cmdInclude"));
    for (QWidget *w : std::initializer_list<QWidget *>{monthLabel, dtmMonth, yearLabel, lngYear, showLabel, cboShow, cmdInclude})
        bar->addWidget(w);
    bar->addStretch();

    m_model = new CalendarMonthModel(this);
    vsfCalendar = new CalendarGridView(this);
    vsfCalendar->setObjectName(QStringLiteral("vsfCalendar"));
    vsfCalendar->setAccessibleName(QStringLiteral("Monthly Calendar"));
    vsfCalendar->setModel(m_model);
    vsfCalendar->verticalHeader()->setVisible(false);
    vsfCalendar->setWordWrap(true);
    vsfCalendar->setSelectionMode(QAbstractItemView::SingleSelection);
    // The days are one field: the arrows move from day to day, Tab leaves (not a stop on each day).
    vsfCalendar->setTabKeyNavigation(false);
    vsfCalendar->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    vsfCalendar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vsfCalendar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(vsfCalendar, 1);

    txtTasks = new QPlainTextEdit(vsfCalendar->viewport());
    txtTasks->setObjectName(QStringLiteral("txtTasks"));
    txtTasks->setReadOnly(true);
    txtTasks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTasks->hide();
    txtTasks->installEventFilter(this);

    connect(dtmMonth, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0)
            refill(index + 1);
    });
    connect(lngYear, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_loading && text.size() == 4)
            refill();
    });
    connect(cboShow, &QComboBox::currentIndexChanged, this, [this] { refill(); });
    connect(cmdInclude, &QPushButton::clicked, this, &frmMonthlyCalendar::includeClicked);
    connect(vsfCalendar, &CalendarGridView::editRequested, this, &frmMonthlyCalendar::showDay);
    connect(vsfCalendar, &CalendarGridView::resized, this, &frmMonthlyCalendar::sizeCells);
}

void frmMonthlyCalendar::Form_Load()
{
    const QDate today = Clock::current().today();
    m_loading = true;
    dtmMonth->setCurrentIndex(today.month() - 1);
    // the year in the locale's era (th_TH's 2569 for 2026), as every date shows it
    lngYear->setText(LocaleText::number(today.year() + DateText::eraYears(QLocale())));
    m_loading = false;
    FillCalendar(QDate(today.year(), today.month(), 1), -1);
    cboShow->setCurrentIndex(0);
}

void frmMonthlyCalendar::callMember(ScreenMember member)
{
    if (member == ScreenMember::PrintCalendar)
        PrintCalendar();
}

void frmMonthlyCalendar::refill(int monthNumber)
{
    if (lngYear->text().size() != 4)
        return;
    const BusyCursor hourglass;
    const int month = monthNumber > 0 ? monthNumber : dtmMonth->currentIndex() + 1;
    const QDate first(LocaleText::latinDigits(lngYear->text()).toInt() - DateText::eraYears(QLocale()), month, 1);
    if (!first.isValid())
        return;
    FillCalendar(first, cboShow->currentIndex());
}

void frmMonthlyCalendar::FillCalendar(const QDate &month, int filter)
{
    txtTasks->hide();
    const LocalePatterns &locale = LocalePatterns::current();
    m_model->layOut(month, locale.firstDayOfWeek(), locale.weekdayNames());
    sizeCells();
    if (filter < 0)
        return;
    const BusyCursor hourglass;
    try {
        CDBConnection db;
        Connection &connection = db.DBConnection();
        m_model->addEntries(CalendarMonth::readEntries(connection, month, CalendarMonth::Show(filter), m_gridTimeFormat,
                                                       CalendarMonth::holidayCardTypeId(connection)));
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::Critical, Version::productNameText());
    }
}

// The seven days share the grid's width and the weeks its height, the spare pixels going to the
// first columns and rows.
void frmMonthlyCalendar::sizeCells()
{
    const QSize room = vsfCalendar->viewport()->size();
    for (int c = 0; c < 7; ++c)
        vsfCalendar->setColumnWidth(c, std::max(1, room.width() * (c + 1) / 7 - room.width() * c / 7));
    const int weeks = m_model->weekRows();
    for (int r = 0; r < weeks; ++r)
        vsfCalendar->setRowHeight(r, std::max(1, room.height() * (r + 1) / weeks - room.height() * r / weeks));
}

void frmMonthlyCalendar::showDay(const QModelIndex &index)
{
    const QString text = m_model->cellText(index.row(), index.column());
    if (text.size() < 4) {
        txtTasks->hide();
        return;
    }
    txtTasks->setGeometry(vsfCalendar->visualRect(index));
    txtTasks->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtTasks->show();
    txtTasks->setFocus();
}

bool frmMonthlyCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTasks && event->type() == QEvent::FocusOut)
        txtTasks->hide();
    return ChildScreen::eventFilter(watched, event);
}

void frmMonthlyCalendar::includeClicked()
{
    if (calendarIncludeFunction()) {
        calendarIncludeFunction()();
    } else {
        frmIncludeOptions dialog(this);
        dialog.load();
        dialog.exec();
    }
    refill();
}

QString frmMonthlyCalendar::printTitle() const
{
    return QStringLiteral(" Calendar of Events: ") + dtmMonth->currentText() + QLatin1Char(' ') + lngYear->text();
}

ReportDoc::Document frmMonthlyCalendar::printDocument() const
{
    ReportPrinter printer;
    printer.setOrientation(2);
    return CalendarMonth::printedMonth(*m_model, printTitle(), QSizeF(printer.paperWidth(), printer.paperHeight()));
}

void frmMonthlyCalendar::PrintCalendar()
{
    try {
        ReportPrinter printer;
        printer.setOrientation(2);
        ReportDoc::Document again;
        const auto layOutAgain = [this, &again](const ReportPrinter &paper) {
            again = CalendarMonth::printedMonth(*m_model, printTitle(), QSizeF(paper.paperWidth(), paper.paperHeight()));
            return &again;
        };
        printPages(printDocument(), printer, true, this, layOutAgain);
    } catch (const std::exception &error) {
        reportPrintFailure(error);
    }
}
