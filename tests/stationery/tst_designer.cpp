/*
 * Drives the stationery designer, its dialogs and the print preview on a test database, and checks
 * the outcome in the editor, the stored rows, drawn page images and printed PDFs. A test usually
 * builds DesignerFixture, adds a document row, opens a window on its id and runs commands by their
 * tool names. Questions to the user are answered from the fixture's scripted prompts, so answers
 * must be queued before the step that asks. Print, page setup, editor and preview dialogs are
 * replaced through installed hooks, which outlast a single call and have to be taken out again
 * before the objects they refer to are gone.
 */
#include "page_setup/frmpagesetup.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "reportdoc/renderer.h"
#include "reportdoc/rtf.h"
#include "report_ui/printdialogs.h"
#include "stationery/frmstationerydesign.h"
#include "stationery/richtextcontrol.h"
#include "stationery/richtextdialogs.h"
#include "stationery/stationeryprinting.h"
#include "stationery/frmprintpreview.h"
#include "report_ui/frmpreview.h"
#include "report_ui/model/reportmaker.h"
#include "platform/printer.h"
#include "platform/transaction.h"
#include "support/keytarget.h"
#include "support/pdfwords.h"
#include "support/recordingreport.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QTableWidget>
#include <QLabel>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextDocument>
#include <QTextTable>
#include <QTextBlock>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <QGraphicsView>
#include <QSet>
#include <QStyle>
#include <QApplication>

namespace {

// A print dialog that answers as scripted: cancelled, or printing to a PDF file.
class DesignerPrintDialogs final : public PrintDialogs
{
public:
    // The object registers itself as the print dialog of the program and takes itself out in the
    // destructor. It must therefore live as long as the printing it answers for; tests keep it as
    // a local variable around the print command.
    DesignerPrintDialogs() { PrintDialogs::install(this); }
    ~DesignerPrintDialogs() override { PrintDialogs::install(nullptr); }
    // What the caller offers is recorded before the cancel switch is looked at, so a cancelled
    // dialog still tells the page count and orientation it was given. Returning false stands for
    // Cancel, and the printer is left untouched then.
    bool exec(QPrinter &printer, const ReportPrinter &settings, int pageCount, const QString &, QWidget *) override
    {
        offeredPages = pageCount;
        orientation = settings.orientation();
        if (cancel)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setCopyCount(copies);
        // A range is set only for a first page above 0. With from left at 0 the printer keeps its
        // own setting, and the tests then get the whole document.
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return true;
    }
    bool cancel = false;
    QString path;
    int copies = 1;
    int from = 0;
    int to = 0;
    // Filled by exec from its arguments, for the tests to check what the printing code handed to
    // the dialog.
    int offeredPages = 0;
    int orientation = 0;
};

// The members are built in the order written and destroyed in reverse, so the connection goes
// before the database it was declared after. Tests declare the fixture before their windows, which
// makes the windows go first of all.
struct DesignerFixture
{
    TestDatabase database;
    ScriptedPrompts prompts;
    CDBConnection db;
    qint32 partyId = 0;

    DesignerFixture()
    {
        Connection &c = db.DBConnection();
        // The doubled quote is SQL's way to write one quote inside a text, so the stored name is
        // Ann's Bat Mitzvah.
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Ann''s Bat Mitzvah')"));
        partyId = qint32(c.lastInsertId());
    }
    // Page setup is shown through a static hook; clearing it here keeps a test's replacement from
    // being called in a later test.
    ~DesignerFixture() { frmStationeryDesign::setPageSetupShow(nullptr); }

    // Adds a "Thank You" document of type 1 for the fixture's party and returns its id. The extra
    // columns are a comma list with one value for each: "TemplateID" with {902} gives the marks
    // "?, 1, 'Thank You', ?" and the parameters party id and 902.
    qint32 addDocument(const QString &columns = QString(), const QVariantList &values = {})
    {
        Connection &c = db.DBConnection();
        QString names = QStringLiteral("PartyID, StationeryTypeID, DocumentName");
        QString marks = QStringLiteral("?, 1, 'Thank You'");
        if (!columns.isEmpty()) {
            names += QStringLiteral(", ") + columns;
            for (qsizetype i = 0; i < values.size(); ++i)
                marks += QStringLiteral(", ?");
        }
        // The party id comes first because its mark is the first of the statement; the extra
        // values follow in the order of their columns.
        QVariantList params{partyId};
        params += values;
        c.execute(QStringLiteral("INSERT INTO StationerySetup (%1) VALUES (%2)").arg(names, marks), params);
        return qint32(c.lastInsertId());
    }
    // Reads the given columns of one document straight from the table, in the order asked for, so
    // that tests see what was stored and not what a window holds. The document must exist, since
    // record 0 is read.
    QVariantList row(qint32 id, const QString &columns)
    {
        const Recordset r = db.DBConnection().query(QStringLiteral("SELECT %1 FROM StationerySetup WHERE StationeryID = ?").arg(columns), {id});
        QVariantList out;
        for (int i = 0; i < r.fields().size(); ++i)
            out << r.at(0, i);
        return out;
    }
};

// The text goes into the RTF unescaped, so braces and backslashes in it would act as markup. \fs24
// counts half points and means 12 point.
QString designerRtf(const QString &text)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 %1\\par}").arg(text);
}

// A picture of 40 by 30 dots in one colour, as PNG bytes.
QByteArray designerPng(const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    // The buffer writes into the byte array itself, so the encoded picture is in png as soon as
    // save returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The "-" makes pdftotext write to its standard output. It puts a form feed after each page, which
// is what the callers split the text on.
QString designerPdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs work on the next modal dialog once it is the active window (keys then go to it); a dialog
// the work leaves open is rejected.
void designerOnNextDialog(const std::function<void(QDialog &)> &work)
{
    // A modal dialog holds up its caller until it closes, so the work cannot simply follow the
    // call that opens it. This timer is started beforehand, looks every 5 ms from the dialog's own
    // event loop and runs the work there.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Visible is not enough: until the dialog is the active window, keys would still go to the
        // window behind it. The timer just tries again.
        if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog)
            return;
        // The timer is stopped before the work starts, because the work may run events and a
        // second tick would enter it again for the same dialog. It is deleted later, since this
        // function is running inside its signal.
        timer->stop();
        timer->deleteLater();
        work(*dialog);
        // A dialog left open would keep the caller waiting for good.
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start(5);
}

// A letter of the given pages: "Dear <name field>, table <table field>" on the first, "Page n"
// on the others.
void previewLetter(RichTextDocument &document, bool nameField, int pages = 1)
{
    QTextCursor cursor(document.body());
    cursor.insertText(QStringLiteral("Dear "));
    if (nameField) {
        document.insertField(cursor, QStringLiteral("<Guest's Name Here>"));
        // Only the name field gets field data; the table field is left with its text alone. The
        // merge tests rely on the difference: the name is replaced and <Table#> stays in the
        // copies.
        document.setFieldData(document.nextField(0), QStringLiteral("<Guest's Name Here>"));
    }
    cursor.insertText(QStringLiteral(", table "));
    document.insertField(cursor, QStringLiteral("<Table#>"));
    // Each further page is a paragraph that forces a page break before itself. With pages at 1 the
    // loop does not run and the letter is a single paragraph.
    for (int page = 2; page <= pages; ++page) {
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(format);
        cursor.insertText(QStringLiteral("Page %1").arg(page));
    }
}

// Recipients of a document: (LookUp, Label, ticked).
void previewRecipients(DesignerFixture &f, qint32 document, const QList<std::tuple<QString, QString, bool>> &rows)
{
    Connection &c = f.db.DBConnection();
    for (const auto &[lookUp, label, print] : rows) {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (LookUp) VALUES (?)"), {lookUp});
        // The id is kept now because the next insert changes what lastInsertId returns.
        const qint64 group = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {f.partyId, group});
        // The rows hang together by id: the group is in PartyDetails, and the id of that
        // PartyDetails row is the PartyGroupID here. It is read while the parameters are put
        // together, before this insert runs. A tick is stored as -1, no tick as 0.
        c.execute(QStringLiteral("INSERT INTO StationeryText (StationeryID, PartyGroupID, LookUp, Label, [Print]) VALUES (?, ?, ?, ?, ?)"),
                  {document, c.lastInsertId(), lookUp, label, print ? -1 : 0});
    }
}

// A stationery type of its own with templates named as given (in that order of ids), each text
// "<name> text".
QList<qint32> templatesOfNewType(DesignerFixture &f, qint32 type, const QStringList &names)
{
    // A type of its own keeps the grid to the templates the test names. The ids come back in the
    // order of the names given, while the grid lists the names sorted, so an index into this list
    // need not be a grid row.
    Connection &c = f.db.DBConnection();
    c.execute(QStringLiteral("INSERT INTO StationeryTypes (StationeryTypeID, Description, EventTypeID) VALUES (?, 'Test', 0)"), {type});
    QList<qint32> ids;
    for (const QString &name : names) {
        c.execute(QStringLiteral("INSERT INTO StationeryTemplates (StationeryTypeID, Style, Document) VALUES (?, ?, ?)"),
                  {type, name, designerRtf(name + QStringLiteral(" text"))});
        ids << qint32(c.lastInsertId());
    }
    return ids;
}

// Column 1 of the grid holds the template's name and column 0 its tick box.
QStringList gridNames(frmStationeryDesign &designer)
{
    QStringList names;
    for (int row = 0; row < designer.templateGrid()->rowCount(); ++row)
        names << designer.templateGrid()->item(row, 1)->text();
    return names;
}

// Gives the first ticked row, or -1 when no template is ticked.
int tickedRow(frmStationeryDesign &designer)
{
    for (int row = 0; row < designer.templateGrid()->rowCount(); ++row) {
        if (designer.templateGrid()->item(row, 0)->checkState() == Qt::Checked)
            return row;
    }
    return -1;
}

} // namespace

// Each test builds its own fixture and windows, so nothing typed or stored carries over. The slots
// ending in _data supply the rows for the test of the same name.
class DesignerTest : public QObject
{
    Q_OBJECT
private slots:
    void header_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("header");
        // The heading is the party's name, a colon and the document's name; without a party the
        // document's name stands alone.
        QTest::newRow("with a party") << "Ann's Bat Mitzvah" << "Ann's Bat Mitzvah: Thank You";
        QTest::newRow("forms and letters") << "" << "Thank You";
    }
    void header()
    {
        QFETCH(QString, party);
        QFETCH(QString, header);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Hello"))});
        frmStationeryDesign designer;
        // The third argument chooses the mode. With 0 the window edits the document itself and the
        // New and Delete Template tools are off, as checked below; the template tests pass 1.
        QVERIFY(designer.open(id, 1, 0, party, f.partyId));
        QCOMPARE(designer.headerText(), header);
        QCOMPARE(designer.editor()->document().body()->toPlainText(), QStringLiteral("Hello"));
        QVERIFY(!designer.isModified());
        QVERIFY(!designer.tool(QStringLiteral("btnNew"))->isEnabled());
        QVERIFY(!designer.tool(QStringLiteral("btnDeleteTemplate"))->isEnabled());
    }

    // The heading band spans the window, and its text, Latin or Hebrew, shows whole within it, in
    // a window of the screen's size.
    void headerWithinTheWindow_data()
    {
        QTest::addColumn<QString>("party");
        QTest::newRow("Latin") << "Ann's Bat Mitzvah with her cousins and her friends from school (05/20/2027)";
        QTest::newRow("Hebrew") << QString::fromUtf8("בר המצווה של איתי עם בני הדודים והחברים מבית הספר (20.05.2027)");
    }
    void headerWithinTheWindow()
    {
        QFETCH(QString, party);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Hello"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, party, f.partyId));
        designer.resize(800, 560);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        auto *band = designer.findChild<QLabel *>(QStringLiteral("lblHeader"));
        QVERIFY(band);
        QCOMPARE(designer.width(), 800); // a window no wider than asked: a maximised one cannot grow past the screen
        // The label's position is relative to its parent, so it is mapped to the window before the
        // two rectangles can be compared.
        const QRect inWindow(band->mapTo(&designer, QPoint()), band->size());
        QVERIFY2(designer.rect().contains(inWindow), qPrintable(QStringLiteral("%1 wide in %2").arg(inWindow.right()).arg(designer.width())));
        // The text counts as whole in one of two ways: it fits on one line, or the label wraps and
        // is at least as high as the wrapped text needs at its present width.
        const bool oneLine = band->fontMetrics().horizontalAdvance(band->text()) <= band->contentsRect().width();
        QVERIFY2(oneLine || (band->wordWrap() && band->heightForWidth(band->width()) <= band->height()),
                 qPrintable(QStringLiteral("%1 by %2").arg(band->width()).arg(band->height())));
    }

    void closing_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("undone"); // the change undone by its key before closing
        QTest::newRow("unchanged asks nothing") << false << int(Prompts::Answer::Yes) << true << false << 0 << false;
        QTest::newRow("Yes saves") << true << int(Prompts::Answer::Yes) << true << true << 1 << false;
        QTest::newRow("No saves nothing") << true << int(Prompts::Answer::No) << true << false << 1 << false;
        QTest::newRow("Cancel keeps the window") << true << int(Prompts::Answer::Cancel) << false << false << 1 << false;
        // This row also has changed set, so the test expects isModified to be true after the undo
        // and still no question. What decides the question on closing is therefore more than that
        // flag.
        QTest::newRow("a change undone asks nothing") << true << int(Prompts::Answer::Yes) << true << false << 0 << true;
    }
    void closing()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        QFETCH(int, questions);
        QFETCH(bool, undone);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Hello"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QStringLiteral("Ann"), f.partyId));
        designer.show();
        if (changed) {
            // The caret goes to the start, so the typed X gives "XHello", the text looked for in
            // the stored document at the end.
            designer.editor()->setSelection(0, 0);
            typeKeys(*designer.editor(), QStringLiteral("X"));
        }
        if (undone)
            pressKey(*designer.editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(designer.isModified(), changed);
        // The answer is queued before closing, since close asks its question before it returns.
        // Rows that expect no question leave it unused.
        f.prompts.answers << Prompts::Answer(answer);
        QCOMPARE(designer.close(), closes);
        QCOMPARE(f.prompts.shown.size(), questions);
        if (questions)
            QCOMPARE(f.prompts.shown.first().text,
                     QStringLiteral("You have made some changes to the document.  Would you like to save the changes?"));
        // The stored RTF is read back into a document and its plain text compared, so the test
        // does not depend on how the markup is written.
        RichTextDocument stored;
        QVERIFY(stored.setRtf(f.row(id, QStringLiteral("Document")).first().toString()));
        QCOMPARE(stored.body()->toPlainText().contains(QStringLiteral("XHello")), written);
    }

    void saveWritesOnlyWhenModified()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        designer.runCommand(QStringLiteral("btnSave"));
        // The document column was never filled. It is still Null after the first save, which shows
        // that saving an unchanged document writes nothing, not even an empty one.
        QVERIFY(f.row(id, QStringLiteral("Document")).first().isNull());
        typeKeys(*designer.editor(), QStringLiteral("Dear"));
        designer.runCommand(QStringLiteral("btnSave"));
        QVERIFY(!designer.isModified());
        const QVariantList row = f.row(id, QStringLiteral("Document, Height, Width, LeftMargin"));
        QVERIFY(row.at(0).toString().contains(QStringLiteral("Dear")));
        // Sizes are stored in twips, 1440 to the inch: the height of 15840 is 11 inches and the
        // margin of 1440 is one inch. Index 3 is LeftMargin, as Width is at index 2.
        QCOMPARE(row.at(1).toDouble(), 15840.0);
        QCOMPARE(row.at(3).toDouble(), 1440.0);
    }

    // The row has no page columns of its own, and the window opens on Letter, 12240 by 15840
    // twips, with margins of one inch, orientation 1 and an empty text.
    void aRowInsertedWithFewColumnsOpensOnLetter()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        const ReportDoc::PageGeometry page = designer.editor()->document().page();
        QCOMPARE(page, (ReportDoc::PageGeometry{12240, 15840, 1440, 1440, 1440, 1440}));
        QCOMPARE(designer.record().Orientation(), 1);
        QVERIFY(designer.editor()->document().body()->isEmpty());
    }

    // With several cards to a sheet the editor shows a single card, 5040 wide and 2880 high and
    // without margins. That page belongs to the editor alone; writing it back would replace the
    // sheet's 12240 by 15840 and its top margin of 720 in the row.
    void severalPerPageOpensOneLabelAndSaveKeepsTheRowsPage()
    {
        DesignerFixture f;
        f.db.DBConnection().execute(QStringLiteral("INSERT INTO LabelDefinitions (LabelID, LabelHeight, LabelWidth) VALUES (900, 2880, 5040)"));
        const qint32 id = f.addDocument(QStringLiteral("MultiplePerPage, LabelID, Height, Width, TopMargin"), {-1, 900, 15840, 12240, 720});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QCOMPARE(designer.editor()->document().page(), (ReportDoc::PageGeometry{5040, 2880, 0, 0, 0, 0}));
        // Without a change the save would write nothing, and the check of the page columns below
        // would prove nothing.
        typeKeys(*designer.editor(), QStringLiteral("Card"));
        designer.Save();
        const QVariantList row = f.row(id, QStringLiteral("Height, Width, TopMargin"));
        QCOMPARE(row, (QVariantList{15840.0, 12240.0, 720.0}));
    }

    void pageSetupKeepsUnitsAndBin()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("UnitsOfMeasure, PaperBin"), {1, 4});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QCOMPARE(designer.record().UnitsOfMeasure(), 1);
        QCOMPARE(designer.record().PaperBin(), 4);
        // The ruler takes its unit from the record, so the stored 1 must arrive there too.
        QCOMPARE(designer.editor()->ruler()->unit(), 1);
        // Cancel writes nothing.
        frmStationeryDesign::setPageSetupShow([](frmPageSetup &dialog) { dialog.reject(); });
        // The dialog is handed to the hook and rejected there, so no window has to be operated.
        designer.PageSetup();
        QVERIFY(!designer.isModified());
        // OK writes the record's columns and sets the flag; the bin stays.
        frmStationeryDesign::setPageSetupShow([](frmPageSetup &dialog) {
            dialog.findChild<QPushButton *>(QStringLiteral("cmdButton(0)"))->click();
        });
        designer.PageSetup();
        QVERIFY(designer.isModified());
        // The bin was stored as 4 and must come through the dialog's OK unchanged.
        QCOMPARE(f.row(id, QStringLiteral("PaperBin")).first().toInt(), 4);
    }

    void templateSwitch_data()
    {
        QTest::addColumn<bool>("showAnother");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes with the ticked template shown") << false << int(Prompts::Answer::Yes);
        QTest::newRow("Yes with another template shown") << true << int(Prompts::Answer::Yes);
        QTest::newRow("No writes nothing") << false << int(Prompts::Answer::No);
    }
    // The document uses template 902 and the test chooses 901 without going through the grid.
    // Closing then asks, and with Yes the text, printer, margin and units of 901 are copied into
    // the document's row; with No the row keeps 902 and no text of its own.
    void templateSwitch()
    {
        QFETCH(bool, showAnother);
        QFETCH(int, answer);
        DesignerFixture f;
        Connection &c = f.db.DBConnection();
        // The values are picked to be awkward: quotes inside the printer name and a margin with a
        // fraction must arrive unchanged in the document's row.
        c.execute(QStringLiteral("INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, Document, PrinterName, "
                                 "LeftMargin, UnitsOfMeasure) VALUES (901, 1, 'AAA First', ?, 'Office \"A\"', 1417.5, 1)"),
                  {designerRtf(QStringLiteral("First template"))});
        c.execute(QStringLiteral("INSERT INTO StationeryTemplates (TemplateID, StationeryTypeID, Style, Document, LeftMargin) "
                                 "VALUES (902, 1, 'AAB Second', ?, 720)"),
                  {designerRtf(QStringLiteral("Second template"))});
        const qint32 id = f.addDocument(QStringLiteral("TemplateID"), {902});
        // German numbers have a decimal comma. If the margin of 1417.5 went through text in the
        // default locale it would become "1417,5", so the test copies it under that locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 1, QStringLiteral("Ann"), f.partyId));
        QVERIFY(designer.editor()->document().body()->toPlainText().contains(QStringLiteral("Second template")));
        designer.setChosenTemplateId(901);
        // Without this call the window goes on showing the second template while the first is
        // chosen. Both ways must store the text of the chosen template, not of the one on view.
        if (!showAnother)
            designer.showTemplate(0); // AAA First
        f.prompts.answers << Prompts::Answer(answer);
        QVERIFY(designer.close());
        // The default locale belongs to the whole program, so it is set back before the checks,
        // any of which may leave the function early.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown.first().text,
                 QStringLiteral("You have selected a new template.  Any modifications that you have made to your Ann Thank You "
                                "will be lost.  Do you want to continue?"));
        const QVariantList row = f.row(id, QStringLiteral("TemplateID, Document, PrinterName, LeftMargin, UnitsOfMeasure"));
        if (answer == int(Prompts::Answer::No)) {
            QCOMPARE(row.at(0).toInt(), 902);
            // The document never had a text of its own, and No must not create one.
            QVERIFY(row.at(1).isNull());
            return;
        }
        QCOMPARE(row.at(0).toInt(), 901);
        QVERIFY(row.at(1).toString().contains(QStringLiteral("First template")));
        QCOMPARE(row.at(2).toString(), QStringLiteral("Office \"A\""));
        QCOMPARE(row.at(3).toDouble(), 1417.5);
        QCOMPARE(row.at(4).toInt(), 1);
    }

    // The captions and states of the Edit menu are worked out when its rule is applied, so the
    // test applies the rule after each step before it looks. The caption follows the latest undo
    // step: typing, deleting, formatting.
    void editMenuFollowsTheUndoKind()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        RichTextControl &editor = *designer.editor();
        QAction *undo = designer.tool(QStringLiteral("btnUndo"));
        QAction *redo = designer.tool(QStringLiteral("btnRedo"));
        designer.applyMenuRule(QStringLiteral("mnuEdit"));
        QCOMPARE(undo->text(), QStringLiteral("Undo"));
        QVERIFY(!undo->isEnabled());
        typeKeys(editor, QStringLiteral("abc"));
        designer.applyMenuRule(QStringLiteral("mnuEdit"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Input"));
        QVERIFY(undo->isEnabled());
        // Nothing is selected after typing, so there is nothing to cut; the selection made further
        // down turns the tool on.
        QVERIFY(!designer.tool(QStringLiteral("btnCut"))->isEnabled());
        pressKey(editor, Qt::Key_Backspace);
        designer.applyMenuRule(QStringLiteral("mnuEdit"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Deletion"));
        editor.setSelection(0, 1);
        designer.applyMenuRule(QStringLiteral("mnuEdit"));
        QVERIFY(designer.tool(QStringLiteral("btnCut"))->isEnabled());
        editor.setTextColor(Qt::red);
        designer.applyMenuRule(QStringLiteral("mnuEdit"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Formatting"));
        designer.runCommand(QStringLiteral("btnUndo"));
        designer.applyMenuRule(QStringLiteral("mnuEdit"));
        QCOMPARE(redo->text(), QStringLiteral("Redo Formatting"));
        QVERIFY(redo->isEnabled());
        QCOMPARE(redo->toolTip(), QStringLiteral("Redo")); // the button keeps its tip
    }

    // A zoom item is checked when the zoom matches its percentage exactly: 75 checks one item, 120
    // checks none of the five.
    void viewAndZoomMenus()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QVERIFY(designer.tool(QStringLiteral("btnCenteredPageLayout"))->isChecked());
        designer.runCommand(QStringLiteral("btn75%"));
        designer.applyMenuRule(QStringLiteral("smnuZoom"));
        for (const int percent : {30, 50, 75, 100, 200})
            QCOMPARE(designer.tool(QStringLiteral("btn%1%").arg(percent))->isChecked(), percent == 75);
        designer.editor()->setZoom(120);
        designer.applyMenuRule(QStringLiteral("smnuZoom"));
        for (const int percent : {30, 50, 75, 100, 200})
            QVERIFY(!designer.tool(QStringLiteral("btn%1%").arg(percent))->isChecked());
        designer.runCommand(QStringLiteral("btnNormal"));
        designer.applyMenuRule(QStringLiteral("mnuView"));
        // Headers and footers need a page to stand on, so the command is off in the normal view
        // and on in page layout.
        QVERIFY(!designer.tool(QStringLiteral("btnHeadersAndFooters"))->isEnabled());
        designer.runCommand(QStringLiteral("btnPageLayout"));
        designer.applyMenuRule(QStringLiteral("mnuView"));
        QVERIFY(designer.tool(QStringLiteral("btnHeadersAndFooters"))->isEnabled());
        designer.runCommand(QStringLiteral("btnHeadersAndFooters"));
        // The command creates the header if there is none and moves the editing into it.
        QVERIFY(designer.editor()->document().header());
        QCOMPARE(designer.editor()->activePart(), int(RichTextControl::HeaderPart));
    }

    // Switching the document tools off must reach everything that works on the text but leave the
    // way in and out open: File, Import, Export and Exit stay enabled, and so does the Insert
    // submenu of Table.
    void enableDocumentTools()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        designer.EnableDocumentTools(false);
        const QStringList listed{"btnEdit", "btnView", "btnInsert", "btnFormat", "btnTable", "btnSave", "btnPrint", "btnUndo",
                                 "btnRedo", "btnCut", "btnCopy", "btnPaste", "btnFind", "btnFindNext", "btnReplace",
                                 "btnPageSetup", "toolFormat"};
        for (const QString &name : listed)
            QVERIFY2(!designer.tool(name)->isEnabled(), qPrintable(name));
        for (const char *name : {"btnFile", "btnImport", "btnExport", "btnExit", "btnTableInsert"})
            QVERIFY2(designer.tool(QLatin1String(name))->isEnabled(), name);
    }

    void mergeFieldCommands()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        // The commands insert one after the other at the caret, so the four fields stand in a row
        // and get the ids 1 to 4. The name field alone carries field data.
        for (const char *name : {"btnName", "btnMenuSelection", "btnTableName", "btnSeatNumber"})
            designer.runCommand(QLatin1String(name));
        RichTextDocument &document = designer.editor()->document();
        QCOMPARE(document.body()->toPlainText(), QStringLiteral("<Guest's Name Here><Menu Selection><Table#><Seat#>"));
        QCOMPARE(document.fieldData(1), QStringLiteral("<Guest's Name Here>"));
        for (int id2 = 2; id2 <= 4; ++id2)
            QCOMPARE(document.fieldData(id2), QString());
        QCOMPARE(designer.editor()->currentField(), 0);
        // Backspace released with a current field removes it and sets the flag.
        designer.setModified(false);
        // The flag is cleared first, so the true value found below can come only from the
        // Backspace.
        designer.show();
        QApplication::setActiveWindow(&designer);
        // Emitting the editor's signal stands in for a mouse click and makes field 2, the menu
        // selection, the current one.
        emit designer.editor()->fieldClicked(2);
        // Just the release is sent, without a press. The field must therefore go through the
        // handling of the released key and not through ordinary deleting of text.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(designer.editor(), &release);
        QVERIFY(!document.body()->toPlainText().contains(QStringLiteral("<Menu Selection>")));
        QVERIFY(designer.isModified());
        QCOMPARE(designer.editor()->currentField(), 0);
    }

    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 3.6 simply rounds up
    // to 4. A number followed by words counts by its number; zero, plain words and 40000 give no
    // count at all.
    void tableDialogCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("chosen") << "2" << 2;
        QTest::newRow("3.6 rounds up") << "3.6" << 4;
        QTest::newRow("2.5 rounds to even") << "2.5" << 2;
        QTest::newRow("3.5 rounds to even") << "3.5" << 4;
        QTest::newRow("leading number") << "7 rows" << 7;
        QTest::newRow("zero") << "0" << -1;
        QTest::newRow("text") << "abc" << -1;
        QTest::newRow("too many") << "40000" << -1;
    }
    void tableDialogCounts()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        // The function returns an optional; -1 in the rows stands for no value.
        QCOMPARE(tableDialogCount(text).value_or(-1), count);
    }

    void tableDialogAndCommands()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        designer.applyMenuRule(QStringLiteral("mnuTable"));
        for (const char *name : {"btnSelect", "btnTableDelete", "btnTableProperties"})
            QVERIFY(!designer.tool(QLatin1String(name))->isEnabled());
        QVERIFY(designer.tool(QStringLiteral("btnInsertTable"))->isEnabled());
        frmTableDlg dialog;
        dialog.setEditor(designer.editor());
        QVERIFY(dialog.ok()); // the second items: 2 by 2
        // After the insert the caret is in the new table, which is how the table is found here and
        // why the table commands below are enabled.
        QTextTable *table = RichTextDocument::tableAt(designer.editor()->textCursor());
        QVERIFY(table);
        QCOMPARE(QList<int>({table->rows(), table->columns()}), QList<int>({2, 2}));
        dialog.findChild<QComboBox *>(QStringLiteral("cboColumns"))->setEditText(QStringLiteral("abc"));
        // A count that cannot be read stops the dialog with one message.
        QVERIFY(!dialog.ok());
        QCOMPARE(f.prompts.shown.size(), 1);
        designer.applyMenuRule(QStringLiteral("mnuTable"));
        QVERIFY(designer.tool(QStringLiteral("btnSelect"))->isEnabled());
        // With the caret inside a table a new one cannot be inserted, so the two tools swap their
        // states.
        QVERIFY(!designer.tool(QStringLiteral("btnInsertTable"))->isEnabled());
        // Cells count from 0, so this is the last cell of the 2 by 2 table, and the row goes in
        // below it.
        designer.editor()->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
        designer.runCommand(QStringLiteral("btnInsertRowBelow"));
        QCOMPARE(table->rows(), 3);
        designer.runCommand(QStringLiteral("btnDeleteTable"));
        // Table id 0 means that the caret is in no table.
        QCOMPARE(designer.editor()->tableId(), 0);
        // The Edit menu's Delete never deletes a template (or the document).
        designer.runCommand(QStringLiteral("btnDelete"));
        QCOMPARE(f.row(id, QStringLiteral("StationeryID")).first().toInt(), id);
    }

    // The copies are expected as whole sets, one, two, three and again one, two, three. A range of
    // 0 to 0 means the whole document.
    void printing_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("two copies of three pages") << 2 << 0 << 0 << QStringList{"one", "two", "three", "one", "two", "three"};
        QTest::newRow("pages 2 to 3") << 1 << 2 << 3 << QStringList{"two", "three"};
    }
    void printing()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QFETCH(int, copies);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"),
                                        {QStringLiteral("{\\rtf1 Page one\\par\\page Page two\\par\\page Page three\\par}")});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QTemporaryDir dir;
        DesignerPrintDialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("print.pdf"));
        dialogs.copies = copies;
        dialogs.from = from;
        dialogs.to = to;
        designer.runCommand(QStringLiteral("btnPrint"));
        QCOMPARE(dialogs.offeredPages, 3);
        // pdftotext ends a page with a form feed, so one piece is one printed page.
        const QStringList pages = designerPdfText(dialogs.path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QStringList printed;
        for (const QString &page : pages) {
            // Blank pieces are passed over, and dropping the five characters "Page " leaves the
            // number word: "Page two" becomes "two".
            if (!page.trimmed().isEmpty())
                printed << page.trimmed().mid(5);
        }
        QCOMPARE(printed, order);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // Cancel must leave neither a file nor a message. In the second half the dialog says yes but
    // the folder of the file does not exist, so the printer cannot start, and one message is
    // expected.
    void printingCancelledOrFailing()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("x"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QTemporaryDir dir;
        DesignerPrintDialogs dialogs;
        dialogs.cancel = true;
        dialogs.path = dir.filePath(QStringLiteral("none.pdf"));
        designer.Print();
        QVERIFY(!QFile::exists(dialogs.path));
        QVERIFY(f.prompts.shown.isEmpty());
        dialogs.cancel = false;
        dialogs.path = dir.filePath(QStringLiteral("missing/folder/print.pdf"));
        designer.Print();
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("An error has occurred while printing.  Make sure that the printer is on-line.")});
    }

    void files()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Kept text"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QTemporaryDir dir;
        // Export to a name of no known kind: the header 23 and then the document.
        f.prompts.files << dir.filePath(QStringLiteral("card.abc"));
        designer.runCommand(QStringLiteral("btnExport"));
        QFile own(dir.filePath(QStringLiteral("card.abc")));
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The length is given because the header has zero bytes, at which a C string would end:
        // four bytes for the number 23 and the six characters of {\rtf1 make 10.
        QVERIFY(own.readAll().startsWith(QByteArray("\x17\x00\x00\x00{\\rtf1", 10)));
        // card.rtf carries the page, card.txt none.
        designer.SaveDocumentFile(dir.filePath(QStringLiteral("card.rtf")));
        designer.SaveDocumentFile(dir.filePath(QStringLiteral("card.txt")));
        QFile rtf(dir.filePath(QStringLiteral("card.rtf")));
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        // The page travels in the RTF as twips: paper of 12240 by 15840 and four margins of 1440.
        QVERIFY(rtf.readAll().contains("\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"));
        QFile text(dir.filePath(QStringLiteral("card.txt")));
        QVERIFY(text.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a byte order mark, a header or a closing line break would
        // fail.
        QCOMPARE(text.readAll(), QByteArray("Kept text"));
        // A cancelled import leaves the flag.
        designer.runCommand(QStringLiteral("btnImport"));
        QVERIFY(!designer.isModified());
        // A file named .rtf that is not RTF leaves the document and says so.
        QFile fake(dir.filePath(QStringLiteral("fake.rtf")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("plain words");
        fake.close();
        f.prompts.files << fake.fileName();
        designer.runCommand(QStringLiteral("btnImport"));
        // The refused import still sets the modified flag, though the text stays as it was.
        QVERIFY(designer.isModified());
        QCOMPARE(f.prompts.texts().last(), QStringLiteral("Can't import file: ") + fake.fileName());
        QCOMPARE(designer.editor()->document().body()->toPlainText(), QStringLiteral("Kept text"));
        // An RTF with one page attribute sets that one.
        QFile margin(dir.filePath(QStringLiteral("margin.rtf")));
        QVERIFY(margin.open(QIODevice::WriteOnly));
        margin.write("{\\rtf1\\margl720 Imported}");
        margin.close();
        f.prompts.files << margin.fileName();
        designer.runCommand(QStringLiteral("btnImport"));
        QCOMPARE(designer.editor()->document().body()->toPlainText(), QStringLiteral("Imported"));
        // The file gives a left margin of 720 and nothing else about the page. The other margins
        // and the paper size stay as they were before the import.
        QCOMPARE(designer.editor()->document().page(), (ReportDoc::PageGeometry{12240, 15840, 720, 1440, 1440, 1440}));
        // Insert Text puts the file in at the caret and proposes its bare name next time.
        QFile extra(dir.filePath(QStringLiteral("extra.RtF")));
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("{\\rtf1 More }");
        extra.close();
        // The caret at the start decides where the inserted text lands: "More " comes in front of
        // "Imported".
        designer.editor()->setSelection(0, 0);
        f.prompts.files << extra.fileName();
        designer.runCommand(QStringLiteral("btnText"));
        QCOMPARE(designer.editor()->document().body()->toPlainText(), QStringLiteral("More Imported"));
        designer.runCommand(QStringLiteral("btnText"));
        // The next dialog proposes the name without its folder and with its letter case kept.
        QCOMPARE(f.prompts.proposedPaths.last(), QStringLiteral("extra.RtF"));
        // The image folder.
        designer.SetImagePath(dir.filePath(QStringLiteral("Invite.rtf")));
        // Pictures are looked up relative to the document's folder, which is kept with a slash at
        // its end. A bare file name has no folder and gives an empty path.
        QCOMPARE(designer.editor()->document().viewImagePath(), dir.path() + QLatin1Char('/'));
        designer.SetImagePath(QStringLiteral("Invite.rtf"));
        QCOMPARE(designer.editor()->document().viewImagePath(), QString());
    }

    // Export takes over the filter number that another dialog was left on, while Import and
    // Picture begin on the first again. The numbers count from 1.
    void fileDialogsKeepTheFilterAndAddTheExtension()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Kept text"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QTemporaryDir dir;
        QFile extra(dir.filePath(QStringLiteral("extra.rtf")));
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("{\\rtf1 More }");
        extra.close();
        // Insert Text left on its second filter: Export opens on that index, with "doc" to add.
        f.prompts.files << extra.fileName();
        f.prompts.chosenFilters << 2;
        designer.runCommand(QStringLiteral("btnText"));
        f.prompts.files << dir.filePath(QStringLiteral("letter"));
        designer.runCommand(QStringLiteral("btnExport"));
        QCOMPARE(f.prompts.filterIndexes.last(), 2);
        QCOMPARE(f.prompts.defaultSuffixes.last(), QStringLiteral("doc"));
        QCOMPARE(f.prompts.filters.last(), QStringLiteral("Microsoft Word (*.doc);;Rich Text Format (*.rtf);;"
                                                          "Hypertext Markup Language (*.htm);;Text Documents (*.txt)"));
        // The name was given as "letter", without an extension, and the file is found as
        // letter.doc. Its contents are RTF.
        QFile doc(dir.filePath(QStringLiteral("letter.doc")));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        QVERIFY(doc.readAll().startsWith("{\\rtf1"));
        // Import and Picture open on the first filter again.
        designer.runCommand(QStringLiteral("btnImport"));
        QCOMPARE(f.prompts.filterIndexes.last(), 1);
        // The third filter is chosen in the import, so the 1 expected for the picture dialog
        // cannot be a left-over of the earlier value.
        f.prompts.chosenFilters << 3;
        f.prompts.files << dir.filePath(QStringLiteral("nothing.htm"));
        designer.runCommand(QStringLiteral("btnImport"));
        designer.runCommand(QStringLiteral("btnAsFixedObject"));
        QCOMPARE(f.prompts.filterIndexes.last(), 1);
    }

    void pictureErrorsNameTheReason()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Text"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        QTemporaryDir dir;
        QFile junk(dir.filePath(QStringLiteral("junk.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        // The test reads the same broken file with Qt's own reader, so the reason expected in the
        // message is Qt's text and is not written down here, where it would depend on the Qt in
        // use.
        QImageReader reader(junk.fileName());
        QVERIFY(reader.read().isNull());
        f.prompts.files << junk.fileName();
        designer.runCommand(QStringLiteral("btnAsFixedObject"));
        QCOMPARE(f.prompts.texts().last(),
                 QStringLiteral("Cannot Insert image: ") + junk.fileName() + QStringLiteral(". Error ") + reader.errorString() + QStringLiteral("."));
        QCOMPARE(f.prompts.shown.last().icon, Prompts::Icon::Critical);
        const QString missing = dir.filePath(QStringLiteral("gone.png"));
        f.prompts.files << missing;
        designer.runCommand(QStringLiteral("btnAtCaretPosition"));
        QVERIFY(f.prompts.texts().last().startsWith(QStringLiteral("Cannot Insert image: ") + missing + QStringLiteral(". Error ")));
        // For a missing file the wording of the reason is not compared. A message longer than the
        // one with nothing between "Error " and the full stop shows that there is a reason.
        QVERIFY(f.prompts.texts().last().size() > (QStringLiteral("Cannot Insert image: ") + missing + QStringLiteral(". Error .")).size());
        QCOMPARE(designer.editor()->document().body()->toPlainText(), QStringLiteral("Text"));
    }

    void editorDialogsOpenFromTheirCommands_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("find") << "btnFind" << "dlgFind";
        QTest::newRow("replace") << "btnReplace" << "dlgReplace";
        QTest::newRow("paragraph") << "btnParagraph" << "dlgParagraph";
        QTest::newRow("table properties") << "btnTableProperties" << "dlgTableAttributes";
        // Find Next is expected to open no dialog here, which the empty name stands for.
        QTest::newRow("find next") << "btnFindNext" << "";
    }

    void editorDialogsOpenFromTheirCommands()
    {
        QFETCH(QString, tool);
        QFETCH(QString, dialog);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Text"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        // Table Properties needs the caret in a table, so one is inserted before any of the
        // commands runs.
        designer.editor()->insertTable(2, 2);
        QStringList opened;
        // The hook notes the dialog's object name and returns without showing it, so runCommand
        // comes back at once. It refers to the local list and is therefore removed directly after
        // the command.
        setRichTextDialogShow([&](QDialog &shown) { opened << shown.objectName(); });
        designer.runCommand(tool);
        setRichTextDialogShow(nullptr);
        QCOMPARE(opened, dialog.isEmpty() ? QStringList() : QStringList{dialog});
    }

    // ---- printing several to a sheet ---------------------------------------------------------------

    void cardSheetPrintsThroughTheStationeryReport_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("This card sheet cannot be printed: its card height, card width and vertical "
                                               "pitch must be greater than 0, it must have at least one card across, and one "
                                               "card at least must fit on its paper.  Please correct the sheet in the "
                                               "designer's Page Setup.");
        QTest::newRow("printed") << QString() << QVariant() << QString();
        QTest::newRow("no card across") << "NumberAcross" << QVariant(0) << refused;
        QTest::newRow("no card width") << "LabelWidth" << QVariant(0) << refused;
        // The first card would end at 13500 + 2880 = 16380 twips, beyond the paper's height of
        // 15840, so not even one row fits.
        QTest::newRow("no card fits") << "TopMargin" << QVariant(13500) << refused;
        // This value goes into the document's row, not the sheet's: it points to a sheet number
        // that is not in the table.
        QTest::newRow("no sheet") << "LabelID" << QVariant(9999)
                                  << "The card sheet of this document cannot be found.  Please choose one in the designer's "
                                     "Page Setup.";
    }

    // The document holds one card's text and the number of a sheet. Printing must check the sheet,
    // create the "Stationery" report, hand it text and measures as parameters and show it in the
    // preview; a sheet that cannot work ends in one message before any report is made.
    void cardSheetPrintsThroughTheStationeryReport()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        DesignerFixture f;
        // A made-up printer with Letter paper takes the place of the machine's own, so the result
        // does not depend on what is installed.
        FakePrinterBackend printers;
        printers.addPrinter({QStringLiteral("Office"), {{QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}}, {}, 1}, true);
        PrinterBackend::install(&printers);
        Connection &c = f.db.DBConnection();
        c.execute(QStringLiteral("INSERT INTO LabelDefinitions (PartNumber, TentCard, LabelHeight, LabelWidth, NumberAcross, "
                                 "NumberDown, TopMargin, LeftMargin, HPitch, VPitch, Width, Height, Orientation) "
                                 "VALUES ('Cards', -1, 2880, 5040, 2, 4, 720, 540, 5760, 3600, 12240, 15840, 2)"));
        const qint64 sheet = c.lastInsertId();
        const QString text = designerRtf(QStringLiteral("Card"));
        const qint32 id = f.addDocument(QStringLiteral("Document, MultiplePerPage, LabelID"), {text, -1, sheet});
        if (column == QLatin1String("LabelID"))
            c.execute(QStringLiteral("UPDATE StationerySetup SET LabelID = ? WHERE StationeryID = ?"), {value, id});
        else if (!column.isEmpty())
            c.execute(QStringLiteral("UPDATE LabelDefinitions SET %1 = ? WHERE LabelID = ?").arg(column), {value, sheet});
        QList<QPair<QString, QVariant>> log;
        QStringList made;
        // The report itself is owned by the code under test. This plain pointer is valid while
        // that code runs, which is why the orientation is read inside the preview hook and not
        // afterwards.
        RecordingReport *report = nullptr;
        // Stands in for the creation of reports: it notes the name asked for and hands out a
        // report that logs the parameters set on it.
        ReportMaker::install([&](const QString &name) -> std::unique_ptr<IReportObject> {
            made << name;
            auto recording = std::make_unique<RecordingReport>(&log, QStringLiteral("rptStationery"));
            report = recording.get();
            return recording;
        });
        int shown = 0;
        int orientation = 0;
        StationeryPrinting::setPreviewShow([&](frmPreview &) {
            ++shown;
            orientation = report->printer().orientation();
        });
        StationeryPrinting::printOnCardSheet(c, id);
        // The three hooks refer to local variables, so they are taken out before the first check;
        // a failing check leaves the function at once.
        StationeryPrinting::setPreviewShow(nullptr);
        ReportMaker::install({});
        PrinterBackend::install(nullptr);
        if (!message.isEmpty()) {
            QCOMPARE(f.prompts.texts(), QStringList{message});
            QVERIFY(made.isEmpty());
            QCOMPARE(shown, 0);
            return;
        }
        QVERIFY(f.prompts.shown.isEmpty());
        QCOMPARE(made, QStringList{QStringLiteral("Stationery")});
        // The parameters are compared in the order they were set, with the names paired to the
        // columns of the sheet inserted above.
        const QList<QPair<QString, QVariant>> expected = {
            {"StationeryID", id},   {"ConnectionString", c.connectionString()},
            {"Text", text},         {"MultiplePerPage", true},
            {"PaperWidth", 12240.0}, {"PaperHeight", 15840.0},
            {"TopMargin", 720.0},   {"LeftMargin", 540.0},
            {"NumberAcross", 2},    {"NumberDown", 4},
            {"LabelWidth", 5040.0}, {"LabelHeight", 2880.0},
            {"HPitch", 5760.0},     {"VPitch", 3600.0}};
        QCOMPARE(log.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(log.at(i).first, expected.at(i).first);
            // Values are compared as text, since the number types may differ: an int 2 and a
            // double 2.0 both read "2".
            QVERIFY2(log.at(i).second.toString() == expected.at(i).second.toString(), qPrintable(expected.at(i).first));
        }
        // The sheet was stored with orientation 2, which must have reached the report's printer by
        // the time the preview is shown.
        QCOMPARE(orientation, 2);
        QCOMPARE(shown, 1);
    }

    // ---- the print preview ----------------------------------------------------------------------

    void previewMergesTheTickedNames_data()
    {
        QTest::addColumn<bool>("nameField");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("text");
        // Look-up order: Cohen, Katz, Levi; the two-line name is one paragraph with a line break.
        QTest::newRow("three names in look-up order") << true << 3
                                                      << "Dear The Cohen\nFamily, table <Table#>\nDear Ben Katz, table <Table#>\n"
                                                         "Dear Ann Levi, table <Table#>";
        QTest::newRow("one name, no empty page") << true << 1 << "Dear Ann Levi, table <Table#>";
        QTest::newRow("name field deleted") << false << 2 << "Dear , table <Table#>\nDear , table <Table#>";
    }

    // The ticked number sets how many of the rows count: 1 leaves Levi, 2 adds Katz and 3 adds
    // Cohen, while Adler is never ticked. Each ticked name makes one copy of the one-page letter,
    // so the page count equals that number, even where the name field was deleted.
    void previewMergesTheTickedNames()
    {
        QFETCH(bool, nameField);
        QFETCH(int, ticked);
        QFETCH(QString, text);
        DesignerFixture f;
        const qint32 id = f.addDocument();
        QList<std::tuple<QString, QString, bool>> rows = {{QStringLiteral("Levi"), QStringLiteral("Ann Levi"), true},
                                                          {QStringLiteral("Katz"), QStringLiteral("Ben Katz"), ticked > 1},
                                                          {QStringLiteral("Cohen"), QStringLiteral("The Cohen\r\nFamily"), ticked > 2},
                                                          {QStringLiteral("Adler"), QStringLiteral("Not ticked"), false}};
        previewRecipients(f, id, rows);
        RichTextDocument document;
        previewLetter(document, nameField);
        frmPrintPreview preview;
        // The last argument asks for the merge with the ticked names; the tests that pass false
        // preview the letter as it stands.
        QVERIFY(preview.open(document, id, true));
        QCOMPARE(preview.pageCount(), ticked);
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 1 of %1").arg(ticked));
        // Both the line break inside a name and the end of a paragraph come out as \n in plain
        // text, so "The Cohen\nFamily" is still one paragraph.
        QCOMPARE(preview.hiddenDocument().body()->toPlainText(), text);
        QVERIFY(f.prompts.shown.isEmpty());
        // The source document is left as it was.
        QCOMPARE(document.body()->toPlainText(), nameField ? QStringLiteral("Dear <Guest's Name Here>, table <Table#>")
                                                           : QStringLiteral("Dear , table <Table#>"));
    }

    void previewWithoutTickedNamesAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }

    // With merging asked for and no name ticked, open puts the question itself and returns the
    // answer: No gives false and no preview, Yes gives the single page with its field texts
    // unmerged.
    void previewWithoutTickedNamesAsks()
    {
        QFETCH(bool, yes);
        DesignerFixture f;
        const qint32 id = f.addDocument();
        previewRecipients(f, id, {{QStringLiteral("Levi"), QStringLiteral("Ann Levi"), false}});
        RichTextDocument document;
        previewLetter(document, true);
        f.prompts.answers << (yes ? Prompts::Answer::Yes : Prompts::Answer::No);
        frmPrintPreview preview;
        QCOMPARE(preview.open(document, id, true), yes);
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("You are printing a document that contains merge fields, but you have "
                                                               "not selected any names from the Merge Fields.  Would you like to continue?")});
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Question);
        if (yes) {
            QCOMPARE(preview.pageCount(), 1);
            QCOMPARE(preview.hiddenDocument().body()->toPlainText(), QStringLiteral("Dear <Guest's Name Here>, table <Table#>"));
        }
    }

    void previewPageControls()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        RichTextDocument document;
        previewLetter(document, true, 5);
        frmPrintPreview preview;
        QVERIFY(preview.open(document, id, false));
        preview.show();
        preview.resize(1000, 700);
        const auto button = [&preview](const char *name) { return preview.findChild<QPushButton *>(QLatin1String(name)); };
        QCOMPARE(preview.pageCount(), 5);
        // On the first page there is nothing to go back to, and at the whole-page view nothing to
        // zoom out to.
        QVERIFY(button("cmdNext")->isEnabled() && !button("cmdPrevious")->isEnabled());
        QVERIFY(button("cmdTwoPages")->isEnabled() && button("cmdZoomIn")->isEnabled() && !button("cmdZoomOut")->isEnabled());
        button("cmdNext")->click();
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 2 of 5"));
        QVERIFY(button("cmdPrevious")->isEnabled());
        button("cmdTwoPages")->click();
        QCOMPARE(button("cmdTwoPages")->text(), QStringLiteral("One Page"));
        auto *second = preview.findChild<QWidget *>(QStringLiteral("picPage2"));
        QVERIFY(!second->isHidden());
        // The preview is on page 2, so three clicks reach page 5, the last, even with two pages
        // shown side by side.
        for (int i = 0; i < 3; ++i)
            button("cmdNext")->click();
        QCOMPARE(preview.currentPage(), 5);
        QVERIFY(!button("cmdNext")->isEnabled());
        // The second picture stays blank on the last page, and a click on it does nothing.
        preview.pageClicked(2, QPoint(10, 10), Qt::NoModifier);
        QCOMPARE(preview.currentPage(), 5);
        QCOMPARE(preview.zoomLevel(), 0);
        // One dot in the middle of the width and a third of the way down is sampled; there a
        // page's text or background would differ from the widget's base colour only if something
        // had been painted.
        const QImage blank = second->grab().toImage();
        QCOMPARE(blank.pixelColor(blank.width() / 2, blank.height() / 3), second->palette().color(QPalette::Base));
        // Zoomed in, the two-page button is disabled.
        button("cmdZoomIn")->click();
        QVERIFY(!button("cmdTwoPages")->isEnabled() && button("cmdZoomOut")->isEnabled());
        // Zoomed in, a single page fills the view, so the second picture is taken away together
        // with its button.
        QVERIFY(second->isHidden());
    }

    void previewClickAndScroll()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        RichTextDocument document;
        previewLetter(document, true, 2);
        frmPrintPreview preview;
        QVERIFY(preview.open(document, id, false));
        preview.show();
        preview.resize(600, 500);
        auto *page = preview.findChild<QWidget *>(QStringLiteral("picPage1"));
        auto *vertical = preview.findChild<QScrollBar *>(QStringLiteral("scrollV"));
        auto *horizontal = preview.findChild<QScrollBar *>(QStringLiteral("scrollH"));
        // A click in the middle at the whole page opens 75 % scrolled to the middle of the ranges.
        preview.pageClicked(1, QPoint(page->width() / 2, page->height() / 2), Qt::NoModifier);
        QCOMPARE(preview.zoomLevel(), 1);
        QVERIFY(vertical->maximum() > 0 && horizontal->maximum() > 0);
        // Half the range is allowed a deviation of a fiftieth of the range and one step, to leave
        // room for rounding in the scaling.
        QVERIFY(qAbs(vertical->value() - vertical->maximum() / 2) <= vertical->maximum() / 50 + 1);
        QVERIFY(qAbs(horizontal->value() - horizontal->maximum() / 2) <= horizontal->maximum() / 50 + 1);
        // At 100 % the page scrolls; once the window leaves room around it, it is centred.
        preview.SetZoom(2);
        QVERIFY(vertical->isEnabled());
        vertical->setValue(vertical->maximum());
        // Scrolled to the end, the page's top lies above the view, hence a negative position.
        QVERIFY(page->y() < 0);
        preview.resize(2400, 2000);
        // The page now fits, so both bars are switched off, and the old scroll position must no
        // longer shift the page.
        QVERIFY(!vertical->isEnabled() && !horizontal->isEnabled());
        QVERIFY(page->y() > 0 && page->x() > 0);
        // A click with Shift zooms out again.
        preview.pageClicked(1, QPoint(5, 5), Qt::ShiftModifier);
        QCOMPARE(preview.zoomLevel(), 1);
    }

    // The page on the screen is compared with the same page drawn directly by the report renderer
    // at the same scale, to show that the preview paints the page model and not a layout of its
    // own.
    void previewPaintsThePageModelsPage()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        RichTextDocument document;
        previewLetter(document, true);
        frmPrintPreview preview;
        QVERIFY(preview.open(document, id, false));
        preview.show();
        preview.resize(800, 900);
        auto *page = preview.findChild<QWidget *>(QStringLiteral("picPage1"));
        const int zoom = preview.printZoom(page);
        QVERIFY(zoom >= 10);
        const QImage shown = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The preview's zoom is a percentage, so 50 on a screen of 96 dots per inch asks the
        // renderer for 48.
        const QImage rendered =
            ReportDoc::renderPage(preview.pages().pages.first(), zoom / 100.0 * page->logicalDpiX()).convertToFormat(QImage::Format_RGB32);
        // The sizes may differ by rounding, so only the area both pictures have is compared.
        const int w = std::min(shown.width(), rendered.width());
        const int h = std::min(shown.height(), rendered.height());
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // A dot darker than the middle grey counts as ink; this levels out small
                // differences in the smoothing of the letters.
                const bool a = qGray(shown.pixel(x, y)) < 128;
                const bool b = qGray(rendered.pixel(x, y)) < 128;
                inked += a ? 1 : 0;
                differing += a != b ? 1 : 0;
            }
        }
        // Without this check two blank pages would agree perfectly and pass.
        QVERIFY(inked > 20);
        // Dots that are ink in one picture and not in the other may come to a tenth of the ink.
        QVERIFY2(differing <= inked / 10, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(inked)));
    }

    void previewPrints_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("message");
        // The range is printed as a whole and then repeated: 2, 3 and again 2, 3.
        QTest::newRow("pages 2 to 3, two copies") << QString() << QStringList{"Page 2", "Page 3", "Page 2", "Page 3"} << QString();
        QTest::newRow("printer cannot be opened") << "missing/folder/" << QStringList{}
                                                  << "An error has occurred while printing.  Make sure that the printer is on-line.";
    }

    void previewPrints()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        QFETCH(QString, folder);
        QFETCH(QStringList, printed);
        QFETCH(QString, message);
        DesignerFixture f;
        // The orientation is stored with the document and is expected in the print dialog below,
        // which shows that the preview reads it from the row.
        const qint32 id = f.addDocument(QStringLiteral("Orientation"), {2});
        RichTextDocument document;
        previewLetter(document, true, 5);
        frmPrintPreview preview;
        QVERIFY(preview.open(document, id, false));
        QTemporaryDir dir;
        DesignerPrintDialogs dialogs;
        dialogs.path = dir.filePath(folder + QStringLiteral("print.pdf"));
        dialogs.copies = 2;
        dialogs.from = 2;
        dialogs.to = 3;
        preview.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        // The dialog is offered the full five pages; the range of 2 to 3 is applied later, by the
        // answer.
        QCOMPARE(dialogs.offeredPages, 5);
        QCOMPARE(dialogs.orientation, 2);
        if (!message.isEmpty()) {
            QCOMPARE(f.prompts.texts(), QStringList{message});
            return;
        }
        QStringList pages;
        for (const QString &text : designerPdfText(dialogs.path).split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
            if (!text.trimmed().isEmpty())
                pages << text.trimmed();
        }
        QCOMPARE(pages, printed);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // A one-page letter merged for more households than one text layout places (its copies pass
    // some 2,100 Letter pages): the preview offers a page for every household and the PDF prints
    // each page with its own household's name, in the names' order.
    void previewAndPrintEveryCopyOfALongMerge()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        constexpr int households = 2500;
        DesignerFixture f;
        const qint32 id = f.addDocument();
        QList<std::tuple<QString, QString, bool>> rows;
        for (int i = 1; i <= households; ++i) {
            // Four digits with leading zeros make the order of the names the order of the numbers.
            // Unpadded, "Household 10" would sort before "Household 2" and the pages could not be
            // checked by counting.
            const QString name = QStringLiteral("Household %1").arg(i, 4, 10, QLatin1Char('0'));
            rows.append({name, name, true});
        }
        {
            // Three inserts for each of 2500 households make 7500 writes. One transaction spares a
            // commit for each, and it is committed before the preview reads the rows.
            Transaction oneWrite(f.db.DBConnection());
            previewRecipients(f, id, rows);
            oneWrite.commit();
        }
        RichTextDocument document;
        previewLetter(document, true);
        frmPrintPreview preview;
        QVERIFY(preview.open(document, id, true));
        QCOMPARE(preview.pageCount(), households);

        QTemporaryDir dir;
        DesignerPrintDialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("merge.pdf"));
        preview.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
        QStringList pages = designerPdfText(dialogs.path).split(QLatin1Char('\f'));
        // The form feed after the last page leaves one empty piece at the end. Just that one is
        // dropped, so a blank page among the others would still upset the count.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        QCOMPARE(pages.size(), households);
        for (int i = 1; i <= households; ++i) {
            const QString expected = QStringLiteral("Dear Household %1, table <Table#>").arg(i, 4, 10, QLatin1Char('0'));
            // Page i is at index i - 1. Comparing every page with its own household finds names
            // that are swapped, repeated or left out where the count alone would not.
            QVERIFY2(pages.at(i - 1).trimmed() == expected, qPrintable(QStringLiteral("page %1: %2").arg(i).arg(pages.at(i - 1))));
        }
    }

    // Left, right and first-line indents show in the designer, draw on the page and print as they are
    // stored, each with its own paragraph.
    void indentsShowAndPrintAsStored()
    {
        KELVORA_NEEDS_TOOL("pdftotext");
        DesignerFixture f;
        // A4 with margins of 0.75 in; a list indented 0.5 in hanging 0.2 in; a paragraph narrowed by 2 in.
        const QString rtf = QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Invitation\\par"
            "\\pard\\li720\\fi-288 First\\par"
            "\\pard\\li720\\fi-288 Second\\line Continued\\par"
            "\\pard\\ri2880 After the list comes a paragraph of its own, long enough to run over several lines "
            "of the page so that its right edge shows where the lines of it end on the page.\\par}");
        const qint32 id = f.addDocument(QStringLiteral("Document, Width, Height, LeftMargin, RightMargin, TopMargin, BottomMargin"),
                                        {rtf, 11906, 16838, 1080, 1080, 1080, 1080});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        // Where each word starts, in twips from the page's left edge.
        const QList<std::pair<QString, double>> starts = {
            {QStringLiteral("Invitation"), 1080}, {QStringLiteral("First"), 1512}, {QStringLiteral("Second"), 1512},
            {QStringLiteral("Continued"), 1800},  {QStringLiteral("After"), 1080}};
        // The paper's width less the right margin and the paragraph's right indent gives 7946
        // twips, the line that no word of the last paragraph may pass.
        const double rightEdge = 11906 - 1080 - 2880;

        // The designer's text.
        QTextDocument *body = designer.editor()->document().body();
        // The expected starts follow from the RTF: "First" at margin 1080 + indent 720 - 288
        // hanging = 1512, "Continued" after a line break at the full indent of 1800, and "After"
        // back at 1080, because \pard ends the list's indents.
        for (const auto &[word, x] : starts) {
            const QTextCursor found = body->find(word);
            QVERIFY(!found.isNull());
            const QTextBlock block = found.block();
            // The line layout counts positions from the start of its paragraph, so the block's
            // position is taken off the document position.
            const QTextLine line = block.layout()->lineForTextPosition(found.selectionStart() - block.position());
            const double shown = body->documentLayout()->blockBoundingRect(block).left()
                                 + line.cursorToX(found.selectionStart() - block.position());
            QVERIFY2(std::abs(shown - x) < 1, qPrintable(QStringLiteral("%1 shown at %2").arg(word).arg(shown)));
        }

        // The PDF.
        QTemporaryDir dir;
        DesignerPrintDialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("indents.pdf"));
        designer.runCommand(QStringLiteral("btnPrint"));
        const QList<PdfWord> words = pdfWords(dialogs.path);
        QVERIFY(!words.isEmpty());
        double afterTop = 0;
        for (const auto &[word, x] : starts) {
            const auto found = std::find_if(words.cbegin(), words.cend(), [&](const PdfWord &w) { return w.text == word; });
            QVERIFY2(found != words.cend(), qPrintable(word));
            // The PDF is allowed 40 twips, two points, since the printed box of a word need not
            // begin exactly at its pen position.
            QVERIFY2(std::abs(found->box.left() - x) < 40, qPrintable(QStringLiteral("%1 printed at %2").arg(word).arg(found->box.left())));
            if (word == QStringLiteral("After"))
                afterTop = found->box.top();
        }
        QSet<int> afterLines;
        for (const PdfWord &w : words) {
            // Words above the last paragraph have their own indents and are passed over; the 20
            // twips make up for small differences in the tops of words on one line.
            if (w.box.top() < afterTop - 20)
                continue;
            // Words on one line share a rounded top, so the number of different tops is the number
            // of lines.
            afterLines.insert(int(std::lround(w.box.top())));
            QVERIFY2(w.box.right() <= rightEdge + 20, qPrintable(QStringLiteral("%1 ends at %2").arg(w.text).arg(w.box.right())));
        }
        // With fewer than three lines the paragraph would hardly have wrapped, and the check of
        // the right edge would say little.
        QVERIFY(afterLines.size() >= 3);

        // The drawn page: ink starts where the PDF's words start, line by line.
        const ReportDoc::Document model = designer.editor()->document().pageModel();
        // At 144 dots to the inch one dot is 1440 / 144 = 10 twips, which is why the boxes are
        // divided by 10 and the ink is multiplied by it.
        const QImage page = ReportDoc::renderPage(model.pages.first(), 144); // ten twips a dot
        for (const auto &[word, x] : starts) {
            const auto found = std::find_if(words.cbegin(), words.cend(), [&](const PdfWord &w) { return w.text == word; });
            // Starts at the page's full width and shrinks to the leftmost dark dot found in the
            // rows of the word's box; a row is searched just up to the best place so far.
            int ink = page.width();
            for (int y = int(found->box.top() / 10); y < int(found->box.bottom() / 10); ++y)
                for (int px = 0; px < ink; ++px)
                    if (qGray(page.pixel(px, y)) < 128)
                        ink = px;
            // 60 twips are six dots at this scale, enough for the space a letter leaves before its
            // first ink.
            QVERIFY2(std::abs(ink * 10 - x) < 60, qPrintable(QStringLiteral("%1 drawn at %2").arg(word).arg(ink * 10)));
        }
    }

    // A floating picture is on every merged copy, in the preview and in the PDF.
    void everyMergedCopyCarriesTheFloatingPicture()
    {
        KELVORA_NEEDS_TOOL("pdfimages");
        DesignerFixture f;
        const qint32 id = f.addDocument();
        previewRecipients(f, id, {{QStringLiteral("Levi"), QStringLiteral("Ann Levi"), true},
                                  {QStringLiteral("Katz"), QStringLiteral("Ben Katz"), true},
                                  {QStringLiteral("Cohen"), QStringLiteral("Dan Cohen"), true}});
        RichTextDocument document;
        previewLetter(document, true);
        // The place is in twips from the page's corner. At 72 dots to the inch a dot is 20 twips,
        // so the picture starts at dot 150, 200.
        const QPointF at(3000, 4000);
        QVERIFY(document.insertFixedPicture(designerPng(QColor(0, 160, 0)), at));
        frmPrintPreview preview;
        QVERIFY(preview.open(document, id, true));
        QCOMPARE(preview.pageCount(), 3);
        for (int n = 0; n < 3; ++n) {
            const QImage page = ReportDoc::renderPage(preview.pages().pages.at(n), 72);
            // The sample is five dots inside the corner, at 155, 205, so that a blurred edge
            // cannot spoil the colour.
            QVERIFY2(page.pixelColor(int(at.x() / 20) + 5, int(at.y() / 20) + 5) == QColor(0, 160, 0),
                     qPrintable(QStringLiteral("page %1").arg(n + 1)));
        }
        QTemporaryDir dir;
        DesignerPrintDialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("merge.pdf"));
        preview.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), dialogs.path});
        QVERIFY(list.waitForFinished(60000));
        QList<int> imagePages;
        // The first two lines of the list are its headings. In the others the first column is the
        // page number, so 1, 2, 3 means one picture on each page.
        for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            if (columns.size() > 1)
                imagePages << columns.first().toInt();
        }
        QCOMPARE(imagePages, (QList<int>{1, 2, 3}));
    }

    // Redo answers the platform's keys, shown in the menu, wherever the focus is in the window.
    void redoKeysWorkAcrossTheWindow_data()
    {
        QTest::addColumn<bool>("clickBelow"); // else no widget of the window has the focus
        QTest::newRow("after a click below the text") << true;
        QTest::newRow("with the focus on no widget") << false;
    }
    void redoKeysWorkAcrossTheWindow()
    {
        QFETCH(bool, clickBelow);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Hello"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        designer.resize(1280, 720);
        RichTextControl &editor = *designer.editor();
        QAction *redo = designer.tool(QStringLiteral("btnRedo"));
        // The keys for Redo differ between platforms, so they are asked of Qt and not written
        // down.
        const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
        QVERIFY(!keys.isEmpty());
        QCOMPARE(redo->shortcuts(), keys);
        // Start -1 puts the caret at the end of the text, as the result "Hello there" shows. The
        // undo then leaves a step for Redo to bring back.
        editor.setSelection(-1, 0);
        typeKeys(editor, QStringLiteral(" there"));
        pressKey(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.document().body()->toPlainText(), QStringLiteral("Hello"));
        QWidget *target = nullptr;
        if (clickBelow) {
            auto *view = editor.findChild<QGraphicsView *>();
            QVERIFY(view);
            const ReportDoc::PageGeometry &page = editor.document().page();
            // The middle of the page is far below the single line of text. The window was made
            // large enough for that point to be in view, which the next line makes sure of.
            const QPoint below = view->mapFromScene(QPointF(page.width / 2, page.height / 2));
            QVERIFY(view->viewport()->rect().contains(below));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
            // The key is sent to whatever took the focus from the click, and that must be the
            // editor or a part of it.
            target = QApplication::focusWidget();
            QVERIFY(target && editor.isAncestorOf(target));
        } else {
            if (QApplication::focusWidget())
                QApplication::focusWidget()->clearFocus();
            QVERIFY(!QApplication::focusWidget());
            // With no widget focused, the key goes to the window itself, so the shortcut has to
            // work from there.
            target = &designer;
        }
        QTest::keySequence(target, keys.first());
        QCOMPARE(editor.document().body()->toPlainText(), QStringLiteral("Hello there"));
        if (clickBelow) {
            // The click put the caret in the text: typing goes on there.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
            QVERIFY(editor.document().body()->toPlainText().contains(QLatin1Char('!')));
        }
    }

    // A command chosen by keys from the menus, with or without a dialog, gives the text the focus
    // back: the lines typed next go into the text.
    void commandsGiveTheTextTheFocusBack_data()
    {
        QTest::addColumn<int>("menuKey");      // the menu bar's Alt letter
        QTest::addColumn<QList<int>>("keys");  // then, in the menus
        QTest::addColumn<bool>("dialog");      // the command opens a dialog, closed by Escape
        QTest::addColumn<QString>("inserted"); // what the command wrote before the typed text
        // The letter opens the Fields submenu with its first entry, the name field, already
        // chosen; two steps down reach the table name and Return takes it.
        const QList<int> tableName{Qt::Key_F, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return};
        QTest::newRow("Insert, Fields, Table Name") << int(Qt::Key_I) << tableName << false << "<Table#>";
        QTest::newRow("Insert, Fields, Name Field") << int(Qt::Key_I) << QList<int>{Qt::Key_F, Qt::Key_Return} << false
                                                    << "<Guest's Name Here>";
        QTest::newRow("View, Zoom") << int(Qt::Key_V) << QList<int>{Qt::Key_Z, Qt::Key_2} << false << "";
        QTest::newRow("Edit, Select All") << int(Qt::Key_E) << QList<int>{Qt::Key_A} << false << "";
        QTest::newRow("Edit, Find") << int(Qt::Key_E) << QList<int>{Qt::Key_F} << true << "";
        QTest::newRow("Format, Paragraph") << int(Qt::Key_O) << QList<int>{Qt::Key_P} << true << "";
        QTest::newRow("Table, Insert, Table") << int(Qt::Key_T) << QList<int>{Qt::Key_I, Qt::Key_T} << true << "";
    }
    // The menus are operated as by hand: Alt with a letter opens one, the other keys go to the
    // open popup. The test then waits for the focus to return and types through whatever widget
    // has it.
    void commandsGiveTheTextTheFocusBack()
    {
        QFETCH(int, menuKey);
        QFETCH(QList<int>, keys);
        QFETCH(bool, dialog);
        QFETCH(QString, inserted);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Hello"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        designer.resize(1280, 720);
        RichTextControl &editor = *designer.editor();
        editor.setSelection(-1, 0);
        typeKeys(editor, QStringLiteral(" "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(menuKey), Qt::AltModifier);
        QString dialogName;
        // The watcher is set up before the keys are sent, because the last key opens a modal
        // dialog and does not return until that is closed.
        if (dialog) {
            designerOnNextDialog([&dialogName](QDialog &shown) {
                dialogName = shown.objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
        }
        // Each key goes to the menu open by then, the one the key before opened.
        const auto menuOpen = [] { return QApplication::activePopupWidget() && QApplication::activePopupWidget()->isVisible(); };
        for (const int key : keys) {
            // Menus open a moment after their key. A key sent too early would miss the submenu, so
            // each waits until a popup is visible.
            QVERIFY2(QTest::qWaitFor(menuOpen), qPrintable(QStringLiteral("no menu open before key %1").arg(key)));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(key));
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
        if (dialog)
            QTRY_VERIFY(!dialogName.isEmpty());
        // The closing menu or dialog gives the focus back a moment later.
        const auto inTheText = [&editor] {
            const QWidget *focused = QApplication::focusWidget();
            return focused && (focused == &editor || editor.isAncestorOf(focused));
        };
        // The result is ignored on purpose: the check that follows fails with the name of the
        // widget that has the focus, which tells more than a timeout.
        static_cast<void>(QTest::qWaitFor(inTheText));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(inTheText(), qPrintable(focused ? focused->objectName() + QLatin1Char(' ') + QString::fromLatin1(focused->metaObject()->className())
                                                : QStringLiteral("no focus")));
        // The caret is moved to the end because Select All leaves the text selected, and typing
        // would replace it.
        editor.setSelection(-1, 0);
        QTest::keyClicks(focused, QStringLiteral("next"));
        QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClicks(focused, QStringLiteral("line"));
        const QString text = editor.document().body()->toPlainText();
        // The start proves that the old text and the inserted field are there, the end that both
        // typed lines arrived in the text; what lies between is left open.
        QVERIFY2(text.startsWith(QStringLiteral("Hello ") + inserted) && text.endsWith(QStringLiteral("next\nline")),
                 qPrintable(text));
    }

    // Tab belongs to the text; Ctrl+Tab and Ctrl+Shift+Tab take the focus on to the window's other tools.
    void tabStaysInTheTextAndCtrlTabLeavesIt_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("Tab") << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    }
    // The same key is sent with different modifiers. A plain Tab must write a tab character and
    // keep the focus; with Ctrl it must move the focus and leave the text as it was.
    void tabStaysInTheTextAndCtrlTabLeavesIt()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, leaves);
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"), {designerRtf(QStringLiteral("Hello"))});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        RichTextControl &editor = *designer.editor();
        editor.setSelection(-1, 0);
        pressKey(editor, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(!editor.isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != &editor, leaves);
        QCOMPARE(editor.document().body()->toPlainText(), leaves ? QStringLiteral("Hello") : QStringLiteral("Hello\t"));
    }

    // A document reopened has nothing to undo, fields, tables and pictures in it or not.
    void reopenedDocumentHasNothingToUndo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << designerRtf(QStringLiteral("Hello"));
        // The empty text tells the test to build the document itself, since it needs the editor's
        // own RTF for fields, a table and both kinds of picture.
        QTest::newRow("fields, a table, a picture") << QString();
    }
    void reopenedDocumentHasNothingToUndo()
    {
        QFETCH(QString, text);
        DesignerFixture f;
        if (text.isEmpty()) {
            RichTextDocument made;
            QTextCursor cursor(made.body());
            cursor.insertText(QStringLiteral("Dear "));
            QVERIFY(made.insertField(cursor, QStringLiteral("<Table#>")));
            QVERIFY(made.insertField(cursor, QStringLiteral("<Guest's Name Here>")));
            made.setFieldData(made.nextField(0), QStringLiteral("<Table#>"));
            cursor.insertText(QStringLiteral(" and "));
            QVERIFY(made.insertTable(cursor, 2, 2));
            const QByteArray png = designerPng(Qt::red);
            QVERIFY(made.insertPicture(cursor, png));
            QVERIFY(made.insertFixedPicture(png, QPointF(2000, 2000)));
            // The made document passes through RTF, so what the designer opens has been read in
            // anew and does not share the undo history of the building above.
            text = made.rtf();
        }
        const qint32 id = f.addDocument(QStringLiteral("Document"), {text});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        // Kind 0 means that there is no step to undo. Loading itself must not count as one.
        QCOMPARE(designer.editor()->document().undoKind(), 0);
        // The Undo button as the window opens, and the menu item.
        QVERIFY(!designer.tool(QStringLiteral("btnUndo"))->isEnabled());
        designer.applyMenuRule(QStringLiteral("mnuEdit"));
        QVERIFY(!designer.tool(QStringLiteral("btnUndo"))->isEnabled());
        QVERIFY(!designer.isModified());
    }

    // The table dialog's title shows whole.
    void tableDialogTitleShowsWhole()
    {
        frmTableDlg dialog;
        QFont bold = dialog.font();
        bold.setBold(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Room for the title in bold beside a window icon and three title-bar buttons.
        const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
        QVERIFY2(dialog.width() >= QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * bar,
                 qPrintable(QString::number(dialog.width())));
    }

    // ---- template mode ------------------------------------------------------------------------------

    void templateModeOpens_data()
    {
        QTest::addColumn<QString>("stored"); // none, other type, second, no templates
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no template stored") << "none" << -1 << "Alpha text";
        QTest::newRow("a template of another type") << "other" << -1 << "Alpha text";
        QTest::newRow("its template") << "second" << 1 << "Beta text";
        QTest::newRow("a type without templates") << "empty" << -1 << "";
    }

    // The templates are inserted as Beta, then Alpha, and the grid shows them by name.
    // ids.value(0) is therefore Beta in row 1, which explains the tick of 1. With no template of
    // this type stored, nothing is ticked and the first row, Alpha, is shown.
    void templateModeOpens()
    {
        QFETCH(QString, stored);
        QFETCH(int, ticked);
        QFETCH(QString, shown);
        DesignerFixture f;
        const QList<qint32> ids =
            templatesOfNewType(f, 900, stored == QLatin1String("empty") ? QStringList() : QStringList{"Beta", "Alpha"});
        const qint32 other = templatesOfNewType(f, 901, {QStringLiteral("Other")}).first();
        const qint32 templateId = stored == QLatin1String("other") ? other : stored == QLatin1String("second") ? ids.value(0) : 0;
        const qint32 id = f.addDocument(QStringLiteral("TemplateID"), {templateId});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 900, 1, QString(), f.partyId));
        QCOMPARE(tickedRow(designer), ticked);
        QCOMPARE(designer.editor()->document().body()->toPlainText(), shown);
        const bool any = stored != QLatin1String("empty");
        QCOMPARE(gridNames(designer), any ? QStringList({"Alpha", "Beta"}) : QStringList());
        // Without a template there is nothing to edit, so the editor is hidden and the tools that
        // need a text are off; New stays on as the way out.
        QCOMPARE(designer.editor()->isHidden(), !any);
        for (const char *tool : {"btnEdit", "btnSave", "btnPrint", "toolFormat", "btnDeleteTemplate"})
            QCOMPARE(designer.tool(QLatin1String(tool))->isEnabled(), any);
        QVERIFY(designer.tool(QStringLiteral("btnNew"))->isEnabled());
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void templateTickAndShow()
    {
        DesignerFixture f;
        const QList<qint32> ids = templatesOfNewType(f, 900, {"Alpha", "Beta"});
        const qint32 id = f.addDocument(QStringLiteral("TemplateID"), {ids.at(0)});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 900, 1, QString(), f.partyId));
        QTableWidget *grid = designer.templateGrid();
        // A click in "Template Name" shows that template and leaves the tick.
        grid->setCurrentCell(1, 1);
        // The current cell and the click are given separately, the way a mouse click in the grid
        // brings both.
        designer.templateClicked(1, 1);
        QCOMPARE(designer.editor()->document().body()->toPlainText(), QStringLiteral("Beta text"));
        QCOMPARE(designer.chosenTemplateId(), ids.at(0));
        QCOMPARE(tickedRow(designer), 0);
        // A click in "Select" moves the tick and the chosen template.
        grid->setCurrentCell(1, 0);
        designer.templateClicked(1, 0);
        QCOMPARE(designer.chosenTemplateId(), ids.at(1));
        QCOMPARE(tickedRow(designer), 1);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void templateRowChangeOffersTheChanges_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed, Yes") << "type" << int(Prompts::Answer::Yes) << true << "Alpha textXY";
        QTest::newRow("typed, No") << "type" << int(Prompts::Answer::No) << true << "Alpha text";
        // An emptied template is not offered for saving: the row changes without a question and
        // the stored text stays "Alpha text".
        QTest::newRow("emptied") << "empty" << int(Prompts::Answer::Yes) << false << "Alpha text";
        QTest::newRow("a picture alone") << "picture" << int(Prompts::Answer::Yes) << true << "\uFFFC";
    }

    void templateRowChangeOffersTheChanges()
    {
        QFETCH(QString, edit);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, stored);
        DesignerFixture f;
        const QList<qint32> ids = templatesOfNewType(f, 900, {"Alpha", "Beta"});
        const qint32 id = f.addDocument(QStringLiteral("TemplateID"), {ids.at(0)});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 900, 1, QString(), f.partyId));
        RichTextControl &editor = *designer.editor();
        // 0 to -1 selects the whole text. The delete below removes it for two of the cases; for
        // typing, the selection is dropped again and the caret put at the end.
        editor.setSelection(0, -1);
        if (edit != QLatin1String("type"))
            editor.clipboard(RichTextControl::Delete);
        else
            editor.setSelection(-1, 0);
        if (edit == QLatin1String("type"))
            typeKeys(editor, QStringLiteral("XY"));
        if (edit == QLatin1String("picture")) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            QTextCursor caret = editor.textCursor();
            QVERIFY(editor.document().insertPicture(caret, png));
        }
        QVERIFY(designer.isModified());
        f.prompts.answers << Prompts::Answer(answer);
        // Moving to another row is what sets off the question, the save and the loading of the
        // other template.
        designer.templateGrid()->setCurrentCell(1, 1);
        QCOMPARE(f.prompts.shown.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(f.prompts.shown.first().text,
                     QStringLiteral("You have made some changes to the document.  Would you like to save the changes?"));
        QCOMPARE(editor.document().body()->toPlainText(), QStringLiteral("Beta text"));
        QVERIFY(!designer.isModified());
        RichTextDocument read;
        // Read from the table, not from the window, so the check tells whether the answer really
        // reached the database.
        QVERIFY(read.setRtf(f.db.DBConnection()
                                .scalar(QStringLiteral("SELECT Document FROM StationeryTemplates WHERE TemplateID = ?"), {ids.at(0)})
                                .toString()));
        QCOMPARE(read.body()->toPlainText(), stored);
        // Back on the first template, what was saved is shown.
        designer.templateGrid()->setCurrentCell(0, 1);
        QCOMPARE(editor.document().body()->toPlainText(), stored);
    }

    // A template printed several per page is edited on one label without margins; the save at a
    // row change keeps the template's own page.
    void templateRowChangeKeepsASheetTemplatesPage()
    {
        // The template is changed to a sheet template in the table before the window opens, so
        // that the designer loads it as one.
        DesignerFixture f;
        const QList<qint32> ids = templatesOfNewType(f, 900, {"Alpha", "Beta"});
        f.db.DBConnection().execute(QStringLiteral("UPDATE StationeryTemplates SET MultiplePerPage = -1, LabelID = 16, Height = 16838, "
                                                   "Width = 11906, LeftMargin = 500, TopMargin = 500 WHERE TemplateID = ?"),
                                    {ids.at(0)});
        const qint32 id = f.addDocument(QStringLiteral("TemplateID"), {ids.at(0)});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 900, 1, QString(), f.partyId));
        // A left margin of 0 shows that the label is being edited, since the template's own margin
        // is 500.
        QCOMPARE(designer.editor()->document().page().left, 0.0);
        designer.editor()->setSelection(-1, 0);
        typeKeys(*designer.editor(), QStringLiteral("XY"));
        f.prompts.answers << Prompts::Answer::Yes;
        designer.templateGrid()->setCurrentCell(1, 1);
        const Recordset row = f.db.DBConnection().query(
            QStringLiteral("SELECT Height, Width, LeftMargin, TopMargin FROM StationeryTemplates WHERE TemplateID = ?"), {ids.at(0)});
        QCOMPARE(row.at(0, 0).toDouble(), 16838.0);
        QCOMPARE(row.at(0, 1).toDouble(), 11906.0);
        QCOMPARE(row.at(0, 2).toDouble(), 500.0);
        QCOMPARE(row.at(0, 3).toDouble(), 500.0);
    }

    void templateSaveThatFailsKeepsTheTemplateShown()
    {
        DesignerFixture f;
        const QList<qint32> ids = templatesOfNewType(f, 900, {"Alpha", "Beta"});
        const qint32 id = f.addDocument(QStringLiteral("TemplateID"), {ids.at(0)});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 900, 1, QString(), f.partyId));
        // The trigger makes any update of a template fail and is created once the window is open,
        // so it is the save at the row change that runs into it.
        f.db.DBConnection().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON StationeryTemplates "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        designer.editor()->setSelection(-1, 0);
        typeKeys(*designer.editor(), QStringLiteral("XY"));
        f.prompts.answers << Prompts::Answer::Yes;
        designer.templateGrid()->setCurrentCell(1, 1);
        // Two prompts are expected: the offer to save, answered with Yes, and then the error.
        QCOMPARE(f.prompts.shown.size(), 2);
        QVERIFY(f.prompts.shown.last().text.startsWith(QStringLiteral("An unexpected error has occurred: ")));
        // The grid must go back to the first row, or the unsaved text would stand beside the name
        // of the other template.
        QCOMPARE(designer.templateGrid()->currentRow(), 0);
        QCOMPARE(designer.editor()->document().body()->toPlainText(), QStringLiteral("Alpha textXY"));
        QVERIFY(designer.isModified());
    }

    void newAndDeleteTemplates()
    {
        DesignerFixture f;
        const QList<qint32> ids = templatesOfNewType(f, 900, {"Alpha"});
        const qint32 id = f.addDocument(QStringLiteral("TemplateID"), {ids.at(0)});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 900, 1, QString(), f.partyId));
        // Starts as true, so the check fails also if the dialog never came up and the hook never
        // ran.
        bool okForBlanks = true;
        frmAddTemplate::setShow([&](frmAddTemplate &dialog) {
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("txtTemplateName"));
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
            QVERIFY(!ok->isEnabled());
            name->setText(QStringLiteral("   "));
            okForBlanks = ok->isEnabled();
            // The name is stored without its outer blanks, and the quotes inside must reach the
            // table unharmed.
            name->setText(QStringLiteral("  Dad's \"Best\"  "));
            ok->click();
        });
        designer.runCommand(QStringLiteral("btnNew"));
        QVERIFY(!okForBlanks);
        QCOMPARE(gridNames(designer), (QStringList{"Alpha", "Dad's \"Best\""}));
        // The new template becomes the current row at once.
        QCOMPARE(designer.templateGrid()->currentRow(), 1);
        QCOMPARE(f.db.DBConnection().scalar(QStringLiteral("SELECT count(*) FROM StationeryTemplates WHERE Style = ?"),
                                            {QStringLiteral("Dad's \"Best\"")}).toInt(), 1);
        // Deleting the ticked template (shown first) leaves no template chosen.
        designer.templateGrid()->setCurrentCell(0, 1);
        f.prompts.answers << Prompts::Answer::Yes;
        designer.runCommand(QStringLiteral("btnDeleteTemplate"));
        QCOMPARE(f.prompts.texts().last(), QStringLiteral("Are you sure that you want to delete the template named Alpha?"));
        // The deleted template was the ticked one, so the choice falls back to 0, no template.
        QCOMPARE(designer.chosenTemplateId(), 0);
        QCOMPARE(gridNames(designer), QStringList{"Dad's \"Best\""});
        // Deleting the only template hides the editor and disables the document tools for good.
        f.prompts.answers << Prompts::Answer::Yes;
        designer.runCommand(QStringLiteral("btnDeleteTemplate"));
        QVERIFY(gridNames(designer).isEmpty());
        QVERIFY(designer.editor()->isHidden());
        QVERIFY(!designer.tool(QStringLiteral("btnDeleteTemplate"))->isEnabled());
        QVERIFY(!designer.tool(QStringLiteral("btnSave"))->isEnabled());
        frmAddTemplate::setShow([](frmAddTemplate &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtTemplateName"))->setText(QStringLiteral("Gamma"));
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        designer.runCommand(QStringLiteral("btnNew"));
        // The hook is static and would otherwise be used by a later test; its first version also
        // referred to a local variable here.
        frmAddTemplate::setShow(nullptr);
        QVERIFY(!designer.editor()->isHidden());
        QVERIFY(designer.tool(QStringLiteral("btnSave"))->isEnabled());
        QVERIFY(!designer.tool(QStringLiteral("btnDeleteTemplate"))->isEnabled());
        // Closing with Yes writes no template (the ticked one is gone) and the text shown.
        typeKeys(*designer.editor(), QStringLiteral("Gamma words"));
        f.prompts.answers << Prompts::Answer::No << Prompts::Answer::Yes;
        QVERIFY(designer.close());
        const QVariantList row = f.row(id, QStringLiteral("TemplateID, Document"));
        // The document ends with template 0 and with the words typed, so the text on view is kept
        // though no template is ticked.
        QCOMPARE(row.at(0).toInt(), 0);
        QVERIFY(row.at(1).toString().contains(QStringLiteral("Gamma words")));
    }

    void colorCancelChangesNothing()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument(QStringLiteral("Document"),
                                        {QStringLiteral("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 Red\\cf0  black\\par}")});
        frmStationeryDesign designer;
        QVERIFY(designer.open(id, 1, 0, QString(), f.partyId));
        designer.editor()->setSelection(0, 9);
        // "Red black" has nine characters, and the selection covers both colours. A mixed
        // selection has no single colour, which the editor reports as an invalid one; that value
        // must not be applied when the colour dialog is cancelled.
        QVERIFY(!designer.editor()->textColor().isValid());
        designer.runCommand(QStringLiteral("btnColor"));
        QCOMPARE(designer.editor()->document().body()->find(QStringLiteral("Red")).charFormat().foreground().color(), QColor(Qt::red));
        QVERIFY(!designer.isModified());
    }

    void editStationeryReturnsZero()
    {
        DesignerFixture f;
        const qint32 id = f.addDocument();
        frmStationeryDesign designer;
        // EditStationery does not return before the window is closed, so the closing is arranged
        // beforehand and happens from the event loop 50 ms later.
        QTimer::singleShot(50, &designer, [&designer]() { designer.close(); });
        QCOMPARE(designer.EditStationery(id, 1, 0, QString(), f.partyId), 0);
        QVERIFY(!designer.isVisible());
    }
};

// Supplies the main function with a QApplication, which the windows and fonts in these tests need,
// and runs the slots of DesignerTest.
QTEST_MAIN(DesignerTest)
#include "tst_designer.moc"
