/*
 * Drives the rich text editor, its document and its dialogs as a user, a screen reader or a caller
 * would, and checks what comes out. The helpers below build pictures, a long letter and a
 * searchable sentence; the test slots feed them to a control or a bare document. Checks read the
 * result back by several roads: the text body, the page model, drawn pixels or text pieces, and a
 * round trip through a stored form. The page model holds rich text items that point to a laid-out
 * document and name a page of it, so page tests compare those documents as well as the counts.
 * Lengths on the page are twips, 1440 to the inch. Tests that open dialogs install a function that
 * works the dialog in the user's place, and take it out again at the end.
 */
#include "reportdoc/renderer.h"
#include "platform/numbervalidator.h"
#include "reportdoc/rtf.h"
#include "stationery/richtextcontrol.h"
#include "stationery/richtextdialogs.h"
#include "support/drawnpage.h"
#include "support/drawntexts.h"
#include "support/keytarget.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QToolButton>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QGraphicsTextItem>
#include <QGraphicsView>

#include <cmath>

namespace {

// One plain colour over 24 by 16 pixels, so a test can recognise the picture by any single pixel.
// Lossless kinds such as PNG and BMP bring the colour back exactly, which the comparisons of pixel
// colours rely on.
QByteArray richTestPicture(const QColor &color, const char *format = "PNG")
{
    // The 32-bit kind without transparency keeps the colour from blending with what lies behind
    // the picture.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Clicks into a button-bar box and types over its whole text as a user does; false when the click
// did not give the box the focus.
bool richTestTypeOverBox(QComboBox *box, const QString &text)
{
    // The click goes to the inner line edit, since a click on the box's frame or arrow would open
    // its list or do nothing.
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // Either widget may be reported as focused, because an editable combo box is the focus proxy
    // of its line edit. The wait gives the window system time to deliver the focus.
    if (!QTest::qWaitFor([box]() { return QApplication::focusWidget() == box || QApplication::focusWidget() == box->lineEdit(); }))
        return false;
    // End, then Shift+Home, selects the whole entry whatever the click left selected, so the keys
    // that follow replace it instead of adding to it. The keys go to the focused widget, as real
    // typing does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    return true;
}

// The texts of the first and last line that a text document lays out on page n.
QStringList richTestPageEnds(const QTextDocument &document, double pageHeight, int page)
{
    // Walks the laid-out lines of the document and keeps those whose top falls on the asked page,
    // counted from 1. Lines come in document order, so the first and last kept are the page's
    // ends.
    QStringList lines;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The rectangle is in document coordinates, while a line's y counts from its own
        // paragraph; the two are added to place the line.
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout *text = block.layout();
        for (int i = 0; text && i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            // One unit is added so that rounding cannot put a line that starts a page on the page
            // before. With a height of 15840, a line at 15839.5 gives 15840.5 / 15840, floor 1,
            // plus 1: page 2.
            if (int(std::floor((rect.top() + line.y() + 1) / pageHeight)) + 1 == page)
                lines.append(block.text().mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    // A page with a single line gives that line twice, and a page without lines gives an empty
    // list, so a caller must not take the first entry unseen.
    return lines.isEmpty() ? QStringList() : QStringList{lines.first(), lines.last()};
}

// "Table one <Table#> table two subtable", the second word group a merge field.
void richTestSearchText(RichTextDocument &document)
{
    // The search tests count on these positions: "Table" at 0, the field from 10 to 18, "table" at
    // 19, "two" at 25 and the "table" inside "subtable" at 32. Changing a word here shifts the
    // numbers in their tables.
    QTextCursor cursor(document.body());
    cursor.insertText(QStringLiteral("Table one "));
    // A failed check returns from this helper, not from the test that called it; the test then
    // goes on with a shorter text.
    QVERIFY(document.insertField(cursor, QStringLiteral("<Table#>")));
    cursor.insertText(QStringLiteral(" table two subtable"));
}

// A letter of three pages with a table and a picture.
void richTestLetter(RichTextControl &control)
{
    // The cursor is a copy of the control's caret. It has to be handed back after each stretch of
    // text, or the control's next command would work at the old place.
    QTextCursor cursor = control.textCursor();
    for (int i = 1; i <= 60; ++i)
        cursor.insertText(QStringLiteral("Paragraph %1 of the letter, long enough to wrap across the line once or twice "
                                         "when it is laid out on a page of Letter size.\n")
                              .arg(i));
    control.setTextCursor(cursor);
    // Three rows by two columns. The caret then stands in the first cell, which is why the text
    // inserted next lands there.
    QVERIFY(control.insertTable(3, 2));
    cursor = control.textCursor();
    cursor.insertText(QStringLiteral("Cell one"));
    control.setTextCursor(cursor);
    // The end of the document lies behind the table, as a text document keeps a paragraph after a
    // table. Without this move the picture would go into the first cell.
    cursor.movePosition(QTextCursor::End);
    control.document().insertPicture(cursor, richTestPicture(Qt::red));
    cursor.insertText(QStringLiteral("\nThe end."));
    control.setTextCursor(cursor);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot of the same name ending in _data first
// fills the table whose rows the test then fetches one by one. Each test builds its own control or
// document, so a row starts from an empty letter; the clipboard, the dialog function and the
// accessibility handler are the state that outlives a control.
class RichTextTest : public QObject
{
    Q_OBJECT
private slots:
    // Compares three counts of the same letter, the editor's, the model's and that of the document
    // inside the model, and then the first and last line of each page. Equal counts alone would
    // not show a line that moved over a page border.
    void pagesAgreeWithThePageModel()
    {
        RichTextControl control;
        control.resize(800, 600);
        richTestLetter(control);
        const int pages = control.document().pageCount();
        QCOMPARE(pages, 3);
        const ReportDoc::Document model = control.document().pageModel();
        QCOMPARE(model.pageCount(), pages);
        // The item is taken as a copy, and it keeps its pointer to the document for the loop
        // below. std::get throws if the first item on the page is of another kind.
        const auto item = std::get<ReportDoc::RichTextItem>(model.pages.first().items.first());
        QCOMPARE(item.document->pageCount(), pages);
        for (int n = 1; n <= pages; ++n) {
            const QStringList editing = control.pageLines(n);
            QVERIFY(!editing.isEmpty());
            // 15840 is the height of a Letter page in twips, 11 inches times 1440. The extra
            // brackets keep the commas of the list from being read as further macro arguments.
            QCOMPARE(richTestPageEnds(item.document->body(), 15840, n), (QStringList{editing.first(), editing.last()}));
            QCOMPARE(std::get<ReportDoc::RichTextItem>(model.pages.at(n - 1).items.first()).page, n);
        }
        // A page is drawn from the shared document.
        const QImage image = ReportDoc::renderPage(model.pages.last(), 36);
        // The picture stands near the letter's end, so red on the last page shows that the page
        // was drawn from the right part of the document. The limits on red and green leave room
        // for the blending that comes with scaling the page down to 36 dots an inch.
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x)
                red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80;
        QVERIFY(red);
    }

    // The status bar counts the caret's line from the top of its page, over the paragraphs; the
    // font box names the font the text at the caret is drawn in, the document's own where the text
    // has none of its own.
    // The ruler's page starts where the page shown below it starts, also when the view shows its
    // scroll bar.
    void rulerStandsOverThePage()
    {
        // Ruler and control are laid out as two widgets in one window, so their positions can be
        // compared only after both are mapped to that window.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        RichTextControl *control = new RichTextControl;
        layout->addWidget(control->ruler());
        layout->addWidget(control);
        QTextCursor cursor = control->textCursor();
        // Eighty lines are far more than a window 500 pixels high can show, which brings up the
        // scroll bar and narrows the viewport.
        for (int i = 0; i < 80; ++i)
            cursor.insertText(QStringLiteral("A line of the letter.\n"));
        control->setTextCursor(cursor);
        window.resize(1000, 500);
        window.show();
        // Lets the pending show, resize and layout events run, so the positions read below are the
        // settled ones.
        QCoreApplication::processEvents();
        auto *view = control->findChild<QGraphicsView *>();
        QVERIFY(view->verticalScrollBar()->isVisible());
        // The scene's origin is the page's top left corner. It goes from scene to viewport and
        // from viewport to window, the same coordinates the ruler's left end is mapped to.
        const QPoint pageCorner = view->viewport()->mapTo(&window, view->mapFromScene(QPointF(0, 0)));
        // One pixel of difference is allowed, since the ruler's page edge is cut to a whole number
        // on its way to a QPoint.
        QVERIFY2(std::abs(control->ruler()->mapTo(&window, QPoint(int(control->ruler()->pageLeft()), 0)).x() - pageCorner.x()) <= 1,
                 qPrintable(QStringLiteral("ruler %1, page %2").arg(control->ruler()->pageLeft()).arg(pageCorner.x())));
    }

    // In a table Tab goes to the next cell, and from the last one to a new row; Shift+Tab goes back
    // to the cell before, its text chosen.
    void tabMovesBetweenCells()
    {
        // Two by two cells and five words, each followed by Tab: the Tab after "Service" leaves
        // the last cell and makes a third row, "12:30" goes into its first cell, and the last Tab
        // moves on to its second.
        RichTextControl control;
        QVERIFY(control.insertTable(2, 2));
        for (const char *word : {"Time", "Event", "10:00", "Service", "12:30"}) {
            typeKeys(control, QString::fromLatin1(word));
            pressKey(control, Qt::Key_Tab);
        }
        pressKey(control, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(control.textCursor().selectedText(), QStringLiteral("12:30")); // the cell's text, to type over
        // Tab drops the selection and goes on to the next cell. Had the cell's text stayed chosen,
        // the next word would have replaced "12:30".
        pressKey(control, Qt::Key_Tab);
        typeKeys(control, QStringLiteral("Kiddush"));
        QTextTable *table = control.textCursor().currentTable();
        QVERIFY(table);
        QCOMPARE(table->rows(), 3);
        QStringList cells;
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A cell's first and last cursor positions bound its own content, so the selection
                // between them holds the cell's text without the marks that separate cells.
                QTextCursor text = cell.firstCursorPosition();
                text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells << text.selectedText();
            }
        QCOMPARE(cells, (QStringList{"Time", "Event", "10:00", "Service", "12:30", "Kiddush"}));
        // A Tab that moves the caret must not be typed into a cell as well.
        QVERIFY(!control.document().body()->toPlainText().contains(QLatin1Char('\t')));
    }

    // A row added to a table, by a command or by Tab in its last cell, keeps its text as far from the
    // cells' edges as the rows before it.
    void rowsAddedLineUpWithTheRowsBefore_data()
    {
        // The number is passed on to insertRow as it stands, apart from 0, which stands for the
        // keyboard way and is told apart in the test.
        QTest::addColumn<int>("how"); // 1 Row Above, 2 Row Below, 0 Tab in the last cell
        QTest::addColumn<int>("row"); // where the caret stands
        QTest::newRow("row below the last") << 2 << 1;
        QTest::newRow("row below the first") << 2 << 0;
        QTest::newRow("row above the first") << 1 << 0;
        QTest::newRow("tab in the last cell") << 0 << 0;
    }
    // Makes a table of two rows by three columns, adds a row in the way under test, and then
    // compares the left edges of the text within each column over the three rows.
    void rowsAddedLineUpWithTheRowsBefore()
    {
        QFETCH(int, how);
        QFETCH(int, row);
        RichTextControl control;
        QVERIFY(control.insertTable(2, 3));
        QTextTable *table = control.textCursor().currentTable();
        QVERIFY(table);
        // Handing over the cell's first position moves the control's caret there, and insertRow
        // counts above and below from the row the caret is in.
        control.setTextCursor(table->cellAt(row, 0).firstCursorPosition());
        if (how == 0) {
            // Six Tabs from the first of six cells: five reach the last cell and the sixth adds
            // the row.
            for (int i = 0; i < 6; ++i)
                pressKey(control, Qt::Key_Tab);
        } else {
            QVERIFY(control.insertRow(how));
        }
        QCOMPARE(table->rows(), 3);
        QTextDocument *body = control.document().body();
        for (int column = 0; column < 3; ++column) {
            QList<double> lefts;
            // The paragraph's rectangle starts where the text starts, inside the cell's padding,
            // so a new row with other padding shows up as a different left edge.
            for (int r = 0; r < 3; ++r)
                lefts << body->documentLayout()->blockBoundingRect(body->findBlock(table->cellAt(r, column).firstPosition())).left();
            // A list of three times the first value is compared, so a failure in any row of the
            // column is seen in one check.
            QCOMPARE(lefts, QList<double>(3, lefts.first()));
        }
    }

    // A fixed picture is an object of the page: its insertion is an undo step, a click chooses it and
    // Delete takes it off, an undo step too; the text under it stays as it was.
    void floatingPictureIsAnObject()
    {
        // Follows one picture through insertion, undo, redo, a click, deletion and undo again, and
        // reads the text at the steps between. The text must come out as "Title" each time,
        // because picture steps and typing share one undo history.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        RichTextControl *control = new RichTextControl;
        layout->addWidget(control);
        window.resize(1280, 720);
        typeKeys(*control, QStringLiteral("Title"));
        // The corner where the margins meet is where the text begins, so the picture lies over the
        // title and the click further down has to choose between the two.
        const QPointF at(control->document().page().left, control->document().page().top);
        QVERIFY(control->document().insertFixedPicture(richTestPicture(QColor(0, 0, 200)), at));
        QCOMPARE(control->document().fixedPictures().size(), 1);
        QTextDocument *body = control->document().body();

        // The picture was inserted after the typing, so one undo takes off the picture and leaves
        // the word.
        pressKey(*control, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(control->document().fixedPictures().size(), 0);
        QCOMPARE(body->toPlainText(), QStringLiteral("Title"));
        // The keys for Redo differ between platforms, so the first binding of the running platform
        // is pressed instead of a set one.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::keyBindings(QKeySequence::Redo).first());
        QCOMPARE(control->document().fixedPictures().size(), 1);
        QCOMPARE(body->toPlainText(), QStringLiteral("Title"));

        auto *view = control->findChild<QGraphicsView *>();
        QVERIFY(view);
        // The rectangle is copied before the deletion, both to aim the click and to check that
        // undo puts the picture back in the same place and size.
        const QRectF picture = control->document().fixedPictures().first().rect;
        // The picture's rectangle is in the scene's units, twips, and has to be mapped to viewport
        // pixels before it can be clicked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(picture.center()));
        pressKey(*control, Qt::Key_Delete);
        QCOMPARE(control->document().fixedPictures().size(), 0);
        QCOMPARE(body->toPlainText(), QStringLiteral("Title"));
        // The kind of the topmost undo step says that the picture was deleted, not that text was
        // typed or formatted.
        QCOMPARE(control->document().undoKind(), int(RichTextDocument::Deletion));

        pressKey(*control, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(control->document().fixedPictures().size(), 1);
        QCOMPARE(control->document().fixedPictures().first().rect, picture);
        // Typing goes on in the text.
        typeKeys(*control, QStringLiteral("!"));
        QCOMPARE(body->toPlainText(), QStringLiteral("Title!"));
    }

    // A font name typed in the font box is applied when it is confirmed, as one step, and Return gives
    // the text the focus back; the size box takes sizes only.
    void fontAndSizeBoxesApplyWhatIsConfirmed()
    {
        // The test needs a font that the machine has, or applying the name could not be told from
        // a fallback. The first installed one of three common families is used.
        QString family;
        for (const QString &candidate : {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")}) {
            if (QFontDatabase::families().contains(candidate)) {
                family = candidate;
                break;
            }
        }
        if (family.isEmpty())
            KELVORA_MISSING("no known font is installed");
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        RichTextControl *control = new RichTextControl;
        layout->addWidget(control->buttonBar());
        layout->addWidget(control);
        window.resize(1280, 720);
        typeKeys(*control, QStringLiteral("Hello"));
        control->selectAll();
        // Typing has made steps of its own by now, so the checks below count from this number and
        // not from zero.
        const int steps = control->document().body()->availableUndoSteps();

        auto *font = control->buttonBar()->findChild<QFontComboBox *>(QStringLiteral("cboFont"));
        QVERIFY(font && font->lineEdit());
        QVERIFY(richTestTypeOverBox(font, family));
        // Applying at each letter would put half-typed font names into the text and fill the undo
        // history with them.
        QCOMPARE(control->document().body()->availableUndoSteps(), steps); // nothing applied while typing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The focus may rest on a child of the control, such as the view that shows the page, so
        // being inside the control is what counts.
        QVERIFY(control->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(control->document().body()->availableUndoSteps(), steps + 1);
        QTextCursor first(control->document().body());
        // A cursor reports the format of the character before it, so position 1 reads the first
        // letter. The cursor stays there and is used again for the size.
        first.setPosition(1);
        QCOMPARE(first.charFormat().fontFamilies().toStringList().value(0), family);
        QCOMPARE(font->currentText(), family);

        auto *size = control->buttonBar()->findChild<QComboBox *>(QStringLiteral("cboSize"));
        QVERIFY(size && size->lineEdit());
        // By default an editable combo box adds a confirmed entry to its list. The number of
        // entries is noted here and compared after Return, so that confirming a size does not grow
        // the list.
        const int sizes = size->count();
        // Letters and spaces are turned away key by key, so of "Big words 14" the box keeps "14".
        QVERIFY(richTestTypeOverBox(size, QStringLiteral("Big words 14")));
        QCOMPARE(size->currentText(), QStringLiteral("14"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(control->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(size->count(), sizes);
        QCOMPARE(first.charFormat().fontPointSize(), 14.0);
        // The next typing goes into the text.
        control->setSelection(-1, 0);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
        QCOMPARE(control->document().body()->toPlainText(), QStringLiteral("Hello!"));
    }

    // A size the box cannot apply is told, kept in the box for correction and applies nothing, however
    // the box is left; a size it can apply is applied.
    void sizeBoxRefusesInWords_data()
    {
        // Four entries times three ways to leave the box give twelve rows. An empty message marks
        // the rows where the size is to be applied.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaving"); // 0 Return, 1 Tab, 2 a click in the text
        QTest::addColumn<QString>("told");
        QTest::addColumn<double>("applied"); // 0: nothing applied
        // The wording comes from the number validator itself, so the test holds when that wording
        // changes. It is expected for an entry that is no number at all, such as a lone point.
        const QString number = numericValueRequiredText(NumberValidator::Kind::Rate);
        const QString range = QStringLiteral("The font size must be a number from 1 to 576.");
        const char *ways[] = {"Return", "Tab", "click"};
        for (int leaving = 0; leaving < 3; ++leaving) {
            // 0 lies just under the range and 900 over its end of 576. Both are numbers, so they
            // get the message about the range and not the one about a missing number.
            QTest::addRow("0 by %s", ways[leaving]) << QStringLiteral("0") << leaving << range << 0.0;
            QTest::addRow("900 by %s", ways[leaving]) << QStringLiteral("900") << leaving << range << 0.0;
            QTest::addRow("point by %s", ways[leaving]) << QStringLiteral(".") << leaving << number << 0.0;
            QTest::addRow("18 by %s", ways[leaving]) << QStringLiteral("18") << leaving << QString() << 18.0;
        }
    }

    // Types a size over the box's text, leaves the box in the way of the row, and then checks one
    // of two outcomes: applied as a single undo step without a message, or refused with exactly
    // one message and the entry still in the box.
    void sizeBoxRefusesInWords()
    {
        QFETCH(QString, typed);
        QFETCH(int, leaving);
        QFETCH(QString, told);
        QFETCH(double, applied);
        // Takes the messages the box shows, so no real message window waits for an answer, and
        // keeps their texts for the checks.
        ScriptedPrompts prompts;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        RichTextControl *control = new RichTextControl;
        layout->addWidget(control->buttonBar());
        layout->addWidget(control);
        window.resize(1280, 720);
        window.show();
        // Tab and mouse clicks move the focus only in a window that is really on the screen, so
        // the test waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        typeKeys(*control, QStringLiteral("Hello"));
        control->selectAll();
        const int steps = control->document().body()->availableUndoSteps();

        auto *size = control->buttonBar()->findChild<QComboBox *>(QStringLiteral("cboSize"));
        QVERIFY(size && size->lineEdit());
        QVERIFY(richTestTypeOverBox(size, typed));
        if (leaving == 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (leaving == 1)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::mouseClick(control->findChild<QGraphicsView *>()->viewport(), Qt::LeftButton);

        if (told.isEmpty()) {
            // The applied rows end in this branch; the checks behind it hold for refused sizes
            // alone.
            QVERIFY(prompts.texts().isEmpty());
            QCOMPARE(control->document().body()->availableUndoSteps(), steps + 1);
            QTextCursor first(control->document().body());
            first.setPosition(1);
            QCOMPARE(first.charFormat().fontPointSize(), applied);
            return;
        }
        // Comparing the whole list also catches a second message, as could come from the return of
        // the focus to the box.
        QCOMPARE(prompts.texts(), QStringList{told});
        QCOMPARE(size->lineEdit()->text(), typed);
        // The focus may come back a little later, through the event loop, so the check is tried
        // again for a while before it fails.
        QTRY_VERIFY(QApplication::focusWidget() == size || QApplication::focusWidget() == size->lineEdit());
        // An unchanged number of undo steps shows that the text was not touched, not even by a
        // format that was set and taken back.
        QCOMPARE(control->document().body()->availableUndoSteps(), steps);
    }

    // The alignment buttons each tell what they do: their names, and pictures of their own.
    void alignmentButtonsTellWhatTheyDo()
    {
        // The buttons are found by their numbered object names, 0 to 3, and the order of the names
        // checked below ties each number to its alignment.
        RichTextControl control;
        QStringList names;
        QList<QImage> pictures;
        for (int i = 0; i < 4; ++i) {
            auto *button = control.buttonBar()->findChild<QToolButton *>(QStringLiteral("cmdAlign(%1)").arg(i));
            QVERIFY(button);
            QVERIFY(!button->icon().isNull());
            names << button->text();
            // Drawn at 16 by 16 pixels, the icons can be compared dot by dot; two QIcon objects
            // cannot be compared by what they show.
            pictures << button->icon().pixmap(16, 16).toImage();
        }
        QCOMPARE(names, (QStringList{"Align Left", "Center", "Align Right", "Justify"}));
        // Each pair is compared once: button 0 with 1, 2 and 3, then 1 with 2 and 3, then 2 with
        // 3.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                QVERIFY2(pictures[i] != pictures[j], qPrintable(names[i] + QLatin1String(" looks like ") + names[j]));
    }

    // The button bar's fields are named for a reader by their words: the font and size boxes by
    // their captions, the style buttons by the words their letters stand for.
    void buttonBarFieldsAreNamedByTheirWords()
    {
        // Collects the names in the order of the bar's children, so the list at the end checks the
        // order of the fields too, not just their words.
        RichTextControl control;
        QStringList names;
        for (QWidget *field : control.buttonBar()->findChildren<QWidget *>()) {
            // The bar also holds widgets that are no fields, such as the captions and the line
            // edits inside the boxes. They are passed over.
            if (!qobject_cast<QComboBox *>(field) && !qobject_cast<QToolButton *>(field))
                continue;
            QAccessibleInterface *read = QAccessible::queryAccessibleInterface(field);
            QVERIFY(read);
            QString name = read->text(QAccessible::Name);
            if (const auto *box = qobject_cast<QComboBox *>(field)) {
                // A box's name is taken from the label tied to it and not from the box itself,
                // since that tie is what makes a reader speak the caption. A box without a caption
                // fails with its object name in the message.
                const auto captions = read->relations(QAccessible::Label);
                name = captions.isEmpty() ? QString() : captions.first().first->text(QAccessible::Name);
                QVERIFY2(!name.isEmpty(), qPrintable(box->objectName()));
            }
            names << name;
        }
        QCOMPARE(names, (QStringList{"Font", "Font Size", "Bold", "Italic", "Underline", "Align Left", "Center", "Align Right", "Justify"}));
    }

    // The page is an editable text named for the document, described with its Tab keys: a reader
    // reads what was typed, the caret, the selection and the attributes at an offset, and may
    // change the text. Where a reader listens, each insertion, deletion and caret move is told.
    void thePageIsReadAndEditedAsText()
    {
        // Goes through the accessibility interfaces in three stages: reading what was typed,
        // formatting by a button and reading the attributes back, and editing through the
        // interface. The positions build on each other, so a change to the typed text shifts the
        // numbers that follow.
        RichTextControl control;
        control.setPageName(QStringLiteral("Thank You Note"));
        control.resize(800, 600);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        control.focusText();
        auto *page = control.findChild<QGraphicsView *>();
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(page);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Thank You Note"));
        // Tab is used up inside tables, so the description has to tell the reader which keys leave
        // the page.
        QVERIFY2(read->text(QAccessible::Description).contains(QStringLiteral("Ctrl+Tab")), qPrintable(read->text(QAccessible::Description)));
        QVERIFY(read->state().editable && read->state().multiLine && !read->state().readOnly);
        QAccessibleTextInterface *text = read->textInterface();
        QVERIFY(text);

        // The update handler is a plain function pointer and its lambda can therefore capture
        // nothing. What it hears and which widget it listens to are kept in static variables,
        // which are reset here because they would outlive a run of the test.
        struct Told { QAccessible::Event type; QString text; int at; };
        static QList<Told> told;
        static QObject *toldOf = nullptr;
        told.clear();
        toldOf = page; // not the button bar's boxes, which follow the caret
        // Installing a handler returns the one that was there before, which is kept so it can be
        // put back.
        const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->object() != toldOf)
                return;
            // The insert and remove events are kinds of the cursor event in Qt's classes, so they
            // must be asked for first. With the cursor event in front, insertions and deletions
            // would be noted as caret moves.
            if (const auto *inserted = dynamic_cast<QAccessibleTextInsertEvent *>(event))
                told << Told{event->type(), inserted->textInserted(), inserted->changePosition()};
            else if (const auto *removed = dynamic_cast<QAccessibleTextRemoveEvent *>(event))
                told << Told{event->type(), removed->textRemoved(), removed->changePosition()};
            else if (const auto *moved = dynamic_cast<QAccessibleTextCursorEvent *>(event))
                told << Told{event->type(), QString(), moved->cursorPosition()};
        });
        // The guard puts the old handler back however the test ends, also when a failed check
        // returns early.
        const auto restore = qScopeGuard([before] { QAccessible::installUpdateHandler(before); });

        typeKeys(control, QStringLiteral("Dear Sam"));
        pressKey(control, Qt::Key_Return);
        typeKeys(control, QStringLiteral("Lov"));
        pressKey(control, Qt::Key_Backspace);
        // An end of -1 means up to the end of the text. Eight letters and spaces, one paragraph
        // break and "Lo" make 11 characters, and the caret stands behind the last.
        QCOMPARE(text->text(0, -1), QStringLiteral("Dear Sam\nLo"));
        QCOMPARE(text->characterCount(), 11);
        QCOMPARE(text->cursorPosition(), 11);
        int start = 0;
        int end = 0;
        // Offset 6 is the "a" of "Sam". The word reaches up to the start of the next one, so the
        // paragraph break belongs to it.
        QCOMPARE(text->textAtOffset(6, QAccessible::WordBoundary, &start, &end), QStringLiteral("Sam\n"));
        QCOMPARE(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), QStringLiteral("Lo"));
        if (QAccessible::isActive()) { // told only where a reader listens
            QStringList heard;
            // Turns the events into short words such as "+D@0" for an insertion and "-v@11" for a
            // deletion, with a break written as \n, so one comparison covers text, place and
            // order. Caret moves are left out here and checked by the last event.
            for (const Told &event : std::as_const(told)) {
                if (event.type == QAccessible::TextInserted)
                    heard << QStringLiteral("+%1@%2").arg(event.text == QLatin1String("\n") ? QStringLiteral("\\n") : event.text).arg(event.at);
                else if (event.type == QAccessible::TextRemoved)
                    heard << QStringLiteral("-%1@%2").arg(event.text).arg(event.at);
            }
            QCOMPARE(heard, (QStringList{"+D@0", "+e@1", "+a@2", "+r@3", "+ @4", "+S@5", "+a@6", "+m@7", "+\\n@8", "+L@9", "+o@10", "+v@11", "-v@11"}));
            QVERIFY(!told.isEmpty());
            // The caret move has to come after the deletion of "v", with the position the caret
            // then has, 11. A reader that heard the move first would ask about text that is about
            // to change.
            QCOMPARE(std::pair(int(told.last().type), told.last().at), std::pair(int(QAccessible::TextCaretMoved), 11));
        }

        // "Sam" made bold by the button: a bold run from 5 to 8, the text around it not bold.
        text->setSelection(0, 5, 8);
        // The selection made through the interface must be the control's own, since the Bold
        // button works on the control's selection.
        QCOMPARE(control.textCursor().selectedText(), QStringLiteral("Sam"));
        int selectionStart = 0;
        int selectionEnd = 0;
        text->selection(0, &selectionStart, &selectionEnd);
        QCOMPARE(std::pair(selectionStart, selectionEnd), std::pair(5, 8));
        // Taken as the first tool button of the bar; the name is checked right after, so a new
        // order of buttons fails here and not in the attributes below.
        auto *bold = control.buttonBar()->findChildren<QToolButton *>().value(0);
        QVERIFY(bold && bold->accessibleName() == QLatin1String("Bold"));
        bold->click();
        // The attributes come with the run they hold for: the question at offset 6 is answered for
        // the whole of "Sam", 5 to 8.
        QString attributes = text->attributes(6, &start, &end);
        QVERIFY2(attributes.contains(QStringLiteral("font-weight:bold;")), qPrintable(attributes));
        QVERIFY2(attributes.contains(QStringLiteral("text-align:left;")), qPrintable(attributes));
        QCOMPARE(std::pair(start, end), std::pair(5, 8));
        // Offset 1 lies in "Dear ", which ends where the bold begins, so its run is 0 to 5.
        attributes = text->attributes(1, &start, &end);
        QVERIFY2(attributes.contains(QStringLiteral("font-weight:normal;")), qPrintable(attributes));
        QCOMPARE(std::pair(start, end), std::pair(0, 5));

        // Edited by a reader: the document changes, and the caret stands after what came.
        text->setCursorPosition(0);
        QCOMPARE(control.textCursor().position(), 0);
        // The text is now "My Dear Sam", a break at 11, and "Lo" at 12 and 13.
        read->editableTextInterface()->insertText(0, QStringLiteral("My "));
        // The end of the range is not included: 12 to 14 removes the two letters of "Lo" and
        // leaves the empty second paragraph, with the caret at 12.
        read->editableTextInterface()->deleteText(12, 14);
        QCOMPARE(control.document().body()->toPlainText(), QStringLiteral("My Dear Sam\n"));
        QCOMPARE(text->cursorPosition(), 12);
    }

    // Moves the caret through three paragraphs and over a change of font and compares the status
    // label and the font box after each move, so a display that is refreshed only by typing would
    // fail.
    void statusAndFontFollowTheCaret()
    {
        RichTextControl control;
        control.resize(800, 600);
        typeKeys(control, QStringLiteral("one"));
        pressKey(control, Qt::Key_Return);
        typeKeys(control, QStringLiteral("two"));
        pressKey(control, Qt::Key_Return);
        typeKeys(control, QStringLiteral("three"));
        auto *status = control.statusBar()->findChild<QLabel *>();
        QVERIFY2(status->text().contains(QStringLiteral("Line 3 ")), qPrintable(status->text()));
        auto *font = control.buttonBar()->findChild<QFontComboBox *>(QStringLiteral("cboFont"));
        const QString documentFont = control.document().body()->defaultFont().family();
        // Both sides go through QFont, so the same family name is compared in the form Qt gives
        // it.
        QCOMPARE(font->currentFont().family(), QFont(documentFont).family());

        // A word in another font: the box follows the caret into it and out of it again.
        QTextCursor cursor = control.textCursor();
        cursor.movePosition(QTextCursor::StartOfBlock);
        // The paragraph is selected from its start to its end, and the format is merged into it,
        // so the word keeps what else it has and gains a font of its own.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat courier;
        courier.setFontFamilies({QStringLiteral("Liberation Mono")});
        cursor.mergeCharFormat(courier);
        // Leaves the caret behind the last letter, inside the other font, with nothing selected;
        // the box then has one font to name.
        cursor.clearSelection();
        control.setTextCursor(cursor);
        QCOMPARE(font->currentFont().family(), QFont(QStringLiteral("Liberation Mono")).family());
        cursor.movePosition(QTextCursor::Start);
        control.setTextCursor(cursor);
        QCOMPARE(font->currentFont().family(), QFont(documentFont).family());
        QVERIFY2(status->text().contains(QStringLiteral("Line 1 ")), qPrintable(status->text()));
    }

    // The two names have the letter in different places: in the first it ends the word, in the
    // second it is the third of six. Both places matter, because Arabic letters change their shape
    // with their neighbours.
    void scriptDrawnInOneFaceOnThePage_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("name");
        // Urdu words with the heh goal, which the page's fonts lack of all the Arabic letters.
        const QString juma = QStringLiteral("\u062C\u0645\u0639\u06C1");
        const QString chaudhry = QStringLiteral("\u0686\u0648\u06C1\u062F\u0631\u06CC");
        QTest::newRow("typed, juma") << true << juma;
        QTest::newRow("typed, chaudhry") << true << chaudhry;
        QTest::newRow("a stored letter, chaudhry") << false << chaudhry;
    }

    // A name of Arabic script on the designer's page comes from one face, its letters joined, as
    // it is typed and in a stored letter opened; the letter keeps the fonts it names, and opening
    // it changes nothing.
    void scriptDrawnInOneFaceOnThePage()
    {
        QFETCH(bool, typed);
        QFETCH(QString, name);
        RichTextControl control;
        control.resize(800, 600);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        // Counts the document's change signals from the start, so that opening, and later drawing,
        // can be shown to cause none.
        QSignalSpy changed(&control.document(), &RichTextDocument::changed);
        if (typed) {
            control.focusText();
            typeKeys(control, QStringLiteral("Dear ") + name);
            QCOMPARE(control.document().body()->toPlainText(), QStringLiteral("Dear ") + name);
        } else {
            // The letter is made and saved by a document of its own and reaches the control as
            // stored bytes, the way a letter from a file or a record does.
            RichTextDocument stored;
            QTextCursor(stored.body()).insertText(QStringLiteral("Dear ") + name);
            QVERIFY(control.document().load(stored.save()));
            // A letter just opened must not count as changed and must have nothing to undo, or
            // closing it would ask to save and Undo would empty it.
            QCOMPARE(changed.count(), 0);
            QCOMPARE(control.document().undoKind(), int(RichTextDocument::NoUndo));
        }
        // The typed rows have counted changes already. The number is taken before the page is
        // drawn and compared after it.
        const int changes = changed.count();
        QStringList pieces;
        // Lists the pieces of text the viewport draws. A word whose letters come from two faces is
        // drawn in several pieces, while one face gives the word as one.
        for (const DrawnTexts::Text &piece : DrawnTexts::of(*control.findChild<QGraphicsView *>()->viewport())) {
            // Empty pieces are dropped first, since an empty string is contained in any text.
            // "Dear" is not part of the name and falls out as well.
            if (!piece.text.trimmed().isEmpty() && name.contains(piece.text.trimmed()))
                pieces << piece.text.trimmed();
        }
        QCOMPARE(pieces, QStringList{name});
        // The face used on the screen is a matter of drawing alone; written into the letter it
        // would replace the fonts the letter names.
        QVERIFY2(!control.document().save().contains("Noto Sans Arabic"), control.document().save().constData());
        QCOMPARE(changed.count(), changes);
    }

    // A card of 5 by 3.5 inches is 7200 by 5040 twips. The size set on the document must reach
    // both the text body, which breaks the pages, and the page model, which is drawn.
    void pageGeometry()
    {
        RichTextDocument document;
        document.setPage(ReportDoc::PageGeometry{7200, 5040, 360, 360, 360, 360});
        QCOMPARE(document.body()->pageSize(), QSizeF(7200, 5040));
        const ReportDoc::Document model = document.pageModel();
        QCOMPARE(model.pages.first().size, QSizeF(7200, 5040));
    }

    // Pairs each format with a file name. The ending is for the eye, as the format itself is
    // passed to both saving and loading.
    void formats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("RTF") << int(RichTextDocument::Rtf) << "card.rtf";
        QTest::newRow("complete copy") << int(RichTextDocument::CompleteCopy) << "card.abc";
        QTest::newRow("HTML") << int(RichTextDocument::Html) << "card.html";
        QTest::newRow("Word DOC") << int(RichTextDocument::WordDoc) << "card.doc";
    }
    // Writes a letter with bold text, a field with data and a picture, reads it into a second
    // document, and checks what each format has to keep.
    void formats()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        RichTextDocument document;
        QTextCursor cursor(document.body());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(14);
        cursor.insertText(QStringLiteral("Dear "), bold);
        document.insertField(cursor, QStringLiteral("<Guest's Name Here>"));
        // The number of the field is asked for and not assumed; 0 as the start gives the first
        // field in the text.
        document.setFieldData(document.nextField(0), QStringLiteral("<Guest's Name Here>"));
        QVERIFY(document.insertPicture(cursor, richTestPicture(Qt::blue)));
        document.setPage(ReportDoc::PageGeometry{12240, 15840, 1000, 1100, 1200, 1300});
        // The plain text holds one placeholder character for the picture, so a picture lost on the
        // way changes this text too.
        const QString before = document.body()->toPlainText();

        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QVERIFY(document.saveFile(path, 0, format));
        RichTextDocument read;
        // The reading document is pointed to the folder of the saved file before it loads, so what
        // lies beside the file can be found.
        QVERIFY(read.setViewImagePath(dir.path()));
        QVERIFY2(read.loadFile(path, 0, format), qPrintable(read.error()));
        QCOMPARE(read.body()->toPlainText(), before);
        const QTextCursor first = read.body()->find(QStringLiteral("Dear"));
        // The find leaves "Dear" selected, and the format read is that of the selection's last
        // letter.
        QCOMPARE(first.charFormat().fontWeight(), int(QFont::Bold));
        bool picture = false;
        // The whole letter is one paragraph, so walking the pieces of the first block is enough. A
        // piece counts only when its name also leads to a real image; a bare reference to a lost
        // picture does not.
        for (auto it = read.body()->begin().begin(); !it.atEnd(); ++it)
            picture = picture || (it.fragment().charFormat().isImageFormat()
                                  && !ReportDoc::pictureImage(*read.body(), it.fragment().charFormat().toImageFormat().name()).isNull());
        QVERIFY(picture);
        // Field numbers and their data are asked of the formats other than HTML.
        if (format != RichTextDocument::Html) {
            QCOMPARE(read.nextField(0), 1);
            QCOMPARE(read.fieldData(1), QStringLiteral("<Guest's Name Here>"));
        }
        if (format == RichTextDocument::CompleteCopy)
            QCOMPARE(read.page().left, 1000.0);
        // The stored form (RTF from memory) keeps the picture whatever the file was.
        QVERIFY(read.rtf().contains(QStringLiteral("\\pict")));
    }

    // Sets six page values, saves to three formats and reads them back. The values all differ, so
    // two that changed places on the way would be noticed.
    void pageAttributes()
    {
        RichTextDocument document;
        QTextCursor(document.body()).insertText(QStringLiteral("x"));
        const double values[6] = {12240, 15840, 1440, 720, 1080, 360};
        for (int i = 0; i < 6; ++i)
            document.setLoadSaveAttribute(i, values[i]);
        QTemporaryDir dir;
        QVERIFY(document.saveFile(dir.filePath(QStringLiteral("a.rtf")), 0, RichTextDocument::Rtf));
        QVERIFY(document.saveFile(dir.filePath(QStringLiteral("a.html")), 0, RichTextDocument::Html));
        QVERIFY(document.saveFile(dir.filePath(QStringLiteral("a.txt")), 0, RichTextDocument::PlainText));
        RichTextDocument read;
        // The same document reads one file after the other, as the editor does when another letter
        // is opened.
        for (const char *name : {"a.rtf", "a.html"}) {
            QVERIFY(read.loadFile(dir.filePath(QLatin1String(name)), 0,
                                  QByteArray(name).endsWith("rtf") ? RichTextDocument::Rtf : RichTextDocument::Html));
            for (int i = 0; i < 6; ++i)
                QCOMPARE(read.loadSaveAttribute(i), values[i]);
        }
        // Plain text has no place for page values. The document still holds those of the HTML file
        // here, so the zeros show that loading clears what came before.
        QVERIFY(read.loadFile(dir.filePath(QStringLiteral("a.txt")), 0, RichTextDocument::PlainText));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(read.loadSaveAttribute(i), 0.0);
    }

    // The first two rows hold the same word and must give the same text, with the mark at the
    // front dropped. In the third, a lone 0xE9 before a space is not valid UTF-8, so the bytes are
    // read as Windows-1252, where 0x80 is the euro sign.
    void plainText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("café");
        // The literal is split in two because a hex escape runs on as long as hex digits follow:
        // written together, the "ca" of the word would be taken into the escape before it.
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbf" "caf\xc3\xa9") << QString::fromUtf8("café");
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80") << QString::fromUtf8("café €");
    }
    void plainText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        RichTextDocument document;
        QVERIFY(document.load(bytes, RichTextDocument::PlainText));
        QCOMPARE(document.body()->toPlainText(), text);
        // Saving writes UTF-8 without a mark, whatever the text was read from, so the third row
        // comes out in other bytes than it went in.
        QCOMPARE(document.save(RichTextDocument::PlainText), text.toUtf8());
    }

    void notInItsFormatLeavesTheDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::newRow("text named .rtf") << QByteArray("not rich text") << int(RichTextDocument::Rtf);
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("Word 97-2003 binary") << QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00", 10) << int(RichTextDocument::WordDoc);
    }
    // A refused load must be told by its return value and by a reason, and must leave the text as
    // it was. A loader that cleared the document before looking at the bytes would lose "kept".
    void notInItsFormatLeavesTheDocument()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        RichTextDocument document;
        QTextCursor(document.body()).insertText(QStringLiteral("kept"));
        QVERIFY(!document.load(bytes, format));
        QCOMPARE(document.body()->toPlainText(), QStringLiteral("kept"));
        QVERIFY(!document.error().isEmpty());
    }

    // A stored letter can lie behind a few bytes that belong to someone else. Saving at offset 4
    // must leave the first four alone, and loading from the same offset must skip them.
    void saveAtAnOffsetKeepsWhatLiesBefore()
    {
        RichTextDocument document;
        QTextCursor(document.body()).insertText(QStringLiteral("own format"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.abc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x17\x00\x00\x00", 4));
        file.close();
        QVERIFY(document.saveFile(path, 4, RichTextDocument::Rtf));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Ten bytes are compared: the four from before and the six of the RTF opening. This shows
        // that the letter starts right at the offset, without a gap.
        QVERIFY(bytes.startsWith(QByteArray("\x17\x00\x00\x00{\\rtf1", 10)));
        RichTextDocument read;
        QVERIFY(read.loadFile(path, 4, RichTextDocument::Rtf));
        QCOMPARE(read.body()->toPlainText(), QStringLiteral("own format"));
    }

    // Takes four fields through insertion, numbering, typing at their edges, selection and
    // deletion. A field's text must stay whole throughout: it changes by being removed as a unit
    // and not letter by letter.
    void mergeFields()
    {
        RichTextControl control;
        RichTextDocument &document = control.document();
        typeKeys(control, QStringLiteral("Dear "));
        for (const QString &placeholder : {QStringLiteral("<Guest's Name Here>"), QStringLiteral("<Menu Selection>"),
                                           QStringLiteral("<Table#>"), QStringLiteral("<Seat#>")}) {
            QVERIFY(control.insertField(placeholder));
            typeKeys(control, QStringLiteral(" "));
        }
        QCOMPARE(document.body()->toPlainText(),
                 QStringLiteral("Dear <Guest's Name Here> <Menu Selection> <Table#> <Seat#> "));
        QList<int> ids;
        // Starting from 0 and asking for the next field until 0 comes back visits the fields in
        // the order of the text; 0 is therefore never the number of a field.
        for (int id = document.nextField(0); id != 0; id = document.nextField(id))
            ids.append(id);
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(document.fieldText(3), QStringLiteral("<Table#>"));

        // Typing inside a field is refused; at its end the text goes outside it.
        const auto [start, end] = document.fieldRange(1);
        QTextCursor cursor(document.body());
        // Position 8 is well inside the field, so the key must be dropped without a trace.
        cursor.setPosition(start + 3);
        control.setTextCursor(cursor);
        typeKeys(control, QStringLiteral("x"));
        QCOMPARE(document.fieldText(1), QStringLiteral("<Guest's Name Here>"));
        // Position 24 touches the field but is outside it. The "!" goes in here without becoming
        // part of the field, so the next merge would not overwrite it.
        cursor.setPosition(end);
        control.setTextCursor(cursor);
        typeKeys(control, QStringLiteral("!"));
        QCOMPARE(document.fieldText(1), QStringLiteral("<Guest's Name Here>"));
        QVERIFY(document.body()->toPlainText().startsWith(QStringLiteral("Dear <Guest's Name Here>! ")));
        // Backspace at a field's end would cut into it: refused.
        cursor.setPosition(document.fieldRange(2).second);
        control.setTextCursor(cursor);
        pressKey(control, Qt::Key_Backspace);
        QCOMPARE(document.fieldText(2), QStringLiteral("<Menu Selection>"));

        // A clicked field becomes current and selected; it goes whole, in one undo step.
        emit control.fieldClicked(2);
        QCOMPARE(control.currentField(), 2);
        QCOMPARE(control.selectedText(), QStringLiteral("<Menu Selection>"));
        QVERIFY(control.deleteCurrentField());
        // 0 says that no field is current. Keeping the old number would let a second delete act on
        // a field that is gone.
        QCOMPARE(control.currentField(), 0);
        QVERIFY(!document.body()->toPlainText().contains(QStringLiteral("<Menu Selection>")));
        QCOMPARE(document.undoKind(), int(RichTextDocument::Deletion));
        control.undo();
        QVERIFY(document.body()->toPlainText().contains(QStringLiteral("<Menu Selection>")));
    }

    void cutAndPasteKeepAField()
    {
        RichTextControl control;
        RichTextDocument &document = control.document();
        typeKeys(control, QStringLiteral("A "));
        QVERIFY(control.insertField(QStringLiteral("<Guest's Name Here>")));
        document.setFieldData(1, QStringLiteral("<Guest's Name Here>"));
        typeKeys(control, QStringLiteral(" B"));
        // "A " takes 2 characters and the field 19, so 22 also takes in the space behind it and
        // leaves "B" as the only text.
        control.setSelection(0, 22);
        control.clipboard(RichTextControl::Cut);
        // The field must be gone from the document's own list as well, or the paste would find its
        // number taken.
        QCOMPARE(document.nextField(0), 0);
        control.setSelection(-1, 0);
        control.clipboard(RichTextControl::Paste);
        // The pasted field has its old number again, and text and data came along with it, though
        // plain clipboard text could carry neither number nor data.
        QCOMPARE(document.nextField(0), 1);
        QCOMPARE(document.fieldText(1), QStringLiteral("<Guest's Name Here>"));
        QCOMPARE(document.fieldData(1), QStringLiteral("<Guest's Name Here>"));
    }

    // Fields 1 and 3 carry the same data, and the later one is returned. Upper and lower case must
    // agree, and 0 says that there is no such field.
    void findFieldGivesTheLastMatch()
    {
        RichTextDocument document;
        QTextCursor cursor(document.body());
        QCOMPARE(document.findField(QStringLiteral("<Guest's Name Here>")), 0);
        for (const QString &text : {QStringLiteral("<Guest's Name Here>"), QStringLiteral("<Table#>"), QStringLiteral("<Guest's Name Here>")}) {
            QVERIFY(document.insertField(cursor, text));
            cursor.insertText(QStringLiteral(" "));
        }
        document.setFieldData(1, QStringLiteral("<Guest's Name Here>"));
        document.setFieldData(3, QStringLiteral("<Guest's Name Here>"));
        QCOMPARE(document.findField(QStringLiteral("<Guest's Name Here>")), 3);
        QCOMPARE(document.findField(QStringLiteral("<guest's name here>")), 0);
    }

    // Builds three steps, typing, a deletion and a colour, and walks back and forth over them. The
    // text goes from "Hello" to "Hell", and the red falls on its first two letters.
    void undoKinds()
    {
        RichTextControl control;
        RichTextDocument &document = control.document();
        QCOMPARE(document.undoKind(), 0);
        typeKeys(control, QStringLiteral("Hello"));
        QCOMPARE(document.undoKind(), int(RichTextDocument::Input));
        pressKey(control, Qt::Key_Backspace);
        QCOMPARE(document.undoKind(), int(RichTextDocument::Deletion));
        control.setSelection(0, 2);
        control.setTextColor(Qt::red);
        QCOMPARE(document.undoKind(), int(RichTextDocument::Formatting));
        control.undo();
        // Undo and redo have their own numbers for the same steps: the colour just taken back is
        // reported as 12 for redo, and the deletion, after the next undo, as 11.
        QCOMPARE(document.redoKind(), 12);
        control.undo();
        QCOMPARE(document.redoKind(), 11);
        QCOMPARE(document.undoKind(), int(RichTextDocument::Input));
        control.redo();
        QCOMPARE(document.undoKind(), int(RichTextDocument::Deletion));
        QCOMPARE(document.body()->toPlainText(), QStringLiteral("Hell"));
        // With the deletion done again, the colour is the next step to redo, hence 12 once more.
        QCOMPARE(document.redoKind(), 12);
        control.redo();
        QCOMPARE(control.document().body()->find(QStringLiteral("He")).charFormat().foreground().color(), QColor(Qt::red));
        QCOMPARE(document.redoKind(), 0);
    }

    // Works through the table commands on one table. The commands act on the cell or selection of
    // the control's caret, so each is led in by placing the caret.
    void tables()
    {
        RichTextControl control;
        RichTextDocument &document = control.document();
        QVERIFY(control.canInsertTable());
        QVERIFY(control.insertTable(2, 3));
        // The table holding the caret has the number 1; a caret outside any table gives 0, as the
        // end of the test checks.
        QCOMPARE(control.tableId(), 1);
        QVERIFY(!control.canInsertTable()); // no table in a table
        QTextTable *table = RichTextDocument::tableAt(control.textCursor());
        // Each cell's text names its row and column, so the later checks can tell from the text
        // which cells were chosen or removed.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(r).arg(c));
        control.setTextCursor(table->cellAt(1, 1).firstCursorPosition());
        control.selectRow();
        int firstRow = -1, rows = 0, firstColumn = -1, columns = 0;
        control.textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        // The order is first row, number of rows, first column, number of columns: row 1 alone,
        // over its three columns.
        QCOMPARE(QList<int>({firstRow, rows, firstColumn, columns}), QList<int>({1, 1, 0, 3}));
        control.setTextCursor(table->cellAt(1, 2).firstCursorPosition());
        // 2 adds the row below the caret's. The caret is in row 1, so the new and empty row is row
        // 2.
        QVERIFY(control.insertRow(2));
        QCOMPARE(table->rows(), 3);
        QVERIFY(table->cellAt(2, 0).firstCursorPosition().block().text().isEmpty());
        control.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        control.selectCell();
        QCOMPARE(control.selectedText(), QStringLiteral("r0c0"));
        QVERIFY(control.insertColumn(1));
        QCOMPARE(table->columns(), 4);
        QVERIFY(control.deleteColumn());
        QCOMPARE(table->columns(), 3);
        control.selectTable();
        // With the whole table selected, deleting its rows removes the table itself; an empty
        // table is not left behind.
        QVERIFY(control.deleteRows());
        QCOMPARE(control.tableId(), 0);
        QVERIFY(!document.body()->toPlainText().contains(QStringLiteral("r1c1")));
    }

    // Types into the header and follows it into the stored text. Keys go to the active part, so
    // the part has to be made active first.
    void headerAndFooter()
    {
        RichTextControl control;
        QCOMPARE(control.document().headerFooter(), 0);
        // The header document exists only once a header has been asked for, which is why it is
        // checked before it is used.
        control.document().setHeaderFooter(5);
        QVERIFY(control.document().header());
        control.activatePart(RichTextControl::HeaderPart);
        QCOMPARE(control.activePart(), int(RichTextControl::HeaderPart));
        typeKeys(control, QStringLiteral("Top"));
        QCOMPARE(control.document().header()->toPlainText(), QStringLiteral("Top"));
        // Switching to the Normal view gives the keys back to the main text, while the header
        // keeps what was typed.
        control.setViewMode(RichTextControl::Normal);
        QCOMPARE(control.activePart(), int(RichTextControl::MainText));
        RichTextDocument read;
        QVERIFY(read.setRtf(control.document().rtf()));
        QCOMPARE(read.header()->toPlainText(), QStringLiteral("Top"));
    }

    // Draws a page and reads one dot where text and picture overlap, then checks that the
    // picture's place survives the stored form.
    void fixedPictureIsDrawnInFront()
    {
        RichTextDocument document;
        QTextCursor(document.body()).insertText(QStringLiteral("text under"));
        QVERIFY(document.insertFixedPicture(richTestPicture(QColor(0, 200, 0)), QPointF(1000, 1000)));
        const ReportDoc::Document model = document.pageModel();
        const QImage image = ReportDoc::renderPage(model.pages.first(), 72);
        // Two dots in from the corner, the pixel is clear of the blended edge, so the exact colour
        // can be asked for.
        QCOMPARE(image.pixelColor(52, 52), QColor(0, 200, 0)); // 1,000 twips is 50 dots at 72 dpi
        RichTextDocument read;
        QVERIFY(read.setRtf(document.rtf()));
        QCOMPARE(read.fixedPictures().size(), 1);
        QCOMPARE(read.fixedPictures().first().rect.topLeft(), QPointF(1000, 1000));
    }

    // Checks the Insert key in its two meanings, and then that zoom and ruler unit show up where
    // the user sees them.
    void keysAndViews()
    {
        RichTextControl control;
        QCOMPARE(control.viewMode(), int(RichTextControl::CenteredPage));
        pressKey(control, Qt::Key_Insert);
        QVERIFY(control.overwriteMode());
        typeKeys(control, QStringLiteral("ab"));
        control.setSelection(0, 0);
        typeKeys(control, QStringLiteral("X"));
        // Overwriting at the start replaces "a" with "X" and leaves "b"; at the end of the text,
        // where "ab" was typed, there was nothing to replace.
        QCOMPARE(control.document().body()->toPlainText(), QStringLiteral("Xb"));
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        pressKey(control, Qt::Key_Insert, Qt::ShiftModifier);
        // Shift+Insert pastes. The overwrite mode must stay as it was, or the paste would also
        // have switched it.
        QVERIFY(control.overwriteMode());
        QVERIFY(control.document().body()->toPlainText().contains(QStringLiteral("pasted")));
        control.setZoom(75);
        QCOMPARE(control.zoom(), 75);
        QVERIFY(control.statusBar()->text().contains(QStringLiteral("75%")));
        control.setRulerUnit(1);
        QCOMPARE(control.ruler()->unit(), 1);
    }

    // The editing view's dashed frame (drawn around the focused text item) frames every page, not
    // only the part the text fills.
    void pageFrameCoversThePages()
    {
        RichTextControl control;
        control.resize(900, 1200);
        control.show();
        typeKeys(control, QStringLiteral("ab"));
        QGraphicsTextItem *body = nullptr;
        // The scene may hold other text items, such as a header, so the one that shows the
        // document's body is picked out.
        for (QGraphicsItem *item : control.findChild<QGraphicsView *>()->scene()->items()) {
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->document() == control.document().body())
                body = text;
        }
        QVERIFY(body);
        const ReportDoc::PageGeometry page = control.document().page();
        // Two letters fill a fraction of the page, yet the item's rectangle is a full page, in the
        // same twips as the page geometry.
        QCOMPARE(body->boundingRect(), QRectF(0, 0, page.width, page.height));
        richTestLetter(control);
        QVERIFY(control.document().pageCount() > 1);
        // The pages lie one under the other without a gap in this rectangle, so its height is the
        // page height times their number.
        QCOMPARE(body->boundingRect(), QRectF(0, 0, page.width, page.height * control.document().pageCount()));
    }

    // Positions are those of the sentence built by richTestSearchText, and -1 stands for nothing
    // found. A search from 1 skips the match inside the field at 11 and gives 19; one for whole
    // words from 20 passes "subtable" and starts again at the top.
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");
        QTest::newRow("any case from the start") << "table" << false << false << 0 << 0;
        QTest::newRow("passes over the field") << "table" << false << false << 1 << 19;
        QTest::newRow("match case") << "table" << true << false << 0 << 19;
        QTest::newRow("inside a word") << "table" << false << false << 25 << 32;
        QTest::newRow("whole words wrap to the top") << "table" << false << true << 20 << 0;
        QTest::newRow("only inside the field") << "Table#" << false << false << 0 << -1;
        QTest::newRow("absent") << "chair" << false << false << 0 << -1;
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(int, from);
        QFETCH(int, found);
        RichTextDocument document;
        richTestSearchText(document);
        QTextCursor caret(document.body());
        // A caret without a selection: the search looks from this position on, and a match that
        // begins right there counts.
        caret.setPosition(from);
        const QTextCursor match = document.find(caret, {text, matchCase, wholeWords});
        // No match comes back as a null cursor, turned into -1 here so that both cases fit the one
        // column.
        QCOMPARE(match.isNull() ? -1 : match.selectionStart(), found);
        if (found >= 0)
            QCOMPARE(match.selectedText().toLower(), text.toLower());
    }

    // The three matches are at 0, 19 and 32; with matching case the first falls away and 2 are
    // left. The replacement "tables" contains the search text, so a search that went back over
    // what it had just written would not end.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");
        QTest::newRow("every match but the field") << "table" << false << "desk" << 3 << "desk one <Table#> desk two subdesk";
        QTest::newRow("match case") << "table" << true << "desk" << 2 << "Table one <Table#> desk two subdesk";
        QTest::newRow("replacement holds the text") << "table" << false << "tables" << 3
                                                    << "tables one <Table#> tables two subtables";
        QTest::newRow("nothing found") << "chair" << false << "desk" << 0 << "Table one <Table#> table two subtable";
    }

    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(QString, with);
        QFETCH(int, count);
        QFETCH(QString, result);
        RichTextDocument document;
        richTestSearchText(document);
        const QString before = document.body()->toPlainText();
        QCOMPARE(document.replaceAll(document.body(), {text, matchCase, false}, with), count);
        QCOMPARE(document.body()->toPlainText(), result);
        QCOMPARE(document.fieldText(document.nextField(0)), QStringLiteral("<Table#>"));
        // The replacements together are one step, so a single undo has to bring back the whole
        // text and not only the last match.
        if (count > 0) {
            QCOMPARE(document.undoKind(), int(RichTextDocument::Input));
            document.undo();
            QCOMPARE(document.body()->toPlainText(), before);
        }
    }

    // The match begins right where the field ends. The field takes the places 0 to 7, and must
    // still end there after the replacement, with the new word behind it.
    void replacementNextToAFieldStaysOutsideIt()
    {
        RichTextDocument document;
        QTextCursor cursor(document.body());
        QVERIFY(document.insertField(cursor, QStringLiteral("<Seat#>")));
        cursor.insertText(QStringLiteral("seat"));
        QCOMPARE(document.replaceAll(document.body(), {QStringLiteral("seat"), false, false}, QStringLiteral("chair")), 1);
        QCOMPARE(document.body()->toPlainText(), QStringLiteral("<Seat#>chair"));
        QCOMPARE(document.fieldRange(document.nextField(0)), std::make_pair(0, 7));
    }

    void findAndReplaceDialogs()
    {
        ScriptedPrompts prompts;
        RichTextControl control;
        richTestSearchText(control.document());
        control.setSelection(0, 0);
        QList<int> selections;
        // The function is called with the dialog in place of showing it, and presses its buttons.
        // It writes to locals of this test, so the test must not end while it is installed.
        setRichTextDialogShow([&](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(QStringLiteral("table"));
            // One press more than there are matches, so the fourth shows the search going round to
            // the top without a message.
            for (int i = 0; i < 4; ++i) {
                dialog.findChild<QPushButton *>(QStringLiteral("btnFindNext"))->click();
                selections << control.selectionStart();
            }
        });
        control.findDialog(1);
        QCOMPARE(selections, (QList<int>{0, 19, 32, 0}));
        QVERIFY(prompts.shown.isEmpty());

        // Replace: the selected match is replaced and the next one selected; Replace All the rest.
        setRichTextDialogShow([&](QDialog &dialog) {
            // A check that fails in here leaves the function only, and the test goes on after the
            // dialog has closed.
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace"));
            // The last search left "Table" at the top selected, and the dialog takes the selected
            // text as its search text.
            QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("txtFind"))->text(), QStringLiteral("Table"));
            dialog.findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(QStringLiteral("Desk"));
            dialog.findChild<QPushButton *>(QStringLiteral("btnReplace"))->click();
            // "Desk" is one letter shorter than "Table", so the next match has moved from 19 to
            // 18.
            QCOMPARE(control.selectionStart(), 18);
            dialog.findChild<QPushButton *>(QStringLiteral("btnReplaceAll"))->click();
        });
        control.findDialog(2);
        QCOMPARE(control.document().body()->toPlainText(), QStringLiteral("Desk one <Table#> Desk two subDesk"));
        // One match was replaced singly before, so two are left to be counted. This is the only
        // message so far; the searches that went round gave none.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("2 replacements were made.")});

        setRichTextDialogShow([&](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(QStringLiteral("chair"));
            dialog.findChild<QPushButton *>(QStringLiteral("btnFindNext"))->click();
        });
        control.findDialog(1);
        QCOMPARE(prompts.texts().last(), QStringLiteral("The search text was not found."));
        // Takes the function out, since it refers to locals that end with this test.
        setRichTextDialogShow(nullptr);
    }

    // Gives two paragraphs different indents, selects both, and changes only the alignment in the
    // dialog. A dialog that wrote back all its fields would give the second paragraph the indent
    // of the first.
    void paragraphDialogChangesOnlyWhatWasChanged()
    {
        RichTextControl control;
        QTextCursor cursor = control.textCursor();
        QTextBlockFormat indented;
        indented.setLeftMargin(720); // indents are held in twips
        cursor.setBlockFormat(indented);
        cursor.insertText(QStringLiteral("First"));
        // A fresh format is passed because a new paragraph would otherwise take over the indent of
        // the one before.
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("Second"));
        control.setSelection(0, -1);
        {
            RichTextParagraphDialog dialog(control);
            // With both paragraphs selected the dialog shows the value of the first: 720 twips are
            // half an inch.
            QCOMPARE(dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnLeft"))->value(), 0.5);
            dialog.findChild<QComboBox *>(QStringLiteral("cboAlignment"))->setCurrentIndex(1);
            dialog.apply();
        }
        QTextBlock first = control.document().body()->begin();
        QCOMPARE(first.blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(first.next().blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(first.blockFormat().leftMargin(), 720.0);
        QCOMPARE(first.next().blockFormat().leftMargin(), 0.0);
        QCOMPARE(control.document().undoKind(), int(RichTextDocument::Formatting));
        {
            // Unit 1 makes the dialog count in centimetres. The entry of 2.54 is therefore one
            // inch, 1440 twips.
            control.setRulerUnit(1);
            RichTextParagraphDialog dialog(control);
            dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnLeft"))->setValue(2.54);
            dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnBefore"))->setValue(12);
            dialog.findChild<QComboBox *>(QStringLiteral("cboLineSpacing"))->setCurrentIndex(2);
            dialog.apply();
        }
        const QString rtf = control.document().rtf();
        // Both paragraphs carry the same run of codes: centred from before, the indent of 1440, 12
        // points before the paragraph as 240 twips, and double spacing as 480 in units where 240
        // is a single line.
        QCOMPARE(rtf.count(QStringLiteral("\\qc\\li1440\\sb240\\sl480\\slmult1")), 2);
        // Cancel changes nothing.
        const QString kept = control.document().rtf();
        setRichTextDialogShow([](QDialog &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("cboAlignment"))->setCurrentIndex(2);
            dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        });
        control.paragraphDialog();
        setRichTextDialogShow(nullptr);
        QCOMPARE(control.document().rtf(), kept);
    }

    // Changes a table in its dialog and follows the change into the RTF and out of it again. The
    // dialog is worked by the installed function, and is asked for its first state before it is
    // changed.
    void tableDialogKeepsBordersAndWidthInTheStoredText()
    {
        RichTextControl control;
        QVERIFY(control.insertTable(2, 3));
        setRichTextDialogShow([](QDialog &dialog) {
            QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("chkBorders"))->isChecked(), false);
            dialog.findChild<QCheckBox *>(QStringLiteral("chkBorders"))->setChecked(true);
            dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spnColumnWidth"))->setValue(2);
            dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        control.tableAttributesDialog();
        setRichTextDialogShow(nullptr);
        const QString rtf = control.document().rtf();
        QVERIFY(rtf.contains(QStringLiteral("\\trbrdrt")));
        // RTF gives the right edge of each cell, not its width. The first column ends at 2 inches,
        // 2880 twips, and the other two are 3120 wide each: 2880 + 3120 = 6000, and 6000 + 3120 =
        // 9120.
        QVERIFY(rtf.contains(QStringLiteral("\\cellx2880\\cellx6000\\cellx9120")));
        RichTextDocument read;
        QVERIFY(read.setRtf(rtf));
        // The table is the first frame inside the root frame, and its first cursor position lies
        // in the first cell, the column whose width was set.
        const QTextCursor inFirst = read.body()->rootFrame()->childFrames().first()->firstCursorPosition();
        const auto attributes = read.tableAttributes(inFirst);
        QVERIFY(attributes);
        QVERIFY(attributes->borders);
        QCOMPARE(attributes->columnWidth, 2880.0);
        // Outside a table the dialog does not open.
        control.setSelection(-1, 0);
        bool opened = false;
        setRichTextDialogShow([&](QDialog &) { opened = true; });
        control.tableAttributesDialog();
        setRichTextDialogShow(nullptr);
        QVERIFY(!opened);
    }

    void pictureKinds()
    {
        RichTextDocument document;
        QTextCursor cursor(document.body());
        // A picture Qt reads in another kind is kept as PNG.
        QVERIFY(document.insertPicture(cursor, richTestPicture(Qt::blue, "BMP")));
        QVERIFY(document.rtf().contains(QStringLiteral("\\pngblip")));
        // Bytes that are no picture give Qt's reason.
        QByteArray junk("not a picture at all");
        QBuffer buffer(&junk);
        QImageReader reader(&buffer);
        QVERIFY(reader.read().isNull());
        QVERIFY(!document.insertPicture(cursor, junk));
        QCOMPARE(document.error(), reader.errorString());
        RichTextControl control;
        QVERIFY(!control.insertImageFixed(QStringLiteral("/nonexistent/folder/picture.png"), 0, 0));
        // A file that cannot be opened is refused with a reason in the document, where a caller
        // looks for it after any failed insertion.
        QVERIFY(!control.document().error().isEmpty());
    }

    // In every copy of a merge only the last guest-name field shows the copy's name; other fields
    // keep their text, wherever in the copy the fields stand.
    void eachMergedCopyFillsItsLastGuestField_data()
    {
        // The copies follow each other as paragraphs, so the expected texts are joined by line
        // breaks. With two guest fields the first keeps its "<G>" in each copy and only the second
        // gets the name.
        QTest::addColumn<QStringList>("paragraphs"); // "@" a guest-name field, "#" another field
        QTest::addColumn<QString>("expected");
        QTest::newRow("field first") << QStringList{QStringLiteral("@ is welcome")}
                                     << QStringLiteral("Ann is welcome\nBen is welcome\nCy is welcome");
        QTest::newRow("field in a later paragraph")
            << QStringList{QStringLiteral("Dear friend"), QStringLiteral("see you, @.")}
            << QStringLiteral("Dear friend\nsee you, Ann.\nDear friend\nsee you, Ben.\nDear friend\nsee you, Cy.");
        QTest::newRow("two guest fields") << QStringList{QStringLiteral("@"), QStringLiteral("and @")}
                                          << QStringLiteral("<G>\nand Ann\n<G>\nand Ben\n<G>\nand Cy");
        QTest::newRow("another field after") << QStringList{QStringLiteral("Dear @ at #")}
                                             << QStringLiteral("Dear Ann at <T>\nDear Ben at <T>\nDear Cy at <T>");
    }
    // Builds the letter from a short pattern in which single characters stand for fields, merges
    // it for three names, and compares the text of the whole result.
    void eachMergedCopyFillsItsLastGuestField()
    {
        QFETCH(QStringList, paragraphs);
        QFETCH(QString, expected);
        const QString guest = QStringLiteral("<Guest's Name Here>");
        RichTextDocument document;
        QTextCursor cursor(document.body());
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            if (p > 0)
                cursor.insertBlock();
            // One character at a time, so text and fields are inserted in the order of the pattern
            // and the cursor always stands behind what came last.
            for (const QChar c : paragraphs.at(p)) {
                if (c != QLatin1Char('@') && c != QLatin1Char('#')) {
                    cursor.insertText(QString(c));
                    continue;
                }
                const bool isGuest = c == QLatin1Char('@');
                QVERIFY(document.insertField(cursor, isGuest ? QStringLiteral("<G>") : QStringLiteral("<T>")));
                // The cursor is behind the new field, which is already outside it, so the place
                // before it is asked for. The merge goes by this data; the visible "<G>" is
                // deliberately another text.
                document.setFieldData(document.fieldAt(cursor.position() - 1), isGuest ? guest : QStringLiteral("<Table#>"));
            }
        }
        const auto merged = document.merged(guest, {QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cy")});
        QCOMPARE(merged->body()->toPlainText(), expected);
        // Each copy starts a page of its own, so three names give three pages, however short the
        // text.
        QCOMPARE(merged->pageCount(), 3);
    }

    // Every copy of a merge looks like the document: its first paragraph keeps its own format
    // after the page break, and the picture is held once for all copies.
    void mergedCopiesKeepTheirFormatsAndShareThePicture()
    {
        // The letter has two paragraphs with different alignments and a picture, so the copies can
        // be compared with it paragraph by paragraph.
        RichTextDocument document;
        QTextCursor cursor(document.body());
        QTextBlockFormat left;
        left.setAlignment(Qt::AlignLeft);
        cursor.setBlockFormat(left);
        cursor.insertText(QStringLiteral("Dear "));
        QVERIFY(document.insertField(cursor, QStringLiteral("<Guest's Name Here>")));
        document.setFieldData(document.nextField(0), QStringLiteral("<Guest's Name Here>"));
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.insertBlock(centred);
        QVERIFY(document.insertPicture(cursor, richTestPicture(Qt::blue)));
        const auto merged = document.merged(QStringLiteral("<Guest's Name Here>"), {QStringLiteral("Ann"), QStringLiteral("Ben")});
        // The character U+FFFC stands in the plain text for the picture.
        QCOMPARE(merged->body()->toPlainText(), QStringLiteral("Dear Ann\n\uFFFC\nDear Ben\n\uFFFC"));
        QCOMPARE(merged->pageCount(), 2);
        QList<QTextBlock> blocks;
        for (QTextBlock block = merged->body()->begin(); block.isValid(); block = block.next())
            blocks << block;
        // Two copies of two paragraphs: 0 and 1 belong to the first, 2 and 3 to the second.
        // Paragraph 2 is therefore the one that carries the page break.
        QCOMPARE(blocks.size(), 4);
        // The page break is to be added to the paragraph's own format. Starting the copy with a
        // new format in its place would lose the alignment.
        QCOMPARE(blocks.at(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(blocks.at(2).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(blocks.at(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Copies of one QImage share its data and with it the cache key. Two keys here would mean
        // that the picture was decoded or stored once per copy.
        QSet<qint64> pictures;
        for (const QTextBlock &block : blocks) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    pictures << ReportDoc::pictureImage(*merged->body(), it.fragment().charFormat().toImageFormat().name()).cacheKey();
            }
        }
        QCOMPARE(pictures.size(), 1);
        // Each copy's name is a field of its own.
        QCOMPARE(merged->fieldText(merged->nextField(0)), QStringLiteral("Ann"));
        QCOMPARE(merged->fieldText(merged->nextField(merged->nextField(0))), QStringLiteral("Ben"));
    }

    // A merge of many copies, far longer than the layout takes in one step: every page, the last
    // ones included, shows its own copy laid out as a merge of that copy alone lays it out.
    void longMergePagesDrawAsTheirOwnCopies()
    {
        // The letter mixes a short paragraph holding the name with a justified one of several
        // lines, as justified text shows the smallest difference in layout.
        RichTextDocument document;
        QTextCursor cursor(document.body());
        cursor.insertText(QStringLiteral("Dear "));
        QVERIFY(document.insertField(cursor, QStringLiteral("<Guest's Name Here>")));
        document.setFieldData(document.nextField(0), QStringLiteral("<Guest's Name Here>"));
        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        cursor.insertBlock(justified);
        cursor.insertText(QStringLiteral("We are delighted to invite you to the celebration. ").repeated(12));
        QStringList names;
        // The names differ in letter and length, so a page that shows another guest's copy is
        // noticed: number 1 ends in "bb" and number 40 in "oooooo".
        for (int i = 1; i <= 40; ++i)
            names << QStringLiteral("Guest %1 ").arg(i) + QString(QChar(char16_t(u'a' + i % 26))).repeated(i % 7 + 1);
        const auto merged = document.merged(QStringLiteral("<Guest's Name Here>"), names);
        QCOMPARE(merged->pageCount(), int(names.size()));
        const ReportDoc::Document model = merged->pageModel();
        QCOMPARE(model.pageCount(), int(names.size()));
        // The first two and the last two pages are compared; the last ones would show a layout
        // that stopped before it was finished.
        for (int page : {1, 2, 39, 40}) {
            const auto alone = document.merged(QStringLiteral("<Guest's Name Here>"), {names.at(page - 1)});
            const ReportDoc::Document aloneModel = alone->pageModel();
            // A page read from the list is a copy: keep it while pointing into it.
            const ReportDoc::Page mergedPage = model.pages.at(page - 1);
            const ReportDoc::Page alonePage = aloneModel.pages.at(0);
            // std::get_if gives null when the item is of another kind, which the check below turns
            // into a failure instead of a crash.
            const auto *item = std::get_if<ReportDoc::RichTextItem>(&mergedPage.items.first());
            const auto *aloneItem = std::get_if<ReportDoc::RichTextItem>(&alonePage.items.first());
            QVERIFY(item && item->document && aloneItem && aloneItem->document);
            // Each item names its page within its own document, so the long merge and the merge of
            // one copy may give different page numbers for the same picture of the page.
            QCOMPARE(drawnRichPage(*item->document, 96, item->page), drawnRichPage(*aloneItem->document, 96, aloneItem->page));
        }
    }

    // A merge laid out a run of copies at a time draws each copy, its fixed picture included, as a
    // merge of that copy alone draws it, whatever run the copy falls in and wherever in it.
    void mergeRunsDrawEachCopyAsItsOwn()
    {
        // The letter is two pages long and has a picture at a set place on the page, so a run has
        // to get both the page breaks and the picture's page right.
        const QString guest = QStringLiteral("<Guest's Name Here>");
        RichTextDocument document;
        QTextCursor cursor(document.body());
        cursor.insertText(QStringLiteral("Dear "));
        QVERIFY(document.insertField(cursor, guest));
        document.setFieldData(document.nextField(0), guest);
        QTextBlockFormat secondPage;
        secondPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(secondPage);
        cursor.insertText(QStringLiteral("With love"));
        QVERIFY(document.insertFixedPicture(richTestPicture(QColor(0, 200, 0)), QPointF(1000, 1000)));
        const QStringList names{QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cy"), QStringLiteral("Dov"),
                                QStringLiteral("Eli")};
        // Two copies of two pages a run: runs of two, two and one.
        const ReportDoc::Document model = document.merged(guest, names, 4 * document.page().height)->pageModel();
        QCOMPARE(model.pageCount(), 10);
        for (int page = 1; page <= model.pageCount(); ++page) {
            // Page numbers count from 1 over the whole merge. For page 7, 6 / 2 = 3 gives "Dov",
            // and 6 % 2 = 0 further down gives the first page of that copy.
            const auto alone = document.merged(guest, {names.at((page - 1) / 2)});
            const ReportDoc::Document aloneModel = alone->pageModel();
            const ReportDoc::Page mergedPage = model.pages.at(page - 1);
            const ReportDoc::Page alonePage = aloneModel.pages.at((page - 1) % 2);
            const auto *item = std::get_if<ReportDoc::RichTextItem>(&mergedPage.items.first());
            const auto *aloneItem = std::get_if<ReportDoc::RichTextItem>(&alonePage.items.first());
            QVERIFY(item && item->document && aloneItem && aloneItem->document);
            QVERIFY2(drawnRichPage(*item->document, 96, item->page) == drawnRichPage(*aloneItem->document, 96, aloneItem->page),
                     qPrintable(QStringLiteral("page %1").arg(page)));
        }
    }

    // Merges beyond what the text layout places in one document (Letter pages end at some 2,100),
    // and letters whose lines or spaces ask for more than a page: every copy has its pages, in the
    // names' order, and the merge ends.
    void mergesBeyondOneLayoutKeepEveryCopy_data()
    {
        // The number of copies in the first row goes past the limit named above. In the other rows
        // the spacing is far out of range, and the pages of a copy are left to the layout, so only
        // a lower bound is checked.
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pagesEach"); // 0: as many as the layout gives a copy taller than a page
        QTest::newRow("a one-page letter for 2,200 households") << "{\\rtf1 A letter for \\par}" << 2200 << 1;
        QTest::newRow("a line spaced a mile apart, 300 copies") << "{\\rtf1 \\sl100000000 b \\par}" << 300 << 0;
        QTest::newRow("spaces of every size, 300 copies")
            << "{\\rtf1 a\\par\\sb2147483647\\sa-2147483648 c\\par\\sl-2147483648\\slmult1 d\\par\\fs2147483647 f\\par "
               "\\pard\\sl-100000000 g \\par}"
            << 300 << 0;
    }
    // Merges the letter for many names and checks that the pages agree with the merge's own count,
    // that each page points into its document, and that the names come out complete and in order.
    void mergesBeyondOneLayoutKeepEveryCopy()
    {
        QFETCH(QString, rtf);
        QFETCH(int, copies);
        QFETCH(int, pagesEach);
        const QString guest = QStringLiteral("<Guest's Name Here>");
        RichTextDocument document;
        QVERIFY(document.load(rtf.toUtf8(), RichTextDocument::Rtf));
        QTextCursor cursor(document.body());
        // The field goes behind the loaded text, so each copy carries its name at its end, after
        // the oversized spaces.
        cursor.movePosition(QTextCursor::End);
        QVERIFY(document.insertField(cursor, guest));
        document.setFieldData(document.nextField(0), guest);
        QStringList names;
        for (int i = 1; i <= copies; ++i)
            names << QStringLiteral("Guest%1").arg(i, 5, 10, QLatin1Char('0'));

        const auto merged = document.merged(guest, names);
        const ReportDoc::Document model = merged->pageModel();
        if (pagesEach > 0)
            QCOMPARE(model.pageCount(), copies * pagesEach);
        else
            QVERIFY(model.pageCount() >= copies);
        QCOMPARE(merged->pageCount(), model.pageCount());
        // The names in the order of the pages' documents, each laid out on the pages it shows.
        QStringList shown;
        const ReportDoc::RichDocument *last = nullptr;
        for (const ReportDoc::Page &page : model.pages) {
            const auto *item = std::get_if<ReportDoc::RichTextItem>(&page.items.first());
            QVERIFY(item && item->document);
            QVERIFY(item->page >= 1 && item->page <= item->document->pageCount());
            // Following pages can belong to the same document. It is read once, on its first page,
            // or its names would be counted again for each page.
            if (item->document.get() == last)
                continue;
            last = item->document.get();
            static const QRegularExpression name(QStringLiteral("Guest\\d{5}"));
            for (const QRegularExpressionMatch &match : name.globalMatch(last->body().toPlainText()))
                shown << match.captured();
        }
        QCOMPARE(shown, names);
    }

    // The pages of a merge show every picture of every copy, a picture used twice included.
    void everyPictureOfAMergeReachesItsPages_data()
    {
        // Blue twice in one letter is the case where a picture that is shared could be dropped at
        // its second place.
        QTest::addColumn<QList<QColor>>("pictures");
        QTest::newRow("one picture") << QList<QColor>{Qt::blue};
        QTest::newRow("two pictures, one of them twice") << QList<QColor>{Qt::blue, Qt::red, Qt::blue};
    }
    void everyPictureOfAMergeReachesItsPages()
    {
        QFETCH(QList<QColor>, pictures);
        RichTextDocument document;
        QTextCursor cursor(document.body());
        QVERIFY(document.insertField(cursor, QStringLiteral("<Guest's Name Here>")));
        document.setFieldData(document.nextField(0), QStringLiteral("<Guest's Name Here>"));
        // The cursor moves on with each insertion, so the pictures stand in the text in the order
        // of the list.
        for (const QColor &colour : pictures)
            QVERIFY(document.insertPicture(cursor, richTestPicture(colour)));
        const auto merged = document.merged(QStringLiteral("<Guest's Name Here>"), {QStringLiteral("Ann"), QStringLiteral("Ben")});
        const ReportDoc::Document model = merged->pageModel();
        QCOMPARE(model.pageCount(), 2);
        // The page is kept in a variable because the item and the body below are reached through
        // it.
        const ReportDoc::Page firstPage = model.pages.at(0);
        const auto *item = std::get_if<ReportDoc::RichTextItem>(&firstPage.items.first());
        QVERIFY(item && item->document);
        const QTextDocument &body = item->document->body();
        QList<QColor> shown;
        for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    shown << ReportDoc::pictureImage(body, it.fragment().charFormat().toImageFormat().name()).pixelColor(0, 0);
            }
        }
        // The document behind the first page holds both copies, so the colours are expected twice
        // over: blue, red, blue for Ann, and the same again for Ben.
        QCOMPARE(shown, pictures + pictures);
    }

    // The preview is given finished pages and has no document to edit. Its size hint has to follow
    // the zoom, or a scroll area around it would cut the page off.
    void readOnlyFace()
    {
        RichTextDocument document;
        QTextCursor(document.body()).insertText(QStringLiteral("preview"));
        RichTextPreview preview;
        preview.setPages(document.pageModel());
        preview.setZoom(50);
        const QSize half = preview.sizeHint();
        preview.setZoom(100);
        // Twice the zoom should give nearly twice the height; 1.8 leaves room for rounding and for
        // any border that does not grow.
        QVERIFY(preview.sizeHint().height() > half.height() * 1.8);
        QCOMPARE(preview.pages().pageCount(), 1);
    }
};

// Supplies the main function with a QApplication, which widgets need, and runs the slots of the
// class. The include that follows brings in the moc code, needed here because a class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(RichTextTest)
#include "tst_richtext.moc"
