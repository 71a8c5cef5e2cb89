/*
 * Checks how a report turns values into text and places them on the page: money, dates and times,
 * expressions over a row's columns, columns named with their table, outlines around a label,
 * default control sizes and the document's name. Most test slots have a partner ending in _data,
 * whose rows Qt Test feeds to the slot one at a time. The locale tests change settings shared by
 * the whole process, the default QLocale and the installed LocalePatterns, so what they change has
 * to be put back before the next row runs. Several tests build a small Engine::Report, run it and
 * read the outcome from its document or its error text.
 */
#include "fixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/module3.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/engine.h"
#include "reports_lib/expression.h"
#include "reports_lib/reportformat.h"
#include "reports_lib/rptbudgetdetail.h"
#include "support/testsupport.h"

#include <QScopeGuard>
#include <QTest>

using namespace Engine;

namespace {

// The page's left margin in the same units as a control's left. A field at left 0 is looked for at
// x 720 and one at left 4000 at x 4720.
const double valuesMargin = 720;

// The lines and outlined boxes of a document's first page.
QStringList drawnBorders(const ReportDoc::Page &page)
{
    // The texts keep the order of the page's items, so a comparison checks the drawing order as
    // well as the positions.
    QStringList out;
    for (const ReportDoc::Item &item : page.items) {
        // get_if gives null when the item holds another kind, so texts and other items fall
        // through both branches and are left out.
        if (const auto *line = std::get_if<ReportDoc::LineItem>(&item)) {
            out << QStringLiteral("line %1,%2-%3,%4 %5 %6")
                       .arg(line->from.x())
                       .arg(line->from.y())
                       .arg(line->to.x())
                       .arg(line->to.y())
                       .arg(line->color.name())
                       .arg(int(line->style));
        } else if (const auto *box = std::get_if<ReportDoc::BoxItem>(&item); box && box->border.isValid()) {
            // Only boxes with a valid border colour get here; a box without an outline is not a
            // border. The text has no style number, so an outline drawn as one box cannot be
            // mistaken for four lines.
            out << QStringLiteral("box %1,%2 %3x%4 %5")
                       .arg(box->rect.left())
                       .arg(box->rect.top())
                       .arg(box->rect.width())
                       .arg(box->rect.height())
                       .arg(box->border.name());
        }
    }
    return out;
}

} // namespace

// Qt Test finds the tests through the private slots, and calls a slot X once for each row that
// X_data adds, in a fresh set of fetched values.
class ValuesTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected texts with dollar signs, commas and AM or PM
    // rest on this default locale, so a test that switches it must switch it back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The type held by the QVariant decides how money is read, and the shape of a text decides
    // whether it is a date. Where the format is empty, the value itself settles whether a date, a
    // time or both are printed.
    void formats_data()
    {
        // The value travels as a QVariant because its type matters: 216500 as a whole number and
        // 21.65 as a double must both print $21.65.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("datePattern");
        QTest::addColumn<QString>("timePattern");
        QTest::addColumn<QString>("text");
        const QString us = QStringLiteral("M/d/yyyy");
        const QString usTime = QStringLiteral("h:mm:ss tt");
        // Money kept by the database: whole numbers of ten-thousandths.
        QTest::newRow("currency, whole number") << QVariant(qlonglong(216500)) << "Currency" << us << usTime << "$21.65";
        // An int is scaled like a 64-bit number: -25000 / 10000 is -2.5, and a negative amount
        // stands in brackets without a minus sign.
        QTest::newRow("currency, int") << QVariant(int(-25000)) << "Currency" << us << usTime << "($2.50)";
        // 123456789012345 ten-thousandths are 12345678901.2345, which prints with two decimals as
        // .23. The row is there to show that no digit is lost on a large amount.
        QTest::newRow("currency, large and exact")
            << QVariant(qlonglong(123456789012345)) << "Currency" << us << usTime << "$12,345,678,901.23";
        // Anything else is an amount in units.
        QTest::newRow("currency, double") << QVariant(21.65) << "Currency" << us << usTime << "$21.65";
        QTest::newRow("currency, negative double") << QVariant(-0.5) << "Currency" << us << usTime << "($0.50)";
        // A text is read as units, not as ten-thousandths, so "21.65" gives the same result as the
        // double 21.65.
        QTest::newRow("currency, text") << QVariant(QStringLiteral("21.65")) << "Currency" << us << usTime << "$21.65";
        // The dollar sign and the thousands comma are accepted on reading, and the amount is then
        // written anew with its two decimals.
        QTest::newRow("currency, text with a sign") << QVariant(QStringLiteral("$1,250")) << "Currency" << us << usTime
                                                    << "$1,250.00";
        // A text that cannot be read as an amount comes out as it is, not as zero or as an empty
        // field.
        QTest::newRow("currency, text that is no amount") << QVariant(QStringLiteral("TBD")) << "Currency" << us << usTime
                                                          << "TBD";

        // The same stored form carries three meanings: a real day with a time is both, midnight
        // stands for a day alone, and the day 1899-12-30 stands for a time alone.
        const QVariant afternoon = QStringLiteral("2026-03-07 14:05:00");
        const QVariant dayOnly = QStringLiteral("2026-03-07 00:00:00");
        const QVariant timeOnly = QStringLiteral("1899-12-30 14:05:00");
        const QString uk = QStringLiteral("dd/MM/yyyy");
        const QString day = QStringLiteral("HH:mm");
        QTest::newRow("date, day first") << dayOnly << "" << uk << day << "07/03/2026";
        // Only the time is printed, since the day 1899-12-30 marks a value without a date.
        QTest::newRow("time, 24-hour") << timeOnly << "" << uk << day << "14:05";
        QTest::newRow("date and time, day first") << afternoon << "" << uk << day << "07/03/2026 14:05";
        QTest::newRow("general date, day first") << afternoon << "General Date" << uk << day << "07/03/2026 14:05";
        // The pattern M/d/yyyy would give 3/7/2026; the expected 03/07/2026 shows that day and
        // month are widened to two digits.
        QTest::newRow("date, month first") << dayOnly << "" << us << "h:mm tt" << "03/07/2026";
        QTest::newRow("time, 12-hour") << timeOnly << "" << us << "h:mm tt" << "2:05 PM";
        QTest::newRow("date and time, month first") << afternoon << "" << us << "h:mm tt" << "03/07/2026 2:05 PM";
        // The time pattern here asks for seconds, h:mm:ss tt, yet the printed time stops at the
        // minutes.
        QTest::newRow("seconds left out") << afternoon << "" << us << usTime << "03/07/2026 2:05 PM";
        // A real QDateTime must print exactly as the stored text of the same moment does two rows
        // of the day-first pattern earlier.
        QTest::newRow("Qt date and time") << QVariant(QDateTime(QDate(2026, 3, 7), QTime(14, 5))) << "" << uk << day
                                          << "07/03/2026 14:05";
        // The pattern d/M/yy taken literally would print 7/3/26. Each part is widened, while the
        // order of day and month and the separator are kept.
        QTest::newRow("short date widens the year, the day and the month") << afternoon << "Short Date" << "d/M/yy" << day << "07/03/2026";
        // Texts of a stored date's length are dates only in its form.
        QTest::newRow("a stored day alone") << QVariant(QStringLiteral("2026-03-07")) << "" << us << usTime << "03/07/2026";
        // Ten characters, as many as 2026-03-07 has, so length alone must not make a text a date.
        QTest::newRow("a name of ten letters") << QVariant(QStringLiteral("Ruth Cohen")) << "" << us << usTime << "Ruth Cohen";
        QTest::newRow("ten digits") << QVariant(QStringLiteral("5551234567")) << "" << us << usTime << "5551234567";
        // Its dashes stand after the third and seventh characters; in 2026-03-07 they stand after
        // the fourth and seventh.
        QTest::newRow("ten characters with dashes") << QVariant(QStringLiteral("555-123-45")) << "" << us << usTime
                                                    << "555-123-45";
        // Nineteen characters is the length of a stored date with its time, such as 2026-03-07
        // 14:05:00. The text must come back unchanged.
        QTest::newRow("a phone of nineteen characters") << QVariant(QStringLiteral("(PM) (917) 555-1234")) << "" << us
                                                        << usTime << "(PM) (917) 555-1234";
        // With its blanks the text is as long as a date with a time, but what remains without them
        // is a day alone, and it prints as one.
        QTest::newRow("a stored date with blanks about it") << QVariant(QStringLiteral("  2026-03-07       ")) << "" << us
                                                            << usTime << "03/07/2026";
        QTest::newRow("a name of nineteen letters") << QVariant(QStringLiteral("Dr. Miriam Goldberg")) << "" << us << usTime
                                                    << "Dr. Miriam Goldberg";
    }
    // Installs the row's two patterns, formats the value and puts the former patterns back before
    // comparing anything.
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, datePattern);
        QFETCH(QString, timePattern);
        QFETCH(QString, text);
        // The address of the patterns in force is kept, because install takes a pointer and the
        // row's own patterns are a local object.
        const LocalePatterns *before = &LocalePatterns::current();
        FixedLocalePatterns patterns({datePattern}, {timePattern});
        LocalePatterns::install(&patterns);
        const QString shown = ReportFormat::apply(value, format);
        // This must come before QCOMPARE, which leaves the function when the texts differ.
        // Restoring after it would leave a pointer to a destroyed local installed for the
        // following rows.
        LocalePatterns::install(before);
        QCOMPARE(shown, text);
    }

    // A time printed by the report's time pattern has the locale's AM and PM markers and digits, as
    // the screens show them; a medium time is the locale's clock as it writes it every day, its short time.
    void timesInTheLocalesWords_data()
    {
        // The rows with h:nn AMPM test a pattern of the report's own, and those with Medium Time
        // or Long Time test the clock that the locale prescribes.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US pattern") << "en_US" << "h:nn AMPM" << "9:45 PM";
        // Both the digits and the marker change with this locale, though the pattern asks for AMPM
        // in Latin letters.
        QTest::newRow("ar_KW pattern") << "ar_KW" << "h:nn AMPM" << "٩:٤٥ م";
        // Digits and marker are taken separately from the locale: this one has its own digits but
        // writes PM in Latin letters.
        QTest::newRow("mr_IN pattern") << "mr_IN" << "h:nn AMPM" << "९:४५ PM";
        QTest::newRow("de_CH medium time") << "de_CH" << "Medium Time" << "21:45";
        QTest::newRow("hi_IN medium time") << "hi_IN" << "Medium Time" << "9:45 PM";
        QTest::newRow("ja_JP medium time") << "ja_JP" << "Medium Time" << "21:45";
        QTest::newRow("th_TH medium time") << "th_TH" << "Medium Time" << "21:45";
        // The separator is the locale's too, here an h between blanks in place of a colon.
        QTest::newRow("fr_CA medium time") << "fr_CA" << "Medium Time" << "21 h 45";
        // Unlike a medium time, a long time keeps its seconds, even when they are 00.
        QTest::newRow("ja_JP long time") << "ja_JP" << "Long Time" << "21時45分00秒";
    }
    // The same moment, 21:45 on the day that stands for no date, is formatted under every row's
    // locale.
    void timesInTheLocalesWords()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(QString, text);
        // Two settings are needed: the default QLocale and the installed patterns. Both are
        // switched before the value is formatted.
        QLocale::setDefault(QLocale(locale));
        const SystemLocalePatterns patterns{QLocale(locale)};
        const LocalePatterns *before = &LocalePatterns::current();
        LocalePatterns::install(&patterns);
        const QString shown = ReportFormat::apply(QStringLiteral("1899-12-30 21:45:00"), format);
        // Both settings go back before the comparison, since a failing QCOMPARE returns at once.
        // The default set on the next line is the one from initTestCase.
        LocalePatterns::install(before);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(shown, text);
    }

    // A rate's caption stands whole on its line however the locale's figures lengthen it: its label
    // widens to the left, its right edge kept beside the amount.
    void rateCaptionOnOneLine_data()
    {
        // The same caption is tried in a label that is too small for it and in one with room to
        // spare.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("width");
        QTest::newRow("bn_BD in a narrow label") << "bn_BD" << 600.0;
        QTest::newRow("en_US in a wide label") << "en_US" << 3000.0;
    }
    // Works on a bare label outside a report, so only showRateCaption decides its caption, left
    // and width.
    void rateCaptionOnOneLine()
    {
        QFETCH(QString, locale);
        QFETCH(double, width);
        // The expected caption below is built with QLocale(), the default locale, so the row's
        // locale must be in force until the end of the test.
        const DefaultLocale inLocale(locale);
        Engine::Label label;
        label.left = 4000;
        label.width = width;
        RptBudgetDetail::showRateCaption(label, QStringLiteral("Tax"), PercentRate::fromPercent(15));
        QCOMPARE(label.caption, QStringLiteral("Tax (") + PercentRate::fromPercent(15).toText(QLocale()) + QStringLiteral("%):"));
        // Measured against the width the label has after the call. With the starting 600 the text
        // could break into more lines.
        QCOMPARE(ReportDoc::breakLines(label.caption, label.font, label.width).size(), 1);
        // The right edge must not move. If 600 grows to 900, for example, left has to fall from
        // 4000 to 3700, so that the sum stays 4600.
        QCOMPARE(label.left + label.width, 4000 + width);
    }

    // Dates and times print whole on their line, as figures do (a date in mr_IN's digits wrapped
    // in a narrow box); names and other texts break as they must.
    void datesAndTimesAreFigures_data()
    {
        // The kind passes through the table as an int, which QCOMPARE can print when two kinds
        // differ.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("kind");
        const int shown = int(ReportDoc::FigureKind::Shown);
        // The stored midnight is a text, so it has to be recognised as a date before it can count
        // as a figure.
        QTest::newRow("a stored date in a pattern") << QVariant(QStringLiteral("2027-03-14 00:00:00")) << "m/d/yyyy" << shown;
        QTest::newRow("a stored time") << QVariant(QStringLiteral("1899-12-30 21:45:00")) << "Medium Time" << shown;
        QTest::newRow("a Qt date") << QVariant(QDate(2027, 3, 14)) << "" << shown;
        QTest::newRow("a name") << QVariant(QStringLiteral("Ruth Cohen")) << "" << int(ReportDoc::FigureKind::None);
        // An amount has a kind of its own, apart from the Shown kind of dates and times.
        QTest::newRow("an amount") << QVariant(qlonglong(12345)) << "Currency" << int(ReportDoc::FigureKind::Amount);
    }
    void datesAndTimesAreFigures()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(int, kind);
        QCOMPARE(int(ReportFormat::figure(value, format).kind), kind);
    }

    // A date printed in a report field, in a footer or in a heading reads as the screens show it:
    // the locale's short form with its day and month in two digits and its year in four.
    void reportDatesReadAsTheScreensShowThem_data()
    {
        // Each row gives the texts expected from both sides, the screens and the reports, so
        // neither is measured only against the other.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortDate");   // as the screens show 7 March 2026
        QTest::addColumn<QString>("generalDate"); // with its time
        QTest::newRow("en_US") << "en_US" << "03/07/2026" << "03/07/2026 2:05 PM";
        QTest::newRow("de_DE") << "de_DE" << "07.03.2026" << "07.03.2026 14:05";
        QTest::newRow("he_IL") << "he_IL" << "07.03.2026" << "07.03.2026 14:05";
        QTest::newRow("fr_FR") << "fr_FR" << "07/03/2026" << "07/03/2026 14:05";
    }
    // First checks that the screens' way of building a date gives the row's text, then that each
    // of the report's ways gives the same.
    void reportDatesReadAsTheScreensShowThem()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shortDate);
        QFETCH(QString, generalDate);
        const QLocale user(locale);
        // The platform's patterns of the locale, as the user's settings hand them over.
        const QString datePattern = Module3::fromQtFormat(user.dateFormat(QLocale::ShortFormat));
        // The long time format is handed over, seconds and all, while the expected general date
        // stops at the minutes.
        const QString timePattern = Module3::fromQtFormat(user.timeFormat(QLocale::LongFormat));
        const LocalePatterns *before = &LocalePatterns::current();
        FixedLocalePatterns patterns({datePattern}, {timePattern});
        LocalePatterns::install(&patterns);
        // A QLocale made without arguments copies the default of this moment, so it has to be made
        // before setDefault.
        const QLocale previous;
        QLocale::setDefault(user);
        // The comparisons below need the row's settings in force and may leave the function early,
        // so a guard restores them. It is declared after patterns and is therefore destroyed
        // first, which takes the pointer out of use while patterns still exists.
        const auto restore = qScopeGuard([&] {
            QLocale::setDefault(previous);
            LocalePatterns::install(before);
        });
        // The screens' path: derive the widened pattern from the locale's own, turn it into Qt's
        // notation and let the locale write the day.
        const QString screens = user.toString(QDate(2026, 3, 7), Module3::toQtFormat(Module3::deriveFormats(datePattern, timePattern).dateFormat));
        QCOMPARE(screens, shortDate);
        const QVariant day = QStringLiteral("2026-03-07 00:00:00");
        const QVariant afternoon = QStringLiteral("2026-03-07 14:05:00");
        QCOMPARE(ReportFormat::apply(day, QStringLiteral("Short Date")), shortDate);
        // Without a format the midnight value must still print as a day alone, equal to Short
        // Date.
        QCOMPARE(ReportFormat::apply(day, QString()), shortDate);
        QCOMPARE(ReportFormat::apply(afternoon, QStringLiteral("General Date")), generalDate);
        // shortDatePattern() must already be in Qt's notation, because it is given straight to
        // QLocale::toString.
        QCOMPARE(user.toString(QDate(2026, 3, 7), ReportFormat::shortDatePattern()), shortDate);
    }

    // A row with an error text expects evaluation to throw; a row without one expects a result,
    // which may itself be Null.
    void expressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("value"); // invalid: an error
        QTest::addColumn<QString>("error");  // a part of the error's message
        // Columns: Qty 3, Price 2.5, First "Ann", Word "abc", Seven "7", Missing Null.
        QTest::newRow("& with a missing part") << "First & ' ' & Missing" << QVariant(QStringLiteral("Ann ")) << "";
        // The & operator takes Null as an empty text on either side, so Missing & First is just
        // Ann.
        QTest::newRow("& with a missing first part") << "Missing & First" << QVariant(QStringLiteral("Ann")) << "";
        QTest::newRow("& of a number") << "Qty & ' guests'" << QVariant(QStringLiteral("3 guests")) << "";
        QTest::newRow("+ of numbers adds") << "Qty + 2" << QVariant(qlonglong(5)) << "";
        QTest::newRow("+ of texts joins") << "First + 'e'" << QVariant(QStringLiteral("Anne")) << "";
        // A text that reads as a number is added and not joined: "7" + 3 gives the whole number
        // 10, not "73".
        QTest::newRow("+ of a text that is a number") << "Seven + Qty" << QVariant(qlonglong(10)) << "";
        // No error is expected although the value is invalid. Unlike &, the + operator passes Null
        // on to its result.
        QTest::newRow("+ with a missing part") << "First + Missing" << QVariant() << "";
        QTest::newRow("-") << "Qty - 5" << QVariant(qlonglong(-2)) << "";
        QTest::newRow("*") << "Qty * Price" << QVariant(7.5) << "";
        // Division of whole numbers is not cut off: 3 / 2 is 1.5, a double.
        QTest::newRow("/") << "Qty / 2" << QVariant(1.5) << "";
        // Multiplication binds tighter: 2 + (3 * 4) is 14. The brackets of the next row turn it
        // into 5 * 4, which is 20.
        QTest::newRow("* before +") << "2 + Qty * 4" << QVariant(qlonglong(14)) << "";
        QTest::newRow("brackets") << "(2 + Qty) * 4" << QVariant(qlonglong(20)) << "";
        // Addition comes before joining, so 3 + 1 is worked out first and the 4 is then joined to
        // the text.
        QTest::newRow("+ before &") << "'Total ' & Qty + 1" << QVariant(QStringLiteral("Total 4")) << "";
        QTest::newRow("minus sign") << "-Qty * 2" << QVariant(qlonglong(-6)) << "";
        // Calls may be nested: Left gives An, UCase makes it AN, and joining the number 3 gives
        // AN3.
        QTest::newRow("function") << "UCase(Left(First, 2)) & Qty" << QVariant(QStringLiteral("AN3")) << "";
        QTest::newRow("division by zero") << "Qty / 0" << QVariant() << "divides by zero";
        QTest::newRow("text as a number") << "Word * 2" << QVariant() << "\"abc\"";
        QTest::newRow("unreadable") << "Qty +" << QVariant() << "cannot be read";
        // The function's name is expected in small letters. The search is case-sensitive, so Sqr
        // in the quoted expression does not satisfy it.
        QTest::newRow("unknown function") << "Sqr(Qty)" << QVariant() << "sqr";
    }
    void expressions()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        // Missing is a Null that has a type, as a column without a value would be, and so differs
        // from a name the row does not hold.
        const QVariantMap row{{QStringLiteral("Qty"), qlonglong(3)},
                              {QStringLiteral("Price"), 2.5},
                              {QStringLiteral("First"), QStringLiteral("Ann")},
                              {QStringLiteral("Word"), QStringLiteral("abc")},
                              {QStringLiteral("Seven"), QStringLiteral("7")},
                              {QStringLiteral("Missing"), QVariant(QMetaType::fromType<QString>())}};
        // Built outside the try block, so an unreadable expression such as "Qty +" must report its
        // error from evaluate and not from the constructor.
        const ReportExpression parsed(expression);
        try {
            // The expression asks for its columns by name through this function and knows nothing
            // of the row itself.
            const QVariant result = parsed.evaluate([&](const QString &column) { return row.value(column); });
            QVERIFY2(error.isEmpty(), "no error");
            // Null is compared first, because the type and value checks below are meant only for a
            // real result.
            QCOMPARE(result.isNull(), value.isNull());
            if (!value.isNull()) {
                // QVariant treats equal numbers of different types as equal, so 5 and 5.0 would
                // pass the next line. The type is therefore compared on its own.
                QCOMPARE(result.typeId(), value.typeId());
                QCOMPARE(result, value);
            }
        } catch (const ReportExpression::Error &e) {
            // The message must hold both the cause and the whole expression, so that the failing
            // field can be found in a report.
            const QString message = QString::fromStdString(e.what());
            QVERIFY2(!error.isEmpty(), qPrintable(message));
            QVERIFY2(message.contains(error), qPrintable(message));
            QVERIFY2(message.contains(expression), qPrintable(message));
        }
    }

    // The single row has Qty 0, so the field's 10 / Qty divides by zero while the report is
    // running.
    void expressionThatFailsEndsTheRun()
    {
        Engine::Report report(QStringLiteral("fixBadExpression"));
        report.dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Qty")}, {QVariantList{qlonglong(0)}}));
        report.detail().height = 300;
        // The equals sign marks the field's source as an expression; the error text is searched
        // for the expression without it.
        Fixture::field(report.detail(), QStringLiteral("txtShare"), QStringLiteral("=10 / Qty"), 0, 0, 2000);
        QVERIFY(!report.run());
        QVERIFY2(report.errorText().contains(QStringLiteral("10 / Qty")), qPrintable(report.errorText()));
        // A failed run leaves no pages, not a document that is partly filled.
        QCOMPARE(report.document().pageCount(), 0);
    }

    void qualifiedColumnsReadTheirOwnTable()
    {
        // The guest list reads the party's notes and the household's notes in one row.
        TestDatabase db;
        // The rows are written through this connection; the report itself is given only the file's
        // path and a SELECT.
        CDBConnection connection;
        Connection &c = connection.DBConnection();
        c.execute(QStringLiteral("INSERT INTO Parties (PartyID, EventTypeID, PartyName, Notes) VALUES (900, 13, 'Kiddush', 'Party notes')"));
        c.execute(QStringLiteral("INSERT INTO GroupIDs (GroupID, LookUp, Notes) VALUES (7, 'Adler', 'Household notes')"));
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (900, 7)"));
        Engine::Report report(QStringLiteral("fixGuestNotes"));
        report.dataControl().connectionString = db.databasePath();
        // Two columns of the result are called Notes, so a bare name would not tell them apart.
        // The fields below name the table as well.
        report.dataControl().source = QStringLiteral(
            "SELECT Parties.Notes, GroupIDs.LookUp, GroupIDs.Notes FROM (Parties INNER JOIN PartyDetails ON "
            "Parties.PartyID = PartyDetails.PartyID) INNER JOIN GroupIDs ON PartyDetails.GroupID = GroupIDs.GroupID");
        report.detail().height = 300;
        Fixture::field(report.detail(), QStringLiteral("txtHouseNotes"), QStringLiteral("GroupIDs.Notes"), 0, 0, 3000);
        Fixture::field(report.detail(), QStringLiteral("txtPartyNotes"), QStringLiteral("Parties.Notes"), 4000, 0, 3000);
        QString handlerRead;
        // A handler reading a column while the detail is being formatted must get the same value
        // as the field bound to that name.
        report.detail().onFormat = [&] { handlerRead = report.fieldValue(QStringLiteral("GroupIDs.Notes")).toString(); };
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        // The fields stand at left 0 and left 4000, so their texts are told apart by x, 720 for
        // the household's and 4720 for the party's.
        QCOMPARE(Fixture::textsAt(report.document(), valuesMargin), QStringList{QStringLiteral("Household notes")});
        QCOMPARE(Fixture::textsAt(report.document(), valuesMargin + 4000), QStringList{QStringLiteral("Party notes")});
        QCOMPARE(handlerRead, QStringLiteral("Household notes"));
    }

    void qualifiedColumnWithoutItsTableIsRefused()
    {
        // Rows that do not tell which table each column came from.
        Engine::Report report(QStringLiteral("fixGuestNotes"));
        // Both columns carry the bare name Notes, and the recordset is given directly, without a
        // query that could say where each came from.
        report.dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Notes"), QStringLiteral("Notes")},
                                                    {QVariantList{QStringLiteral("Party notes"), QStringLiteral("Household notes")}}));
        report.detail().height = 300;
        Fixture::field(report.detail(), QStringLiteral("txtHouseNotes"), QStringLiteral("GroupIDs.Notes"), 0, 0, 3000);
        // The run has to fail: picking either of the two columns could print the party's notes in
        // the household's place.
        QVERIFY(!report.run());
        QVERIFY2(report.errorText().contains(QStringLiteral("\"GroupIDs.Notes\"")), qPrintable(report.errorText()));
    }

    void bordersPerSide_data()
    {
        // The four numbers are the styles of the sides, and the last number in a line's text is
        // that style again.
        QTest::addColumn<QList<int>>("styles"); // top, bottom, left, right
        QTest::addColumn<QStringList>("drawn");
        // The label stands at (720, 720), 2,000 by 300.
        QTest::newRow("none") << QList<int>{0, 0, 0, 0} << QStringList();
        // Four equal solid sides are drawn as a single outlined box, not as four lines.
        QTest::newRow("solid all round is a box") << QList<int>{1, 1, 1, 1} << QStringList{"box 720,720 2000x300 #000080"};
        QTest::newRow("top only") << QList<int>{1, 0, 0, 0} << QStringList{"line 720,720-2720,720 #000080 1"};
        // The right edge is 720 + 2000 = 2720 and the bottom edge 720 + 300 = 1020. The bottom
        // line is expected before the right one.
        QTest::newRow("bottom dashed, right dotted")
            << QList<int>{0, 2, 0, 3} << QStringList{"line 720,1020-2720,1020 #000080 2", "line 2720,720-2720,1020 #000080 3"};
        // Equal sides become a box only when they are solid; dashed ones remain separate lines,
        // drawn top, bottom, left, right.
        QTest::newRow("dashed all round is four lines")
            << QList<int>{2, 2, 2, 2}
            << QStringList{"line 720,720-2720,720 #000080 2", "line 720,1020-2720,1020 #000080 2",
                           "line 720,720-720,1020 #000080 2", "line 2720,720-2720,1020 #000080 2"};
    }
    void bordersPerSide()
    {
        QFETCH(QList<int>, styles);
        QFETCH(QStringList, drawn);
        Engine::Report report(QStringLiteral("fixBorders"));
        report.reportHeader().height = 300;
        Label *total = Fixture::label(report.reportHeader(), QStringLiteral("lblTotal"), QStringLiteral("Total"), 0, 0, 2000, 300);
        // The order of these pointers must match the order of the styles column, or a row would
        // set its style on the wrong side.
        BorderSide *sides[] = {&total->borderTop, &total->borderBottom, &total->borderLeft, &total->borderRight};
        for (int i = 0; i < 4; ++i)
            *sides[i] = BorderSide{styles.at(i), QColor(0, 0, 128)};
        QVERIFY(report.run());
        QCOMPARE(drawnBorders(report.document().pages.first()), drawn);
    }

    // Controls made by class name get a usable size at once, before any code sets one.
    void controlsAddedAtRunTimeHaveASize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // The height of one text line in the default font, rounded up. It is worked out and not
        // written as a number because it depends on the font's measurements.
        const double line = std::ceil(ReportDoc::textHeight(ReportDoc::FontSpec()));
        QTest::newRow("check box") << "DDActiveReports2.CheckBox" << 195.0 << 195.0;
        QTest::newRow("label") << "DDActiveReports2.Label" << 1440.0 << line;
        QTest::newRow("field") << "DDActiveReports2.Field" << 1440.0 << line;
    }
    void controlsAddedAtRunTimeHaveASize()
    {
        QFETCH(QString, kind);
        QFETCH(double, width);
        QFETCH(double, height);
        Section section(SectionType::Detail, QStringLiteral("Detail"));
        Control *control = section.controls.add(kind);
        // The size is read through this pointer, so the test stops here if no control was made.
        QVERIFY(control);
        QCOMPARE(control->width, width);
        QCOMPARE(control->height, height);
    }

    // The rows follow the order of preference: the name given to the report, then the caption of
    // its title label, then the name of its definition.
    void documentName_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("the name given") << "Gift Report" << "Guest List" << "Gift Report";
        QTest::newRow("its title") << "" << "Guest List - with notes" << "Guest List - with notes";
        QTest::newRow("without a title, its definition") << "" << "" << "fixNamed";
    }
    void documentName()
    {
        QFETCH(QString, given);
        QFETCH(QString, title);
        QFETCH(QString, name);
        Engine::Report report(QStringLiteral("fixNamed"));
        report.documentNameText = given;
        report.pageHeader().height = 400;
        // In the third row this label exists but its caption is empty, which must count as having
        // no title.
        Fixture::label(report.pageHeader(), QStringLiteral("lblReportName"), title, 0, 0, 5000);
        QVERIFY(report.run());
        QCOMPARE(report.documentName(), name);
        // The finished document carries the same name, so code that has only the document finds it
        // there.
        QCOMPARE(report.document().title, name);
    }
};

// The class is known only in this source file, so others get it as a QObject. It is made without a
// parent, and the caller becomes its owner.
QObject *createValuesTest() { return new ValuesTest; }

#include "tst_values.moc"
