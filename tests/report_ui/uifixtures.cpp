/*
 * Builds what report tests need without a real printer or user: sample documents, a fake report,
 * recording dialogs, database rows and a private CUPS scheduler. Page model lengths are twips,
 * 1440 to the inch, while PDF files and printer descriptions count points, 72 to the inch, so 20
 * twips make a point. The print server writes its whole configuration to a temporary folder,
 * starts cupsd on it and points CUPS_SERVER at its socket until it is destroyed. A test using it
 * checks problem(), notes completedJobs(), prints, calls waitForJobs() with that number and then
 * reads outputOf() or lastJobAttribute().
 */
#include "uifixtures.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "reportdoc/richdocument.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/fixtures.h"

#include <algorithm>
#include <cmath>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include <iterator>
#include <tuple>

#include <cups/cups.h>

using namespace ReportDoc;

namespace {

// The lines are broken here for the item's default font. A caller that changes the font afterwards
// has to call breakLines() again, as the title and the column headings do, or the stored lines
// belong to the old font.
TextItem text(double left, double top, double width, const QString &content, HAlign align = HAlign::Left,
              double height = 270)
{
    TextItem item;
    item.rect = QRectF(left, top, width, height);
    item.text = content;
    item.align = align;
    item.lines = breakLines(content, item.font, width);
    return item;
}

} // namespace

// Only the title and the pages are carried over. Items keep their positions and sizes, so on a
// smaller page some can lie outside the paper. The loop takes each page by value, which leaves the
// given document unchanged.
Document withPageSize(const Document &document, const QSizeF &size)
{
    Document resized;
    resized.title = document.title;
    for (Page page : document.pages) {
        page.size = size;
        resized.pages.append(page);
    }
    return resized;
}

Document twoPageDocument()
{
    Document document;
    document.title = QStringLiteral("Guest List");
    Page first;
    first.size = QSizeF(12240, 15840);
    TextItem title = text(720, 720, 10800, QStringLiteral("Guest List \u2013 December"), HAlign::Center, 400);
    // A larger bold font makes words wider, so the lines that text() broke for the default font
    // are broken anew once both settings are made.
    title.font.size = 14;
    title.font.bold = true;
    title.lines = breakLines(title.text, title.font, title.rect.width());
    first.items.append(title);
    for (const auto &[left, caption] : {std::pair{720.0, "Household"}, std::pair{3600.0, "City"}, std::pair{6480.0, "Age"}}) {
        TextItem heading = text(left, 1440, 2600, QString::fromLatin1(caption));
        heading.font.bold = true;
        heading.lines = breakLines(heading.text, heading.font, heading.rect.width());
        first.items.append(heading);
    }
    first.items.append(LineItem{QPointF(720, 1740), QPointF(11520, 1740), Qt::black, 15});
    struct Row
    {
        double top;
        QString house;
        QString city;
        QString age;
    };
    // Braces and backslashes are control characters in RTF and the ampersand is one in HTML, so an
    // export has to escape them. The accented letter and the Hebrew word lie outside ASCII, and
    // the third row has no city.
    const Row rows[] = {{1800, QStringLiteral("Adler & Sons {Ltd}"), QStringLiteral("Boston"), QStringLiteral("10")},
                        {2100, QStringLiteral("Zo\u00eb \\ Cohen"), QStringLiteral("Tel Aviv \u05e9\u05dc\u05d5\u05dd"), QStringLiteral("30")},
                        {2400, QStringLiteral("Dayan"), QString(), QStringLiteral("40")}};
    for (const Row &row : rows) {
        first.items.append(text(720, row.top, 2600, row.house));
        first.items.append(text(3600, row.top, 2600, row.city));
        first.items.append(text(6480, row.top, 900, row.age, HAlign::Right));
    }
    // A row of empty fields.
    first.items.append(text(720, 2700, 2600, QString()));
    first.items.append(text(3600, 2700, 2600, QString()));
    first.items.append(text(720, 3000, 2600, QStringLiteral("Eban")));
    // The text carries its own line end, and the height of 600 gives room for two lines of the
    // usual 270.
    first.items.append(text(3600, 3000, 2600, QStringLiteral("Line one\r\nLine two"), HAlign::Left, 600));
    // The box spans 6400 to 7500 across and 2950 to 3650 down, so the check box added next, 270
    // wide and high at 6800, 3100, lies wholly inside it.
    first.items.append(BoxItem{QRectF(6400, 2950, 1100, 700), QColor(230, 230, 230), Qt::black, 15});
    first.items.append(CheckBoxItem{QRectF(6800, 3100, 270, 270), true});
    // At 40 by 20 pixels the picture has the same 2 to 1 shape as its 1440 by 720 rectangle, so
    // zooming with the proportions kept fills the rectangle with no empty margin.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    first.items.append(ImageItem{QRectF(9000, 720, 1440, 720), picture, ImageSizing::Zoom});
    first.items.append(text(720, 15000, 4000, QStringLiteral("Date Printed: 12/12/2026")));
    first.items.append(text(9000, 15000, 2520, QStringLiteral("1 of 2"), HAlign::Right));
    // the page's heading above the households, its footing from the date printed on
    first.bodyTop = 1800;
    first.bodyBottom = 14900;
    document.pages.append(first);

    Page second;
    second.size = QSizeF(12240, 15840);
    second.items.append(text(720, 720, 2600, QStringLiteral("Feld")));
    second.items.append(text(3600, 720, 2600, QStringLiteral("Austin")));
    second.items.append(text(6480, 720, 900, QStringLiteral("60"), HAlign::Right));
    // The rich text is laid out for a width of 6000, the same as its rectangle; change both
    // together.
    second.items.append(RichTextItem{QRectF(720, 1200, 6000, 900),
                                     RichDocument::forBox(QStringLiteral("<p><b>Bold</b> note</p><p>Second paragraph</p>"), 6000),
                                     0});
    second.items.append(text(720, 15000, 4000, QStringLiteral("Date Printed: 12/12/2026")));
    second.items.append(text(9000, 15000, 2520, QStringLiteral("2 of 2"), HAlign::Right));
    // This page has no column headings, so its body starts at the first row's top, 720, rather
    // than at 1800 as on the first page.
    second.bodyTop = 720;
    second.bodyBottom = 14900;
    document.pages.append(second);
    return document;
}

// Texts come in the order the items stand in each page's list, not by their position on the paper.
// An item whose lines are "a" and "b" gives one entry, "a\nb", while rich text gives an entry per
// block, empty blocks included.
QStringList shownTexts(const Document &document)
{
    QStringList out;
    for (const Page &page : document.pages) {
        for (const Item &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item); t && !t->lines.isEmpty()) {
                out.append(t->lines.join(QLatin1Char('\n')));
            } else if (const auto *rich = std::get_if<RichTextItem>(&item)) {
                const QTextDocument &doc = rich->document->body();
                for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
                    out.append(block.text());
            }
        }
    }
    return out;
}

// With alreadyRun true, document() gives the pages at once; otherwise it gives an empty document
// until run() is called.
FakeReport::FakeReport(Document pages, bool alreadyRun) : m_pages(std::move(pages)), m_hasRun(alreadyRun)
{
}

// The copy starts as not yet run, with the same printer settings but with its own failure, remakes
// and counters at their defaults. It takes the pages as they are now, so after a failed run, which
// empties them, the copy has none either.
std::unique_ptr<IReportObject> FakeReport::remade() const
{
    if (!remakes)
        return nullptr;
    auto again = std::make_unique<FakeReport>(m_pages, false);
    again->setPrinter(printer());
    return again;
}

// The settings are built when first asked for, unless setPrinter() came before. They are kept in a
// mutable member because the caller gets a reference, which has to outlive this call.
const ReportPrinter &FakeReport::printer() const
{
    if (!m_printer)
        m_printer.emplace();
    return *m_printer;
}

bool FakeReport::run()
{
    // Counts every call, also those that find the report already run and do nothing more, so a
    // test can see how often a run was asked for.
    ++runs;
    if (m_hasRun)
        return true;
    // Set before the failure is looked at, so a failed run counts as run too: hasRun() is then
    // true and document() returns the emptied pages.
    m_hasRun = true;
    if (!failure.isEmpty()) {
        m_pages = Document();
        return false;
    }
    return true;
}

QStringList RecordingPrompts::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m.text);
    return out;
}

bool FakePrintDialogs::exec(QPrinter &printer, const ReportPrinter &settings, int pageCount, const QString &, QWidget *)
{
    // Recorded before anything is changed, so the entry shows the printer as the caller prepared
    // it, also when the dialog is then cancelled. The file name is read from the printer itself
    // and stays empty unless its output is already PDF.
    shown.append({printer.pageLayout(), settings, pageCount, printer.docName(),
                  printer.outputFormat() == QPrinter::PdfFormat ? QFileInfo(printer.outputFileName()).fileName() : QString()});
    if (!accept)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outputFile);
    // Applied after the switch to PDF, so the picked paper is the layout the print starts with.
    // Without one, the layout the caller set remains.
    if (paper)
        printer.setPageLayout(*paper);
    return true;
}

// Searches the raw file for media boxes instead of parsing it, so it finds those written as plain
// text that start at 0 0, in the order they stand in the file. A Letter page gives 612 by 792. A
// file that cannot be opened gives an empty list.
QList<QSizeF> pdfPageSizes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"));
    QList<QSizeF> sizes;
    // Latin-1 maps each byte to one character, so the compressed streams between the page objects
    // cannot upset the conversion.
    auto match = mediaBox.globalMatch(QString::fromLatin1(file.readAll()));
    while (match.hasNext()) {
        const QRegularExpressionMatch box = match.next();
        sizes.append(QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble()));
    }
    return sizes;
}

// UsePrinters installs the address of the backend it is given, so keep the result in a variable
// that lives longer than the guard instead of passing the call itself.
FakePrinterBackend testPrinters(bool withEnvelopePrinter)
{
    FakePrinterBackend printers;
    // Sizes are in twips: Letter is 12240 by 15840, which is 8.5 by 11 inches.
    const QList<PaperSizeInfo> sizes = {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)},
                                        {QStringLiteral("Legal"), 5, QSizeF(12240, 20160)},
                                        {QStringLiteral("A4"), 9, QSizeF(11906, 16838)},
                                        {QStringLiteral("Envelope #10"), 20, QSizeF(5940, 13680)},
                                        {QStringLiteral("Invitation 5x7"), 257, QSizeF(7200, 10080)}};
    const QList<PaperBinInfo> bins = {{QStringLiteral("Automatic"), 7}, {QStringLiteral("Manual"), 4},
                                      {QStringLiteral("Envelope Feeder"), 258}};
    printers.addPrinter({QStringLiteral("Office Laser"), sizes, bins, 1}, true);
    if (withEnvelopePrinter)
        printers.addPrinter({QStringLiteral("Envelope Printer"), sizes, bins, 20});
    return printers;
}

// Takes the span from the leftmost to the rightmost title word within the top 60 points and
// compares its middle with the page's. On a 612 point page the middle is 306: a title from 200 to
// 410 centres at 305 and passes, one from 200 to 400 centres at 300 and is reported. Words of all
// pages go into one span, so a single shifted page, or another "and" that high up, widens it.
QString familyTitleOffCentre(const QString &pdf, double pageWidth)
{
    const QStringList titleWords{QStringLiteral("Family"), QStringLiteral("and"), QStringLiteral("Friends")};
    QStringList titleFound;
    double titleLeft = 1e9;
    double titleRight = 0;
    for (const PdfWord &word : pdfWords(pdf)) {
        if (inPoints(word.box).top() < 60 && titleWords.contains(word.text)) {
            titleFound << word.text;
            titleLeft = std::min(titleLeft, inPoints(word.box).left());
            titleRight = std::max(titleRight, inPoints(word.box).right());
        }
    }
    // Checked before the measuring, because with no word found the span would still hold its
    // starting values.
    for (const QString &word : titleWords) {
        if (!titleFound.contains(word))
            return QStringLiteral("the title's \"%1\" is not on the page").arg(word);
    }
    if (std::abs((titleLeft + titleRight) / 2 - pageWidth / 2) >= 3)
        return QStringLiteral("title from %1 to %2").arg(titleLeft).arg(titleRight);
    return {};
}

// The final "-" sends the text to standard output, where it is read as UTF-8. A missing tool and a
// PDF without text both give an empty string, so a caller who needs to tell them apart has to look
// for the tool itself.
QString pdfText(const QString &path)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QString();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Lays out the sections and binds the fields by name to the columns that reportStart() selects:
// Category, LookUp, City and Age. Renaming a column there means changing its field here.
GuestListFixture::GuestListFixture(const QString &database) : ContractReport(QStringLiteral("fixPreviewGuests"), {})
{
    addTitles(pageHeader());
    // Tall enough for the headings at 1080 and the rule under them at 1410.
    pageHeader().height = 1500;
    for (const auto &[name, caption, left] : {std::tuple{"lblHouse", "Household", 360.0},
                                              std::tuple{"lblCity", "City", 3060.0},
                                              std::tuple{"lblAge", "Age", 6840.0}}) {
        Engine::Label *heading = Fixture::label(pageHeader(), QString::fromLatin1(name), QString::fromLatin1(caption), left, 1080, 1600);
        heading->font.bold = true;
    }
    pageHeader().add<Engine::Line>(QStringLiteral("lineHead"))->set(90, 1410, 10710, 1410);
    addStandardFooter();
    static_cast<void>(setProperty(QStringLiteral("ConnectionString"), database));
    static_cast<void>(setProperty(QStringLiteral("ReportName"), QStringLiteral("Guests by Category")));
    static_cast<void>(setProperty(QStringLiteral("Criteria"), QStringLiteral("Every household")));
    const Engine::Report::Group category = addGroup(QStringLiteral("ghCategory"), QStringLiteral("gfCategory"),
                                                    QStringLiteral("Category"));
    category.header->height = 400;
    category.header->backColor = QColor(225, 225, 225);
    Engine::Field *name = Fixture::field(*category.header, QStringLiteral("txtCategory"), QStringLiteral("Category"), 90, 60, 4000, 300);
    name->font.bold = true;
    detail().height = 300;
    // The left edges 360, 3060 and 6840 are those of the headings above; move a heading and its
    // field together.
    Fixture::field(detail(), QStringLiteral("txtLookUp"), QStringLiteral("LookUp"), 360, 0, 2600);
    Fixture::field(detail(), QStringLiteral("txtCity"), QStringLiteral("City"), 3060, 0, 1900);
    Fixture::field(detail(), QStringLiteral("txtAge"), QStringLiteral("Age"), 6840, 0, 900);
}

// The query gives one row for each guest of type 0, so a household without one does not show and
// one with two shows twice. Ordering by category first keeps the rows of a group together;
// otherwise a category would start a new group each time it came up again.
void GuestListFixture::reportStart()
{
    standardStart();
    printWidth = 10800;
    dataControl().source = composeQuery(
        QStringLiteral("SELECT g.Category, g.City, g.LookUp, n.Age FROM GroupIDs g JOIN GuestNames n ON n.GroupID = g.GroupID "),
        sqlWhere(), QStringLiteral("n.Type = 0"), QStringLiteral("ORDER BY g.Category, g.LookUp"));
}

int addEnvelopeSetup(const EnvelopeSetupRow &setup)
{
    CDBConnection db;
    Connection &c = db.DBConnection();
    if (c.scalar(QStringLiteral("SELECT count(*) FROM Parties WHERE PartyID = 1")).toInt() == 0)
        c.execute(QStringLiteral("INSERT INTO Parties (PartyID, EventTypeID, PartyName) VALUES (1, 1, 'Ari''s Bar Mitzvah')"));
    // Each set-up gets the next type number, so several can stand side by side for the same party:
    // 1 in an empty table, 3 when two rows are there. The count only gives a fresh number while no
    // rows are deleted.
    const int type = c.scalar(QStringLiteral("SELECT count(*) FROM EnvelopeSetup")).toInt() + 1;
    c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID, PrinterName, PaperSize, PaperBin, "
                             "Orientation, Height, Width) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
              {type, setup.printer, setup.size, setup.bin, setup.orientation, setup.height, setup.width});
    // Has to be read on the connection that made the insert and before any other insert on it.
    return int(c.lastInsertId());
}

// Uses the group ids 101 to 140 and the ages 21 to 60. The number in the name is padded to two
// digits, so that sorting by text puts "Neighbour 02" before "Neighbour 10".
void addNeighbours()
{
    CDBConnection db;
    Connection &c = db.DBConnection();
    addFixtureFamily(c);
    for (int i = 1; i <= 40; ++i) {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (GroupID, Category, City, LookUp) VALUES (?, 'Neighbours', 'Newton', ?)"),
                  {100 + i, QStringLiteral("Neighbour %1").arg(i, 2, 10, QLatin1Char('0'))});
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GFName, Age) VALUES (?, 0, 'N', ?)"), {100 + i, 20 + i});
    }
}

// ---- a print server of the test's own -----------------------------------------------------------

namespace {

// The bins of a printer description: the first is the default. Each is "<keyword>/<name>".
const char *const binsAutoManualEnvelope[] = {"Auto/Automatic", "Manual/Manual Feed", "Envelope/Envelope Feeder", nullptr};
// Each list must end in nullptr, where the loop that writes the bins stops, and needs at least one
// entry, as the first is read without a check.
const char *const binsOffice[] = {"Tray1/Tray 1", "Tray2/Tray 2", "Manual/Manual Feed", "EnvelopeFeeder/Envelope Feeder", nullptr};
// Tray 3 moves the envelope feeder from fourth place to fifth, so the same bin has another
// position here than on the office printer.
const char *const binsMoreTrays[] = {"Tray1/Tray 1",  "Tray2/Tray 2", "Manual/Manual Feed", "Tray3/Tray 3",
                                     "EnvelopeFeeder/Envelope Feeder", nullptr};

// A PostScript printer description whose printer takes PDF as it comes (through `copier`, a filter
// that passes it on), on `paper`, with the bins given, printing on one or both sides of the paper;
// it offers the papers named in `papers` (all when null); `duplex` is its default of the sides.
QByteArray pdfQueueDescription(const QByteArray &paper, const QByteArray &copier, const char *const *bins = binsAutoManualEnvelope,
                               const char *papers = nullptr, const QByteArray &duplex = "None")
{
    // The key is the keyword used in the description, the text is the name people see, and the
    // measures are points: Letter is 612 by 792.
    struct Size
    {
        const char *key;
        const char *text;
        int width;
        int height;
    };
    static const Size sizes[] = {
        {"Letter", "US Letter", 612, 792}, {"A4", "A4", 595, 842}, {"Env10", "Envelope #10", 297, 684},
        {"EnvDL", "Envelope DL", 312, 624}, {"A5", "A5", 420, 595}};
    // With a list given, whole keys are compared: "A5 Letter" offers just those two. Without one,
    // A5 is left out. The default paper has to be among those offered, or the description would
    // name a default it does not list, which is why the A5 queue brings its own list.
    const auto offered = [papers](const Size &size) {
        return papers ? QByteArray(papers).split(' ').contains(QByteArray(size.key)) : qstrcmp(size.key, "A5") != 0;
    };
    QByteArray ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                     "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"KELVORA.PPD\"\n"
                     "*Manufacturer: \"Kelvora\"\n*Product: \"(PDF file)\"\n*ModelName: \"PDF file\"\n"
                     "*ShortNickName: \"PDF file\"\n*NickName: \"PDF file\"\n*PSVersion: \"(3010.000) 0\"\n"
                     "*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n*FileSystem: False\n"
                     "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
                     "*cupsFilter: \"application/pdf 0 " + copier + "\"\n";
    // The format wants PageSize and PageRegion with the same choices, so one loop writes both. For
    // A4 the choice reads "*PageSize A4/A4", followed by the code that sets 595 by 842.
    for (const char *option : {"PageSize", "PageRegion"}) {
        ppd += QByteArray("*OpenUI *") + option + ": PickOne\n*OrderDependency: 10 AnySetup *" + option + "\n*Default"
               + option + ": " + paper + "\n";
        for (const Size &size : sizes) {
            if (!offered(size))
                continue;
            ppd += QByteArray("*") + option + " " + size.key + "/" + size.text + ": \"<</PageSize["
                   + QByteArray::number(size.width) + " " + QByteArray::number(size.height) + "]>>setpagedevice\"\n";
        }
        ppd += QByteArray("*CloseUI: *") + option + "\n";
    }
    // The default names the keyword alone, so "Tray1/Tray 1" is cut at the slash to "Tray1". The
    // choices below use the entry whole, as keyword/name is the format's own way of writing it.
    ppd += "*OpenUI *InputSlot/Paper Source: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n*DefaultInputSlot: "
           + QByteArray(bins[0]).split('/').first() + "\n";
    for (const char *const *bin = bins; *bin; ++bin)
        ppd += QByteArray("*InputSlot ") + *bin + ": \"<</ManualFeed false>>setpagedevice\"\n";
    ppd += "*CloseUI: *InputSlot\n";
    // The default passed in must be one of the three keywords defined here: None, DuplexNoTumble
    // or DuplexTumble.
    ppd += "*OpenUI *Duplex/2-Sided Printing: PickOne\n*OrderDependency: 30 AnySetup *Duplex\n*DefaultDuplex: " + duplex
           + "\n*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
           "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
           "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n*CloseUI: *Duplex\n";
    // A printable area 12 points inside each edge, as most printers have.
    ppd += "*DefaultImageableArea: " + paper + "\n*DefaultPaperDimension: " + paper + "\n";
    for (const Size &size : sizes) {
        if (!offered(size))
            continue;
        // For A4, 595 by 842, the printable area becomes "12 12 583 830": left, bottom, right and
        // top in points.
        const QByteArray dimensions = QByteArray::number(size.width) + " " + QByteArray::number(size.height);
        ppd += QByteArray("*ImageableArea ") + size.key + ": \"12 12 " + QByteArray::number(size.width - 12) + " "
               + QByteArray::number(size.height - 12) + "\"\n";
        ppd += QByteArray("*PaperDimension ") + size.key + ": \"" + dimensions + "\"\n";
    }
    ppd += "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
    return ppd;
}

// The file is closed on return, so the content is on its way to the disk before the next step sets
// permissions or starts cupsd. An existing file is replaced.
bool writeServerFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The name serves three times: as the queue's name, as its description file's name and as its
// output file's name.
struct PrintServerQueue
{
    const char *name;
    const char *paper;
    const char *state; // as the scheduler's printers.conf has it
    const char *const *bins = binsAutoManualEnvelope;
    const char *papers = nullptr; // those offered; all but A5 when null
    const char *duplex = "None";  // the sides it prints on unless asked otherwise
};
// The first entry becomes the server's default printer. Each state has to end in a line end,
// because the next setting is appended straight after it. start() waits until the server lists as
// many queues as there are entries here.
const PrintServerQueue printServerQueues[] = {
    {"KelvoraA4", "A4", "State Idle\nAccepting Yes\n"},
    {"KelvoraLetter", "Letter", "State Idle\nAccepting Yes\n"},
    {"KelvoraEnvelope", "Env10", "State Idle\nAccepting Yes\n"},
    // as cupsreject -r leaves it
    {"KelvoraRefusing", "A4", "State Idle\nStateMessage Closed for maintenance\nAccepting No\n"},
    {"KelvoraPaused", "A4", "State Stopped\nStateMessage Paused\nAccepting Yes\n"}, // as cupsdisable leaves it
    {"KelvoraOffice", "Letter", "State Idle\nAccepting Yes\n", binsOffice},
    {"KelvoraTrays", "Letter", "State Idle\nAccepting Yes\n", binsMoreTrays},
    {"KelvoraA5", "A5", "State Idle\nAccepting Yes\n", binsAutoManualEnvelope, "A5 Letter"},
    // as the scheduler leaves a queue whose printer ran out of paper (error policy stop-printer)
    {"KelvoraNoPaper", "A4", "State Stopped\nStateMessage Out of paper\nReason media-empty-error\nAccepting Yes\n"},
    {"KelvoraGone", "A4", "State Idle\nAccepting Yes\n"},
    {"KelvoraDuplex", "Letter", "State Idle\nAccepting Yes\n", binsOffice, nullptr, "DuplexNoTumble"},
};

} // namespace

// The old CUPS_SERVER is kept before start() can change it. After a failed start the process
// object is dropped, so the destructor has nothing to stop but still restores the variable.
PrivatePrintServer::PrivatePrintServer()
{
    m_serverBefore = qgetenv("CUPS_SERVER");
    if (!start())
        m_cupsd.reset();
}

// Asks cupsd to end and kills it after five seconds. The folder is declared before the process in
// the class and so is destroyed after it, which removes the files only once the server is gone.
PrivatePrintServer::~PrivatePrintServer()
{
    if (m_cupsd) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(5000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(2000);
        }
    }
    // A null value means the variable was not set at all, so it is removed again rather than set
    // to an empty text.
    if (m_serverBefore.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", m_serverBefore);
    cupsSetServer(nullptr); // the next use reads the setting again
}

// Writes the folders, filter, queues and configuration first, as cupsd reads them when it starts,
// then launches it and polls until it answers. Each way out with false leaves the reason in
// m_problem.
bool PrivatePrintServer::start()
{
    // The sbin folders are often not on an ordinary user's PATH, so they are searched first and
    // the PATH only after them.
    QStringList places = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/local/sbin")};
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), places).isEmpty()
                              ? QStandardPaths::findExecutable(QStringLiteral("cupsd"))
                              : QStandardPaths::findExecutable(QStringLiteral("cupsd"), places);
    if (cupsd.isEmpty()) {
        m_problem = QStringLiteral("cupsd is not installed");
        return false;
    }
    // A short folder name: the socket's path must fit in 108 characters.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kpq-XXXXXX"));
    if (!m_dir->isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_dir->path());
    for (const char *folder : {"conf/ppd", "spool/tmp", "cache", "state", "log", "out"})
        root.mkpath(QString::fromLatin1(folder));
    // cupsd started as root runs the job as its own user, which writes the output.
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                          | QFile::ReadOther | QFile::ExeOther;
    // A temporary folder is open to its owner alone, so without this the job's user could not get
    // through it to the output folder.
    QFile::setPermissions(m_dir->path(), everyone);
    QFile::setPermissions(root.filePath(QStringLiteral("out")), everyone | QFile::WriteGroup | QFile::WriteOther);
    const QByteArray path = m_dir->path().toLocal8Bit();
    const QByteArray socket = path + "/sock";
    // The policy asks for no login, which lets setDefaultQueue() and deleteQueue() work without a
    // password prompt. With abort-job a failed job is dropped and does not stop its queue, and
    // without browsing no printers from the network join the list that start() counts.
    const QByteArray cupsdConf = "Listen " + socket + "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                 "DefaultAuthType None\nErrorPolicy abort-job\n"
                                 "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                 "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    // Every path is moved into the temporary folder, away from the system's own spool and logs.
    // FileDevice has to be on, or the scheduler refuses the queues' file addresses.
    const QByteArray filesConf = "ServerRoot " + path + "/conf\nRequestRoot " + path + "/spool\nTempDir " + path
                                 + "/spool/tmp\nCacheDir " + path + "/cache\nStateDir " + path + "/state\nAccessLog "
                                 + path + "/log/access_log\nErrorLog " + path + "/log/error_log\nPageLog " + path
                                 + "/log/page_log\nPrintcap " + path + "/state/printcap\nFileDevice Yes\n";
    // A file device takes its jobs through a filter: this one hands the PDF on as it is.
    const QByteArray copier = path + "/conf/passpdf";
    // CUPS passes a filter the job's file as sixth argument, or leaves it out and sends the data
    // to standard input; the script handles both. It has to be executable to be run at all.
    if (!writeServerFile(QString::fromLocal8Bit(copier), "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n")
        || !QFile::setPermissions(QString::fromLocal8Bit(copier), everyone)) {
        m_problem = QStringLiteral("the filter could not be written");
        return false;
    }
    QByteArray printers;
    bool first = true;
    for (const auto &queue : printServerQueues) {
        const QByteArray name(queue.name);
        printers += (first ? "<DefaultPrinter " : "<Printer ") + name + ">\nInfo " + name + "\nDeviceURI file://"
                    + path + "/out/" + name + ".pdf\n" + queue.state + "Shared No\n"
                    + (first ? "</DefaultPrinter>\n" : "</Printer>\n");
        first = false;
        // The scheduler writes a file device's jobs only into a file that is there.
        const QString output = root.filePath(QStringLiteral("out/") + QString::fromLatin1(name) + QStringLiteral(".pdf"));
        if (!writeServerFile(output, QByteArray())
            || !QFile::setPermissions(output, everyone | QFile::WriteGroup | QFile::WriteOther)) {
            m_problem = QStringLiteral("the queues' files could not be made");
            return false;
        }
        // The scheduler looks for a queue's description under its server root as ppd/<queue
        // name>.ppd, so the file has to carry the queue's exact name.
        if (!writeServerFile(root.filePath(QStringLiteral("conf/ppd/") + QString::fromLatin1(name) + QStringLiteral(".ppd")),
                             pdfQueueDescription(queue.paper, copier, queue.bins, queue.papers, queue.duplex))) {
            m_problem = QStringLiteral("the queues could not be written");
            return false;
        }
    }
    if (!writeServerFile(root.filePath(QStringLiteral("conf/cupsd.conf")), cupsdConf)
        || !writeServerFile(root.filePath(QStringLiteral("conf/cups-files.conf")), filesConf)
        || !writeServerFile(root.filePath(QStringLiteral("conf/printers.conf")), printers)) {
        m_problem = QStringLiteral("the configuration could not be written");
        return false;
    }
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground. Otherwise it would detach itself, and the process
    // held here would end while the real server ran on out of the destructor's reach.
    m_cupsd->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("conf/cupsd.conf")),
                           QStringLiteral("-s"), root.filePath(QStringLiteral("conf/cups-files.conf"))});
    if (!m_cupsd->waitForStarted(5000)) {
        m_problem = QStringLiteral("cupsd did not start: ") + m_cupsd->errorString();
        return false;
    }
    // The variable reaches code that reads the setting later, and the call replaces a server that
    // the CUPS library may already have remembered in this thread.
    qputenv("CUPS_SERVER", socket);
    cupsSetServer(socket.constData());
    // Ready once every queue answers; on a machine whose every core is busy that can take seconds.
    QElapsedTimer clock;
    clock.start();
    // A server that has ended will not answer any more, so the loop leaves at once in that case
    // instead of waiting out the minute.
    while (clock.elapsed() < 60000) {
        if (m_cupsd->state() != QProcess::Running)
            break;
        if (QFileInfo::exists(QString::fromLocal8Bit(socket))) {
            cups_dest_t *dests = nullptr;
            const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
            cupsFreeDests(count, dests);
            // The socket can be there before all queues are listed, so a smaller number means
            // asking again after a pause.
            if (count == int(std::size(printServerQueues)))
                return true;
        }
        QThread::msleep(50);
    }
    // Joins cupsd's own output with the last 600 bytes of its log, so that a failing test shows
    // the server's reason before the folder is removed.
    QFile log(root.filePath(QStringLiteral("log/error_log")));
    const QByteArray said = log.open(QIODevice::ReadOnly) ? log.readAll().right(600) : QByteArray();
    m_problem = QStringLiteral("cupsd did not answer within 60 s: ") + QString::fromLocal8Bit(m_cupsd->readAll() + said);
    m_cupsd->kill();
    m_cupsd->waitForFinished(2000);
    return false;
}

// Needs the folder that start() makes, so call it only when problem() is empty.
QString PrivatePrintServer::outputOf(const QString &queue) const
{
    return m_dir->filePath(QStringLiteral("out/") + queue + QStringLiteral(".pdf"));
}

// Cuts the file to nothing instead of deleting it, since the scheduler writes only into a file
// that exists. False when it could not be changed.
bool PrivatePrintServer::emptyOutput(const QString &queue) const
{
    QFile output(outputOf(queue));
    return output.resize(0);
}

// Counts the jobs of all users. CUPS lists cancelled and aborted jobs as completed too, so a
// higher number shows that a job ended, not that it printed. A failed query returns -1 and is
// reported as 0.
int PrivatePrintServer::completedJobs(const QString &queue) const
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    cupsFreeJobs(std::max(count, 0), jobs);
    return std::max(count, 0);
}

namespace {

// An administrator's request on a queue of the print server; false when it did not take.
bool askOfQueue(ipp_op_t operation, const QString &queue)
{
    ipp_t *request = ippNewRequest(operation);
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    // The printer's address goes in before the user name, in the order IPP expects. The host in it
    // does not choose the server; the default connection does, which start() has pointed at the
    // private socket.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest() frees the request itself, so only the response is deleted here, and deleting
    // a null response does nothing.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    // Success codes lie below the first client error, bad request.
    return cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST;
}

} // namespace

bool PrivatePrintServer::setDefaultQueue(const QString &queue) const
{
    return askOfQueue(IPP_OP_CUPS_SET_DEFAULT, queue);
}

bool PrivatePrintServer::deleteQueue(const QString &queue) const
{
    return askOfQueue(IPP_OP_CUPS_DELETE_PRINTER, queue);
}

// Asks the server anew each time: 11 after a start, 10 once one queue has been deleted.
int PrivatePrintServer::queueCount() const
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    return count;
}

// Jobs held by a stopped queue count as active, so on a paused queue the number stays above 0
// after a print. A failed query reads as 0 here as well.
int PrivatePrintServer::waitingJobs(const QString &queue) const
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(std::max(count, 0), jobs);
    return std::max(count, 0);
}

// Take `before` from completedJobs() before printing, or a quick job may already be in it and the
// wait runs to its end. Both conditions are needed: nothing is waiting before the job arrives
// either, and a second job may still run when the first is done. With 2 before, it returns once
// there are 3 and none is waiting.
bool PrivatePrintServer::waitForJobs(const QString &queue, int before, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (waitingJobs(queue) == 0 && completedJobs(queue) > before)
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString PrivatePrintServer::lastJobAttribute(const QString &queue, const char *name) const
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    // Job ids start at 1 and rise, so the highest is the latest job, and 0 left over means there
    // is none.
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(std::max(count, 0), jobs);
    if (last == 0)
        return QString();
    // The job list carries only a few fixed fields, so any other attribute takes a second request
    // for this one job.
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(last);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString value;
    // The zero tag accepts an attribute of whatever type. A failed request or an absent attribute
    // leaves the value empty, the same answer as for a queue without jobs.
    if (ipp_attribute_t *attribute = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
        // A longer value is cut to what fits, 1023 bytes and the closing null.
        char text[1024];
        ippAttributeString(attribute, text, sizeof text);
        value = QString::fromUtf8(text);
    }
    ippDelete(response);
    return value;
}
