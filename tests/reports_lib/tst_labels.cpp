/*
 * Runs the label, envelope and stationery reports the way their screens do and checks what they
 * leave: the finished document, and in places its PDF or its drawn pixels. A typical test writes a
 * party and its merge rows into a fresh test database, builds a property list, has the Report
 * factory make the report, runs it, and compares the placed items with positions worked out from
 * the sheet or envelope. The structs at the top hold that set-up, and the property lists take
 * their numbers from Sheet, Envelope or CardSheet, so the same values drive the report and the
 * expected result. Printer-dependent tests also need an EnvelopePrinters object alive while the
 * report runs, because it installs the printers the report can find. The last test drives the
 * layout engine directly, with rows held in memory. Measures are in twips, 1,440 to the inch.
 */
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/printer.h"
#include "reportdoc/renderer.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/engine.h"
#include "reports_lib/report.h"
#include "reports_lib/rptlabels.h"
#include "reports_lib/rptstationery.h"
#include "stationery/model/richtextdocument.h"
#include "support/drawnpage.h"
#include "support/pdffonts.h"
#include "support/pdfwords.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTextBlock>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <utility>

// QTest keeps the values of a data column in a QVariant, so a type used with addColumn and QFETCH
// has to be known to the meta-type system. The declaration stands outside the unnamed namespace
// because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(RptStationery::Filling)
namespace {

using Props = QList<QPair<QString, QVariant>>;

// A party with one household and its invitation, and helpers that write envelope and label
// set-ups with their merge rows.
struct MailingDb
{
    // Members are built in the order they are declared and destroyed in reverse, so the test
    // database exists before the connection is made and outlives it. The reference c is bound to
    // the connection inside db and therefore has to come after it.
    TestDatabase fixture;
    // Collects the messages shown to the user during a test; sheetWithoutPositionsCancelsTheRun
    // reads its list to prove that a run stayed silent.
    ScriptedPrompts prompts;
    CDBConnection db;
    Connection &c = db.DBConnection();
    qint32 partyId = 0;
    // The key of the PartyDetails row that ties the household to the party. The merge rows written
    // by the helpers all carry it, so rows of one test differ in LookUp, text and tick but not in
    // household.
    qint32 partyGroupId = 0;

    // Writes the parent rows first, because PartyDetails refers to both the party and the group.
    // Each new key is read straight after its own INSERT; one more INSERT in between would make
    // lastInsertId return the wrong row's key.
    MailingDb()
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (13, 'Kiddush Luncheon')"));
        partyId = qint32(c.lastInsertId());
        c.execute(QStringLiteral("INSERT INTO GroupIDs (LookUp) VALUES ('Cohen')"));
        const qint32 groupId = qint32(c.lastInsertId());
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {partyId, groupId});
        partyGroupId = qint32(c.lastInsertId());
    }

    // What the property lists pass as ConnectionString, so the report reads the rows that this
    // fixture has just written.
    QString path() const { return fixture.databasePath(); }

    // Each call makes a further set-up of the same party and returns its key. A test can thus have
    // two set-ups side by side and check that the rows of one stay out of the other's run.
    qint32 labelSetup(int typeId = 1)
    {
        c.execute(QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (?, ?)"), {partyId, typeId});
        return qint32(c.lastInsertId());
    }
    qint32 envelopeSetup(int typeId = 1)
    {
        c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)"), {partyId, typeId});
        return qint32(c.lastInsertId());
    }
    // The lines of an address are separated by "\r\n" inside the one Label value. A row written
    // with print false stays in the table, and the report is expected to pass over it without
    // giving it a position on the sheet.
    void addLabel(qint32 setupId, const QString &lookUp, const QString &label, bool print = true)
    {
        c.execute(QStringLiteral("INSERT INTO LabelText (LabelSetupID, PartyGroupID, LookUp, Label, [Print]) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {setupId, partyGroupId, lookUp, label, print});
    }
    // The envelope counterpart of addLabel: another table, and the set-up's key goes into
    // EnvelopeID instead of LabelSetupID.
    void addEnvelope(qint32 setupId, const QString &lookUp, const QString &label, bool print = true)
    {
        c.execute(QStringLiteral("INSERT INTO EnvelopeText (EnvelopeID, PartyGroupID, LookUp, Label, [Print]) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {setupId, partyGroupId, lookUp, label, print});
    }
};

// A label sheet as a label definition gives it (twips). The default is the 30-up Letter address
// sheet: 3 across, 10 down, 2.625 x 1 in labels, 0.5 in top and 0.1875 in left margins, 2.75 in
// across and 1 in down.
struct Sheet
{
    // The defaults fit together as follows: the third column ends at 270 + 2 x 3,960 + 3,780 =
    // 11,970, inside the 12,240 of the paper, and (15,840 - 720) / 1,440 = 10.5 leaves room for
    // ten whole rows. Labels touch down the sheet, as pitch and height are equal, and lie 180
    // apart across it. A test that changes one value moves the expected boxes with it.
    double paperWidth = 12240;
    double paperHeight = 15840;
    double topMargin = 720;
    double leftMargin = 270;
    double labelWidth = 3780;
    double labelHeight = 1440;
    double hPitch = 3960;
    double vPitch = 1440;
    int across = 3;

    // Where the address box of the label in row r, column c (from 1) lies: the label less its
    // left inset.
    QRectF box(int row, int column) const
    {
        // The inset of 180 twips, an eighth of an inch, shifts the left edge and shortens the
        // width, so the right edge stays that of the label. Row 2, column 3 gives left 270 + 7,920
        // + 180 = 8,370, top 2,160 and width 3,600.
        return QRectF(leftMargin + (column - 1) * hPitch + 180, topMargin + (row - 1) * vPitch, labelWidth - 180,
                      labelHeight);
    }
    // The physical label.
    QRectF label(int row, int column) const
    {
        // Serves the checks on printed output, where a word or its ink has to lie on the sticker
        // itself and not just inside the address box.
        return QRectF(leftMargin + (column - 1) * hPitch, topMargin + (row - 1) * vPitch, labelWidth, labelHeight);
    }
};

// The box of what is inked (not white) inside a region of a page drawn at dpi, in twips; empty
// when nothing is.
QRectF inkedTwips(const QImage &page, const QRectF &region, double dpi)
{
    // Pixels per twip. At 300 dpi one pixel covers 1,440 / 300 = 4.8 twips, which is the finest
    // difference the ink checks can see.
    const double scale = dpi / ReportDoc::twipsPerInch;
    // QRect built from two points includes both corners, hence the - 1 on the right and bottom:
    // neighbouring regions then share no pixel. The intersection keeps the scan inside the image,
    // since QImage::pixel must not be asked for a point outside it.
    const QRect pixels = QRect(QPoint(int(region.left() * scale), int(region.top() * scale)),
                               QPoint(int(region.right() * scale) - 1, int(region.bottom() * scale) - 1))
                             .intersected(page.rect());
    // The bounds start inside out, so the first inked pixel replaces all four. A right bound still
    // at -1 after the scan means that no pixel was dark enough.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    // A pixel counts as ink when its grey value is below 160 of 255, which leaves out the palest
    // edge pixels that smoothing puts around a letter.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qGray(page.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return QRectF();
    // The bounds name the last inked pixel, whose far edge lies one pixel further, hence the + 1.
    // A single dark pixel at x = 100 on a 300 dpi page gives 480 to 484.8 twips and not an empty
    // box.
    return QRectF(QPointF(left / scale, top / scale), QPointF((right + 1) / scale, (bottom + 1) / scale));
}

// The labels screen's print command, property by property in its order.
Props labelProperties(const QString &database, qint32 setupId, const Sheet &sheet, int startRow = 1, int startCol = 1)
{
    // Envelopes set to false makes the report print label sheets. The geometry comes from the
    // sheet, while the font and alignment are fixed here; a test that needs others replaces them
    // through with(). An LAlignment of 0 is expected to come out flush left, 2 centred.
    return {{QStringLiteral("Envelopes"), false},
            {QStringLiteral("StartRow"), startRow},
            {QStringLiteral("StartCol"), startCol},
            {QStringLiteral("PaperSetupID"), setupId},
            {QStringLiteral("ConnectionString"), database},
            {QStringLiteral("PaperWidth"), sheet.paperWidth},
            {QStringLiteral("PaperHeight"), sheet.paperHeight},
            {QStringLiteral("TMargin"), sheet.topMargin},
            {QStringLiteral("LMargin"), sheet.leftMargin},
            {QStringLiteral("NumberAcross"), sheet.across},
            {QStringLiteral("LabelWidth"), sheet.labelWidth},
            {QStringLiteral("LabelHeight"), sheet.labelHeight},
            {QStringLiteral("HPitch"), sheet.hPitch},
            {QStringLiteral("VPitch"), sheet.vPitch},
            {QStringLiteral("LAlignment"), 0},
            {QStringLiteral("FontName"), QStringLiteral("Arial")},
            {QStringLiteral("FontBold"), false},
            {QStringLiteral("FontItalic"), false},
            {QStringLiteral("FontSize"), 10},
            {QStringLiteral("FontColor"), 0}};
}

// An envelope set-up as the envelopes screen reads it.
struct Envelope
{
    // In degrees. The items in the finished document carry tenths of a degree, so 90 here is
    // checked as 900 there.
    int textAngle = 0;
    // With this value the tests expect the page turned to 13,680 x 5,940, although the printer
    // lists its #10 form as 5,940 x 13,680.
    int orientation = 2;
    // Has to match a name that EnvelopePrinters installs. An empty name makes the report take the
    // default printer, and an unknown one ends the run with an error.
    QString printer = QStringLiteral("Envelope printer");
    int paperSize = 20; // #10
    // The long side of the envelope, 9.5 in; the height below is 4.125 in.
    double width = 13680;
    double height = 5940;
    int alignment = 0;
    // While this is true the report works out the address position itself, and contentTop and
    // contentLeft are expected to have no effect. autoReturn rules the return address in the same
    // way.
    bool autoContent = true;
    double contentTop = 2880;
    double contentLeft = 5760;
    bool autoReturn = true;
    double returnTop = 360;
    double returnLeft = 360;
    // Left empty, the envelope prints without a return address, and the address is then the one
    // text on the page.
    QString returnAddress;
};

// The envelopes screen's print command, property by property in its order.
Props envelopeProperties(const QString &database, qint32 setupId, const Envelope &e)
{
    // Envelopes set to true makes the same report object print one envelope a page. Width and
    // Height repeat the paper's size, because a sheet here is a single envelope. The address and
    // the return address each have a font group of their own, by default 12 and 10 point.
    return {{QStringLiteral("Envelopes"), true},
            {QStringLiteral("TextAngle"), e.textAngle},
            {QStringLiteral("Orientation"), e.orientation},
            {QStringLiteral("PaperSetupID"), setupId},
            {QStringLiteral("ConnectionString"), database},
            {QStringLiteral("PrinterName"), e.printer},
            {QStringLiteral("PaperSize"), e.paperSize},
            {QStringLiteral("PaperWidth"), e.width},
            {QStringLiteral("PaperHeight"), e.height},
            {QStringLiteral("NumberAcross"), 1},
            {QStringLiteral("Width"), e.width},
            {QStringLiteral("Height"), e.height},
            {QStringLiteral("LAlignment"), e.alignment},
            {QStringLiteral("AutoPositionContent"), e.autoContent},
            {QStringLiteral("ContentTopPosition"), e.contentTop},
            {QStringLiteral("ContentLeftPosition"), e.contentLeft},
            {QStringLiteral("AutoPositionReturn"), e.autoReturn},
            {QStringLiteral("ReturnTopPosition"), e.returnTop},
            {QStringLiteral("ReturnLeftPosition"), e.returnLeft},
            {QStringLiteral("ReturnAddress"), e.returnAddress},
            {QStringLiteral("FontName"), QStringLiteral("Arial")},
            {QStringLiteral("FontBold"), false},
            {QStringLiteral("FontItalic"), false},
            {QStringLiteral("FontSize"), 12},
            {QStringLiteral("FontColor"), 0},
            {QStringLiteral("ReturnFontName"), QStringLiteral("Arial")},
            {QStringLiteral("ReturnFontBold"), false},
            {QStringLiteral("ReturnFontItalic"), false},
            {QStringLiteral("ReturnFontSize"), 10},
            {QStringLiteral("ReturnFontColor"), 0}};
}

// Takes the list by value, so the caller's list stays as it is and the changed copy is returned. A
// property already in the list is replaced where it stands, which keeps the order in which the
// report receives its properties; a new name goes to the end.
Props with(Props props, const QString &name, const QVariant &value)
{
    for (auto &prop : props) {
        if (prop.first == name) {
            prop.second = value;
            return props;
        }
    }
    props.append({name, value});
    return props;
}

// A new rptLabels from the factory with the properties set; null when one was refused.
std::unique_ptr<IReportObject> labelsReport(const Props &props)
{
    // The factory lives only for this call. The report it makes passes to the caller through the
    // unique_ptr and lives on after the factory is gone.
    Report factory;
    std::unique_ptr<IReportObject> report = factory.GetNewReport(QStringLiteral("rptLabels"));
    if (!report)
        return nullptr;
    // Properties are set in list order and the first refusal gives up the whole report. Tests
    // therefore check the returned pointer before they call run(), and a misspelt property name
    // fails there instead of surfacing later as an odd layout.
    for (const auto &[name, value] : props) {
        if (!report->setProperty(name, value))
            return nullptr;
    }
    return report;
}

// A #10 envelope printer for the envelope runs.
class EnvelopePrinters
{
public:
    // Installs two printers for as long as the object lives. The backend is handed over by
    // address, so the object has to stay in scope until the report has run; tests declare it as a
    // local before they make the report.
    EnvelopePrinters()
    {
        m_backend.addPrinter({QStringLiteral("Office"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1},
                             true);
        // The form number 20 is the one that Envelope::paperSize asks for. The form is listed
        // upright, narrow side first, so a landscape run has to swap its sides.
        m_backend.addPrinter({QStringLiteral("Envelope printer"),
                              {{QStringLiteral("Envelope #10"), 20, QSizeF(5940, 13680)}}, {}, 20});
        PrinterBackend::install(&m_backend);
    }
    // Takes the backend out before m_backend is destroyed, so no pointer to a dead object stays
    // installed for the next test.
    ~EnvelopePrinters() { PrinterBackend::install(nullptr); }

private:
    FakePrinterBackend m_backend;
};

// The address text items of the document with their page (0-based), in the order placed.
struct Placed
{
    int page;
    ReportDoc::TextItem item;
};
// Walks the pages in order and each page's items in the order they were placed, which lets a test
// read the print order straight from the list. Items of another kind are passed over, because
// get_if returns null for them. The items are copied and stay valid without the document.
QList<Placed> textItems(const ReportDoc::Document &doc)
{
    QList<Placed> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const ReportDoc::Item &item : doc.pages.at(p).items) {
            if (const auto *text = std::get_if<ReportDoc::TextItem>(&item))
                out.append({p, *text});
        }
    }
    return out;
}

// Compares the whole text, line breaks included, and returns the first match, so tests that look
// for a position give each label a text of its own. The page is written only on a match; callers
// preset it to -1 so that a stale value can't pass for a page.
std::optional<ReportDoc::TextItem> findText(const ReportDoc::Document &doc, const QString &text, int *page = nullptr)
{
    for (const Placed &placed : textItems(doc)) {
        if (placed.item.text == text) {
            if (page)
                *page = placed.page;
            return placed.item;
        }
    }
    return std::nullopt;
}

using Word = PdfWord;

// ---- stationery on card sheets -------------------------------------------------------------------

// Types pattern at the cursor with each known placeholder a merge field.
void insertWithFields(RichTextDocument &document, QTextCursor &cursor, const QString &pattern)
{
    // Matches with exact letter case: "<table#>" stays plain text. Being static, the expression is
    // compiled once for the many data rows that use it.
    static const QRegularExpression placeholder(QStringLiteral("<Guest's Name Here>|<Menu Selection>|<Table#>|<Seat#>"));
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(pattern)) {
        // Inserts the text between the previous placeholder and this one. For "Dear <Guest's Name
        // Here>, welcome" that is "Dear ", then the field is inserted, and at moves to 24, just
        // behind the closing bracket. A placeholder at the very start, or directly behind another,
        // inserts an empty string here.
        cursor.insertText(pattern.mid(at, match.capturedStart() - at));
        document.insertField(cursor, match.captured());
        at = match.capturedEnd();
    }
    // The rest after the last placeholder, or the whole pattern when it has none.
    // QTextCursor::insertText starts a new paragraph at each "\n", and the tests on left-out
    // seating lines depend on that.
    cursor.insertText(pattern.mid(at));
}

// A stored stationery document: the text with each known placeholder a merge field.
// A small picture, as a user's PNG file holds it.
QByteArray smallGreenPng()
{
    // Encodes a plain green image in memory. The buffer has to be open for writing before the
    // image is saved into it, and png is declared first so that it outlives the buffer writing to
    // it.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Builds the text in a RichTextDocument and returns it as RTF, the form in which the tests both
// store it and pass it to the report. A picture, if given, follows the text in the last paragraph;
// the default empty array adds none.
QString stationeryText(const QString &pattern, const QByteArray &picture = QByteArray())
{
    RichTextDocument document;
    QTextCursor cursor(document.body());
    insertWithFields(document, cursor, pattern);
    if (!picture.isEmpty())
        document.insertPicture(cursor, picture);
    return document.rtf();
}

// A card sheet as its label definition gives it (twips): two cards across, four fit down.
struct CardSheet
{
    // Two cards across end at 720 + 5,760 + 5,040 = 11,520 of 12,240, and the fourth card down
    // ends at 720 + 3 x 3,600 + 2,880 = 14,400 of 15,840. A fifth would start at 15,120 and run
    // off the paper, so a sheet holds eight cards.
    double paperWidth = 12240;
    double paperHeight = 15840;
    double topMargin = 720;
    double leftMargin = 720;
    int across = 2;
    double labelWidth = 5040;
    double labelHeight = 2880;
    double hPitch = 5760;
    double vPitch = 3600;

    // Column and row count from 0 and the column comes first, unlike Sheet::box and Sheet::label,
    // which take the row first and count from 1. Column 1, row 1 lies at 6,480 across and 4,320
    // down.
    QRectF card(int column, int row) const
    {
        return QRectF(leftMargin + column * hPitch, topMargin + row * vPitch, labelWidth, labelHeight);
    }
};

// A stationery document of the fixture's party with its recipients and their seating and menus.
struct StationeryDb : MailingDb
{
    // Stores a document and returns its key. The counter gives each document of the fixture its
    // own name, "Cards 1", "Cards 2" and so on.
    qint32 document(const QString &text)
    {
        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName, Document, MultiplePerPage) "
                                 "VALUES (?, 1, ?, ?, -1)"),
                  {partyId, QStringLiteral("Cards %1").arg(++m_documents), text});
        return qint32(c.lastInsertId());
    }
    // A guest of the party from "table/seat/menu" (empty parts: none).
    qint64 guest(const QString &spec)
    {
        // "5/2/Fish" splits into table "5", seat 2 and menu "Fish", while "//" is a guest with
        // none of the three. The parts are tested through value(), which returns an empty string
        // for a missing part, so a shorter spec doesn't fail.
        const QStringList parts = spec.split(QLatin1Char('/'));
        c.execute(QStringLiteral("INSERT INTO GuestNames (GFName) VALUES ('Guest')"));
        const qint64 id = c.lastInsertId();
        // A TableID of 0 stands for a guest without a table; it stays so when the first part is
        // empty.
        QVariant table = 0;
        if (!parts.value(0).isEmpty()) {
            // The table is looked up by name within the party, so two guests at "5" share one row.
            // An invalid result means there is no such table yet, and it is then created under the
            // next free number: coalesce turns the maximum of an empty table into 0, which makes
            // the first TableID 1.
            table = c.scalar(QStringLiteral("SELECT TableID FROM Tables WHERE PartyID = ? AND TableName = ?"), {partyId, parts.at(0)});
            if (!table.isValid()) {
                table = c.scalar(QStringLiteral("SELECT coalesce(max(TableID), 0) + 1 FROM Tables"));
                c.execute(QStringLiteral("INSERT INTO Tables (PartyID, TableID, TableName) VALUES (?, ?, ?)"), {partyId, table, parts.at(0)});
            }
        }
        // Left invalid for a guest without a menu, which stores Null in MenuID. Otherwise each
        // guest gets a Menu row of their own, even when two guests chose the same dish.
        QVariant menu;
        if (!parts.value(2).isEmpty()) {
            c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem) VALUES (?, ?)"), {partyId, parts.at(2)});
            menu = c.lastInsertId();
        }
        // An empty seat part turns into 0 through toInt(), and the report is expected to print
        // seat 0 as nothing.
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, TableID, Seat, MenuID) VALUES (?, ?, ?, ?, ?)"),
                  {partyId, id, table, parts.value(1).toInt(), menu});
        return id;
    }
    // Writes one merge row, which becomes one card. The guests are created first because the row
    // holds their keys, joined with semicolons, so three guests of a household may read "1;2;3".
    // Their order in the list is the order in which tables, seats and menus are expected on the
    // card. Without guests the field is an empty string.
    void recipient(qint32 document, const QString &lookUp, const QString &label, const QStringList &guests = {}, bool print = true)
    {
        QStringList ids;
        for (const QString &spec : guests)
            ids << QString::number(guest(spec));
        c.execute(QStringLiteral("INSERT INTO StationeryText (StationeryID, PartyGroupID, GuestID, LookUp, Label, [Print]) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {document, partyGroupId, ids.join(QLatin1Char(';')), lookUp, label, print ? -1 : 0});
    }

private:
    int m_documents = 0;
};

// The stationery screen's print command, property by property in its order.
Props stationeryProperties(const QString &database, qint32 document, const QString &text, const CardSheet &sheet)
{
    // Text carries the same RTF that the test stored under StationeryID. NumberDown is fixed at 4
    // to suit the CardSheet defaults; the paper still decides, as a top margin of 13,000 is
    // expected to stop the run in spite of it.
    return {{QStringLiteral("StationeryID"), document},
            {QStringLiteral("ConnectionString"), database},
            {QStringLiteral("Text"), text},
            {QStringLiteral("MultiplePerPage"), true},
            {QStringLiteral("PaperWidth"), sheet.paperWidth},
            {QStringLiteral("PaperHeight"), sheet.paperHeight},
            {QStringLiteral("TopMargin"), sheet.topMargin},
            {QStringLiteral("LeftMargin"), sheet.leftMargin},
            {QStringLiteral("NumberAcross"), sheet.across},
            {QStringLiteral("NumberDown"), 4},
            {QStringLiteral("LabelWidth"), sheet.labelWidth},
            {QStringLiteral("LabelHeight"), sheet.labelHeight},
            {QStringLiteral("HPitch"), sheet.hPitch},
            {QStringLiteral("VPitch"), sheet.vPitch}};
}

// Works as labelsReport does, for the report the factory knows as "Stationery": null when the
// factory has none or when a property was refused.
std::unique_ptr<IReportObject> stationeryReport(const Props &props)
{
    Report factory;
    std::unique_ptr<IReportObject> report = factory.GetNewReport(QStringLiteral("Stationery"));
    if (!report)
        return nullptr;
    for (const auto &[name, value] : props) {
        if (!report->setProperty(name, value))
            return nullptr;
    }
    return report;
}

// The copies of a run: each one's page (0-based), place and text.
struct Copy
{
    int page;
    QRectF rect;
    QString text;
    // Shares ownership of the printed copy's document, so a test can still draw it or walk through
    // its pictures after the list has been built.
    std::shared_ptr<const ReportDoc::RichDocument> document;
};
// Collects the copies page by page in the order they were placed. toPlainText joins the paragraphs
// with "\n", which is why the expected texts are written with that and not with "\r\n".
QList<Copy> copiesOf(const ReportDoc::Document &doc)
{
    QList<Copy> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const ReportDoc::Item &item : doc.pages.at(p).items) {
            if (const auto *rich = std::get_if<ReportDoc::RichTextItem>(&item))
                out.append({p, rich->rect, rich->document->body().toPlainText(), rich->document});
        }
    }
    return out;
}

} // namespace

// Lets a whole Sheet be a data column, as rightToLeftLabelKeepsTheInsetOfALeftToRightOne uses it.
// It has to stand after the struct's definition and before the first addColumn<Sheet>.
Q_DECLARE_METATYPE(Sheet)

class LabelsTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this once before the first test. LookUp order follows the default locale, so it
    // is pinned to US English, and the results don't depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // ---- stationery on card sheets --------------------------------------------------------------

    void stationeryCopyIsFilled_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<QString>("expected");
        // All four placeholders in one line, each behind a letter of its own, so a value that
        // comes out empty or in the wrong place shows at once. The line also holds a name and a
        // menu, so it stays on the card even for a guest without a table.
        const QString all = QStringLiteral("<Guest's Name Here> T:<Table#> S:<Seat#> M:<Menu Selection>");
        // A table shared by all guests is printed once, "5", while seats and menus list one entry
        // per guest with repeats kept: "1, 2, 3" and "Chicken, Chicken, Fish".
        QTest::newRow("household") << all << "The Cohen Family" << QStringList{"5/1/Chicken", "5/2/Chicken", "5/3/Fish"}
                                   << "The Cohen Family T:5 S:1, 2, 3 M:Chicken, Chicken, Fish";
        // As soon as the tables differ, each guest's table is listed in guest order, so "5"
        // appears twice in "5, 6, 5". No guest has a menu, and M: stays empty without stray
        // commas.
        QTest::newRow("tables apart") << all << "Levi" << QStringList{"5/1/", "6/2/", "5/3/"} << "Levi T:5, 6, 5 S:1, 2, 3 M:";
        // Seat 0 prints as nothing, but the table is still shown.
        QTest::newRow("a table without a seat") << all << "Ann" << QStringList{"5/0/Fish"} << "Ann T:5 S: M:Fish";
        QTest::newRow("not seated") << all << "Ann" << QStringList{"//"} << "Ann T: S: M:";
        // A line that only tells where the guest sits is left out for a guest without a table.
        const QString card = QStringLiteral("<Guest's Name Here>\nTable <Table#>, Seat <Seat#>\nEnjoy!");
        // The second line holds nothing but seating, so it depends on the guest's table whether it
        // prints. The three rows cover a table with a seat, no table, and a table without a seat.
        // In the last case the line stays and ends in the blank after "Seat", because the table
        // alone is enough to keep it.
        QTest::newRow("seating line, seated") << card << "Ann" << QStringList{"5/2/"} << "Ann\nTable 5, Seat 2\nEnjoy!";
        QTest::newRow("seating line, not seated") << card << "Ann" << QStringList{"//"} << "Ann\nEnjoy!";
        QTest::newRow("seating line, a table without a seat") << card << "Ann" << QStringList{"5/0/"} << "Ann\nTable 5, Seat \nEnjoy!";
        // The paragraph mark goes in as " \par ": the first line keeps the blank before it.
        QTest::newRow("two-line name") << "<Guest's Name Here>!" << "Ann Levi\r\nBen Levi" << QStringList{} << "Ann Levi \nBen Levi!";
        // The guest does sit at table 5, yet "<table#>" is printed as typed: placeholders count
        // only in their exact letter case.
        QTest::newRow("lower-case placeholder typed") << "<Guest's Name Here> <table#>" << "Ann" << QStringList{"5/1/"}
                                                      << "Ann <table#>";
        // Braces and backslashes are control characters in RTF and Hebrew letters lie outside
        // ASCII. A name holding them has to come back unchanged, which needs each of them escaped
        // when the name is put into the document.
        QTest::newRow("braces, backslash and Hebrew") << "<Guest's Name Here>" << "Levi {Jr.} \\ \u05E9\u05DC\u05D5\u05DD"
                                                      << QStringList{} << "Levi {Jr.} \\ \u05E9\u05DC\u05D5\u05DD";
    }

    void stationeryCopyIsFilled()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, label);
        QFETCH(QStringList, guests);
        QFETCH(QString, expected);
        // QTest calls the function once for each data row, so each row starts with a new database
        // holding one recipient.
        StationeryDb m;
        const QString text = stationeryText(pattern);
        const qint32 id = m.document(text);
        m.recipient(id, QStringLiteral("A"), label, guests);
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, CardSheet()));
        // QVERIFY and QCOMPARE return from the test when they fail. A null report is thus never
        // run, and first() below is never called on an empty list.
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QList<Copy> copies = copiesOf(report->document());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().text, expected);
    }

    // A placeholder that another word processor wrote split over runs of its own, as around a change
    // of direction or language in a Hebrew line, is filled as the reader shows it whole: every field
    // in a right-to-left line as in a left-to-right one.
    void stationerySplitPlaceholderIsFilled_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<QString>("expected");
        const QString hebrew = QStringLiteral("\\pard\\rtlpar{\\rtlch\\f1\\lang1037 \\u1513?\\u1500?\\u1493?\\u1501? }");
        const QString latin = QStringLiteral("\\pard\\ltrpar{\\ltrch\\f0 Dear }");
        const QString shalom = QStringLiteral("\u05E9\u05DC\u05D5\u05DD ");
        const struct
        {
            // The placeholder's name is kept without its brackets, because the two forms below put
            // the brackets into runs of their own. The values follow from the recipient: the label
            // "Ann" and the guest "5/2/Fish".
            const char *name, *field, *value;
        } fields[] = {{"name", "Guest's Name Here", "Ann"}, {"menu", "Menu Selection", "Fish"}, {"table", "Table#", "5"}, {"seat", "Seat#", "2"}};
        for (const auto &field : fields) {
            const QString name = QString::fromLatin1(field.field);
            // in runs of their own, and around controls inside one run
            const QString grouped = QStringLiteral("{\\ltrch\\f0 <}{\\ltrch\\f0\\lang1033 %1}{\\ltrch\\f0 >}").arg(name);
            // Here bracket, name and bracket share one group, but direction and language controls
            // stand between them. A search for the whole placeholder in the raw RTF finds it in
            // neither form, so the report has to join the pieces as a reader would.
            const QString switched = QStringLiteral("{\\rtlch\\fcs1 <\\ltrch\\fcs0\\lang1033 %1\\rtlch\\fcs1 >}").arg(name);
            // Four fields in two forms and two line directions give sixteen rows. A failing row
            // names all three in its title.
            for (const auto &[form, split] : {std::pair{"in groups", grouped}, std::pair{"around controls", switched}}) {
                for (const bool rightToLeft : {true, false}) {
                    // The two-argument arg() fills both markers in a single pass, so nothing
                    // inside the inserted RTF can be taken for a marker.
                    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 David;}}%1%2\\par}")
                                            .arg(rightToLeft ? hebrew : latin, split);
                    QTest::addRow("%s %s, %s", field.name, form, rightToLeft ? "Hebrew line" : "Latin line")
                        << rtf << QStringList{QStringLiteral("5/2/Fish")}
                        << (rightToLeft ? shalom : QStringLiteral("Dear ")) + QString::fromLatin1(field.value);
                }
            }
        }
        // A line that only tells where the guest sits is left out for a guest without a table, as
        // when the placeholder stands whole.
        QTest::newRow("seating line left out") << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 David;}}%1{\\ltrch <}{Guest's Name Here}"
                                                                 "{\\ltrch >}\\par\\pard\\rtlpar{\\rtlch\\f1 \\u1513?\\u1500?\\u1495?\\u1503? }"
                                                                 "{\\ltrch <}{Table#}{\\ltrch >}\\par Enjoy!}")
                                                      .arg(latin)
                                               << QStringList{QStringLiteral("//")} << QStringLiteral("Dear Ann\nEnjoy!");
    }
    void stationerySplitPlaceholderIsFilled()
    {
        QFETCH(QString, rtf);
        QFETCH(QStringList, guests);
        QFETCH(QString, expected);
        // The RTF is stored exactly as written above and doesn't pass through RichTextDocument,
        // which could write the runs differently and so remove the split that is being tested.
        StationeryDb m;
        const qint32 id = m.document(rtf);
        m.recipient(id, QStringLiteral("A"), QStringLiteral("Ann"), guests);
        const auto report = stationeryReport(stationeryProperties(m.path(), id, rtf, CardSheet()));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QList<Copy> copies = copiesOf(report->document());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().text, expected);
    }

    // Placeholders typed as plain text are replaced one after another over the whole text, so a name
    // that completes a placeholder with the text around it has that placeholder replaced too; cards
    // print so one after another.
    void stationeryTypedPlaceholdersReplacedInTurn_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a name beside typed text") << QStringLiteral("{\\rtf1 Welcome, <Guest's Name Here>!}")
                                                  << QStringList{"Ann", "Dr. Ben Levi"}
                                                  << QStringList{"Welcome, Ann!", "Welcome, Dr. Ben Levi!"};
        // With the name "le" the text becomes "<Table#>!", a complete placeholder. The recipient
        // has no table, so it is replaced by nothing and "!" remains. "Ann" and "Bo" on either
        // side form no placeholder, and show that the special card leaves its neighbours as they
        // are.
        QTest::newRow("a name completing a placeholder")
            << QStringLiteral("{\\rtf1 <Tab<Guest's Name Here>#>!}") << QStringList{"Ann", "le", "Bo"}
            << QStringList{"<TabAnn#>!", "!", "<TabBo#>!"};
        // The name "Menu Selection" between the typed brackets makes "<Menu Selection>", which is
        // then emptied together with the placeholder typed later in the line, leaving " and ".
        // With "Ann" the brackets stay around the name.
        QTest::newRow("brackets typed around a name") << QStringLiteral("{\\rtf1 <<Guest's Name Here>> and <Menu Selection>}")
                                                      << QStringList{"Ann", "Menu Selection"} << QStringList{"<Ann> and ", " and "};
    }

    void stationeryTypedPlaceholdersReplacedInTurn()
    {
        QFETCH(QString, rtf);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        StationeryDb m;
        const qint32 id = m.document(rtf);
        // The look-ups "L0", "L1" and so on keep the cards in the order of names, so copy k can be
        // compared with name k.
        for (qsizetype k = 0; k < names.size(); ++k)
            m.recipient(id, QStringLiteral("L%1").arg(k), names.at(k));
        const CardSheet sheet;
        const auto report = stationeryReport(stationeryProperties(m.path(), id, rtf, sheet));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QList<Copy> copies = copiesOf(report->document());
        QCOMPARE(copies.size(), names.size());
        // One page of exactly a card's size with the other four values zero, so the comparison
        // document breaks its lines at the same width as the printed card.
        const ReportDoc::PageGeometry page{sheet.labelWidth, sheet.labelHeight, 0, 0, 0, 0};
        for (qsizetype k = 0; k < names.size(); ++k) {
            // Filling takes the name, the menu, the tables and the seats, in that order. The text
            // is checked twice against the literal, once as RptStationery::filled makes it and
            // once as the report printed it, and then the two drawings are compared pixel by pixel
            // at 150 dpi.
            const auto filled = ReportDoc::RichDocument::forPages(RptStationery::filled(rtf, {names.at(k), {}, {}, {}}), page);
            QCOMPARE(filled->body().toPlainText(), expected.at(k));
            QCOMPARE(copies.at(k).text, expected.at(k));
            QVERIFY2(drawnRichPage(*copies.at(k).document, 150) == drawnRichPage(*filled, 150), qPrintable(names.at(k)));
        }
    }

    // A copy prints as the document read after its placeholders were replaced in the RTF prints:
    // the same text in the same formats at the same places.
    void stationeryCopyDrawsAsItsFilledDocument_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<bool>("formatted"); // the text in 16 point bold Arial, blue
        QTest::addColumn<bool>("picture");
        // The values the report should find for the recipient, written out by hand. They have to
        // agree with the guests column: "5/1/Chicken" and "6/2/Fish" give the menu "Chicken,
        // Fish", the tables "5, 6" and the seats "1, 2".
        QTest::addColumn<RptStationery::Filling>("filling");
        const QString all = QStringLiteral("<Guest's Name Here> T:<Table#> S:<Seat#> M:<Menu Selection>");
        QTest::newRow("a name in its own font") << "Dear <Guest's Name Here>, welcome" << "Mr. and Mrs. Alan Abrams" << QStringList{}
                                                << true << false << RptStationery::Filling{"Mr. and Mrs. Alan Abrams", {}, {}, {}};
        QTest::newRow("every placeholder") << all << "The Cohen Family" << QStringList{"5/1/Chicken", "6/2/Fish"} << true << false
                                           << RptStationery::Filling{"The Cohen Family", "Chicken, Fish", "5, 6", "1, 2"};
        // The name itself contains "<Table#>". The expected text is not spelled out here; the row
        // demands that the printed card and the document filled in the RTF treat such a name
        // alike.
        QTest::newRow("a name holding a placeholder") << "<Guest's Name Here> at <Table#>" << "Ann <Table#>"
                                                      << QStringList{"5/1/"} << false << false
                                                      << RptStationery::Filling{"Ann <Table#>", {}, "5", "1"};
        // Puts a picture behind a name that needs escaping, so an error in the escaping that
        // disturbed the rest of the RTF would show in the drawing.
        QTest::newRow("a picture, braces and Hebrew") << "<Guest's Name Here> " << "Levi {Jr.} \\ \u05E9\u05DC\u05D5\u05DD" << QStringList{}
                                                      << false << true
                                                      << RptStationery::Filling{"Levi {Jr.} \\ \u05E9\u05DC\u05D5\u05DD", {}, {}, {}};
        QTest::newRow("a two-line name") << "<Guest's Name Here>!" << "Ann Levi\r\nBen Levi" << QStringList{} << true << false
                                         << RptStationery::Filling{"Ann Levi\r\nBen Levi", {}, {}, {}};
        QTest::newRow("paragraphs aligned apart") << "<Guest's Name Here>\nTable <Table#>, Seat <Seat#>\nEnjoy!" << "Ann"
                                                  << QStringList{"5/2/"} << true << false
                                                  << RptStationery::Filling{"Ann", {}, "5", "2"};
        // The paragraph that drops out stands between a centred one and one set flush right. Both
        // have to keep their own alignment when they become neighbours.
        QTest::newRow("a seating line left out") << "<Guest's Name Here>\nTable <Table#>, Seat <Seat#>\nEnjoy!" << "Ann"
                                                 << QStringList{"//"} << true << false << RptStationery::Filling{"Ann", {}, {}, {}};
    }

    void stationeryCopyDrawsAsItsFilledDocument()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, label);
        QFETCH(QStringList, guests);
        QFETCH(bool, formatted);
        QFETCH(bool, picture);
        QFETCH(RptStationery::Filling, filling);
        // The document is built here and not with stationeryText because it needs character and
        // paragraph formats. The inner block ends the cursors before the document is written out
        // as RTF.
        RichTextDocument design;
        {
            QTextCursor cursor(design.body());
            if (formatted) {
                QTextCharFormat format;
                format.setFontFamilies({QStringLiteral("Arial")});
                format.setFontPointSize(16);
                format.setFontWeight(QFont::Bold);
                format.setForeground(Qt::blue);
                // Sets the format for what the cursor inserts from now on, so it has to come
                // before the text and fields go in.
                cursor.setCharFormat(format);
            }
            insertWithFields(design, cursor, pattern);
            // The first paragraph centred, the last flush right.
            QTextCursor first(design.body());
            // A new cursor starts at the beginning of the document, so this changes the first
            // paragraph, while cursor still stands behind the last text.
            QTextBlockFormat centred = first.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            first.setBlockFormat(centred);
            // Acts on the last paragraph. A pattern of one paragraph is first and last at once,
            // and it ends up flush right because this format is set later.
            QTextBlockFormat right = cursor.blockFormat();
            right.setAlignment(Qt::AlignRight);
            cursor.setBlockFormat(right);
            if (picture) {
                design.insertPicture(cursor, smallGreenPng());
            }
        }
        // Taken after all formats and the picture are in; this one RTF is stored, passed to the
        // report and used for the expected document.
        const QString text = design.rtf();
        StationeryDb m;
        const qint32 id = m.document(text);
        m.recipient(id, QStringLiteral("A"), label, guests);
        const CardSheet sheet;
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, sheet));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QList<Copy> copies = copiesOf(report->document());
        QCOMPARE(copies.size(), 1);
        // Goes the other way round: the placeholders are replaced in the RTF first and the result
        // is read as a document for a page of the card's size. The report's copy has to look the
        // same, however it was filled.
        const auto expected = ReportDoc::RichDocument::forPages(RptStationery::filled(text, filling),
                                                                ReportDoc::PageGeometry{sheet.labelWidth, sheet.labelHeight, 0, 0, 0, 0});
        QCOMPARE(copies.first().text, expected->body().toPlainText());
        const QImage printed = drawnRichPage(*copies.first().document, 150);
        // The card has to differ from a plain white page of its size, so that two empty drawings
        // can't count as a match.
        QImage blank(printed.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(printed != blank);
        QVERIFY(printed == drawnRichPage(*expected, 150));
    }

    // Cards printed one after another each print as their own filled document: a card's texts,
    // lengths and empty places leave nothing behind for the next one, whose texts keep the
    // placeholders' formats.
    void stationeryCardsDrawAsTheirOwnFilledDocuments_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("centred");
        QTest::newRow("every placeholder") << QStringLiteral("Dear <Guest's Name Here>\nTable <Table#>, Seat <Seat#>\nM:<Menu Selection>!")
                                           << true;
        // With no text between the fields, each value borders directly on the next, and an empty
        // one brings its neighbours together. An error of one character in where a value starts or
        // ends would show.
        QTest::newRow("placeholders side by side") << QStringLiteral("<Guest's Name Here><Table#><Seat#><Menu Selection>") << true;
        // One value has to go into two places of the same line, so the second place moves by the
        // length of the first.
        QTest::newRow("a placeholder twice") << QStringLiteral("<Guest's Name Here>, welcome <Guest's Name Here> at <Table#>") << true;
        // Each name that ends its line alone is shaped on its own; the longest one breaks the line.
        QTest::newRow("a name ending its paragraph") << QStringLiteral("Table 5\nWelcome, <Guest's Name Here>") << false;
    }

    void stationeryCardsDrawAsTheirOwnFilledDocuments()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, centred);
        // The text in dark red Arial, each placeholder in bold blue Times New Roman, centred or not.
        RichTextDocument design;
        {
            // The text and the fields get clearly different fonts and colours, so a value printed
            // in the format of its surroundings changes the drawing.
            QTextCursor cursor(design.body());
            QTextCharFormat around;
            around.setFontFamilies({QStringLiteral("Arial")});
            around.setFontPointSize(14);
            around.setForeground(Qt::darkRed);
            QTextCharFormat field;
            field.setFontFamilies({QStringLiteral("Times New Roman")});
            field.setFontPointSize(12);
            field.setFontWeight(QFont::Bold);
            field.setForeground(Qt::blue);
            // The same set of placeholders as in insertWithFields, repeated because here each
            // field is given its own format. A new placeholder has to be added in both places.
            static const QRegularExpression placeholder(QStringLiteral("<Guest's Name Here>|<Menu Selection>|<Table#>|<Seat#>"));
            qsizetype at = 0;
            for (const QRegularExpressionMatch &match : placeholder.globalMatch(pattern)) {
                // The format passed here applies to the text before the field. setCharFormat then
                // switches the cursor to the field's format, so the field below is inserted bold
                // and blue.
                cursor.insertText(pattern.mid(at, match.capturedStart() - at), around);
                cursor.setCharFormat(field);
                design.insertField(cursor, match.captured());
                at = match.capturedEnd();
            }
            cursor.insertText(pattern.mid(at), around);
            // The cursor stands in the last paragraph, so that is the one to be centred; earlier
            // paragraphs keep their alignment.
            if (centred) {
                QTextBlockFormat format = cursor.blockFormat();
                format.setAlignment(Qt::AlignHCenter);
                cursor.setBlockFormat(format);
            }
        }
        const QString text = design.rtf();
        StationeryDb m;
        const qint32 id = m.document(text);
        // Each entry pairs the guests with the values they should give. The order is deliberate in
        // its contrasts: a short name, a very long one with two seats, one without a seat, one
        // without a table, short again, a name holding a placeholder, and the first name again at
        // another seat. Anything left over from the card before would show on the next. Seven
        // cards fit on one sheet.
        const QList<std::pair<QStringList, RptStationery::Filling>> cards = {
            {{"5/1/Chicken"}, {"Ann", "Chicken", "5", "1"}},
            {{"6/12/", "6/13/"}, {"Dr. Bartholomew Featherstonehaugh and Mrs. Wilhelmina Cholmondeley", {}, "6", "12, 13"}},
            {{"7/0/"}, {"Cy", {}, "7", {}}},
            {{"//"}, {"Dee Levi", {}, {}, {}}},
            {{"8/3/Fish"}, {"Bo", "Fish", "8", "3"}},
            {{"9/4/"}, {"Ann <Table#>", {}, "9", "4"}},
            {{"5/2/Chicken"}, {"Ann", "Chicken", "5", "2"}},
        };
        // Look-ups "L0" to "L6" keep the cards in the order of the list, on which the comparison
        // by index depends.
        for (qsizetype k = 0; k < cards.size(); ++k)
            m.recipient(id, QStringLiteral("L%1").arg(k), cards.at(k).second.name, cards.at(k).first);
        const CardSheet sheet;
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, sheet));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const QList<Copy> copies = copiesOf(report->document());
        QCOMPARE(copies.size(), cards.size());
        const ReportDoc::PageGeometry page{sheet.labelWidth, sheet.labelHeight, 0, 0, 0, 0};
        for (qsizetype k = 0; k < cards.size(); ++k) {
            // The seating and menus are looked up only for a text that shows them.
            RptStationery::Filling filling = cards.at(k).second;
            // The expected values have to be cut to what the pattern shows. This matters for the
            // card named "Ann <Table#>": in a pattern without the table placeholder, filled() must
            // be given no table, and not 9.
            if (!pattern.contains(QLatin1String("<Table#>")))
                filling.tables.clear();
            if (!pattern.contains(QLatin1String("<Seat#>")))
                filling.seats.clear();
            if (!pattern.contains(QLatin1String("<Menu Selection>")))
                filling.menu.clear();
            const auto expected = ReportDoc::RichDocument::forPages(RptStationery::filled(text, filling), page);
            QCOMPARE(copies.at(k).text, expected->body().toPlainText());
            QVERIFY2(drawnRichPage(*copies.at(k).document, 150) == drawnRichPage(*expected, 150), qPrintable(cards.at(k).second.name));
        }
    }

    // The one recipient is not ticked, so there is nobody to print for. Unlike labels and
    // envelopes, which then refuse to run and leave a notice, stationery is expected to print a
    // single copy with its placeholders empty, and to leave no notice.
    void stationeryWithoutRecipientsPrintsOneEmptiedCopy()
    {
        StationeryDb m;
        const QString text = stationeryText(QStringLiteral("Dear <Guest's Name Here>, table <Table#>"));
        const qint32 id = m.document(text);
        m.recipient(id, QStringLiteral("A"), QStringLiteral("Ann"), {QStringLiteral("5/1/")}, false);
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, CardSheet()));
        QVERIFY(report);
        QVERIFY(report->run());
        const QList<Copy> copies = copiesOf(report->document());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().text, QStringLiteral("Dear , table "));
        QVERIFY(report->notes().isEmpty());
    }

    // Copies in the order their LookUp takes in the user's language: a missing LookUp first, accents
    // and letter case aside, rows of equal LookUp in the order they were written; rows not ticked
    // left out.
    void stationeryCopiesInTheLanguagesOrderOfTheirLookUp_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariantList>("lookUps"); // in the order written; a null QVariant is Null
        QTest::addColumn<QList<int>>("unticked");  // by their place in lookUps
        QTest::addColumn<QList<int>>("printed");   // the copies printed, by their place in lookUps
        // The same three names give different orders by language. English treats the ringed letter
        // as an A, so entry 1 comes before "abrams" and "Zetterberg" is last: 1, 2, 0. Swedish
        // puts that letter after Z: 2, 0, 1. The lower-case "abrams" also shows that case plays no
        // part.
        const QVariantList swedish = {QStringLiteral("Zetterberg"), QStringLiteral("\u00C5berg"), QStringLiteral("abrams")};
        QTest::newRow("English: a ring with its letter") << "en_US" << swedish << QList<int>{} << QList<int>{1, 2, 0};
        QTest::newRow("Swedish: a ring after Z") << "sv_SE" << swedish << QList<int>{} << QList<int>{2, 0, 1};
        QTest::newRow("accents and letter case aside")
            << "en_US" << QVariantList{QStringLiteral("Zuckerman"), QStringLiteral("eckert"), QStringLiteral("\u00C9bert")}
            << QList<int>{} << QList<int>{2, 1, 0};
        // All six names fall into two groups that differ in letter case alone. Within a group the
        // written order has to hold, so entries 1, 3, 5 come before 0, 2, 4; a sort that isn't
        // stable could mix them.
        QTest::newRow("equal look-ups keep the order they were written in")
            << "en_US"
            << QVariantList{QStringLiteral("Cohen"), QStringLiteral("adler"), QStringLiteral("COHEN"), QStringLiteral("Adler"),
                            QStringLiteral("cohen"), QStringLiteral("ADLER")}
            << QList<int>{} << QList<int>{1, 3, 5, 0, 2, 4};
        // German orders the umlaut as its plain letter, so "Mueller", with an e in third place,
        // comes before both spellings with the umlaut, whose third letter is an l.
        QTest::newRow("German: equal look-ups in written order")
            << "de_DE" << QVariantList{QStringLiteral("M\u00FCller"), QStringLiteral("Mueller"), QStringLiteral("m\u00FCller")}
            << QList<int>{} << QList<int>{1, 0, 2};
        // QString("") is an empty string and QVariant() a missing value. They are two different
        // cases: Null sorts ahead of the empty string, which sorts ahead of any name.
        QTest::newRow("a missing look-up first, an empty one next")
            << "en_US" << QVariantList{QStringLiteral("Adler"), QString(""), QVariant()} << QList<int>{} << QList<int>{2, 1, 0};
        // Entries 1 and 3 are not ticked, so neither "Baker" nor the row without a look-up is
        // printed; "Adler" and "Dayan" remain.
        QTest::newRow("rows not ticked left out")
            << "en_US" << QVariantList{QStringLiteral("Dayan"), QStringLiteral("Baker"), QStringLiteral("Adler"), QVariant()}
            << QList<int>{1, 3} << QList<int>{2, 0};
    }
    void stationeryCopiesInTheLanguagesOrderOfTheirLookUp()
    {
        QFETCH(QString, locale);
        QFETCH(QVariantList, lookUps);
        QFETCH(QList<int>, unticked);
        QFETCH(QList<int>, printed);
        QLocale::setDefault(QLocale(locale));
        // A failing check returns from the middle of the test, so the locale is put back by a
        // guard and not by a last statement. Without it a failed Swedish row would make later
        // tests sort in Swedish.
        const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        StationeryDb m;
        const QString text = stationeryText(QStringLiteral("<Guest's Name Here>"));
        const qint32 id = m.document(text);
        // The rows are inserted directly because recipient() takes the look-up as a QString and
        // the missing value has to reach the database as Null. Each label carries its place in the
        // list, "Row 0", "Row 1", so the printed texts give the order back.
        for (qsizetype i = 0; i < lookUps.size(); ++i) {
            m.c.execute(QStringLiteral("INSERT INTO StationeryText (StationeryID, PartyGroupID, LookUp, Label, [Print]) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {id, m.partyGroupId, lookUps.at(i), QStringLiteral("Row %1").arg(i), unticked.contains(int(i)) ? 0 : -1});
        }
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, CardSheet()));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QStringList texts;
        for (const Copy &copy : copiesOf(report->document()))
            texts.append(copy.text);
        QStringList expected;
        for (const int row : printed)
            expected.append(QStringLiteral("Row %1").arg(row));
        QCOMPARE(texts, expected);
    }

    // Copies stand at the sheet's pitches, down each column first, also when neighbours share a
    // name; a new sheet follows after every position of the sheet is used.
    void stationeryCopiesStandAtTheirPitch()
    {
        StationeryDb m;
        const QString text = stationeryText(QStringLiteral("<Guest's Name Here>"));
        const qint32 id = m.document(text);
        // Nine names for eight positions, so the last one has to open a second sheet. "N2" stands
        // twice in a row: equal neighbours are still two cards and must not be merged.
        const QStringList names = {"N1", "N2", "N2", "N4", "N5", "N6", "N7", "N8", "N9"};
        for (int i = 0; i < names.size(); ++i)
            m.recipient(id, QStringLiteral("L%1").arg(i), names.at(i));
        const CardSheet sheet;
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, sheet));
        QVERIFY(report);
        QVERIFY(report->run());
        const QList<Copy> copies = copiesOf(report->document());
        QCOMPARE(copies.size(), 9);
        for (int k = 0; k < 9; ++k) {
            // Position on the sheet from 0, filled down the column: k = 5 gives column 5 / 4 = 1
            // and row 5 % 4 = 1, a card at 6,480 across and 4,320 down. k = 8 gives page 1 and the
            // first card again.
            const int onSheet = k % 8;
            QCOMPARE(copies.at(k).page, k / 8);
            QCOMPARE(copies.at(k).rect, sheet.card(onSheet / 4, onSheet % 4));
            QCOMPARE(copies.at(k).text, names.at(k));
        }
    }

    void stationeryNamesLieInsideTheirCardsInPdf()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        StationeryDb m;
        const QString text = stationeryText(QStringLiteral("Card <Guest's Name Here>"));
        const qint32 id = m.document(text);
        for (int i = 0; i < 6; ++i)
            m.recipient(id, QStringLiteral("L%1").arg(i), QStringLiteral("Name%1").arg(i));
        const CardSheet sheet;
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, sheet));
        QVERIFY(report);
        QVERIFY(report->run());
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("cards.pdf"));
        // writePdf returns the error text, so an empty string means the file was written. The
        // temporary folder and the PDF in it are removed when out goes out of scope.
        QCOMPARE(ReportDoc::writePdf(report->document(), pdf), QString());
        int found = 0;
        for (const Word &word : pdfWords(pdf)) {
            if (!word.text.startsWith(QLatin1String("Name")))
                continue;
            // The number behind "Name" leads back to the card: "Name5" belongs in column 1, row 1.
            // The word "Card" that stands before each name is passed over above.
            const int k = word.text.mid(4).toInt();
            QVERIFY2(sheet.card(k / 4, k % 4).contains(word.box), qPrintable(word.text));
            ++found;
        }
        // Without this count the loop would also pass on a PDF from which no name could be read.
        QCOMPARE(found, 6);
    }

    void stationeryCopiesShareOneDecodedPicture()
    {
        StationeryDb m;
        const QString text = stationeryText(QStringLiteral("<Guest's Name Here> "), smallGreenPng());
        const qint32 id = m.document(text);
        for (int i = 0; i < 3; ++i)
            m.recipient(id, QStringLiteral("L%1").arg(i), QStringLiteral("Name%1").arg(i));
        const auto report = stationeryReport(stationeryProperties(m.path(), id, text, CardSheet()));
        QVERIFY(report);
        QVERIFY(report->run());
        // QImage copies that share their pixels have the same cache key, while an image decoded a
        // second time gets a new one. One key over three cards therefore means the picture was
        // decoded once; no picture at all would give 0 and fail too.
        QSet<qint64> keys;
        for (const Copy &copy : copiesOf(report->document())) {
            const QTextDocument &body = copy.document->body();
            // A QTextDocument holds a picture as a text fragment with an image format, whose name
            // leads to the picture. Hence the walk over paragraphs and their fragments.
            for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    if (it.fragment().charFormat().isImageFormat())
                        keys << ReportDoc::pictureImage(body, it.fragment().charFormat().toImageFormat().name()).cacheKey();
                }
            }
        }
        QCOMPARE(keys.size(), 1);
    }

    void stationerySheetThatPlacesNoCopyEndsTheRun_data()
    {
        QTest::addColumn<QString>("property");
        // One double column serves all properties, so NumberAcross is given as 0.0 as well.
        QTest::addColumn<double>("value");
        QTest::newRow("no card across") << "NumberAcross" << 0.0;
        QTest::newRow("no card width") << "LabelWidth" << 0.0;
        QTest::newRow("negative vertical pitch") << "VPitch" << -100.0;
        // 13,000 + 2,880 = 15,880 is more than the paper's height of 15,840, so not even one card
        // fits. In the next row 7,300 + 5,040 = 12,340 goes beyond the width of 12,240.
        QTest::newRow("no card fits down") << "TopMargin" << 13000.0;
        QTest::newRow("no card fits across") << "LeftMargin" << 7300.0;
    }

    void stationerySheetThatPlacesNoCopyEndsTheRun()
    {
        QFETCH(QString, property);
        QFETCH(double, value);
        StationeryDb m;
        const QString text = stationeryText(QStringLiteral("<Guest's Name Here>"));
        const qint32 id = m.document(text);
        m.recipient(id, QStringLiteral("A"), QStringLiteral("Ann"));
        const auto report = stationeryReport(with(stationeryProperties(m.path(), id, text, CardSheet()), property, value));
        // The property itself is accepted, so the report exists. The sheet is judged in run(),
        // which has to return false and leave a document without pages.
        QVERIFY(report);
        QVERIFY(!report->run());
        QCOMPARE(report->document().pageCount(), 0);
    }

    // ---- label sheets --------------------------------------------------------------------------

    void thirtyUpSheetPutsEveryLabelInItsPlace()
    {
        MailingDb m;
        // The rows go in from 31 down to 1, so the printed order can't come from the order of
        // writing. The look-ups are padded to two digits because they sort as text: unpadded,
        // "L10" would come before "L2".
        const qint32 setup = m.labelSetup();
        // 31 addresses: a full sheet, then the first label of the next.
        for (int i = 31; i >= 1; --i)
            m.addLabel(setup, QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Guest %1\r\n1 Main Street\r\nBoston, MA 02101").arg(i, 2, 10, QLatin1Char('0')));
        const Sheet sheet;
        const auto report = labelsReport(labelProperties(m.path(), setup, sheet));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const ReportDoc::Document &doc = report->document();
        QCOMPARE(doc.pageCount(), 2);
        QVERIFY(doc.oneSided); // a label sheet never goes through a duplexer
        QCOMPARE(doc.pages.at(0).size, QSizeF(12240, 15840));
        QCOMPARE(textItems(doc).size(), 31); // the addresses and nothing else
        QVERIFY(report->notes().isEmpty());
        // Down each column, then across: the labels of row r, column c, exactly where the sheet has them.
        for (int column = 1; column <= 3; ++column) {
            for (int row = 1; row <= 10; ++row) {
                const int n = (column - 1) * 10 + row;
                int page = -1;
                const std::optional<ReportDoc::TextItem> item =
                    findText(doc, QStringLiteral("Guest %1\r\n1 Main Street\r\nBoston, MA 02101").arg(n, 2, 10, QLatin1Char('0')), &page);
                QVERIFY2(item, qPrintable(QString::number(n)));
                QCOMPARE(page, 0);
                // The numbers are written out here and the helper's result is compared as well.
                // Later tests rely on Sheet::box alone, so this test also pins the helper. Column
                // 2, row 3 holds guest 13 at 270 + 3,960 + 180 = 4,410 across and 3,600 down.
                QCOMPARE(item->rect, QRectF(270 + (column - 1) * 3960 + 180, 720 + (row - 1) * 1440, 3600, 1440));
                QCOMPARE(item->rect, sheet.box(row, column));
                QCOMPARE(item->valign, ReportDoc::VAlign::Middle);
                QCOMPARE(item->align, ReportDoc::HAlign::Left);
                QCOMPARE(item->lines.size(), 3);
            }
        }
        int page = -1;
        const std::optional<ReportDoc::TextItem> next = findText(doc, QStringLiteral("Guest 31\r\n1 Main Street\r\nBoston, MA 02101"), &page);
        QVERIFY(next);
        QCOMPARE(page, 1);
        QCOMPARE(next->rect, sheet.box(1, 1));
    }

    void everyPrintedAddressLiesInsideItsLabel()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        MailingDb m;
        const qint32 setup = m.labelSetup();
        // Nearly the same text on each label, but each word ends in the label's number, such as
        // "Rosenberg07" or "024407". Any word found in the PDF can thus be traced to the label it
        // belongs to.
        for (int i = 1; i <= 30; ++i)
            m.addLabel(setup, QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Family%1 Rosenberg%1\r\n%1 Commonwealth%1 Avenue%1\r\nBrookline%1, MA%1 0244%1")
                           .arg(i, 2, 10, QLatin1Char('0')));
        const Sheet sheet;
        const auto report = labelsReport(labelProperties(m.path(), setup, sheet));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("labels.pdf"));
        QCOMPARE(ReportDoc::writePdf(report->document(), pdf), QString());

        // Takes the last two digits of a word and allows for the comma behind "Brookline07,".
        const QRegularExpression id(QStringLiteral("(\\d\\d),?$"));
        QHash<int, int> wordsPerLabel;
        const QList<Word> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        for (const Word &word : words) {
            const QRegularExpressionMatch match = id.match(word.text);
            QVERIFY2(match.hasMatch(), qPrintable(word.text));
            const int n = match.captured(1).toInt();
            QVERIFY2(n >= 1 && n <= 30, qPrintable(word.text));
            // Turns the number back into a place, down the columns: 13 gives row 12 % 10 + 1 = 3
            // and column 12 / 10 + 1 = 2.
            const QRectF label = sheet.label((n - 1) % 10 + 1, (n - 1) / 10 + 1);
            QVERIFY2(label.contains(word.box),
                     qPrintable(QStringLiteral("%1 at %2,%3-%4,%5 outside its label")
                                    .arg(word.text)
                                    .arg(word.box.left())
                                    .arg(word.box.top())
                                    .arg(word.box.right())
                                    .arg(word.box.bottom())));
            ++wordsPerLabel[n];
        }
        // Two words on the first line and three on each of the others make eight. value() gives 0
        // for a label without words, so lost or cut-off text fails here even though every word
        // found lay inside its label.
        for (int n = 1; n <= 30; ++n)
            QCOMPARE(wordsPerLabel.value(n), 8);
    }

    void firstLabelWhereTheStartPositionSays_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<double>("topMargin");
        QTest::addColumn<double>("labelHeight");
        QTest::addColumn<double>("vPitch");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startCol");
        // QPoint holds the column in x and the row in y, while Sheet::box takes the row first;
        // hence the swapped use of y() and x() in the checks.
        QTest::addColumn<QPoint>("first");  // (column, row) of the first address
        QTest::addColumn<QPoint>("second"); // and of the next one
        // The 30-up sheet.
        QTest::newRow("row 1, column 1") << 3 << 720.0 << 1440.0 << 1440.0 << 1 << 1 << QPoint(1, 1) << QPoint(1, 2);
        // Starting at row 3 of column 2 means skipping the ten labels of column 1 and two more,
        // twelve positions in all.
        QTest::newRow("row 3, column 2") << 3 << 720.0 << 1440.0 << 1440.0 << 3 << 2 << QPoint(2, 3) << QPoint(2, 4);
        QTest::newRow("last row, then across") << 3 << 720.0 << 1440.0 << 1440.0 << 10 << 2 << QPoint(2, 10) << QPoint(3, 1);
        // Row 12 on a sheet of ten rows skips eleven positions: the whole first column and one
        // label of the second, so printing starts at column 2, row 2.
        QTest::newRow("row beyond the column spills") << 3 << 720.0 << 1440.0 << 1440.0 << 12 << 1 << QPoint(2, 2) << QPoint(2, 3);
        QTest::newRow("zero and negative skip nothing") << 3 << 720.0 << 1440.0 << 1440.0 << 0 << -1 << QPoint(1, 1) << QPoint(1, 2);
        // Column 4 on a sheet of three skips 3 x 10 + 1 = 31 positions. That uses up a full sheet,
        // and the first address lands in row 2 of column 1 on the next one.
        QTest::newRow("column beyond the sheet") << 3 << 720.0 << 1440.0 << 1440.0 << 2 << 4 << QPoint(1, 2) << QPoint(1, 3);
        // 11 rows fit without a top margin.
        QTest::newRow("no top margin: 11 rows") << 3 << 0.0 << 1440.0 << 1440.0 << 1 << 2 << QPoint(2, 1) << QPoint(2, 2);
        // Labels with a gap: skipped positions keep their spacer too.
        QTest::newRow("gap between labels") << 3 << 720.0 << 1200.0 << 1440.0 << 3 << 1 << QPoint(1, 3) << QPoint(1, 4);
        // Seven rows of 1-1/3 in labels below a 1,200-twip margin (the shipped 14-up sheet): column 2
        // starts after 7 positions, though (15,840 - 1,200) / 1,920 rounds to 8.
        QTest::newRow("14-up sheet, column 2") << 3 << 1200.0 << 1920.0 << 1920.0 << 1 << 2 << QPoint(2, 1) << QPoint(2, 2);
        // (15,840 - 1,200) / 1,920 is 7.6, so seven rows fit. Starting in row 7 leaves one place
        // in the column, and the second address has to move to the top of column 2.
        QTest::newRow("14-up sheet, row 7 then across") << 3 << 1200.0 << 1920.0 << 1920.0 << 7 << 1 << QPoint(1, 7) << QPoint(2, 1);
        // One column of tent cards 3,600 high on a 7,920 pitch: the second card 7,920 below the first.
        QTest::newRow("one column with a gap") << 1 << 3960.0 << 3600.0 << 7920.0 << 1 << 1 << QPoint(1, 1) << QPoint(1, 2);
    }
    void firstLabelWhereTheStartPositionSays()
    {
        QFETCH(int, across);
        QFETCH(double, topMargin);
        QFETCH(double, labelHeight);
        QFETCH(double, vPitch);
        QFETCH(int, startRow);
        QFETCH(int, startCol);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        MailingDb m;
        const qint32 setup = m.labelSetup();
        // The look-ups "A" and "B" fix which address takes the start position.
        m.addLabel(setup, QStringLiteral("A"), QStringLiteral("First"));
        m.addLabel(setup, QStringLiteral("B"), QStringLiteral("Second"));
        Sheet sheet;
        sheet.across = across;
        sheet.topMargin = topMargin;
        sheet.labelHeight = labelHeight;
        sheet.vPitch = vPitch;
        const auto report = labelsReport(labelProperties(m.path(), setup, sheet, startRow, startCol));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const ReportDoc::Document &doc = report->document();
        const int lastPage = doc.pageCount() - 1;
        int page = -1;
        const std::optional<ReportDoc::TextItem> a = findText(doc, QStringLiteral("First"), &page);
        QVERIFY(a);
        QCOMPARE(page, lastPage); // a column beyond the sheet leaves the first sheet blank
        QCOMPARE(a->rect, sheet.box(first.y(), first.x()));
        const std::optional<ReportDoc::TextItem> b = findText(doc, QStringLiteral("Second"), &page);
        QVERIFY(b);
        QCOMPARE(page, lastPage);
        QCOMPARE(b->rect, sheet.box(second.y(), second.x()));
        // Skipped positions may not leave any text behind, so the two addresses are all the text
        // there is in the document.
        QCOMPARE(textItems(doc).size(), 2);
    }

    void sheetWithoutPositionsCancelsTheRun_data()
    {
        QTest::addColumn<QString>("property");
        // A QVariant column, because NumberAcross is a whole number and the other properties are
        // measures with decimals.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("VPitch 0") << "VPitch" << QVariant(0.0);
        QTest::newRow("VPitch negative") << "VPitch" << QVariant(-1440.0);
        // 0.4 is above zero, so a check for zero or less alone would let it through, but as a
        // whole number of twips it is 0 and the rows would never move down.
        QTest::newRow("VPitch under half a twip") << "VPitch" << QVariant(0.4);
        QTest::newRow("LabelHeight 0") << "LabelHeight" << QVariant(0.0);
        QTest::newRow("LabelHeight negative") << "LabelHeight" << QVariant(-5.0);
        QTest::newRow("NumberAcross 0") << "NumberAcross" << QVariant(0);
        QTest::newRow("NumberAcross negative") << "NumberAcross" << QVariant(-3);
    }
    void sheetWithoutPositionsCancelsTheRun()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        MailingDb m;
        const qint32 setup = m.labelSetup();
        m.addLabel(setup, QStringLiteral("A"), QStringLiteral("Ann Adler"));
        const auto report = labelsReport(with(labelProperties(m.path(), setup, Sheet()), property, value));
        QVERIFY(report);
        // A quiet cancel: run() returns false with no pages and no error text. A missing printer,
        // by contrast, has to give an error text that names the printer.
        QVERIFY(!report->run());
        QCOMPARE(report->document().pageCount(), 0);
        QCOMPARE(report->errorText(), QString());
        QVERIFY(m.prompts.shown.isEmpty()); // the library shows no message of its own
    }

    void onlyRowsToPrintInLookUpOrder()
    {
        MailingDb m;
        const qint32 setup = m.labelSetup();
        // A second set-up of the same party, whose row sorts ahead of all the others. If the
        // report read rows by party and not by set-up, "Another set-up" would head the list.
        const qint32 other = m.labelSetup(2);
        m.addLabel(setup, QStringLiteral("Cohen"), QStringLiteral("The Cohen Family"));
        m.addLabel(setup, QStringLiteral("baker"), QStringLiteral("Not this one"), false);
        m.addLabel(setup, QStringLiteral("Adler"), QStringLiteral("Ann and Avi Adler"));
        m.addLabel(setup, QStringLiteral("Dayan"), QStringLiteral("Nor this one"), false);
        m.addLabel(setup, QStringLiteral("bloom"), QStringLiteral("Dr. Beth Bloom"));
        m.addLabel(other, QStringLiteral("Aaron"), QStringLiteral("Another set-up"));
        const Sheet sheet;
        const auto report = labelsReport(labelProperties(m.path(), setup, sheet));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // The order has to be Adler, bloom, Cohen, with lower case sorted among upper case. "The
        // Cohen Family" is then expected in row 3; if the unticked "baker" kept a place, it would
        // be pushed to row 4.
        QStringList texts;
        for (const Placed &placed : textItems(report->document()))
            texts.append(placed.item.text);
        QCOMPARE(texts, (QStringList{QStringLiteral("Ann and Avi Adler"), QStringLiteral("Dr. Beth Bloom"),
                                     QStringLiteral("The Cohen Family")}));
        // Rows not to print take no position.
        QCOMPARE(findText(report->document(), QStringLiteral("The Cohen Family"))->rect, sheet.box(3, 1));
    }

    // Rows in the order their LookUp takes in the user's language: a missing LookUp first, accents
    // and letter case aside, rows of equal LookUp in the order they were written; labels and
    // envelopes alike.
    void rowsInTheLanguagesOrderOfTheirLookUp_data()
    {
        QTest::addColumn<bool>("envelopes");
        QTest::addColumn<QVariantList>("lookUps"); // in the order written; a null QVariant is Null
        QTest::addColumn<QList<int>>("printed");   // the rows printed, by their place in lookUps
        // Each case runs once for labels and once for envelopes, as both kinds are expected to
        // sort alike; kind puts the difference into the row's title.
        for (const bool envelopes : {false, true}) {
            const char *kind = envelopes ? "envelopes" : "labels";
            QTest::addRow("%s: accents and letter case aside", kind)
                << envelopes << QVariantList{QStringLiteral("Zuckerman"), QStringLiteral("eckert"), QStringLiteral("Ébert")}
                << QList<int>{2, 1, 0};
            QTest::addRow("%s: equal look-ups keep the order they were written in", kind)
                << envelopes
                << QVariantList{QStringLiteral("Cohen"), QStringLiteral("adler"), QStringLiteral("COHEN"), QStringLiteral("cohen")}
                << QList<int>{1, 0, 2, 3};
            QTest::addRow("%s: a missing look-up first, an empty one next", kind)
                << envelopes << QVariantList{QStringLiteral("Adler"), QString(""), QVariant()} << QList<int>{2, 1, 0};
        }
    }
    void rowsInTheLanguagesOrderOfTheirLookUp()
    {
        QFETCH(bool, envelopes);
        QFETCH(QVariantList, lookUps);
        QFETCH(QList<int>, printed);
        MailingDb m;
        EnvelopePrinters printers;
        const qint32 setup = envelopes ? m.envelopeSetup() : m.labelSetup();
        for (qsizetype i = 0; i < lookUps.size(); ++i) {
            // Holds the table's name, the opening bracket and the key column, because the two
            // tables differ in both names. The rest of the statement is shared. The [Print] column
            // is left out, and the test expects rows with its default value to be printed.
            const QString table = envelopes ? QStringLiteral("EnvelopeText (EnvelopeID") : QStringLiteral("LabelText (LabelSetupID");
            m.c.execute(QStringLiteral("INSERT INTO %1, PartyGroupID, LookUp, Label) VALUES (?, ?, ?, ?)").arg(table),
                        {setup, m.partyGroupId, lookUps.at(i), QStringLiteral("Row %1").arg(i)});
        }
        const auto report = labelsReport(envelopes ? envelopeProperties(m.path(), setup, Envelope())
                                                   : labelProperties(m.path(), setup, Sheet()));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QStringList texts;
        for (const Placed &placed : textItems(report->document()))
            texts.append(placed.item.text);
        QStringList expected;
        for (const int row : printed)
            expected.append(QStringLiteral("Row %1").arg(row));
        QCOMPARE(texts, expected);
    }

    void noGuestsSelected_data()
    {
        QTest::addColumn<bool>("envelopes");
        QTest::addColumn<bool>("rowsNotToPrint");
        QTest::newRow("labels, no rows") << false << false;
        QTest::newRow("labels, none ticked") << false << true;
        QTest::newRow("envelopes, no rows") << true << false;
        QTest::newRow("envelopes, none ticked") << true << true;
    }
    void noGuestsSelected()
    {
        QFETCH(bool, envelopes);
        QFETCH(bool, rowsNotToPrint);
        MailingDb m;
        EnvelopePrinters printers;
        const qint32 labels = m.labelSetup();
        const qint32 envelope = m.envelopeSetup();
        // With this flag off the set-ups have no rows at all, and with it on they have one row
        // that isn't ticked. Both have to end in the same way.
        if (rowsNotToPrint) {
            m.addLabel(labels, QStringLiteral("A"), QStringLiteral("Ann"), false);
            m.addEnvelope(envelope, QStringLiteral("A"), QStringLiteral("Ann"), false);
        }
        const auto report = labelsReport(envelopes ? envelopeProperties(m.path(), envelope, Envelope())
                                                   : labelProperties(m.path(), labels, Sheet()));
        QVERIFY(report);
        // An empty selection stops the run before any page exists. The reason goes into the
        // report's notes for the caller to show, with the text, title and icon checked word for
        // word.
        QVERIFY(!report->run());
        QCOMPARE(report->document().pageCount(), 0);
        const QList<Notice> notes = report->notes();
        QCOMPARE(notes.size(), 1);
        const Notice &shown = notes.first();
        QCOMPARE(shown.text, QStringLiteral("You have not selected any guests."));
        QCOMPARE(shown.title, QStringLiteral("Nimbrel?"));
        QCOMPARE(shown.icon, Prompts::Icon::Information);
    }

    void labelFontColourAndJustification()
    {
        MailingDb m;
        const qint32 setup = m.labelSetup();
        m.addLabel(setup, QStringLiteral("A"), QStringLiteral("Ann Adler"));
        // Starts from the usual properties and replaces each one in turn. Every value differs from
        // its default, so a property that was ignored can't pass unnoticed.
        Props props = labelProperties(m.path(), setup, Sheet());
        props = with(props, QStringLiteral("LAlignment"), 2);
        props = with(props, QStringLiteral("FontName"), QStringLiteral("Liberation Serif"));
        props = with(props, QStringLiteral("FontBold"), true);
        props = with(props, QStringLiteral("FontItalic"), true);
        props = with(props, QStringLiteral("FontSize"), 14);
        // The lowest byte is the red part, the reverse of the usual 0xRRGGBB notation. Hence
        // 0x804020 is checked as QColor(0x20, 0x40, 0x80).
        props = with(props, QStringLiteral("FontColor"), 0x804020); // red 0x20, green 0x40, blue 0x80
        const auto report = labelsReport(props);
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        const std::optional<ReportDoc::TextItem> item = findText(report->document(), QStringLiteral("Ann Adler"));
        QVERIFY(item);
        QCOMPARE(item->align, ReportDoc::HAlign::Center);
        QCOMPARE(item->font.name, QStringLiteral("Liberation Serif"));
        QCOMPARE(item->font.size, 14.0);
        QVERIFY(item->font.bold && item->font.italic);
        QCOMPARE(item->color, QColor(0x20, 0x40, 0x80));
    }

    // ---- envelopes -----------------------------------------------------------------------------

    void envelopePlacement_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("autoContent");
        QTest::addColumn<bool>("autoReturn");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRectF>("address");
        QTest::addColumn<QRectF>("returnBox");
        // The alignments are compared as whole numbers. For the return address the expected number
        // is the alignment of the set-up itself, so it has no column of its own.
        QTest::addColumn<int>("addressVAlign");
        QTest::addColumn<int>("addressAlign");
        // Measured: the address a = 3,000 wide, a line h = 270 high, the return address 2,000 wide
        // (so r = 2,500). The band is 5,940 - 10 = 5,930 high.
        // Upright, automatic: the widest line centred, the first line one line above the middle.
        QTest::newRow("upright, automatic") << 0 << true << true << 0 << QRectF(5340, 2700, 3500, 5930 - 2700 - 300)
                                            << QRectF(360, 360, 2500, 5930 / 2.0) << 0 << 0;
        // Only the alignment differs from the row above and the boxes are the same: centring
        // happens inside the box and doesn't move it. The address box is 3,000 + 500 wide and
        // starts at 13,680 / 2 - 3,000 / 2 = 5,340.
        QTest::newRow("upright, automatic, centred") << 0 << true << true << 2
                                                     << QRectF(5340, 2700, 3500, 5930 - 2700 - 300)
                                                     << QRectF(360, 360, 2500, 5930 / 2.0) << 0 << 2;
        // Manual: content at top 2,000, left 2,500; return at top 500, left 700.
        QTest::newRow("upright, manual") << 0 << false << false << 0 << QRectF(2500, 2000, 3500, 5940 - 2000 - 270 - 10)
                                         << QRectF(700, 500, 2500, 5930 - 500 - 100) << 0 << 0;
        // Turned a quarter: distances from the envelope's top are from the page's left, those from
        // its left are measured up from the page's bottom.
        QTest::newRow("turned, automatic") << 90 << true << true << 0 << QRectF(6840, 2970 - 1500, 3500, 3300)
                                           << QRectF(300, 5940 - 2500 - 360, 2160, 2500) << 1 << 2;
        // The content's top of 2,000 becomes the distance from the page's left. Its left of 2,500
        // and the address width of 3,000 are taken from the page's height, which puts the box's
        // top at 440. The return box ends 700 above the bottom edge, its own left distance. The
        // address is expected with alignment 2 although the set-up asks for 0; the return address
        // keeps 0.
        QTest::newRow("turned, manual") << 90 << false << false << 0 << QRectF(2000, 5940 - 2500 - 3000, 3500, 3200)
                                        << QRectF(500, 5940 - 700 - 2500, 2160, 2500) << 1 << 2;
    }
    void envelopePlacement()
    {
        QFETCH(int, angle);
        QFETCH(bool, autoContent);
        QFETCH(bool, autoReturn);
        QFETCH(int, alignment);
        QFETCH(QRectF, address);
        QFETCH(QRectF, returnBox);
        QFETCH(int, addressVAlign);
        QFETCH(int, addressAlign);
        MailingDb m;
        EnvelopePrinters printers;
        const qint32 setup = m.envelopeSetup();
        const QString first = QStringLiteral("Mr. and Mrs. Avi Adler\r\n12 Beacon Street\r\nBoston, MA 02108");
        const QString second = QStringLiteral("Dr. Beth Bloom\r\n5 Elm Road\r\nNewton, MA 02458");
        m.addEnvelope(setup, QStringLiteral("Adler"), first);
        m.addEnvelope(setup, QStringLiteral("Bloom"), second);
        Envelope e;
        e.textAngle = angle;
        e.autoContent = autoContent;
        e.autoReturn = autoReturn;
        e.alignment = alignment;
        // Set for all rows, the automatic ones included. There the expected boxes don't contain
        // these numbers, which proves that they are ignored.
        e.contentTop = 2000;
        e.contentLeft = 2500;
        e.returnTop = 500;
        e.returnLeft = 700;
        // The blanks at both ends have to be gone in print, as returnText below is the trimmed
        // text and is searched for exactly.
        e.returnAddress = QStringLiteral("  The Cohen Family\r\n7 Hill Lane\r\nBrookline, MA 02445  ");
        const QString returnText = QStringLiteral("The Cohen Family\r\n7 Hill Lane\r\nBrookline, MA 02445");
        const auto report = labelsReport(envelopeProperties(m.path(), setup, e));
        QVERIFY(report);
        // Measuring can be replaced on RptLabels but not through the general report interface,
        // hence the cast. It gives null if the factory made some other type.
        auto *labels = dynamic_cast<RptLabels *>(report.get());
        QVERIFY(labels);
        // Fixed widths and a fixed line height replace the real font, so the expected boxes are
        // plain numbers on any machine. It has to be set before run(). The return address gives
        // 2,000 only if it is asked for in 12 point, the address font; measured in its own 10
        // point it would give 3,000 and its box would come out 500 too wide or too high.
        labels->setTextMeasure({[&](const QString &text, const ReportDoc::FontSpec &font) {
                                    // Everything is measured in the address font.
                                    return font.size == 12 && text == returnText ? 2000.0 : 3000.0;
                                },
                                [](const ReportDoc::FontSpec &) { return 270.0; }});
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QCOMPARE(report->printer().deviceName(), QStringLiteral("Envelope printer"));
        const ReportDoc::Document &doc = report->document();
        QCOMPARE(doc.pageCount(), 2); // one envelope a page
        QVERIFY(doc.oneSided);         // never through a duplexer
        for (int page = 0; page < 2; ++page) {
            // A copy of the page, kept for the whole loop body because the item pointers below
            // point into it.
            const ReportDoc::Page shown = doc.pages.at(page);
            QCOMPARE(shown.size, QSizeF(13680, 5940)); // #10, landscape
            const ReportDoc::TextItem *item = shown.findText(page == 0 ? first : second);
            QVERIFY(item);
            QCOMPARE(item->rect, address);
            // The document holds angles in tenths of a degree, so a quarter turn is 900.
            QCOMPARE(item->angle, angle * 10);
            QCOMPARE(int(item->valign), addressVAlign);
            QCOMPARE(int(item->align), addressAlign);
            QCOMPARE(item->font.size, 12.0);
            QCOMPARE(item->lines.size(), 3);
            const ReportDoc::TextItem *back = shown.findText(returnText);
            QVERIFY(back);
            QCOMPARE(back->rect, returnBox);
            QCOMPARE(back->angle, angle * 10);
            QCOMPARE(int(back->align), alignment);
            QCOMPARE(back->font.size, 10.0); // printed in its own font, measured in the address font
            QCOMPARE(back->lines.size(), 3);
        }
    }

    void envelopeInTheRealFont()
    {
        MailingDb m;
        EnvelopePrinters printers;
        const qint32 setup = m.envelopeSetup();
        const QString address = QStringLiteral("The Honorable Rebecca Rosenberg-Abramowitz\r\n1600 Commonwealth Avenue\r\nBoston, MA 02135");
        m.addEnvelope(setup, QStringLiteral("Rosenberg"), address);
        Envelope e;
        // An empty name leads to "Office", which EnvelopePrinters added as the default, and not to
        // the envelope printer.
        e.printer.clear(); // the default printer
        e.paperSize = 300; // a custom size: the page takes the given dimensions
        // Odd fractions on purpose: the page's size is expected in whole twips, 12,960 and 6,481,
        // so one side rounds down and the other up.
        e.width = 12960.4;
        e.height = 6480.6;
        Props props = envelopeProperties(m.path(), setup, e);
        props = with(props, QStringLiteral("FontName"), QStringLiteral("Liberation Serif"));
        props = with(props, QStringLiteral("FontSize"), 14);
        props = with(props, QStringLiteral("FontColor"), 0xFF0000); // blue
        // Has nothing to colour, because the return address is empty; the page is expected to hold
        // the address alone.
        props = with(props, QStringLiteral("ReturnFontColor"), 0x0000FF);
        const auto report = labelsReport(props);
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        QCOMPARE(report->printer().deviceName(), QStringLiteral("Office"));
        const ReportDoc::Page &page = report->document().pages.first();
        QCOMPARE(page.size, QSizeF(12960, 6481));
        QCOMPARE(page.texts(), QStringList{address}); // no return address
        const ReportDoc::TextItem *item = page.findText(address);
        ReportDoc::FontSpec font;
        font.name = QStringLiteral("Liberation Serif");
        font.size = 14;
        // The width of the widest line in the real font, rounded to a whole twip as the box's
        // position expects it. The lower limit that follows makes sure a true width came back and
        // not 0 or a token value.
        const double a = std::nearbyint(ReportDoc::textWidth(address, font));
        QVERIFY(a > 4000);
        // The address is centred on the rounded page width of 12,960, while the middle for its
        // height below comes from the height as given, 6,480.6. Mixing the two up would miss by a
        // fraction of a twip.
        QCOMPARE(item->rect.left(), 12960 / 2.0 - a / 2);
        QCOMPARE(item->rect.top(), 6480.6 / 2 - ReportDoc::textHeight(font));
        QCOMPARE(item->rect.width(), a + 500);
        QCOMPARE(item->color, QColor(0, 0, 255));
        QCOMPARE(item->lines.size(), 3); // the widest line fits its box
    }

    void envelopeOnAPrinterThatIsNotThere()
    {
        MailingDb m;
        EnvelopePrinters printers;
        const qint32 setup = m.envelopeSetup();
        m.addEnvelope(setup, QStringLiteral("A"), QStringLiteral("Ann Adler"));
        Envelope e;
        // Neither of the two printers installed has this name. The run has to fail and name the
        // printer in its error text, and not fall back on the default one.
        e.printer = QStringLiteral("Gone");
        const auto report = labelsReport(envelopeProperties(m.path(), setup, e));
        QVERIFY(report);
        QVERIFY(!report->run());
        QCOMPARE(report->document().pageCount(), 0);
        QVERIFY(report->errorText().contains(QLatin1String("Gone")));
    }

    void hebrewAddressPrintsRightToLeft()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        MailingDb m;
        EnvelopePrinters printers;
        const qint32 setup = m.envelopeSetup();
        const QString family = QString::fromUtf8("משפחת כהן");
        const QString street = QString::fromUtf8("12 רחוב הרצל");
        const QString town = QString::fromUtf8("תל אביב");
        const QString address = family + QStringLiteral("\r\n") + street + QStringLiteral("\r\n") + town;
        m.addEnvelope(setup, QStringLiteral("Cohen"), address);
        const auto report = labelsReport(envelopeProperties(m.path(), setup, Envelope()));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // A copy of the page that stays alive to the end of the test, because item points into it.
        const ReportDoc::Page first = report->document().pages.first();
        const ReportDoc::TextItem *item = first.findText(address);
        QVERIFY(item);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("envelope.pdf"));
        QCOMPARE(ReportDoc::writePdf(report->document(), pdf), QString());

        // The glyphs of each line, left to right as printed.
        QList<QList<Word>> lines(3);
        const double lineSpacing = ReportDoc::lineSpacing(item->font);
        for (const Word &word : pdfWords(pdf)) {
            const int line = int((word.box.center().y() - item->rect.top()) / lineSpacing);
            QVERIFY2(line >= 0 && line < 3, qPrintable(word.text));
            lines[line].append(word);
        }
        for (QList<Word> &line : lines) {
            QVERIFY(!line.isEmpty());
            // The order of words in a PDF need not be their order on the page, so each line is
            // sorted by left edge before its first and last glyphs are used. The tolerance of 40
            // twips is about 0.7 mm.
            std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
            // Flush right, as a block read right to left: each line starts at the box's right edge.
            QVERIFY2(qAbs(line.last().box.right() - item->rect.right()) < 40,
                     qPrintable(QStringLiteral("%1 vs %2").arg(line.last().box.right()).arg(item->rect.right())));
        }
        // The widest line stands where it would stand flush left: the block keeps its place.
        const double widest = ReportDoc::textWidth(address, item->font);
        // The box's right edge less the widest line is where that line starts. It has to be the
        // page's middle less half the rounded width, the same start that an address read left to
        // right gets.
        QVERIFY2(qAbs(item->rect.right() - widest - (13680 / 2.0 - std::round(widest) / 2)) < 40,
                 qPrintable(QString::number(item->rect.right())));
        // Read right to left: the first letter of a line is its rightmost, the last its leftmost,
        // and the house number that starts the street line stands at its right end.
        const QString familyAsPrinted = [&] {
            // The glyphs run from left to right, and putting each in front of the ones before
            // turns them into reading order, with the rightmost letter first. Blanks are removed
            // from both sides of the comparison, since they don't come back as glyphs of their
            // own.
            QString text;
            for (const Word &word : lines[0])
                text.prepend(word.text);
            return text;
        }();
        QCOMPARE(QString(familyAsPrinted).remove(QLatin1Char(' ')), QString(family).remove(QLatin1Char(' ')));
        // Digits run left to right even in a Hebrew line, so the house number comes back whole as
        // "12" and not as "21", and it stands at the right end where the line begins.
        QCOMPARE(lines[1].last().text, QStringLiteral("12"));
        QVERIFY(lines[1].first().text != QStringLiteral("12"));
        QCOMPARE(lines[2].last().text, town.left(1));
        QCOMPARE(lines[2].first().text, town.right(1));
    }

    // A name in each script a family writes prints with every letter, on an envelope and on a card:
    // the PDF embeds its fonts and shows no glyph as a font's empty box.
    void namesPrintInEveryScript_data()
    {
        // The names cover scripts that join or stack their letters, scripts with very many
        // characters and scripts read right to left. One font rarely holds them all, so printing
        // them depends on other fonts being brought in. The Japanese row mixes two of its scripts
        // with a full-width yen sign and digits.
        QTest::addColumn<QString>("name");
        QTest::newRow("Hindi") << QString::fromUtf8("अनन्या शर्मा");
        QTest::newRow("Bengali") << QString::fromUtf8("সৌমিত্র চট্টোপাধ্যায়");
        QTest::newRow("Tamil") << QString::fromUtf8("கார்த்திக் சுப்ரமணியம்");
        QTest::newRow("Thai") << QString::fromUtf8("สมชาย ใจดี");
        QTest::newRow("Chinese") << QString::fromUtf8("王小明");
        QTest::newRow("Japanese, with a gift in yen") << QString::fromUtf8("山田 はなこ ￥10,000");
        QTest::newRow("Korean") << QString::fromUtf8("김민준");
        QTest::newRow("Arabic") << QString::fromUtf8("محمد الأحمد");
        QTest::newRow("Hebrew") << QString::fromUtf8("יעל כהן");
        QTest::newRow("Greek") << QString::fromUtf8("Γιώργος Παπαδόπουλος");
        QTest::newRow("Russian") << QString::fromUtf8("Анна Иванова");
    }
    void namesPrintInEveryScript()
    {
        KELVORA_NEEDS_TOOL("pdffonts");
        QFETCH(QString, name);
        // StationeryDb is also a MailingDb, so one database can hold both the envelope's row and
        // the card's.
        StationeryDb m;
        EnvelopePrinters printers;
        const qint32 setup = m.envelopeSetup();
        m.addEnvelope(setup, QStringLiteral("A"), name);
        const auto envelope = labelsReport(envelopeProperties(m.path(), setup, Envelope()));
        QVERIFY(envelope);
        QVERIFY2(envelope->run(), qPrintable(envelope->errorText()));
        const QString text = stationeryText(QStringLiteral("<Guest's Name Here>"));
        const qint32 document = m.document(text);
        m.recipient(document, QStringLiteral("A"), name);
        const auto cards = stationeryReport(stationeryProperties(m.path(), document, text, CardSheet()));
        QVERIFY(cards);
        QVERIFY2(cards->run(), qPrintable(cards->errorText()));
        QTemporaryDir out;
        // The loop borrows plain pointers from envelope and cards, which keep ownership and live
        // until the test ends. what names the PDF file and appears in the failure messages.
        for (const auto &[what, report] : {std::pair{"envelope", envelope.get()}, std::pair{"card", cards.get()}}) {
            const QString pdf = out.filePath(QString::fromLatin1(what) + QStringLiteral(".pdf"));
            QCOMPARE(ReportDoc::writePdf(report->document(), pdf), QString());
            const QList<PdfFont> fonts = pdfFonts(pdf);
            // A PDF without fonts would have the name drawn as outlines. The checks on embedding
            // and on glyphs would then have nothing to look at and would pass without proving
            // anything.
            QVERIFY2(!fonts.isEmpty(), qPrintable(QStringLiteral("%1: no font, the name drawn as shapes").arg(QLatin1String(what))));
            for (const PdfFont &font : fonts)
                QVERIFY2(font.embedded, qPrintable(QStringLiteral("%1: %2 is not embedded").arg(QLatin1String(what), font.name)));
            const PdfGlyphs glyphs = pdfGlyphs(pdf);
            // The shortest names, the Chinese and the Korean one, have three characters, so fewer
            // than three glyphs means that part of a name is missing.
            QVERIFY2(glyphs.shown >= 3, what);
            // The notdef glyph is the empty box that a font shows for a character it doesn't have.
            // A single one means that a letter of the name was lost in print.
            QVERIFY2(glyphs.notdef == 0, qPrintable(QStringLiteral("%1: %2 of %3 glyphs missing").arg(QLatin1String(what))
                                                        .arg(glyphs.notdef).arg(glyphs.shown)));
        }
    }

    // A block read right to left stands flush right on its label, as far inside the right edge as a
    // block read left to right stands inside the left edge: the sheet's feed tolerance cuts neither.
    void rightToLeftLabelKeepsTheInsetOfALeftToRightOne_data()
    {
        QTest::addColumn<Sheet>("sheet");
        Sheet letter; // 30 a sheet, 2 5/8" x 1"
        Sheet a4;     // 21 a sheet, 63.5 x 38.1 mm
        // The A4 sheet in twips: 3,600 x 2,160 is 63.5 x 38.1 mm. Three columns end at 411 + 2 x
        // 3,744 + 3,600 = 11,499 of 11,906, and seven rows at 859 + 7 x 2,160 = 15,979 of 16,838,
        // which makes the 21 labels.
        a4.paperWidth = 11906;
        a4.paperHeight = 16838;
        a4.topMargin = 859;
        a4.leftMargin = 411;
        a4.labelWidth = 3600;
        a4.labelHeight = 2160;
        a4.hPitch = 3744;
        a4.vPitch = 2160;
        QTest::newRow("Letter") << letter;
        QTest::newRow("A4") << a4;
    }
    void rightToLeftLabelKeepsTheInsetOfALeftToRightOne()
    {
        QFETCH(Sheet, sheet);
        MailingDb m;
        const qint32 setup = m.labelSetup();
        // The look-ups put the left-to-right block in row 1 and the right-to-left block in row 2
        // of the first column, where the ink of each is measured.
        m.addLabel(setup, QStringLiteral("A"), QStringLiteral("Avi Adler\r\n12 Beacon Street\r\nBoston, MA 02108"));
        m.addLabel(setup, QStringLiteral("B"), QString::fromUtf8("משפחת ברגר\r\nרחוב עזה 20, כניסה ב'\r\nירושלים"));
        const auto report = labelsReport(labelProperties(m.path(), setup, sheet));
        QVERIFY(report);
        QVERIFY2(report->run(), qPrintable(report->errorText()));
        // One pixel is 4.8 twips at this resolution, so the 40 twips allowed below are about eight
        // pixels. That leaves room for the small difference between a letter's edge and its ink.
        const double dpi = 300;
        const QImage page = ReportDoc::renderPage(report->document().pages.first(), dpi);
        const QRectF latin = inkedTwips(page, sheet.label(1, 1), dpi);
        const QRectF hebrew = inkedTwips(page, sheet.label(2, 1), dpi);
        QVERIFY(!latin.isEmpty() && !hebrew.isEmpty());
        // Both insets are measured from the edge of the physical label to the ink, on the side
        // where the block's lines begin: the left one for Latin, the right one for Hebrew.
        const double leftInset = latin.left() - sheet.label(1, 1).left();
        const double rightInset = sheet.label(2, 1).right() - hebrew.right();
        // The address box starts 180 twips inside the label, so the ink has to begin at about that
        // distance. Without this check two blocks that both touched their edge would count as
        // equal.
        QVERIFY2(leftInset > 150, qPrintable(QString::number(leftInset)));
        QVERIFY2(qAbs(rightInset - leftInset) < 40,
                 qPrintable(QStringLiteral("right to left %1 twips inside, left to right %2").arg(rightInset).arg(leftInset)));
    }

    // On an envelope a block read right to left keeps the place of one read left to right: its
    // widest line starts where the other's does (or, centred, has its middle where the other's
    // is), the return address's as well as the address's.
    void rightToLeftEnvelopeBlocksStandWhereLeftToRightOnesDo_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic") << true;
        QTest::newRow("placed") << false;
    }
    void rightToLeftEnvelopeBlocksStandWhereLeftToRightOnesDo()
    {
        QFETCH(bool, automatic);
        const QString latinLines = QStringLiteral("The Berger Family\r\n20 Gaza Road, Entrance B\r\nJerusalem");
        const QString hebrewLines = QString::fromUtf8("משפחת ברגר\r\nרחוב עזה 20, כניסה ב'\r\nירושלים");
        const double dpi = 300;
        QList<QRectF> returnInk, addressInk;
        // The same lines serve as address and return address, first in Latin and then in Hebrew
        // letters, each in a database of its own. Index 0 of the two ink lists is therefore Latin
        // and index 1 Hebrew.
        for (const QString &lines : {latinLines, hebrewLines}) {
            MailingDb m;
            EnvelopePrinters printers;
            const qint32 setup = m.envelopeSetup();
            m.addEnvelope(setup, QStringLiteral("Berger"), lines);
            Envelope e;
            e.autoContent = automatic;
            e.autoReturn = automatic;
            // The four distances count only in the "placed" row; with automatic placing on, the
            // report works out both positions itself.
            e.contentTop = 2880;
            e.contentLeft = 5760;
            e.returnTop = 500;
            e.returnLeft = 700;
            e.returnAddress = lines;
            const auto report = labelsReport(envelopeProperties(m.path(), setup, e));
            QVERIFY(report);
            QVERIFY2(report->run(), qPrintable(report->errorText()));
            const QImage page = ReportDoc::renderPage(report->document().pages.first(), dpi);
            // The two regions don't overlap: the return address is looked for down to 2,300 twips
            // and the address from 2,400 on, so the ink of one block can't widen the box of the
            // other.
            returnInk.append(inkedTwips(page, QRectF(0, 0, 5000, 2300), dpi));
            addressInk.append(inkedTwips(page, QRectF(3000, 2400, 13680 - 3000, 5940 - 2400), dpi));
        }
        const auto apart = [](double rightToLeft, double leftToRight, const char *what) {
            return QStringLiteral("%1: right to left at %2, left to right at %3").arg(QLatin1String(what)).arg(rightToLeft).arg(leftToRight);
        };
        QVERIFY(!returnInk.at(0).isEmpty() && !returnInk.at(1).isEmpty());
        QVERIFY(!addressInk.at(0).isEmpty() && !addressInk.at(1).isEmpty());
        QVERIFY2(qAbs(returnInk.at(1).left() - returnInk.at(0).left()) < 60,
                 qPrintable(apart(returnInk.at(1).left(), returnInk.at(0).left(), "return address")));
        // Placed automatically, the address is centred on the envelope, and the two texts differ
        // in width, so their middles are compared. Placed by hand, both blocks have to start at
        // the same left edge. The return address is compared by its left edge in either case.
        const double hebrewAddress = automatic ? addressInk.at(1).center().x() : addressInk.at(1).left();
        const double latinAddress = automatic ? addressInk.at(0).center().x() : addressInk.at(0).left();
        QVERIFY2(qAbs(hebrewAddress - latinAddress) < 60, qPrintable(apart(hebrewAddress, latinAddress, "address")));
    }

    // ---- the engine's spacer after every detail pass -------------------------------------------

    void spacerFollowsEveryLabelPosition()
    {
        // Three positions of 1,000 fit in each of two columns, each followed by a 300 spacer; the
        // spacer under the third does not fit and ends its column. A report footer of a group
        // without a break column still prints once.
        Engine::Report report(QStringLiteral("fixSpacer"));
        QList<QVariantList> rows;
        for (const char *name : {"A", "B", "C", "D", "E"})
            rows.append(QVariantList{QString::fromLatin1(name)});
        // The rows come from a list in memory, so the layout rules are tested without a database
        // or one of the finished reports.
        report.dataControl().setRecordset(Recordset(QStringList{QStringLiteral("Name")}, rows));
        Engine::PageSettings &page = report.pageSettings();
        page.setPaperSize(256);
        page.setPaperWidth(12240);
        // The paper's height leaves 3,750 below the first position at 720. Three details and two
        // spacers take 3,600 of it, and the 150 left over are too little for a third spacer of
        // 300.
        page.setPaperHeight(720 + 3 * 1000 + 2 * 300 + 150);
        page.bottomMargin = 0;
        // The outer group's footer should appear once, after the last detail. Column 2 ends with
        // 150 to spare and the footer needs 200, so it is expected on a second page.
        const Engine::Report::Group outer = report.addGroup(QStringLiteral("ghAll"), QStringLiteral("gfAll"));
        auto *end = outer.footer->add<Engine::Label>(QStringLiteral("lblEnd"));
        end->caption = QStringLiteral("end");
        end->width = 1000;
        end->height = 200;
        outer.footer->height = 200;
        const Engine::Report::Group space = report.addGroup(QStringLiteral("ghSpace"), QStringLiteral("gfSpace"));
        // Makes this footer follow each detail position, skipped ones included, and not just the
        // end of its group.
        space.footer->followsEveryDetail = true;
        space.footer->height = 300;
        // A visible mark in the spacer, so that each spacer shows up among the text items and its
        // position can be checked.
        auto *mark = space.footer->add<Engine::Label>(QStringLiteral("lblMark"));
        mark->caption = QStringLiteral("-");
        mark->width = 500;
        mark->height = 300;
        Engine::Section &detail = report.detail();
        detail.height = 1000;
        // The second column starts one column width and one spacing further on, 3,000 + 600 =
        // 3,600, which column2 uses below.
        detail.columnCount = 2;
        detail.columnWidth = 3000;
        detail.columnSpacing = 600;
        auto *name = detail.add<Engine::Field>(QStringLiteral("txtName"));
        name->dataField = QStringLiteral("Name");
        name->width = 3000;
        name->height = 1000;
        bool skip = true;
        // exchange returns the old value and sets the flag to false, so only the first detail is
        // skipped. It uses up a position without printing, and "A" still comes next, so no row is
        // lost. The lambda holds skip and detail by reference; both live until after run().
        detail.onFormat = [&] {
            if (std::exchange(skip, false))
                detail.layoutAction = Engine::LayoutAction::NextPositionNoPrint;
        };
        QVERIFY2(report.run(), qPrintable(report.errorText()));
        const ReportDoc::Document &doc = report.document();
        QCOMPARE(doc.pageCount(), 2);
        const double column2 = 720 + 3600;
        // Six positions in two columns: the skipped one, A and B, then C, D and E. A step is 1,000
        // for the detail and 300 for the spacer, so positions start at 720, 2,020 and 3,320. The
        // third spacer of each column doesn't fit and is missing from the list, and the next
        // column starts at its top with a detail.
        const QList<std::tuple<QString, double, double>> expected = {
            {QStringLiteral("-"), 720, 720 + 1000},        // after the skipped position
            {QStringLiteral("A"), 720, 720 + 1300},
            {QStringLiteral("-"), 720, 720 + 2300},
            {QStringLiteral("B"), 720, 720 + 2600},       // its spacer does not fit
            {QStringLiteral("C"), column2, 720},
            {QStringLiteral("-"), column2, 720 + 1000},
            {QStringLiteral("D"), column2, 720 + 1300},
            {QStringLiteral("-"), column2, 720 + 2300},
            {QStringLiteral("E"), column2, 720 + 2600}};
        const QList<Placed> items = textItems(doc);
        // The one item more is the outer footer's "end", which is checked on its own below.
        QCOMPARE(items.size(), expected.size() + 1);
        for (int i = 0; i < expected.size(); ++i) {
            const auto &[text, left, top] = expected.at(i);
            QCOMPARE(items.at(i).page, 0);
            QCOMPARE(items.at(i).item.text, text);
            QCOMPARE(items.at(i).item.rect.topLeft(), QPointF(left, top));
        }
        QCOMPARE(items.last().page, 1);
        QCOMPARE(items.last().item.text, QStringLiteral("end"));
    }
};

// Supplies main() with the application object that fonts and images need. The class with Q_OBJECT
// is defined in a .cpp file, so the code moc generates for it has to be included at the end of
// that same file.
QTEST_MAIN(LabelsTest)

#include "tst_labels.moc"
