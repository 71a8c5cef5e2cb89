// The reports that print figures, over a database holding the widest amounts a budget takes
// (9,999,999.99 and its negative) and counts of 9,999, in the locales that write them widest: printed
// to PDF and read back, every figure stands whole on one line and apart from the next; exported to a
// spreadsheet and read back, every amount and count is a number cell holding the stored value.

#include "financefixture.h"
#include "fixtures.h"
#include "support/shownfigures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/datetext.h"
#include "platform/localetext.h"
#include "platform/module3.h"
#include "platform/money.h"
#include "report_ui/model/reportexport.h"
#include "reportdoc/renderer.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/engine.h"
#include "reports_lib/report.h"
#include "support/pdfdigits.h"
#include "support/pdfwords.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"
#include "support/xlsxsheet.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <map>
#include <memory>

using namespace FinanceFixture;

namespace {

constexpr qint64 widest = 999999999; // cents
constexpr int manyGuests = 9999;

struct CatalogueRun
{
    const char *name;
    QVariantMap ids;
    const char *sqlWhere;
};

// The catalogue's reports with figures, as the catalogue sets them up for party 10.
const QList<CatalogueRun> &figureReports()
{
    static const QList<CatalogueRun> runs = {
        {"Party Finances - Budget Summary", {{QStringLiteral("PartyID"), 10}}, " Where BUDGET_REPORT.PartyID = 10 "},
        {"Party Finances - Budget Worksheets", {{QStringLiteral("PartyID"), 10}}, " Where ExpenseCategories.PartyID = 10 "},
        {"Party Finances - Budget Worksheets",
         {{QStringLiteral("PartyID"), 10}, {QStringLiteral("WorkSheetType"), 1}},
         " Where ExpenseCategories.PartyID = 10 "},
        {"Master Budget Summary", {{QStringLiteral("EventID"), 10}}, ""},
        {"Party Vendors - Estimates", {{QStringLiteral("PartyID"), 10}}, " Where ExpenseCategories.PartyID = 10 "},
        {"Party Vendors - Payment Schedule", {}, ""},
        {"Party Vendors - Quote Comparison",
         {{QStringLiteral("EventID"), 10}, {QStringLiteral("Mode"), 0}},
         " Where ExpenseCategories.PartyID = 10 and ExpenseCategories.Category = 'Catering' "},
        {"Gifts by Party", {}, ""},
        {"Guest Travel Summary", {}, ""},
        {"Party Statistics", {}, ""},
        {"RSVPs - One-line", {}, ""},
    };
    return runs;
}

// Party 10 with the widest figures in every place a report prints one:
//   Catering (vendors)   budget: Dinner 9,999,999.99 taxed and tipped, Refund -9,999,999.99,
//                        Favors 999.99 x 9,999, paid by "Grandparents"; the same as a chosen quote
//                        of Tom's Catering, whose deposit and balance are the widest amounts
//   Hotel and Transportation (no vendor)  budget 9,999,999.99 taxed; actual costs 9,999,999.99
//                        and -9,999,999.99; a unit price of 33.333 x 50
//   one household of 9,999 guests, all coming, gifts of 9,999,999.99 and 9,999 candlesticks;
//   a second household giving -9,999,999.99
void addWidestFigures(Connection &c)
{
    addEvent(c, 10, QStringLiteral("Sam's Bar Mitzvah"));
    const Money most = Money::fromCents(widest);
    const Money least = Money::fromCents(-widest);
    const qint32 toms = addBusiness(c, QStringLiteral("Tom's Catering"));
    const qint32 catering = addCategory(c, 10, QStringLiteral("Catering"), true);
    for (const auto &[business, type, selected] : {std::tuple{budgetBusiness, 0, false}, std::tuple{toms, 2, true}}) {
        const qint32 w = addWorksheet(c, catering, business, type, selected, 8.25, 15);
        addItem(c, w, QStringLiteral("Dinner"), most, 1, true, true, QStringLiteral("Grandparents"));
        addItem(c, w, QStringLiteral("Refund"), least, 1, false, false, QStringLiteral("Grandparents"));
        addItem(c, w, QStringLiteral("Favors"), Money::fromCents(99999), manyGuests, false, false, QStringLiteral("Grandparents"));
        c.execute(QStringLiteral("UPDATE BusinessPartyAssignments SET Deposit = ?, DepositDue = '2027-01-10 00:00:00', "
                                 "Balance = ?, BalanceDue = '2027-03-01 00:00:00' WHERE BusinessAssignmentID = ?"),
                  {qlonglong(most.tenThousandths()), qlonglong(least.tenThousandths()), w});
    }
    const qint32 hotel = addCategory(c, 10, QStringLiteral("Hotel and Transportation"), false);
    qint32 w = addWorksheet(c, hotel, budgetBusiness, 0, false, 8.25, 0);
    addItem(c, w, QStringLiteral("Rooms"), most, 1, true, false);
    addItem(c, w, QStringLiteral("Shuttle"), Money::fromTenThousandths(333330), 50, false, false);
    w = addWorksheet(c, hotel, actualBusiness, 1, true, 8.25, 0);
    addItem(c, w, QStringLiteral("Rooms"), most, 1, true, false);
    addItem(c, w, QStringLiteral("Refund"), least, 1, false, false);
    c.execute(QStringLiteral("UPDATE ExpenseCategories SET Budget = ?, Actual = ?, PaymentsMade = ?"),
              {qlonglong(most.tenThousandths()), qlonglong(least.tenThousandths()), qlonglong(most.tenThousandths())});

    auto household = [&](const QString &lastName, const QVariant &gift) {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category, LookUp) VALUES ('Family', ?)"), {lastName});
        const qint64 group = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, FormalLabel, CasualLabel, MonetaryGift, RSVPd) "
                                 "VALUES (10, ?, ?, ?, ?, -1)"),
                  {group, QStringLiteral("The %1 Family").arg(lastName), lastName, gift});
        return std::pair{group, c.lastInsertId()};
    };
    const auto [crowd, crowdGifts] = household(QStringLiteral("Levy"), qlonglong(most.tenThousandths()));
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO GuestNames (GroupID, Type, GFName, GLName) SELECT ?, 0, 'Guest', 'Levy' FROM n"),
              {manyGuests, crowd});
    c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary], Attending) "
                             "SELECT 10, GuestID, 0, -1 FROM GuestNames WHERE GroupID = ?"),
              {crowd});
    c.execute(QStringLiteral("INSERT INTO OtherGifts (PartyGroupID, Qty, Item) VALUES (?, ?, 'Candlesticks')"),
              {crowdGifts, manyGuests});
    household(QStringLiteral("Adler"), qlonglong(least.tenThousandths()));
    // dates and times at their widest: a long month and weekday, two-digit days and hours
    c.execute(QStringLiteral("UPDATE Parties SET [Date] = '2027-09-29 00:00:00', [Time] = '1899-12-30 21:45:00' WHERE PartyID = 10"));
    c.execute(QStringLiteral("UPDATE PartyDetails SET GReceived = -1, GDateReceived = '2027-12-28 00:00:00', GThankYou = -1, "
                             "GDateThankYou = '2027-09-29 00:00:00'"));
    // the crowd's first guest its primary invitee, so that the gifts list it with its dates
    c.execute(QStringLiteral("UPDATE Invitees SET [Primary] = -1 WHERE GuestID = (SELECT MIN(GuestID) FROM GuestNames WHERE GroupID = ?)"),
              {crowd});
}

// Whether a printed text is a figure: digits with only what a locale writes around them (signs,
// separators, brackets, a per cent sign, its currency, blanks and direction marks).
bool looksLikeFigure(const QString &text, const QLocale &locale)
{
    QString rest = text;
    rest.remove(locale.currencySymbol());
    bool digits = false;
    for (const QChar c : std::as_const(rest)) {
        if (c.isDigit()) {
            digits = true;
            continue;
        }
        if (c.isSpace() || QStringLiteral("-+()%.,'\u2019\u066b\u066c\u2212\u200e\u200f\u061c").contains(c)
            || locale.groupSeparator().contains(c) || locale.decimalPoint().contains(c) || locale.negativeSign().contains(c))
            continue;
        return false;
    }
    return digits;
}

// A text without its blanks and direction marks, its compatibility characters as their letters
// (pdftotext gives the full-width yen as "¥"): what the PDF's words of it join to.
QString inked(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    text.removeIf([](QChar c) {
        return c.isSpace() || c == QChar(0x200e) || c == QChar(0x200f) || c == QChar(0x061c)
               || (c.unicode() >= 0x202a && c.unicode() <= 0x202e) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    });
    return text;
}

// A word as the PDF gives it, read as the text has it: its letters' presentation forms as the
// letters, and a word of right-to-left letters (pdftotext gives them as they stand, right to left)
// in reading order.
QString readingOrder(const QString &word)
{
    QString text = word.normalized(QString::NormalizationForm_KC);
    const bool rightToLeft = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.direction() == QChar::DirAL || c.direction() == QChar::DirR;
    });
    if (rightToLeft)
        std::reverse(text.begin(), text.end());
    return text;
}

// Whether a text of right-to-left letters and the PDF's words of it hold the same characters:
// pdftotext gives such a figure's letters as words of their own, in the order they stand.
bool sameLettersRightToLeft(const QString &words, const QString &text)
{
    QString printed = inked(words);
    QString meant = inked(text).normalized(QString::NormalizationForm_KC);
    if (std::none_of(meant.cbegin(), meant.cend(), [](QChar c) { return c.direction() == QChar::DirAL; }))
        return false;
    std::sort(printed.begin(), printed.end());
    std::sort(meant.begin(), meant.end());
    return printed == meant;
}

struct PrintedFigure
{
    QString text;
    QRectF box; // as printed
    QRectF row; // the text item's own place: which printed line it stands on
};

// What is wrong with the figures of a document as its PDF prints them: a figure missing or printed
// otherwise, over two lines, or touching the next figure of its line.
// The pages are named, from 0, by pageNames.
QStringList figureFaults(const ReportDoc::Document &document, const QList<PdfWord> &words, const QLocale &locale,
                         const QStringList &pageNames)
{
    constexpr double apart = 30; // twips between two figures at least
    QStringList faults;
    for (int p = 0; p < document.pageCount(); ++p) {
        const ReportDoc::Page page = document.pages.at(p);
        QList<PrintedFigure> printed;
        for (const ReportDoc::Item &item : page.items) {
            const auto *text = std::get_if<ReportDoc::TextItem>(&item);
            if (!text || text->angle != 0 || !looksLikeFigure(text->text, locale))
                continue;
            QList<PdfWord> own;
            for (const PdfWord &word : words) {
                if (word.page == p && text->rect.adjusted(-1, -1, 1, 1).contains(word.box.center()))
                    own.append(word);
            }
            std::sort(own.begin(), own.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
            QString joined;
            QString reversed;
            QRectF box;
            bool oneLine = true;
            for (const PdfWord &word : std::as_const(own)) {
                joined += readingOrder(word.text);
                reversed.prepend(readingOrder(word.text));
                oneLine = oneLine && (box.isNull() || std::abs(word.box.center().y() - box.center().y()) < box.height() / 2);
                box = box.isNull() ? word.box : box.united(word.box);
            }
            const QString where = QStringLiteral(" (%1)").arg(pageNames.value(p));
            if (!oneLine)
                faults << QStringLiteral("'%1' over more than one line").arg(text->text) + where;
            else if (inked(joined) != inked(text->text) && inked(reversed) != inked(text->text)
                     && !sameLettersRightToLeft(joined, text->text))
                faults << QStringLiteral("'%1' printed as '%2'").arg(text->text, joined) + where;
            else
                printed.append({text->text, box, text->rect});
        }
        for (const PrintedFigure &a : std::as_const(printed)) {
            for (const PrintedFigure &b : std::as_const(printed)) {
                // The line is the items' own, not the printed boxes': a font's tall glyph (the
                // rupee sign) makes a box reach into the next row's without any ink meeting.
                const bool sameLine = a.row.top() <= b.row.center().y() && b.row.center().y() <= a.row.bottom()
                                      && b.row.top() <= a.row.center().y() && a.row.center().y() <= b.row.bottom();
                if (&a != &b && sameLine && a.box.left() <= b.box.left() && a.box.right() + apart > b.box.left())
                    faults << QStringLiteral("'%1' touches '%2' (%3)").arg(a.text, b.text, pageNames.value(p));
            }
        }
    }
    return faults;
}

// The reports a family's locale is checked on from the outside besides the finance ones: the guest
// lists with their counts and dates, and the arrivals with their times.
const QList<CatalogueRun> &guestReports()
{
    static const QList<CatalogueRun> runs = {
        {"Guest List - without notes", {}, ""},
        {"Guest Arrival Information", {}, ""},
    };
    return runs;
}

} // namespace

// Amounts stored as ten-thousandths, one a row, each shown in the currency format and all of them
// summed in the report's footing.
class AmountsReport : public Engine::Report
{
public:
    explicit AmountsReport(const QList<qint64> &stored) : Engine::Report(QStringLiteral("fixAmounts"))
    {
        QList<QVariantList> rows;
        for (const qint64 amount : stored)
            rows.append(QVariantList{amount});
        dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Amount")}, rows));
        detail().height = 300;
        amountField(detail(), QStringLiteral("txtAmount"));
        reportFooter().height = 300;
        amountField(reportFooter(), QStringLiteral("txtTotal"))->summaryType = Engine::SummaryType::GrandTotal;
    }

private:
    Engine::Field *amountField(Engine::Section &section, const QString &name)
    {
        auto *field = section.add<Engine::Field>(name);
        field->dataField = QStringLiteral("Amount");
        field->outputFormat = QStringLiteral("Currency");
        field->width = 2500;
        field->height = 300;
        return field;
    }
};

// One column of amounts, one a row, in a box too narrow for the widest at the field's size, with a
// caption on its left.
class AmountColumnReport : public Engine::Report
{
public:
    explicit AmountColumnReport(const QList<qint64> &stored) : Engine::Report(QStringLiteral("fixAmountColumn"))
    {
        QList<QVariantList> rows;
        for (const qint64 amount : stored)
            rows.append(QVariantList{amount});
        dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Amount")}, rows));
        detail().height = 300;
        auto *caption = detail().add<Engine::Label>(QStringLiteral("lblItem"));
        caption->caption = QStringLiteral("Item");
        caption->width = 1000;
        caption->height = 300;
        auto *field = detail().add<Engine::Field>(QStringLiteral("txtAmount"));
        field->dataField = QStringLiteral("Amount");
        field->outputFormat = QStringLiteral("Currency");
        field->left = 1000;
        field->width = 900;
        field->height = 300;
        field->alignment = 1;
    }
};

// Two amounts side by side in one row: a wide one in a box too narrow for it at the field's size,
// and one that fits.
class SideBySideAmountsReport : public Engine::Report
{
public:
    SideBySideAmountsReport() : Engine::Report(QStringLiteral("fixSideBySide"))
    {
        dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Wide"), QStringLiteral("Narrow")},
                                             {QVariantList{qlonglong(widest * 100), qlonglong(10000)}}));
        detail().height = 400;
        amountField(QStringLiteral("txtWide"), QStringLiteral("Wide"), 0, 900);
        amountField(QStringLiteral("txtNarrow"), QStringLiteral("Narrow"), 1000, 1500);
    }

private:
    void amountField(const QString &name, const QString &column, double left, double width)
    {
        auto *field = detail().add<Engine::Field>(name);
        field->dataField = column;
        field->outputFormat = QStringLiteral("Currency");
        field->left = left;
        field->width = width;
        field->height = 300;
        field->alignment = 1;
        field->font.size = 10;
    }
};

// The texts of a document's figures, page by page from the top.
QStringList figureTexts(const ReportDoc::Document &document)
{
    QStringList texts;
    for (const ReportDoc::Page &page : document.pages) {
        for (const ReportDoc::Item &item : page.items) {
            if (const auto *text = std::get_if<ReportDoc::TextItem>(&item); text && text->figure == ReportDoc::FigureKind::Amount)
                texts << text->text;
        }
    }
    return texts;
}

// What a locale's pages show of its way of writing figures: its digits, its separators, minus sign
// and grouping, its currency's decimals and place, and whether its clock's markers are words or
// abbreviations with a stop ("p.m.").
QString figureWriting(const QLocale &locale)
{
    const LocaleText::DigitGrouping grouping = LocaleText::digitGrouping(locale);
    const QString symbol = locale.currencySymbol();
    const QString place = symbol.isEmpty() ? QStringLiteral("none")
                          : locale.toCurrencyString(-1234.5).indexOf(symbol) <= 1 ? QStringLiteral("before")
                                                                                  : QStringLiteral("after");
    return QStringList{locale.zeroDigit(), locale.groupSeparator(), locale.decimalPoint(), locale.negativeSign(),
                       QString::number(grouping.primary), QString::number(grouping.secondary), QString::number(grouping.top),
                       QString::number(Money::minorUnitDecimals(locale)), place,
                       QString::number(int(locale.pmText().contains(QLatin1Char('.')))), QString::number(int(locale.pmText().isEmpty()))}
        .join(QLatin1Char('|'));
}

// The families' locales, then one of every other locale Qt knows for each way of writing figures
// that none of those shares.
QStringList localesOfEveryWriting(const QStringList &families)
{
    QStringList names;
    QSet<QString> writings;
    QList<QLocale> locales;
    for (const QString &name : families)
        locales << QLocale(name);
    locales += QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : std::as_const(locales)) {
        const QString writing = figureWriting(locale);
        if (writings.contains(writing))
            continue;
        writings.insert(writing);
        names << (QLocale(locale.name()) == locale ? locale.name() : locale.bcp47Name());
    }
    return names;
}

class FigureReportsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<CDBConnection> m_connection;
    std::unique_ptr<FixedLocalePatterns> m_patterns;
    FakePrinterBackend m_printers; // A4, as the families print

    // The report of the catalogue run, run (null when it would not run: a failure is recorded).
    std::unique_ptr<IReportObject> ran(const CatalogueRun &entry, const QString &timeFormat = QStringLiteral("h:nn AMPM"),
                                       const QString &dateFormat = QStringLiteral("m/d/yyyy"))
    {
        Report factory;
        std::unique_ptr<IReportObject> report = factory.GetNewReport(QString::fromLatin1(entry.name));
        if (!report)
            return nullptr;
        // the ids first, then the common properties, as the catalogue sets them
        QList<std::pair<QString, QVariant>> properties;
        for (auto it = entry.ids.cbegin(); it != entry.ids.cend(); ++it)
            properties.append({it.key(), it.value()});
        properties.append({{QStringLiteral("TimeFormat"), timeFormat},
                           {QStringLiteral("DateFormat"), dateFormat},
                           {QStringLiteral("ConnectionString"), m_db->databasePath()},
                           {QStringLiteral("SQLWhere"), QString::fromLatin1(entry.sqlWhere)},
                           {QStringLiteral("SQLOrderBy"), QString()},
                           {QStringLiteral("Criteria"), QStringLiteral("All")},
                           {QStringLiteral("ReportName"), QString::fromLatin1(entry.name)}});
        for (const auto &[name, value] : std::as_const(properties)) {
            if (!report->setProperty(name, value))
                return nullptr;
        }
        report->setPrinter(ReportPrinter(m_printers));
        if (!report->run())
            return nullptr;
        return report;
    }

    static void locales_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"en_US", "fr_FR", "de_CH", "hi_IN", "fa_IR", "ar_EG", "ar_KW", "es_ES", "th_TH", "bn_BD", "mr_IN"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

private slots:
    void initTestCase()
    {
        m_patterns = std::make_unique<FixedLocalePatterns>(QStringList{QStringLiteral("M/d/yyyy")},
                                                           QStringList{QStringLiteral("h:mm:ss tt")});
        LocalePatterns::install(m_patterns.get());
        m_db = std::make_unique<TestDatabase>();
        m_connection = std::make_unique<CDBConnection>();
        addWidestFigures(m_connection->DBConnection());
        m_printers.addPrinter({QStringLiteral("A4 printer"), {{QStringLiteral("A4"), 9, QSizeF(11906, 16838)}}, {}, 9});
    }
    void cleanupTestCase() { LocalePatterns::install(nullptr); }
    // Each case runs in the locale its row names.
    void init() { QLocale::setDefault(QLocale(QString::fromLatin1(QTest::currentDataTag()))); }
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void figuresPrintWholeAndApart_data() { locales_data(); }
    void figuresPrintWholeAndApart()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QTemporaryDir out;
        // The reports' pages are read back from one PDF of them all.
        ReportDoc::Document pages;
        QStringList pageNames;
        for (const CatalogueRun &entry : figureReports()) {
            const std::unique_ptr<IReportObject> report = ran(entry);
            QVERIFY2(report, entry.name);
            for (int p = 0; p < report->document().pageCount(); ++p) {
                pageNames << QStringLiteral("%1, page %2").arg(QString::fromLatin1(entry.name)).arg(p + 1);
                pages.pages.appendPageOf(report->document().pages, p);
            }
        }
        const QString pdf = out.filePath(QStringLiteral("reports.pdf"));
        QCOMPARE(ReportDoc::writePdf(pages, pdf), QString());
        const QStringList faults = figureFaults(pages, pdfWords(pdf), QLocale(), pageNames);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The pages of a family's locale as a reader sees them, and of a locale for every other way of
    // writing figures: every digit of the printed PDF in the locale's own digits, every amount with
    // the decimals of its currency, and in the sheet every date and time a cell of a date.
    void pagesWriteTheLocalesFigures_data()
    {
        QTest::addColumn<QString>("locale");
        const QStringList families{"mr_IN", "bn_BD", "ar_KW", "fa_IR", "ja_JP", "th_TH", "es_ES", "de_CH"};
        for (const QString &name : localesOfEveryWriting(families))
            QTest::newRow(qPrintable(name)) << name;
    }
    void pagesWriteTheLocalesFigures()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        const QLocale locale;
        const int decimals = Money::minorUnitDecimals(locale);
        QTemporaryDir out;
        QStringList faults;
        // The reports' pages are read back from one PDF of them all: one reader started a locale.
        ReportDoc::Document pages;
        QStringList pageNames;
        for (const CatalogueRun &entry : figureReports() + guestReports()) {
            const std::unique_ptr<IReportObject> report = ran(entry);
            QVERIFY2(report, entry.name);
            const QString name = QString::fromLatin1(entry.name) + QStringLiteral(": ");
            for (int p = 0; p < report->document().pageCount(); ++p) {
                pageNames << QStringLiteral("%1 (page %2)").arg(QString::fromLatin1(entry.name)).arg(p + 1);
                pages.pages.appendPageOf(report->document().pages, p);
            }
            for (const QString &amount : figureTexts(report->document())) {
                if (ShownFigures::decimals(amount, locale) != decimals)
                    faults << name + amount + QStringLiteral(" not in the currency's minor unit");
            }
            // a rate's caption whole on its line ("Tax (১৫.০০%):", not "Tax" alone)
            for (const ReportDoc::Page &page : report->document().pages) {
                for (const ReportDoc::Item &item : page.items) {
                    const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                    if (text && (text->text.startsWith(QLatin1String("Tax (")) || text->text.startsWith(QLatin1String("Tip ("))) && text->lines.size() != 1)
                        faults << name + text->text + QStringLiteral(" over %1 lines").arg(text->lines.size());
                }
            }
            // in the sheet: dates and times are cells of dates, amounts shown in the minor unit
            const QString xlsx = out.filePath(QStringLiteral("report.xlsx"));
            QCOMPARE(ReportExport::writeXlsx(report->document(), xlsx), QString());
            const XlsxSheet sheet = readXlsxSheet(xlsx);
            static const QRegularExpression dateOrTime(QStringLiteral("^(\\d{1,4}[/.-]\\d{1,2}[/.-]\\d{1,4}|\\d{1,2}[:.]\\d\\d)"));
            for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
                if (!it->number && dateOrTime.match(LocaleText::latinDigits(it->value)).hasMatch())
                    faults << name + it.key() + QStringLiteral(" '") + it->value + QStringLiteral("' is a text");
            }
        }
        const QString pdf = out.filePath(QStringLiteral("reports.pdf"));
        QCOMPARE(ReportDoc::writePdf(pages, pdf), QString());
        for (const QString &fault : wordsInOtherDigits(pages, pdfWords(pdf), locale, pageNames))
            faults << fault + QStringLiteral(" in other digits");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A figure printed smaller to fit stands on its row's baseline, as the figure beside it does.
    void shrunkFigureKeepsItsBaseline()
    {
        SideBySideAmountsReport report;
        report.setPrinter(ReportPrinter(m_printers));
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Page page = report.document().pages.first(); // a copy: the figures point into it
        QList<const ReportDoc::TextItem *> figures;
        for (const ReportDoc::Item &item : page.items) {
            if (const auto *text = std::get_if<ReportDoc::TextItem>(&item); text && text->figure == ReportDoc::FigureKind::Amount)
                figures << text;
        }
        QCOMPARE(figures.size(), 2);
        QVERIFY2(figures.at(0)->font.size < figures.at(1)->font.size, "the wide figure shrinks");
        const auto baseline = [](const ReportDoc::TextItem *text) { return text->rect.top() + ReportDoc::textAscent(text->font); };
        QVERIFY2(std::abs(baseline(figures.at(0)) - baseline(figures.at(1))) < 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(baseline(figures.at(0))).arg(baseline(figures.at(1)))));
    }

    // The amounts of one column print at one size, the smallest one of them needs, each on its row's
    // baseline.
    void columnShrinksAsOne()
    {
        AmountColumnReport report({10000, widest * 100, -widest * 100, 500});
        report.setPrinter(ReportPrinter(m_printers));
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        QList<ReportDoc::TextItem> figures;
        for (const ReportDoc::Item &item : report.document().pages.first().items) {
            if (const auto *text = std::get_if<ReportDoc::TextItem>(&item); text && text->figure == ReportDoc::FigureKind::Amount)
                figures << *text;
        }
        QCOMPARE(figures.size(), 4);
        QVERIFY2(figures.first().font.size < ReportDoc::FontSpec().size, "the column shrinks");
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(figures.at(i).font.size, figures.first().font.size);
            // rows 300 twips apart: the baselines too
            const double step = figures.at(i).rect.top() - figures.at(i - 1).rect.top();
            QVERIFY2(std::abs(step - 300) < 1, qPrintable(QString::number(step)));
        }
    }

    // A column that shrank on one page prints at that size on the pages after it too.
    void columnKeepsItsSizeOverPages()
    {
        QList<qint64> stored{widest * 100};
        for (int row = 0; row < 80; ++row)
            stored << 10000;
        AmountColumnReport report(stored);
        report.setPrinter(ReportPrinter(m_printers));
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        QVERIFY(report.document().pageCount() >= 2);
        QList<double> sizes;
        for (const ReportDoc::Page &page : report.document().pages) {
            for (const ReportDoc::Item &item : page.items) {
                if (const auto *text = std::get_if<ReportDoc::TextItem>(&item); text && text->figure == ReportDoc::FigureKind::Amount)
                    sizes << text->font.size;
            }
        }
        QCOMPARE(sizes.size(), stored.size());
        QVERIFY(sizes.first() < ReportDoc::FontSpec().size);
        QCOMPARE(sizes.count(sizes.first()), sizes.size());
    }

    // Every figure is a number cell of the value stored (a unit price with its third decimal, the
    // widest amounts, the count), shown with cents where it is an amount; a text is whole in its cell,
    // with no line break it does not have itself.
    void spreadsheetHoldsTheStoredValues_data() { locales_data(); }
    void spreadsheetHoldsTheStoredValues()
    {
        QTemporaryDir out;
        QStringList numbers;
        for (const CatalogueRun &entry : figureReports()) {
            const std::unique_ptr<IReportObject> report = ran(entry);
            QVERIFY2(report, entry.name);
            const QString xlsx = out.filePath(QStringLiteral("report.xlsx"));
            QCOMPARE(ReportExport::writeXlsx(report->document(), xlsx), QString());
            const XlsxSheet sheet = readXlsxSheet(xlsx);
            QString unitPrice;
            QStringList ownBreaks; // the texts that break their lines themselves
            for (const ReportDoc::Page &page : report->document().pages) {
                for (const ReportDoc::Item &item : page.items) {
                    if (const auto *text = std::get_if<ReportDoc::TextItem>(&item))
                        ownBreaks << QString(text->text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
                }
            }
            for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
                const XlsxCell &cell = it.value();
                const QString where = QString::fromLatin1(entry.name) + QLatin1Char(' ') + it.key() + QStringLiteral(": ");
                QVERIFY2(cell.number || cell.boolean || !looksLikeFigure(cell.value, QLocale()),
                         qPrintable(where + cell.value + QStringLiteral(" is a text")));
                QVERIFY2(!cell.value.contains(QLatin1Char('\n')) || ownBreaks.contains(cell.value), qPrintable(where + cell.value));
                if (cell.number) {
                    numbers << cell.value;
                    if (cell.value == QLatin1String("33.333"))
                        unitPrice = it.key();
                }
                if (entry.name == QLatin1String("Party Finances - Budget Worksheets"))
                    QVERIFY2(cell.value != QLatin1String("Hotel and") && cell.value != QLatin1String("Grandparen"),
                             qPrintable(where + cell.value));
            }
            if (!unitPrice.isEmpty()) { // shown in the minor unit of the locale's currency
                const int decimals = Money::minorUnitDecimals(QLocale());
                const QString shown = QStringLiteral("#,##0") + (decimals > 0 ? QStringLiteral("\\.") + QString(decimals, QLatin1Char('0')) : QString());
                QVERIFY2(xlsxCellFormat(xlsx, unitPrice).contains(QRegularExpression(shown + QStringLiteral("(?![.0])"))),
                         qPrintable(xlsxCellFormat(xlsx, unitPrice)));
            }
        }
        for (const char *stored : {"9999999.99", "-9999999.99", "33.333", "1666.65", "9999"})
            QVERIFY2(numbers.contains(QString::fromLatin1(stored)), stored);
        QVERIFY(!numbers.contains(QStringLiteral("33.33")));
    }

    // Every report checked here, in the locale's own date and time patterns as the screens pass
    // them, in locales of every digit system, date order and separator, both clocks, quoted words
    // in the time and long month and AM/PM texts: each text with digits prints whole (no line of it
    // cut off) and over no other text; the party's time prints as the screens show it.
    void everyReportPrintsItsTextsWhole_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"bn_BD", "my_MM", "fa_IR", "ar_KW", "mr_IN", "ne_NP", "hu_HU", "ko_KR", "fr_CH", "en_IN", "es_ES",
                                 "de_CH", "th_TH", "ja_JP", "zh_TW", "he_IL", "ru_RU", "en_US"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyReportPrintsItsTextsWhole()
    {
        const SystemLocalePatterns own{QLocale()};
        LocalePatterns::install(&own);
        const auto restore = qScopeGuard([this] { LocalePatterns::install(m_patterns.get()); });
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        const auto inked = [](QString text) {
            text.removeIf([](QChar c) { return c.isSpace(); });
            return text;
        };
        QStringList faults;
        for (const CatalogueRun &entry : figureReports() + guestReports()) {
            const std::unique_ptr<IReportObject> report = ran(entry, formats.timeFormat, formats.dateFormat);
            QVERIFY2(report, entry.name);
            const QString name = QString::fromLatin1(entry.name) + QStringLiteral(": ");
            // the party's time as the screens show it: its quoted words as words, one AM/PM text
            const QString time = DateText::formatTime(QTime(21, 45), formats.timeFormat);
            if (entry.name == QLatin1String("Gifts by Party") && !Fixture::texts(report->document()).contains(time))
                faults << name + QStringLiteral("no '%1'").arg(time);
            for (int p = 0; p < report->document().pageCount(); ++p) {
                const ReportDoc::Page &page = report->document().pages.at(p);
                for (const ReportDoc::Item &item : page.items) {
                    const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                    if (text && std::any_of(text->text.cbegin(), text->text.cend(), [](QChar c) { return c.isDigit(); })
                        && inked(text->lines.join(QString())) != inked(text->text))
                        faults << name + QStringLiteral("'%1' printed as '%2'").arg(text->text, text->lines.join(QLatin1Char('|')));
                }
                for (const QString &overlap : Fixture::overlaps(page))
                    faults << name + overlap + QStringLiteral(" (page %1)").arg(p + 1);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // No figure of any report prints below 8 points, in the families' locales and in those that
    // write their figures widest: the columns share the page's width by what they must show.
    void noFigureBelowEightPoints_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"fr_CA", "ta_IN", "ur_PK", "am_ET", "km_KH", "de_AT", "pl_PL", "tr_TR", "fr_CH", "de_CH", "ar_KW",
                                 "ko_KR", "ja_JP", "th_TH"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void noFigureBelowEightPoints()
    {
        const SystemLocalePatterns own{QLocale()};
        LocalePatterns::install(&own);
        const auto restore = qScopeGuard([this] { LocalePatterns::install(m_patterns.get()); });
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        QStringList faults;
        for (const CatalogueRun &entry : figureReports() + guestReports()) {
            const std::unique_ptr<IReportObject> report = ran(entry, formats.timeFormat, formats.dateFormat);
            QVERIFY2(report, entry.name);
            for (int p = 0; p < report->document().pageCount(); ++p) {
                for (const ReportDoc::Item &item : report->document().pages.at(p).items) {
                    const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                    if (text && text->figure != ReportDoc::FigureKind::None && text->font.size < 8)
                        faults << QStringLiteral("%1, page %2: '%3' at %4 pt")
                                      .arg(QString::fromLatin1(entry.name))
                                      .arg(p + 1)
                                      .arg(text->text)
                                      .arg(text->font.size);
                }
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Gifts by Party prints the dates of a row at one size: the received date beside the thank-you
    // date, however the locale's dates narrow one of their columns.
    void giftDatesOfARowAtOneSize_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"fr_CA", "ta_IN", "ur_PK", "am_ET", "km_KH", "de_AT", "pl_PL", "tr_TR", "ko_KR", "th_TH"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void giftDatesOfARowAtOneSize()
    {
        const SystemLocalePatterns own{QLocale()};
        LocalePatterns::install(&own);
        const auto restore = qScopeGuard([this] { LocalePatterns::install(m_patterns.get()); });
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        const std::unique_ptr<IReportObject> report = ran(figureReports().at(7), formats.timeFormat, formats.dateFormat);
        QVERIFY(report);
        const QString received = DateText::formatDate(QDate(2027, 12, 28), formats.dateFormat);
        const QString thanked = DateText::formatDate(QDate(2027, 9, 29), formats.dateFormat);
        int rows = 0;
        for (const ReportDoc::Page &page : report->document().pages) {
            for (const ReportDoc::Item &item : page.items) {
                const auto *date = std::get_if<ReportDoc::TextItem>(&item);
                if (!date || date->text != received)
                    continue;
                for (const ReportDoc::Item &other : page.items) {
                    const auto *beside = std::get_if<ReportDoc::TextItem>(&other);
                    if (!beside || beside->text != thanked || beside->rect.bottom() < date->rect.top() || beside->rect.top() > date->rect.bottom())
                        continue;
                    ++rows;
                    QCOMPARE(date->font.size, beside->font.size);
                }
            }
        }
        QVERIFY(rows > 0);
    }

    // "Paid By" prints its payer's name whole, on one line, at 8 points at the least, however the
    // locale's amounts narrow its column.
    void payerPrintsWhole_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"tr_TR", "de_AT", "fr_CH", "en_US"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void payerPrintsWhole()
    {
        const std::unique_ptr<IReportObject> report = ran(figureReports().at(1)); // the budget worksheets
        QVERIFY(report);
        int found = 0;
        for (const ReportDoc::Page &page : report->document().pages) {
            for (const ReportDoc::Item &item : page.items) {
                const auto *text = std::get_if<ReportDoc::TextItem>(&item);
                if (!text || text->text != QLatin1String("Grandparents"))
                    continue;
                ++found;
                QCOMPARE(text->lines, QStringList{QStringLiteral("Grandparents")});
                QVERIFY2(text->font.size >= 8, qPrintable(QString::number(text->font.size)));
            }
        }
        QVERIFY(found > 0);
    }

    // The party's time prints as the locale writes a time every day, at its field's own size and
    // no smaller than the date above it in the party's heading: not its long form in a font shrunk
    // to fit.
    void partyTimeAtItsDatesSize_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::newRow("fr_CA") << "fr_CA" << "21 h 45";
        QTest::newRow("ko_KR") << "ko_KR" << QStringLiteral("오후 9:45");
        QTest::newRow("ja_JP") << "ja_JP" << "21:45";
        QTest::newRow("th_TH") << "th_TH" << "21:45";
        QTest::newRow("ta_IN") << "ta_IN" << QStringLiteral("பிற்பகல் 9:45");
    }
    void partyTimeAtItsDatesSize()
    {
        QFETCH(QString, time);
        const SystemLocalePatterns own{QLocale()};
        LocalePatterns::install(&own);
        const auto restore = qScopeGuard([this] { LocalePatterns::install(m_patterns.get()); });
        const Module3::DateTimeFormats formats = Module3::formatsFromLocale();
        const QString date = DateText::formatDate(QDate(2027, 9, 29), formats.dateFormat);
        for (const char *name : {"Party Statistics", "Gifts by Party"}) {
            const auto entry = std::find_if(figureReports().cbegin(), figureReports().cend(),
                                            [name](const CatalogueRun &run) { return qstrcmp(run.name, name) == 0; });
            const std::unique_ptr<IReportObject> report = ran(*entry, formats.timeFormat, formats.dateFormat);
            QVERIFY2(report, name);
            const ReportDoc::Page &page = report->document().pages.first();
            const ReportDoc::TextItem *shownTime = page.findText(time);
            const ReportDoc::TextItem *shownDate = page.findText(date);
            QVERIFY2(shownTime && shownDate, qPrintable(QStringLiteral("%1: %2 | %3 in %4").arg(QString::fromLatin1(name), time, date,
                                                                                                Fixture::texts(report->document()).join(QLatin1Char('|')))));
            const auto *field = dynamic_cast<Engine::Report &>(*report).control<Engine::Field>(QStringLiteral("txtTime"));
            QVERIFY2(field, name);
            QCOMPARE(shownTime->font.size, field->font.size);
            QVERIFY2(shownTime->font.size >= shownDate->font.size, name);
        }
    }

    // In a locale that writes other digits than 0-9, every figure, date and time cell's display
    // format names the locale and its numeral system, so that the sheet shows the digits its page
    // prints; 0-9 locales keep their formats as they are.
    void sheetFormatsNameTheLocalesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("mr_IN") << "mr_IN" << "[$-400044E]";
        QTest::newRow("ne_NP") << "ne_NP" << "[$-4000461]";
        QTest::newRow("ps_AF") << "ps_AF" << "[$-3000463]";
        QTest::newRow("fa_IR") << "fa_IR" << "[$-3000429]";
        QTest::newRow("ar_KW") << "ar_KW" << "[$-2003401]";
        QTest::newRow("bn_BD") << "bn_BD" << "[$-5000845]";
        QTest::newRow("my_MM") << "my_MM" << "[$-10000455]";
        QTest::newRow("en_US") << "en_US" << "";
    }
    void sheetFormatsNameTheLocalesDigits()
    {
        KELVORA_NEEDS_TOOL("unzip");
        QFETCH(QString, prefix);
        QTemporaryDir out;
        QStringList faults;
        int checked = 0;
        for (const CatalogueRun &entry : {figureReports().at(1), figureReports().at(7)}) { // worksheets, gifts by party
            const std::unique_ptr<IReportObject> report = ran(entry);
            QVERIFY2(report, entry.name);
            const QString xlsx = out.filePath(QStringLiteral("report.xlsx"));
            QCOMPARE(ReportExport::writeXlsx(report->document(), xlsx), QString());
            const XlsxSheet sheet = readXlsxSheet(xlsx);
            for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
                if (!it->number)
                    continue;
                ++checked;
                const QString format = xlsxCellFormat(xlsx, it.key());
                const QStringList sections = format.split(QLatin1Char(';'));
                const bool named = prefix.isEmpty() ? !format.contains(QLatin1String("[$-"))
                                                    : std::all_of(sections.cbegin(), sections.cend(),
                                                                  [&](const QString &section) { return section.startsWith(prefix); });
                if (!named)
                    faults << QStringLiteral("%1 %2 (%3): '%4'").arg(QString::fromLatin1(entry.name), it.key(), it->value, format);
            }
        }
        QVERIFY(checked > 10);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every row of the sheet holds the fields of one printed line: an item's name, its quantity
    // and its price in one row, however small the price column prints.
    void sheetRowIsAPrintedLine_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"de_CH", "ar_KW", "fr_CH", "en_US", "es_ES", "ja_JP", "hi_IN"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sheetRowIsAPrintedLine()
    {
        KELVORA_NEEDS_TOOL("unzip");
        // a price with a third decimal beside its quantity, as a family's cake was
        Connection &c = m_connection->DBConnection();
        const qint32 cakes = addCategory(c, 10, QStringLiteral("Cake Table"), false);
        const auto removeCakes = qScopeGuard([&] { c.execute(QStringLiteral("DELETE FROM ExpenseCategories WHERE CategoryID = ?"), {cakes}); });
        addItem(c, addWorksheet(c, cakes, budgetBusiness, 0, false, 0, 0), QStringLiteral("Cake"), Money::fromTenThousandths(12345678910), 1,
                false, false);
        const std::unique_ptr<IReportObject> report = ran(figureReports().at(1)); // the budget worksheets
        QVERIFY(report);
        QTemporaryDir out;
        const QString xlsx = out.filePath(QStringLiteral("report.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(report->document(), xlsx), QString());
        const XlsxSheet sheet = readXlsxSheet(xlsx);
        QMap<int, QStringList> rows; // the cells of each row: text cells as they are, number cells as "#value"
        static const QRegularExpression reference(QStringLiteral("^([A-Z]+)([0-9]+)$"));
        for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
            const int row = reference.match(it.key()).captured(2).toInt();
            rows[row] << (it->number ? QStringLiteral("#") + it->value : it->value);
        }
        QStringList faults;
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            const bool figuresOnly = std::all_of(row->cbegin(), row->cend(), [](const QString &cell) { return cell.startsWith(QLatin1Char('#')); });
            if (figuresOnly)
                faults << QStringLiteral("row %1 holds only figures: %2").arg(row.key()).arg(row->join(QLatin1Char('|')));
        }
        const auto rowOf = [&](const QString &cell) {
            for (auto row = rows.cbegin(); row != rows.cend(); ++row)
                if (row->contains(cell))
                    return row.key();
            return -1;
        };
        // the shuttle: 50 at 33.333 on the line of its name
        QVERIFY2(rowOf(QStringLiteral("Shuttle")) > 0, qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(rowOf(QStringLiteral("#33.333")), rowOf(QStringLiteral("Shuttle")));
        QVERIFY(rowOf(QStringLiteral("Cake")) > 0);
        QCOMPARE(rowOf(QStringLiteral("#1234567.891")), rowOf(QStringLiteral("Cake")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Amounts and their sum exported to a spreadsheet and read back: each cell holds the double
    // nearest the amount stored (not a sum of doubles, which is off in the last digits), so that
    // the cell shows in cents the figure the report shows.
    void spreadsheetAmountsReadBackAsShown_data()
    {
        QTest::addColumn<QList<qint64>>("stored"); // ten-thousandths
        QTest::newRow("tenths whose sum is inexact in doubles") << QList<qint64>{1000, 2000};
        QTest::newRow("cents") << QList<qint64>{100, 700, 9281800, 4500};
        QTest::newRow("negatives") << QList<qint64>{-350000, 1200, -1000, -2000};
        QTest::newRow("widest") << QList<qint64>{widest * 100, -widest * 100, widest * 100};
        QTest::newRow("a sum to nothing") << QList<qint64>{1000, 2000, -3000};
    }
    void spreadsheetAmountsReadBackAsShown()
    {
        KELVORA_NEEDS_TOOL("unzip");
        QFETCH(QList<qint64>, stored);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // not the data tag's
        AmountsReport report(stored);
        report.setPrinter(ReportPrinter(m_printers));
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const QStringList shown = figureTexts(report.document());
        QList<qint64> expected = stored;
        expected << std::accumulate(stored.cbegin(), stored.cend(), qint64(0));
        QCOMPARE(shown.size(), expected.size());

        QTemporaryDir out;
        const QString xlsx = out.filePath(QStringLiteral("amounts.xlsx"));
        QCOMPARE(ReportExport::writeXlsx(report.document(), xlsx), QString());
        const XlsxSheet sheet = readXlsxSheet(xlsx);
        for (int i = 0; i < expected.size(); ++i) {
            const QString reference = QStringLiteral("A%1").arg(i + 1);
            const XlsxCell cell = sheet.cells.value(reference);
            QVERIFY2(cell.number, qPrintable(reference));
            const double read = cell.value.toDouble();
            const double nearest = double(expected.at(i)) / 10000.0;
            QVERIFY2(read == nearest, qPrintable(QStringLiteral("%1: %2, not %3").arg(reference).arg(read, 0, 'g', 17).arg(nearest, 0, 'g', 17)));
            QCOMPARE(Money::fromUnits(read).toCurrencyString(QLocale()), shown.at(i));
        }
    }
};

QTEST_MAIN(FigureReportsTest)

#include "tst_figures.moc"
