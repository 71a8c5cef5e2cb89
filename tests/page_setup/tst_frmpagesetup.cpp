/*
 * Qt Test cases that open the page set-up dialog for envelopes, label sheets and stationery, work
 * its controls as a user would, and check the fields, the prompts, the document and the stored
 * rows. A test builds a PageSetupDb with its own data, printers and recorded prompts, then opens a
 * Dialog on it, presses OK or Cancel and calls finish() for the result. Where a CDocument is
 * passed in, the dialog changes it in place while it is open, so it is declared before the Dialog
 * and outlives it. Lengths are held in twips, 1440 to the inch and 56.7 to the millimetre for
 * typed values, and are rounded only when shown.
 */
#include "app/programkeys.h"
#include "page_setup/model/cdocument.h"
#include "platform/numbervalidator.h"
#include "page_setup/frmpagesetup.h"
#include "pagesetupfixture.h"
#include "support/pageroom.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Compared with the unit column of pitchChecks, where a row with any other unit clicks the
// millimetre option before it types.
const int inches = Twips::Inches;

// One opening of the dialog, shown and active, driven through its controls.
struct Dialog
{
    // Held by value, so the dialog goes away with this object. Tests declare the PageSetupDb
    // first, which means the database, printers and prompts are still there when the form is
    // destroyed.
    frmPageSetup form;
    // Keeps the result of begin(), because a constructor cannot return it. Tests check it before
    // they rely on the controls being filled.
    bool loaded = false;

    // A null document is what envelopes and an existing label sheet use; their values are then
    // read through form.document(). A paperId of 0 with a label sheet opens a new one.
    Dialog(qint32 paperId, qint32 paperType, CDocument *doc = nullptr)
    {
        // The form is loaded before it is shown, so the pages and fields are already filled when
        // the first check runs.
        loaded = form.begin(paperId, 0, paperType, doc);
        if (!showActive(form))
            qWarning("the dialog did not become active");
    }

    // Looks a control up by its object name, index in brackets included, as in "sngLabelDim(1)".
    // The default type serves checks that need no more than a QWidget, such as isEnabled() or
    // hasFocus().
    template <typename T = QWidget>
    T *get(const QString &name)
    {
        return control<T>(form, name);
    }
    // Brings the page that holds a control to the front, as the user does before using it.
    template <typename T>
    T *reveal(T *widget)
    {
        // A control outside the pages, such as the OK button, has none of them as its ancestor, so
        // the page in front stays as it is. A control on a page behind is not visible and could
        // not take the focus yet, which is why the helpers below call this first.
        auto *tabs = get<QTabWidget>(QStringLiteral("tabSetup"));
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(widget))
                tabs->setCurrentIndex(i);
        }
        return widget;
    }
    // Returns the list's texts in the order shown, so that comparisons check the order as well as
    // the content. A list without entries gives an empty QStringList.
    QStringList entries(const QString &combo)
    {
        QStringList out;
        auto *box = get<QComboBox>(combo);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Types into a field as the user does: the field has the focus and its text is replaced.
    void type(const QString &name, const QString &text)
    {
        // The field still has the focus on return. Whatever the dialog does when a field is left
        // happens at the next focus change, so most callers follow with leave(), another type() or
        // ok().
        auto *field = reveal(get<QLineEdit>(name));
        field->setFocus();
        // setText replaces the whole text in one step and emits textChanged but not textEdited.
        // Tests that need real key strokes use QTest::keyClicks instead.
        field->setText(text);
    }
    // Moves the focus out of the control that has it.
    void leave() { get<QTabWidget>(QStringLiteral("tabSetup"))->setFocus(); }
    // Passes through a control without editing it. Tests use it to show that losing the focus
    // alone changes nothing, for instance that a rounded display is not read back as the value.
    void enterAndLeave(const QString &name)
    {
        reveal(get(name))->setFocus();
        leave();
    }
    // Chooses an entry of a list as the user does.
    void choose(const QString &combo, const QString &text)
    {
        auto *box = reveal(get<QComboBox>(combo));
        // findText matches the whole text with its letter case, so "letter" would not find
        // "Letter".
        const int index = box->findText(text);
        // A missing entry records the failure and returns from choose() alone. The calling test
        // runs on, so its later checks may fail as a result.
        QVERIFY2(index >= 0, qPrintable(text));
        box->setFocus();
        box->setCurrentIndex(index);
        // setCurrentIndex called from code emits currentIndexChanged but not activated, which Qt
        // keeps for a choice made by the user. It is emitted by hand so that the dialog's handling
        // of a user's choice runs, even when the entry was already the current one.
        emit box->activated(index);
    }
    void clickWithMouse(const QString &name)
    {
        QWidget *w = reveal(get(name));
        // The focus moves before the press, so the control being left is committed first, in the
        // order a real click causes.
        w->setFocus(Qt::MouseFocusReason);
        // The point lies 6 px from the left edge at half height, on the indicator of a check box
        // or radio button. The middle of a wide button could lie beyond its caption, where a click
        // does not count.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    // OK as the Enter key presses it: the control with the focus is committed first.
    void ok() { get<QPushButton>(QStringLiteral("cmdButton(0)"))->click(); }
    // Ends the dialog without accepting it. Tests call finish() afterwards, and those that compare
    // the document with its earlier state do so after that call.
    void cancel() { get<QPushButton>(QStringLiteral("cmdButton(1)"))->click(); }
    // Passes on the paper id and the summary text, as a caller of the dialog receives them. It
    // comes after ok(), cancel() or the close box; false means that the dialog was not accepted.
    bool finish(qint32 &paperId, QString &description) { return form.finish(paperId, description); }
    // For tests that need the result but not the id or the summary. The call still matters for its
    // effect, since it completes the opening.
    bool finish()
    {
        qint32 id = 0;
        QString text;
        return form.finish(id, text);
    }
};

QVariant envelopeColumn(PageSetupDb &t, qint32 envelope, const QString &column)
{
    // The column name is put into the text because an SQL placeholder can stand for a value but
    // not for an identifier. It has to be a fixed name written in a test; the id is bound as a
    // parameter.
    return t.value(QStringLiteral("SELECT %1 FROM EnvelopeSetup WHERE EnvelopeID = ?").arg(column), {envelope});
}

QVariant labelColumn(PageSetupDb &t, qint32 labelId, const QString &column)
{
    // Works as envelopeColumn does, for label and card sheets, which share this table. TentCard
    // tells them apart: 0 for a label sheet and -1 for a card sheet.
    return t.value(QStringLiteral("SELECT %1 FROM LabelDefinitions WHERE LabelID = ?").arg(column), {labelId});
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. The tests share no members, so they do not depend on the order they run
// in. Q_OBJECT in a source file needs the .moc include at the end.
class PageSetupTest : public QObject
{
    Q_OBJECT
private slots:
    // ---- envelopes -------------------------------------------------------------------------------

    void envelopeOpensWithItsPages()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        QVERIFY(d.loaded);
        // The page numbers are the same in all the tests: 1 is the address position, 2 the label
        // set-up and 3 the margins. The kind of paper decides which of them are shown.
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Address Position"));
        QVERIFY(tabs->isTabVisible(0) && tabs->isTabVisible(1));
        QVERIFY(!tabs->isTabVisible(2) && !tabs->isTabVisible(3));
        QVERIFY(!d.get(QStringLiteral("chkMultiple"))->isVisible());
        for (const char *name : {"sngContentTopMargin", "sngContentLeftMargin", "sngReturnTopMargin", "sngReturnLeftMargin"})
            QVERIFY2(!d.get(QString::fromLatin1(name))->isEnabled(), name);
        // The empty printer name becomes the default printer; the #10 envelope shows at 2 decimals.
        QCOMPARE(d.form.document().PrinterName(), QStringLiteral("Office Laser"));
        QCOMPARE(d.entries(QStringLiteral("cboEnvelopeSizes")),
                 QStringList({"Letter", "Legal", "A4", "Envelope #10", "Custom"}));
        QCOMPARE(d.get<QComboBox>(QStringLiteral("cboEnvelopeSizes"))->currentText(), QStringLiteral("Envelope #10"));
        // The row holds 5940 twips, and 5940 / 1440 = 4.125 in, which shows as 4.12 at two
        // decimals. Without a usable printer the same height shows as 4.125, as noPrinterInstalled
        // checks.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngHeight"))->text(), QStringLiteral("4.12"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngWidth"))->text(), QStringLiteral("9.5"));
        // A listed size sets its own dimensions, so the fields are closed. They open for Custom,
        // whose number is 256.
        QVERIFY(!d.get(QStringLiteral("sngHeight"))->isEnabled());
        // Option 2 is landscape and option 1 is portrait. The same numbers are stored in the
        // Orientation column.
        QVERIFY(d.get<QRadioButton>(QStringLiteral("optOrientation(2)"))->isChecked());
        // A closed field still shows its stored distance, although the automatic position does not
        // use it.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngContentTopMargin"))->text(), QStringLiteral("2"));
    }

    // A position chosen by keys does what a click does: Custom opens its two edge fields, the
    // automatic position closes them again; Space and the arrows alike.
    void positionChosenByKeysAsByClick_data()
    {
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        // Both address groups have the same layout, so one test body serves them: index 0 is the
        // automatic position, index 1 is Custom, and the last two columns name the edge fields
        // that Custom opens.
        QTest::newRow("delivery address") << "optContentPosition(0)" << "optContentPosition(1)" << "sngContentTopMargin"
                                          << "sngContentLeftMargin";
        QTest::newRow("return address") << "optReturnAddress(0)" << "optReturnAddress(1)" << "sngReturnTopMargin"
                                        << "sngReturnLeftMargin";
    }
    void positionChosenByKeysAsByClick()
    {
        QFETCH(QString, automatic);
        QFETCH(QString, custom);
        QFETCH(QString, top);
        QFETCH(QString, left);
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        QWidget *first = d.reveal(d.get(automatic));
        first->setFocus(Qt::TabFocusReason);
        // The focus may arrive only once events have been processed, so the check is repeated for
        // a while instead of being made once.
        QTRY_VERIFY(first->hasFocus());
        // In a group of radio buttons an arrow key moves the focus and checks the button it
        // reaches, so a single Down has to do both and also open the edge fields.
        QTest::keyClick(first, Qt::Key_Down);
        QTRY_VERIFY(d.get(custom)->hasFocus());
        QVERIFY(d.get<QRadioButton>(custom)->isChecked());
        QVERIFY(d.get(top)->isEnabled() && d.get(left)->isEnabled());
        QTest::keyClick(d.get(custom), Qt::Key_Up);
        QTRY_VERIFY(first->hasFocus());
        QVERIFY(!d.get(top)->isEnabled() && !d.get(left)->isEnabled());
        // Takes the focus out of the group so that the Custom button gets it afresh below.
        // Receiving the focus does not check a button, which leaves the choice to the Space key.
        QTest::keyClick(first, Qt::Key_Tab, Qt::ShiftModifier);
        d.get(custom)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.get(custom), Qt::Key_Space);
        QVERIFY(d.get<QRadioButton>(custom)->isChecked());
        QVERIFY(d.get(top)->isEnabled() && d.get(left)->isEnabled());
    }

    // OK writes the printer, size, orientation, angle, bin, unit and both positions in one go.
    void envelopeOkStoresTheSetUp()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        // The unit is switched before anything is typed, so the 50 entered below means 50 mm and
        // not 50 in.
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->click();
        d.clickWithMouse(QStringLiteral("optContentPosition(1)"));
        // Checked before typing because the field is open for the custom position only. Text set
        // in a closed field would not show that a user can reach it.
        QVERIFY(d.get(QStringLiteral("sngContentTopMargin"))->isEnabled());
        d.type(QStringLiteral("sngContentTopMargin"), QStringLiteral("50"));
        // Leaving the field commits the typed distance before the next control is used.
        d.leave();
        d.choose(QStringLiteral("cboPaperBins"), QStringLiteral("Manual Feed"));
        d.leave();
        d.choose(QStringLiteral("cboTextAngle"), QStringLiteral("90"));
        d.ok();
        QVERIFY(d.form.isAccepted());
        qint32 paperId = envelope;
        QString summary;
        QVERIFY(d.finish(paperId, summary));
        QCOMPARE(paperId, envelope);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("UnitsOfMeasure")).toInt(), 1);
        // 4 is the number the office printer gives to "Manual Feed". The stored value is that
        // number and not the place of the entry in the list.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PaperBin")).toInt(), 4);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("TextAngle")).toInt(), 90);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PrinterName")).toString(), QStringLiteral("Office Laser"));
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ContentPosition")).toInt(), 1);
        // 50 mm at 56.7 twips to the millimetre is 2835 twips.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ContentTopMargin")).toDouble(), 2835.0);
        // This distance was never typed, so it keeps its exact 5760 twips. It shows as 101.6 mm,
        // and reading that text back would give 5760.72.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ContentLeftMargin")).toDouble(), 5760.0);
        // The height too was only shown in another unit. It stays at 5940 twips, while the
        // displayed 104.8 mm would come back as 5942.16.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("Height")).toDouble(), 5940.0);
        // Lines of the summary end in CR LF and are compared one by one, spaces included. A custom
        // position gives two lines with its distances, an automatic one a single line that says
        // where the address goes. Lengths use the chosen unit, here millimetres at one decimal.
        QCOMPARE(summary.split(QStringLiteral("\r\n")),
                 QStringList({"Envelope Dimensions:", "   104.8 mm.  x 241.3 mm.", "Label Postion:", "   Top Margin: 50mm.",
                              "   Left Margin: 101.6mm.", "Return Address Position:", "   Auto Position (Top Left)",
                              "Orientation: Landscape"}));
    }

    // The counterpart of the summary in envelopeOkStoresTheSetUp: OK without a change, inches at
    // two decimals and both addresses placed automatically. The stored edge distances are then not
    // mentioned.
    void envelopeSummaryWithAutomaticPositions()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        d.ok();
        qint32 paperId = envelope;
        QString summary;
        QVERIFY(d.finish(paperId, summary));
        QCOMPARE(summary, QStringLiteral("Envelope Dimensions:\r\n   4.12 in.  x 9.5 in.\r\nLabel Postion:\r\n"
                                         "   Auto Position (Centered)\r\nReturn Address Position:\r\n"
                                         "   Auto Position (Top Left)\r\nOrientation: Landscape"));
    }

    // Positions chosen and distances typed are pending until OK: Cancel leaves the row as it was.
    void envelopeCancelLeavesTheRow()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        d.clickWithMouse(QStringLiteral("optContentPosition(1)"));
        d.clickWithMouse(QStringLiteral("optReturnAddress(1)"));
        // 1 in would be stored as 1440 twips, which the last check can tell from the row's 360.
        d.type(QStringLiteral("sngReturnTopMargin"), QStringLiteral("1"));
        d.leave();
        d.cancel();
        QVERIFY(!d.finish());
        // The row is read after finish(), so a late write at the end of the dialog would be
        // noticed as well.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ContentPosition")).toInt(), 0);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ReturnAddressPosition")).toInt(), 0);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ReturnTopMargin")).toDouble(), 360.0);
    }

    // Showing a length never changes it: a unit switch there and back, and leaving the fields
    // unedited, keep 1000 twips at 1000.
    void envelopeLengthsSurviveDisplayRounding()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        // Size 256 is Custom, so height and width come from the row and their fields are open.
        // 5941 and 13679 each lie one twip off the #10 envelope's 5940 and 13680, so a value taken
        // from the printer's size would show. The update has to come before the dialog loads the
        // row.
        t.c.execute(QStringLiteral("UPDATE EnvelopeSetup SET ContentPosition = 1, ContentTopMargin = 1000, "
                                   "ContentLeftMargin = 1000, PaperSize = 256, Height = 5941, Width = 13679 WHERE EnvelopeID = ?"),
                    {envelope});
        Dialog d(envelope, frmPageSetup::Envelope);
        // 1000 / 1440 = 0.6944, shown as 0.694. Read back, that text would give 999.36 twips, and
        // the 17.6 mm shown after the unit switch would give 997.92, so either reading would fail
        // the checks below.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngContentTopMargin"))->text(), QStringLiteral("0.694"));
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->click();
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(0)"))->click();
        for (const char *name : {"sngContentTopMargin", "sngContentLeftMargin", "sngHeight", "sngWidth"})
            d.enterAndLeave(QString::fromLatin1(name));
        d.ok();
        QVERIFY(d.finish());
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ContentTopMargin")).toDouble(), 1000.0);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ContentLeftMargin")).toDouble(), 1000.0);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("Height")).toDouble(), 5941.0);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("Width")).toDouble(), 13679.0);
    }

    // A save that fails keeps the dialog open and not accepted; the close box then gives False.
    void envelopeFailedSaveStaysOpen()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        // The trigger aborts each update of the table, so OK meets a real database error when it
        // saves. Reading is not affected, and the dialog can still load the envelope.
        t.c.execute(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON EnvelopeSetup "
                                   "BEGIN SELECT RAISE(ABORT, 'The disk is full'); END"));
        Dialog d(envelope, frmPageSetup::Envelope);
        // Gives the save something that would show: if it went through, ContentPosition would be 1
        // at the end.
        d.clickWithMouse(QStringLiteral("optContentPosition(1)"));
        d.leave();
        d.ok();
        // Still visible and not accepted, so the user's entries are not lost and OK can be tried
        // again.
        QVERIFY(d.form.isVisible());
        QVERIFY(!d.form.isAccepted());
        // Reported in plain words; the engine's refusal stays out of the message.
        QVERIFY2(t.prompts.texts().last().contains(QStringLiteral("A value could not be saved because it is missing, too long or not allowed.")), qPrintable(t.prompts.texts().last()));
        QVERIFY(!t.prompts.texts().last().contains(QStringLiteral("The disk is full")));
        QCOMPARE(t.prompts.shown.last().icon, Prompts::Icon::None);
        // Closing the window counts as a cancel, so finish() returns false even though OK was
        // pressed earlier.
        d.form.close();
        QVERIFY(!d.finish());
        t.c.execute(QStringLiteral("DROP TRIGGER tr_refuse"));
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("ContentPosition")).toInt(), 0);
    }

    // Checks the unit captions on all pages, also those that an envelope does not show, since
    // findChildren looks at hidden widgets too.
    void millimetersLabelEveryLength()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->click();
        // The brackets belong to the object names, so they are escaped in the pattern. The anchors
        // and the digits keep out other labels whose names merely begin alike.
        const auto labels = d.form.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^lblUnits\\(\\d+\\)$")));
        // Without the count an empty result would let the loop below pass without checking a
        // label.
        QCOMPARE(labels.size(), 16);
        for (QLabel *label : labels)
            QCOMPARE(label->text(), QStringLiteral("mm."));
        QCOMPARE(d.form.document().UnitsOfMeasure(), 1);
    }

    // ---- printer, paper size and bin -------------------------------------------------------------

    void sizeListOfEachPrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<int>("chosenId");
        // The envelope's own printer is chosen again, so its #10 size, number 20, is still listed
        // and stays.
        QTest::newRow("standard sizes get Custom") << "Office Laser" << QStringList({"Letter", "Legal", "A4", "Envelope #10", "Custom"}) << 20;
        // This printer has no #10 envelope, so the first entry, Letter with number 1, takes its
        // place. Because the printer defines a size of its own, Custom is not added.
        QTest::newRow("a size of its own: no Custom") << "Label Printer" << QStringList({"Letter", "4 x 6 Label"}) << 1;
        // With no sizes to offer, the list holds Custom alone, and its number 256 is taken.
        QTest::newRow("no sizes: Custom alone") << "Sizeless" << QStringList({"Custom"}) << 256;
    }
    // Switches the printer of a landscape #10 envelope and checks the list, the size then taken,
    // and whether the dimension fields are open.
    void sizeListOfEachPrinter()
    {
        QFETCH(QString, printer);
        QFETCH(QStringList, sizes);
        QFETCH(int, chosenId);
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        d.choose(QStringLiteral("cboPrinters"), printer);
        QCOMPARE(d.entries(QStringLiteral("cboEnvelopeSizes")), sizes);
        QCOMPARE(d.form.document().PaperSize(), chosenId);
        QCOMPARE(d.form.document().PrinterName(), printer);
        // A size the printer does not list gives way to its first size with that size's dimensions
        // (landscape: the height is the paper's short side).
        if (printer == QStringLiteral("Label Printer")) {
            QCOMPARE(d.form.document().Height(), Twips(12240));
            QCOMPARE(d.form.document().Width(), Twips(15840));
            // 15840 / 1440 = 11, the long side of Letter, which is the width while the paper lies
            // landscape.
            QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngWidth"))->text(), QStringLiteral("11"));
        }
        // The dimension fields follow the size: open for Custom at 256, closed for numbers 20 and
        // 1.
        QCOMPARE(d.get(QStringLiteral("sngHeight"))->isEnabled(), chosenId >= 256);
    }

    // Custom has no entry on the printer to take dimensions from, so the row's 3000 x 6000 twips
    // have to survive the loading and a change of orientation.
    void customSizeKeepsItsDimensions()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        t.c.execute(QStringLiteral("UPDATE EnvelopeSetup SET PaperSize = 256, Height = 3000, Width = 6000 WHERE EnvelopeID = ?"),
                    {envelope});
        Dialog d(envelope, frmPageSetup::Envelope);
        QCOMPARE(d.get<QComboBox>(QStringLiteral("cboEnvelopeSizes"))->currentText(), QStringLiteral("Custom"));
        QVERIFY(d.get(QStringLiteral("sngHeight"))->isEnabled());
        QCOMPARE(d.form.document().Height(), Twips(3000));
        // Typing a custom width is taken in whole twips; the orientation then changes nothing else.
        d.type(QStringLiteral("sngWidth"), QStringLiteral("5"));
        d.leave();
        // 5 x 1440 = 7200. The value is taken when the field is left.
        QCOMPARE(d.form.document().Width(), Twips(7200));
        d.clickWithMouse(QStringLiteral("optOrientation(1)"));
        QCOMPARE(d.form.document().Orientation(), 1);
        // Turning a custom size does not swap its sides, unlike a listed size, which
        // orientationReadsTheSizeAgain covers.
        QCOMPARE(d.form.document().Height(), Twips(3000));
    }

    // For a listed size the orientation decides which side is the height, so the dimensions are
    // taken from the size again whenever it changes.
    void orientationReadsTheSizeAgain()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        d.choose(QStringLiteral("cboEnvelopeSizes"), QStringLiteral("Letter"));
        // The envelope's landscape orientation is kept when Letter is chosen, so the height is the
        // short side, 8.5 x 1440 = 12240.
        QCOMPARE(d.form.document().Height(), Twips(12240));
        d.clickWithMouse(QStringLiteral("optOrientation(1)"));
        QCOMPARE(d.form.document().Orientation(), 1);
        // Portrait makes the long side the height: 11 x 1440 = 15840.
        QCOMPARE(d.form.document().Height(), Twips(15840));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngHeight"))->text(), QStringLiteral("11"));
    }

    // The bin list shows the chosen printer's bins after its default. Another printer chosen keeps
    // the set-up's bin where it has it (by its keyword: a bin's number is its place on one printer
    // only), else shows and takes the printer's default: what the list shows is what is stored.
    void binsFollowThePrinter_data()
    {
        QTest::addColumn<QString>("bin");         // chosen on the office printer
        QTest::addColumn<QString>("printer");     // then chosen
        QTest::addColumn<QStringList>("entries"); // the bins then offered
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // The bins of the printer added in the test, in its own order, after the entry for the
        // printer's default.
        const QStringList second{"the printer's default", "Tray 2", "Upper Tray", "Manual Feed"};
        // "Tray 1" and "Upper Tray" share the keyword tray-1. Neither the name nor the place in
        // the list matches, so the keyword alone can lead to the stored 257.
        QTest::newRow("found by its keyword at another place") << "Tray 1" << "Second Laser" << second << "Upper Tray" << 257;
        // The label printer has a roll and no manual feed, so the choice falls back to the default
        // entry, which is stored as 0.
        QTest::newRow("a bin the printer lacks") << "Manual Feed" << "Label Printer"
                                                 << QStringList{"the printer's default", "Roll"} << "the printer's default" << 0;
        // The default is not a particular bin, so it is not looked up on the new printer and stays
        // the default.
        QTest::newRow("the printer's default") << "the printer's default" << "Second Laser" << second << "the printer's default" << 0;
    }

    // Chooses a bin on the office printer, then another printer, and checks that the list and the
    // stored row agree on the bin that results.
    void binsFollowThePrinter()
    {
        QFETCH(QString, bin);
        QFETCH(QString, printer);
        QFETCH(QStringList, entries);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        PageSetupDb t;
        // Added before the dialog opens, so that the printer list offers it. Its tray-1 comes
        // second and has the number 257, and its "Manual Feed" has the number 4 as on the office
        // printer.
        t.printers.addPrinter({QStringLiteral("Second Laser"),
                               {letterSize(), envelope10Size()},
                               {{QStringLiteral("Tray 2"), 256, QStringLiteral("tray-2")},
                                {QStringLiteral("Upper Tray"), 257, QStringLiteral("tray-1")},
                                {QStringLiteral("Manual Feed"), 4, QStringLiteral("manual")}},
                               1});
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        QCOMPARE(d.entries(QStringLiteral("cboPaperBins")),
                 QStringList({"the printer's default", "Automatically Select", "Tray 1", "Manual Feed"}));
        d.choose(QStringLiteral("cboPaperBins"), bin);
        // Leaves the bin list first, so the chosen bin is settled before the change of printer has
        // to carry it over.
        d.leave();
        d.choose(QStringLiteral("cboPrinters"), printer);
        QCOMPARE(d.entries(QStringLiteral("cboPaperBins")), entries);
        QCOMPARE(d.get<QComboBox>(QStringLiteral("cboPaperBins"))->currentText(), shown);
        d.ok();
        QVERIFY(d.form.isAccepted());
        QVERIFY(d.finish());
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PrinterName")).toString(), printer);
        // For the first row this is 257, the number on the second printer; where the default is
        // shown it is 0.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PaperBin")).toInt(), stored);
    }

    // A printer that can no longer be used (error 5707) is said once and leaves the list.
    void printerNoLongerAvailable()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        // Stands in for a system that lost printers while the dialog was open. It is installed
        // after the list was filled, so the list still offers a printer that can no longer be
        // found.
        FakePrinterBackend fewer;
        fewer.addPrinter({QStringLiteral("Office Laser"), {letterSize(), envelope10Size()}, {}, 1}, true);
        PrinterBackend::install(&fewer);
        d.choose(QStringLiteral("cboPrinters"), QStringLiteral("Label Printer"));
        // The fixture's printers are put back before the checks. The local backend is destroyed
        // before the dialog and the fixture are, so it must not stay installed when the test ends.
        PrinterBackend::install(&t.printers);
        QCOMPARE(t.prompts.texts(), QStringList({"The printer that was previously selected is no longer available."}));
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Information);
        // Only the printer that was chosen and not found is removed. "Sizeless" stays, although
        // the reduced backend lacked it too, because it was not tried.
        QCOMPARE(d.entries(QStringLiteral("cboPrinters")), QStringList({"Office Laser", "Sizeless"}));
        // No entry is selected any more, while the document keeps the printer it had before the
        // choice.
        QCOMPARE(d.get<QComboBox>(QStringLiteral("cboPrinters"))->currentIndex(), -1);
        QCOMPARE(d.form.document().PrinterName(), QStringLiteral("Office Laser"));
    }

    // Without any printer the PDF output is the printer: its paper sizes are offered and the size and
    // the orientation can be changed.
    void noPrinterInstalledPrintsToPdf()
    {
        // False starts the fixture without its printers, which leaves the PDF output as the one to
        // use.
        PageSetupDb t(false);
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        QVERIFY(d.loaded);
        QCOMPARE(t.prompts.texts(), QStringList());
        QCOMPARE(d.entries(QStringLiteral("cboPrinters")), QStringList({"PDF File"}));
        const QStringList sizes = d.entries(QStringLiteral("cboEnvelopeSizes"));
        // The PDF output names its sizes as QPageSize does, so the expected texts are taken from
        // there. The fake printers have names of their own, such as "Envelope #10".
        for (const QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::A4, QPageSize::Envelope10,
                                               QPageSize::EnvelopeDL, QPageSize::EnvelopeC5, QPageSize::EnvelopeMonarch})
            QVERIFY2(sizes.contains(QPageSize::name(id)), qPrintable(QPageSize::name(id)));
        QVERIFY(!sizes.contains(QPageSize::name(QPageSize::A3)));
        QVERIFY(d.get(QStringLiteral("cboEnvelopeSizes"))->isEnabled());
        // The set-up's #10 envelope is the PDF output's too.
        QCOMPARE(d.get<QComboBox>(QStringLiteral("cboEnvelopeSizes"))->currentText(), QPageSize::name(QPageSize::Envelope10));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngHeight"))->text(), QStringLiteral("4.12")); // a chosen size shows 2 decimals
        // The PDF output has no paper bins, so the list does not even offer a default entry.
        QCOMPARE(d.entries(QStringLiteral("cboPaperBins")), QStringList());

        // DL (110 x 220 mm), lying as the envelope lies, then standing.
        d.choose(QStringLiteral("cboEnvelopeSizes"), QPageSize::name(QPageSize::EnvelopeDL));
        // 110 mm is 110 / 25.4 x 1440 = 6236 whole twips, and 6236 / 1440 shows as 4.33 in. The
        // 220 mm side is 12472 twips and shows as 8.66.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngHeight"))->text(), QStringLiteral("4.33"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngWidth"))->text(), QStringLiteral("8.66"));
        d.clickWithMouse(QStringLiteral("optOrientation(1)"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngHeight"))->text(), QStringLiteral("8.66"));
        // Turns the envelope back to landscape, so the stored row must have the long side as its
        // width again.
        d.clickWithMouse(QStringLiteral("optOrientation(2)"));
        d.ok();
        QVERIFY(d.finish());
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PrinterName")).toString(), QStringLiteral("PDF File"));
        // 27 is the number under which the DL envelope is stored; the #10 envelope had 20.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PaperSize")).toInt(), 27);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("Orientation")).toInt(), 2);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("Width")).toInt(), 12472);
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("Height")).toInt(), 6236);
        QCOMPARE(t.prompts.texts(), QStringList());
    }

    // A set-up on the PDF output, opened once a printer is installed, moves to that printer.
    void pdfOutputGivesWayToAnInstalledPrinter()
    {
        PageSetupDb t;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        // Puts the envelope in the state that noPrinterInstalledPrintsToPdf leaves behind: the PDF
        // output with a DL size.
        t.c.execute(QStringLiteral("UPDATE EnvelopeSetup SET PrinterName = 'PDF File', PaperSize = 27 WHERE EnvelopeID = ?"),
                    {envelope});
        Dialog d(envelope, frmPageSetup::Envelope);
        QVERIFY(d.loaded);
        QCOMPARE(d.entries(QStringLiteral("cboPrinters")), QStringList({"Office Laser", "Label Printer", "Sizeless"}));
        QCOMPARE(d.form.document().PrinterName(), QStringLiteral("Office Laser"));
        // The move is silent. A stored printer that is gone is reported instead, as the "Gone" row
        // of printerOfTheDocument shows.
        QCOMPARE(t.prompts.texts(), QStringList());
    }

    // Where neither a printer nor the PDF output can serve, the dialog says so once and still opens
    // and accepts.
    void noPrinterInstalled()
    {
        PageSetupDb t(false);
        // Switched off before the dialog opens, since the choice of a printer is made while it
        // loads.
        t.printers.pdfOutput = false;
        const qint32 envelope = t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")));
        Dialog d(envelope, frmPageSetup::Envelope);
        QVERIFY(d.loaded);
        QCOMPARE(t.prompts.texts(),
                 QStringList({"You do not have any printers installed.  Please install a printer before proceeding."}));
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Warning);
        QVERIFY(!d.get(QStringLiteral("cboEnvelopeSizes"))->isEnabled());
        // No size can be chosen from a list here, so the height shows at three decimals: 5940 /
        // 1440 = 4.125.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngHeight"))->text(), QStringLiteral("4.125"));
        d.ok();
        QVERIFY(d.finish());
        // The printer name stays empty and the size stays 20, so the dialog does not make up
        // values that no printer supplied.
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PrinterName")).toString(), QString());
        QCOMPARE(envelopeColumn(t, envelope, QStringLiteral("PaperSize")).toInt(), 20);
    }

    void printerOfTheDocument_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("told");
        QTest::newRow("empty: the default printer") << "" << "Label Printer" << "";
        // Here the user is told, because the set-up named a printer and another one will be used.
        // An empty name asks for the default anyway, so its row expects no message.
        QTest::newRow("gone: the default printer, as a print uses")
            << "Gone" << "Label Printer" << "The printer \"Gone\" is not available.  \"Label Printer\" is used instead.";
        QTest::newRow("named") << "Sizeless" << "Sizeless" << "";
    }
    void printerOfTheDocument()
    {
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        QFETCH(QString, told);
        PageSetupDb t(false);
        t.printers.addPrinter({QStringLiteral("Office Laser"), {letterSize()}, {}, 1});
        // The default is added second on purpose. Were it the first, the test could not tell "the
        // default printer" from "the first in the list".
        t.printers.addPrinter({QStringLiteral("Label Printer"), {letterSize()}, {}, 1}, true);
        t.printers.addPrinter({QStringLiteral("Sizeless"), {}, {}, 1});
        CDocument doc = stationeryDocument(false);
        doc.setPrinterName(stored);
        // A copy taken before the dialog sees the document, to compare all of it with the state
        // after Cancel.
        const CDocument before = doc;
        {
            Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
            QCOMPARE(d.get<QComboBox>(QStringLiteral("cboPrinters"))->currentText(), chosen);
            // Loading already writes the chosen printer into the caller's document, so Cancel has
            // something to undo even when the user touched nothing.
            QCOMPARE(doc.PrinterName(), chosen);
            QCOMPARE(t.prompts.texts(), told.isEmpty() ? QStringList() : QStringList{told});
            d.cancel();
            QVERIFY(!d.finish());
        }
        QVERIFY(doc == before); // also the printer name the loading filled in
    }

    // ---- label sheets ----------------------------------------------------------------------------

    // A new sheet: the first maker, a typed part number, stored by OK with its new id returned.
    void newLabelSheetIsStored()
    {
        PageSetupDb t;
        // The number of sheets beforehand, so the check for exactly one new row does not depend on
        // how many the database ships with.
        const int sheets = t.count(QStringLiteral("LabelDefinitions"));
        CDocument doc;
        // Id 0 stands for a sheet that does not exist yet; OK then adds a row instead of updating
        // one.
        Dialog d(0, frmPageSetup::LabelSheet, &doc);
        QVERIFY(d.loaded);
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        QVERIFY(tabs->isTabVisible(2) && !tabs->isTabVisible(1) && !tabs->isTabVisible(3));
        // isHidden() tells whether the control itself was hidden. isVisible() would also be false
        // for a control that merely sits on a page behind the one in front.
        QVERIFY(!d.get(QStringLiteral("cboManufacturer"))->isHidden());
        QVERIFY(d.get(QStringLiteral("txtManufacturer"))->isHidden());
        QVERIFY(d.get(QStringLiteral("cboPartNumbers"))->isHidden());
        QCOMPARE(d.get<QComboBox>(QStringLiteral("cboManufacturer"))->currentText(), QStringLiteral("Avery"));
        // OK stays closed until there is a part number. Blanks alone do not count as one, which
        // the next step checks.
        QVERIFY(!d.get(QStringLiteral("cmdButton(0)"))->isEnabled());
        d.type(QStringLiteral("txtPartNumber"), QStringLiteral("   "));
        QVERIFY(!d.get(QStringLiteral("cmdButton(0)"))->isEnabled());
        d.type(QStringLiteral("txtPartNumber"), QStringLiteral("KV-30"));
        d.type(QStringLiteral("txtDescription"), QStringLiteral("Our own sheet"));
        d.type(QStringLiteral("lngLabelDim(0)"), QStringLiteral("3"));
        d.ok();
        QVERIFY(d.form.isAccepted());
        qint32 paperId = 0;
        QString summary;
        QVERIFY(d.finish(paperId, summary));
        QCOMPARE(t.count(QStringLiteral("LabelDefinitions")), sheets + 1);
        QVERIFY(paperId > 0);
        QCOMPARE(summary, QStringLiteral("KV-30"));
        // The new id goes back in three places: the paper id, the document's DocID and its
        // LabelID.
        QCOMPARE(doc.DocID(), paperId);
        QCOMPARE(doc.LabelID(), paperId);
        QCOMPARE(labelColumn(t, paperId, QStringLiteral("PartNumber")).toString(), QStringLiteral("KV-30"));
        QCOMPARE(labelColumn(t, paperId, QStringLiteral("Description")).toString(), QStringLiteral("Our own sheet"));
        QCOMPARE(labelColumn(t, paperId, QStringLiteral("ManufacturerID")).toInt(), 1);
        QCOMPARE(labelColumn(t, paperId, QStringLiteral("NumberAcross")).toInt(), 3);
        QCOMPARE(labelColumn(t, paperId, QStringLiteral("TentCard")).toInt(), 0);
        // Nothing was typed for the height. A new sheet starts with 15840 twips, which is 11 in.
        QCOMPARE(labelColumn(t, paperId, QStringLiteral("LabelHeight")).toDouble(), 15840.0);
    }

    // Cancel after typing must neither add a row nor leave a trace in the caller's document or in
    // the paper id.
    void newLabelSheetCancelled()
    {
        PageSetupDb t;
        const int sheets = t.count(QStringLiteral("LabelDefinitions"));
        CDocument doc;
        Dialog d(0, frmPageSetup::LabelSheet, &doc);
        d.type(QStringLiteral("txtPartNumber"), QStringLiteral("KV-30"));
        // The typed part number is in the document before OK, which makes the comparison with an
        // empty CDocument below a real check of the undoing.
        QCOMPARE(doc.PartNumber(), QStringLiteral("KV-30"));
        d.cancel();
        qint32 paperId = 0;
        QString summary;
        QVERIFY(!d.finish(paperId, summary));
        QCOMPARE(paperId, 0);
        QVERIFY(doc == CDocument());
        QCOMPARE(t.count(QStringLiteral("LabelDefinitions")), sheets);
    }

    // A maker typed for a new sheet is stored at once, without its blanks, and only once.
    void typedMakerIsStoredOnce()
    {
        PageSetupDb t;
        CDocument doc;
        Dialog d(0, frmPageSetup::LabelSheet, &doc);
        auto *makers = d.reveal(d.get<QComboBox>(QStringLiteral("cboManufacturer")));
        makers->setFocus();
        // Blanks on both sides, so the search below for "Kelvo Labels" succeeds only if they were
        // removed before storing.
        makers->setEditText(QStringLiteral("  Kelvo Labels "));
        d.leave();
        const QVariant id = t.value(QStringLiteral("SELECT ManufacturerID FROM LabelManufacturers WHERE Manufacturer = ?"),
                                    {QStringLiteral("Kelvo Labels")});
        QVERIFY(id.isValid());
        QCOMPARE(doc.Manufacturer(), QStringLiteral("Kelvo Labels"));
        QCOMPARE(doc.ManufacturerID(), id.toInt());
        // Leaving the box a second time with the same maker must find the stored one and not add
        // it again.
        d.enterAndLeave(QStringLiteral("cboManufacturer"));
        // A blank text stores nothing and brings the maker back.
        makers->setFocus();
        makers->setEditText(QStringLiteral("   "));
        d.leave();
        QCOMPARE(doc.ManufacturerID(), id.toInt());
        // Three makers are there at the start (Avery, Avery Zweckform and Generic), and the typed
        // one is the fourth. Neither the second visit nor the blank text added another.
        QCOMPARE(t.count(QStringLiteral("LabelManufacturers")), 4);
        d.cancel();
        d.finish();
        // Cancel does not take the maker back, because it was stored when the box was left and not
        // by OK.
        QCOMPARE(t.count(QStringLiteral("LabelManufacturers")), 4);
    }

    // An existing sheet shows its maker read-only; OK without changes stores its exact lengths.
    void existingLabelSheet()
    {
        PageSetupDb t;
        // Opened by id without a document. Sheet 1 is Avery 5160.
        Dialog d(1, frmPageSetup::LabelSheet);
        auto *maker = d.get<QLineEdit>(QStringLiteral("txtManufacturer"));
        QVERIFY(!maker->isHidden() && !maker->isEnabled());
        QCOMPARE(maker->text(), QStringLiteral("Avery"));
        QVERIFY(d.get(QStringLiteral("cboManufacturer"))->isHidden());
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("txtPartNumber"))->text(), QStringLiteral("5160"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(1)"))->text(), QStringLiteral("2.625"));
        // 270 / 1440 = 0.1875, shown as 0.188. Read back, that would be 270.72 twips, so the
        // LeftMargin check below notices any reading of the shown text.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(3)"))->text(), QStringLiteral("0.188"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("lngLabelDim(1)"))->text(), QStringLiteral("10"));
        // Visits all six lengths without editing them, then the unit is switched there and back,
        // so both ways of losing exactness are covered.
        for (int i = 0; i < 6; ++i)
            d.enterAndLeave(QStringLiteral("sngLabelDim(%1)").arg(i));
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->click();
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(0)"))->click();
        d.ok();
        qint32 paperId = 1;
        QString summary;
        QVERIFY(d.finish(paperId, summary));
        QCOMPARE(paperId, 1);
        QCOMPARE(summary, QStringLiteral("5160"));
        QCOMPARE(labelColumn(t, 1, QStringLiteral("LeftMargin")).toDouble(), 270.0);
        QCOMPARE(labelColumn(t, 1, QStringLiteral("HPitch")).toDouble(), 3960.0);
        QCOMPARE(labelColumn(t, 1, QStringLiteral("LabelWidth")).toDouble(), 3780.0);
        QCOMPARE(labelColumn(t, 1, QStringLiteral("ManufacturerID")).toInt(), 1);
    }

    // A pitch may not be less than the label's size, compared as the fields show them.
    // A length or a count typed in the user's locale is taken (its grouping read); a text that is no
    // number is refused in words and kept for correction, the sheet's value unchanged.
    void typedLengthsAndCounts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // For each locale one text with its own grouping and decimal signs and one with the two
        // signs exchanged. The second is no valid number there and has to be refused, not read as
        // some other value.
        const struct
        {
            const char *locale, *grouped, *other;
        } locales[] = {{"en_US", "1,500.50", "1.500,50"}, {"de_DE", "1.500,50", "1,500.50"}, {"he_IL", "1,500.50", "1.500,50"}};
        for (const auto &l : locales) {
            QTest::addRow("%s, length %s", l.locale, l.grouped) << l.locale << "sngLabelDim(0)" << l.grouped << true;
            QTest::addRow("%s, length %s", l.locale, l.other) << l.locale << "sngLabelDim(0)" << l.other << false;
            QTest::addRow("%s, length abc", l.locale) << l.locale << "sngLabelDim(0)" << "abc" << false;
            QTest::addRow("%s, count 3", l.locale) << l.locale << "lngLabelDim(0)" << "3" << true;
            // A count is a whole number, so 1.5 is refused in all three locales, also where the
            // point is the decimal sign.
            QTest::addRow("%s, count 1.5", l.locale) << l.locale << "lngLabelDim(0)" << "1.5" << false;
            QTest::addRow("%s, count abc", l.locale) << l.locale << "lngLabelDim(0)" << "abc" << false;
        }
        // Russian uses the decimal comma but groups with a space, so the point in this text makes
        // it invalid although the comma is right.
        QTest::addRow("ru_RU, length 1.500,50") << "ru_RU" << "sngLabelDim(0)" << "1.500,50" << false;
        QTest::addRow("ru_RU, length abc") << "ru_RU" << "sngLabelDim(0)" << "abc" << false;
    }
    // Types into sheet 1 with real key strokes and leaves the field with Tab, then checks either
    // the new value or the message, the unchanged value and the text kept for correction.
    void typedLengthsAndCounts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        // Set before the fixture and the dialog, so that both are built under the row's locale.
        const DefaultLocale inLocale(locale);
        PageSetupDb t;
        Dialog d(1, frmPageSetup::LabelSheet);
        d.get<QTabWidget>(QStringLiteral("tabSetup"))->setCurrentIndex(2);
        auto *box = d.get<QLineEdit>(field);
        // The prefix of the name tells a length from a count. It decides which value of the
        // document is read and which message is expected.
        const bool length = field.startsWith(QLatin1String("sng"));
        const double before = length ? d.form.document().LabelHeight().value() : d.form.document().NumberAcross();
        QTest::mouseClick(box, Qt::LeftButton);
        // Selects the old text, so that the first key typed replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        // The text is not restricted while typing: even "abc" gets into the field, and the check
        // comes when it is left.
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        const double after = length ? d.form.document().LabelHeight().value() : d.form.document().NumberAcross();
        if (taken) {
            QCOMPARE(t.prompts.texts(), QStringList());
            // 1500.5 in is 1500.5 x 1440 = 2160720 twips. Had the grouping sign been read as a
            // decimal sign, the value would differ by far.
            QCOMPARE(after, length ? 1500.5 * 1440 : 3.0);
            return;
        }
        // Exactly one message. Its wording depends on the kind of number: Rate for a length,
        // Quantity for a count.
        QCOMPARE(t.prompts.texts(), QStringList{numericValueRequiredText(length ? NumberValidator::Kind::Rate : NumberValidator::Kind::Quantity)});
        QCOMPARE(after, before);
        // The focus comes back to the refused field, which may take a turn of the event loop after
        // Tab has moved it on.
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), typed);
    }

    // Unit 0 is inches and 1 is millimetres. Size field 1 is the width and 0 the height. The
    // stored column is the pitch in twips afterwards: the typed one if it was taken, otherwise the
    // sheet's own.
    void pitchChecks_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("sizeField");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored");
        const QString across = QStringLiteral("The horizontal pitch cannot be less than the label width!");
        const QString down = QStringLiteral("The vertical pitch cannot be less than the label height!");
        // 2.5 in is less than the 2.625 in width, so the pitch is refused and the sheet's 3960
        // twips, 2.75 in, stay.
        QTest::newRow("across smaller") << 0 << 1 << "2.625" << "2.5" << across << 3960.0;
        // Labels may touch: an equal pitch is not less than the width, and 2.625 x 1440 = 3780 is
        // stored.
        QTest::newRow("across equal") << 0 << 1 << "2.625" << "2.625" << QString() << 3780.0;
        // 105 mm gives 105 x 56.7 = 5953.5, so the half twip has to survive too.
        QTest::newRow("across mm larger") << 1 << 1 << "70" << "105" << QString() << 5953.5;
        QTest::newRow("across mm smaller") << 1 << 1 << "10" << "9" << across << 3960.0;
        // The refused 0.99 in leaves the sheet's vertical pitch of 1440 twips, equal to the label
        // height of 1 in.
        QTest::newRow("down smaller") << 0 << 0 << "1" << "0.99" << down << 1440.0;
        QTest::newRow("down larger") << 0 << 0 << "1" << "1.25" << QString() << 1800.0;
    }
    // Types a size and then its pitch, leaves the pitch field, and checks whether the pitch was
    // taken or refused.
    void pitchChecks()
    {
        QFETCH(int, unit);
        QFETCH(int, sizeField);
        QFETCH(QString, size);
        QFETCH(QString, pitch);
        QFETCH(QString, message);
        QFETCH(double, stored);
        PageSetupDb t;
        Dialog d(1, frmPageSetup::LabelSheet);
        d.get<QTabWidget>(QStringLiteral("tabSetup"))->setCurrentIndex(2);
        if (unit != inches)
            d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->click();
        // The size is committed when type() moves the focus on to the pitch field, so the pitch is
        // compared with the new size and not with the sheet's old one.
        d.type(QStringLiteral("sngLabelDim(%1)").arg(sizeField), size);
        // The horizontal pitch, field 4, belongs to the width, and the vertical pitch, field 5, to
        // the height.
        const QString pitchName = QStringLiteral("sngLabelDim(%1)").arg(sizeField == 1 ? 4 : 5);
        d.type(pitchName, pitch);
        // Leaves the pitch field by a click on another field, which is when the pitch is checked.
        d.clickWithMouse(QStringLiteral("txtDescription"));
        auto *pitchField = d.get(pitchName);
        // Read before the focus is waited for, so it shows what the refusal itself left in the
        // document.
        const Twips kept = sizeField == 1 ? d.form.document().HPitch() : d.form.document().VPitch();
        if (message.isEmpty()) {
            QVERIFY(t.prompts.shown.isEmpty());
            QCOMPARE(kept.value(), stored);
        } else {
            QCOMPARE(t.prompts.texts(), QStringList({message}));
            QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Information);
            QTRY_VERIFY(pitchField->hasFocus());
            QCOMPARE(kept.value(), stored);
            // OK does not get past the refused pitch either.
            d.ok();
            QVERIFY(!d.form.isAccepted());
            QCOMPARE(t.prompts.shown.size(), 2);
        }
    }

    // Typed sheet lengths stay unrounded; lengths left as shown stay exact.
    void typedLengthsStayUnrounded()
    {
        PageSetupDb t;
        Dialog d(1, frmPageSetup::LabelSheet);
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->click();
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(0)"))->text(), QStringLiteral("25.4"));
        // The same text as shown counts as no change, so the height stays at 1440 twips.
        // Converted, 25.4 x 56.7 would give 1440.18.
        d.type(QStringLiteral("sngLabelDim(0)"), QStringLiteral("25.4"));
        d.leave();
        QCOMPARE(d.form.document().LabelHeight(), Twips(1440));
        d.type(QStringLiteral("sngLabelDim(0)"), QStringLiteral("25.0"));
        d.leave();
        // 25 x 56.7 = 1417.5: sheet lengths keep fractions of a twip, whereas typed custom sizes
        // and stationery margins are taken in whole twips.
        QCOMPARE(d.form.document().LabelHeight(), Twips(1417.5));
    }

    // Opens the window that explains the dimensions and closes it again; the set-up dialog has to
    // stay open behind it.
    void dimensionsPicture()
    {
        PageSetupDb t;
        Dialog d(1, frmPageSetup::LabelSheet);
        QString title;
        // Queued before the click, because the click does not return until the modal window is
        // closed. The timer fires inside that window's event loop. If no window appears, the title
        // stays empty and the comparison fails.
        QTimer::singleShot(0, [&title] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            title = modal->windowTitle();
            control<QPushButton>(*modal, QStringLiteral("cmdButton"))->click();
        });
        d.get<QPushButton>(QStringLiteral("cmdLabelDimensions"))->click();
        QCOMPARE(title, QStringLiteral("Label Dimensions"));
        QVERIFY(d.form.isVisible());
    }

    // ---- the page tabs by keys ---------------------------------------------------------------------

    // Left and Right on the tab list meet the pages the set-up shows, and only those: a hidden page
    // is never brought to the front, nor does it name the list.
    void arrowsMeetOnlyTheShownPages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("severalPerPage");
        QTest::newRow("envelope") << int(frmPageSetup::Envelope) << false;
        QTest::newRow("stationery") << int(frmPageSetup::Stationery) << false;
        QTest::newRow("card sheet") << int(frmPageSetup::Stationery) << true;
    }
    // Compares three views of the tab list: the pages that are visible, the tabs offered to
    // assistive tools, and the pages that the arrow keys reach.
    void arrowsMeetOnlyTheShownPages()
    {
        QFETCH(int, kind);
        QFETCH(bool, severalPerPage);
        PageSetupDb t;
        ProgramKeys::install();
        CDocument doc = stationeryDocument(severalPerPage);
        const bool envelope = kind == frmPageSetup::Envelope;
        Dialog d(envelope ? t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah"))) : doc.DocID(), kind, envelope ? nullptr : &doc);
        QVERIFY(d.loaded);
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                shown << tabs->tabText(i);
        }
        // The test needs at least two pages to move between and at least one hidden page to skip;
        // otherwise it would pass without showing anything.
        QVERIFY(shown.size() >= 2 && shown.size() < tabs->count());
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(tabs->tabBar());
        QStringList children;
        for (int i = 0; i < list->childCount(); ++i) {
            // A QTabBar also reports its scroll buttons as accessible children, so the role picks
            // out the tabs.
            if (list->child(i)->role() == QAccessible::PageTab)
                children << list->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(children, shown);
        tabs->tabBar()->setFocus();
        QTRY_VERIFY(tabs->tabBar()->hasFocus());
        QStringList met{tabs->tabText(tabs->currentIndex())};
        // Four presses each way are more than there are shown pages, so the keys also run against
        // both ends of the list.
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}) {
            // Sent to whatever has the focus, as a real key is. If a page change took the focus
            // off the tab bar, the following keys would go astray and the order met would be
            // wrong.
            QTest::keyClick(QApplication::focusWidget(), key);
            const QString now = tabs->tabText(tabs->currentIndex());
            QVERIFY2(tabs->isTabVisible(tabs->currentIndex()), qPrintable(QStringLiteral("the hidden page ") + now));
            // The accessible name of the list is that of the page in front, so a screen reader
            // says the right page after each key.
            QCOMPARE(QAccessible::queryAccessibleInterface(tabs->tabBar())->text(QAccessible::Name), now);
            // A key pressed at the end of the list leaves the page in front, which is not counted
            // as meeting it again.
            if (met.last() != now)
                met << now;
        }
        // Forwards through the shown pages and back without repeating the last: for pages A, B, C
        // this is A, B, C, B, A.
        QCOMPARE(met, shown + QList<QString>(shown.crbegin() + 1, shown.crend()));
    }

    // ---- card sheets (stationery several per page) -----------------------------------------------

    void cardSheetsOfTheChosenMaker()
    {
        PageSetupDb t;
        CDocument doc = stationeryDocument(true);
        Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        // Several per page shows the label set-up and hides the margins, and the reverse holds for
        // stationery with one per page.
        QVERIFY(tabs->isTabVisible(2) && !tabs->isTabVisible(3) && !tabs->isTabVisible(1));
        QVERIFY(d.get<QCheckBox>(QStringLiteral("chkMultiple"))->isChecked());
        QCOMPARE(d.entries(QStringLiteral("cboManufacturer")), QStringList({"Avery", "Avery Zweckform", "Generic"}));
        // Only the maker's card sheets, and the first of them fills the document and the fields.
        QCOMPARE(d.entries(QStringLiteral("cboPartNumbers")), QStringList({"5305", "5309", "5302"}));
        // 8 is the id of the 5305 sheet, the first in the list above.
        QCOMPARE(doc.LabelID(), 8);
        QCOMPARE(doc.ManufacturerID(), 1);
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(0)"))->text(), QStringLiteral("2.5"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("lngLabelDim(1)"))->text(), QStringLiteral("2"));

        d.choose(QStringLiteral("cboManufacturer"), QStringLiteral("Generic"));
        QCOMPARE(d.entries(QStringLiteral("cboPartNumbers")), QStringList({"Place Cards 6 Letter", "Place Cards 4 A4"}));
        QCOMPARE(doc.LabelID(), 15);
        // The orientation option follows the chosen sheet, so picking another one may turn the
        // paper.
        QVERIFY(d.get<QRadioButton>(QStringLiteral("optOrientation(2)"))->isChecked());

        d.choose(QStringLiteral("cboPartNumbers"), QStringLiteral("Place Cards 4 A4"));
        QCOMPARE(doc.LabelID(), 16);
        // 50 mm, which is 2835 twips at 56.7 to the millimetre.
        QCOMPARE(doc.LabelHeight(), Twips(2835));
        QCOMPARE(doc.PaperSize(), 9);
        QCOMPARE(doc.Height(), Twips(16838));
        // The unit comes with the sheet too. This one is kept in millimetres, so the lengths below
        // read 50 and 90.
        QVERIFY(d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->isChecked());
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(0)"))->text(), QStringLiteral("50"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(1)"))->text(), QStringLiteral("90"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("txtDescription"))->text(), QStringLiteral("Place Cards, 50 x 90 mm, 4 per sheet"));
        QCOMPARE(d.get<QComboBox>(QStringLiteral("cboEnvelopeSizes"))->currentText(), QStringLiteral("A4"));

        // OK stores the chosen sheet unchanged and gives its id back.
        d.enterAndLeave(QStringLiteral("cboPartNumbers"));
        d.ok();
        QVERIFY(d.finish());
        QCOMPARE(doc.LabelID(), 16);
        QCOMPARE(labelColumn(t, 16, QStringLiteral("LabelHeight")).toDouble(), 2835.0);
        QCOMPARE(labelColumn(t, 16, QStringLiteral("Height")).toDouble(), 16838.0);
    }

    // A printer that lists Letter only does not move a shared A4 card sheet to Letter unless the
    // user chooses a size; an orientation chosen alone turns the sheet's own paper.
    void cardSheetKeepsItsPaperOnAPrinterWithoutIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("paperSize");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        // The height is the longer side, so the sheet ships upright.
        QTest::newRow("OK without a change") << "none" << 9 << 16838.0 << 11906.0;
        QTest::newRow("Letter chosen") << "letter" << 1 << 15840.0 << 12240.0;
        // The paper stays A4, number 9, and only its two sides change places.
        QTest::newRow("orientation chosen alone") << "turn" << 9 << 11906.0 << 16838.0;
    }

    // Opens a stationery document on a shipped A4 card sheet with a printer that offers Letter
    // only, does one thing, and checks both the shared sheet and the document after OK.
    void cardSheetKeepsItsPaperOnAPrinterWithoutIt()
    {
        QFETCH(QString, action);
        QFETCH(int, paperSize);
        QFETCH(double, height);
        QFETCH(double, width);
        PageSetupDb t(false);
        t.printers.addPrinter({QStringLiteral("Letter Only"), {letterSize()}, {}, 1}, true);
        const qint32 sheet = 16; // the shipped "Place Cards 4 A4"
        QCOMPARE(labelColumn(t, sheet, QStringLiteral("PaperSize")).toInt(), 9);
        // Read from the shipped row, so that "turn" can choose the other orientation and the last
        // check can compare with it.
        const int shippedOrientation = labelColumn(t, sheet, QStringLiteral("Orientation")).toInt();
        // Without a change the dialog is opened and accepted twice, so a paper that slipped during
        // the first save would show at the second opening.
        for (int opening = 0; opening < (action == QLatin1String("none") ? 2 : 1); ++opening) {
            CDocument doc = stationeryDocument(true);
            doc.setPrinterName(QStringLiteral("Letter Only"));
            doc.setManufacturerID(t.value(QStringLiteral("SELECT ManufacturerID FROM LabelDefinitions WHERE LabelID = ?"), {sheet}).toInt());
            doc.setLabelID(sheet);
            // Document and sheet start with the same orientation, so a turned sheet can come from
            // the user's action alone.
            doc.setOrientation(shippedOrientation);
            Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
            QCOMPARE(d.get<QComboBox>(QStringLiteral("cboPartNumbers"))->currentText(), QStringLiteral("Place Cards 4 A4"));
            if (action == QLatin1String("letter"))
                d.choose(QStringLiteral("cboEnvelopeSizes"), QStringLiteral("Letter"));
            if (action == QLatin1String("turn"))
                d.reveal(d.get<QRadioButton>(QStringLiteral("optOrientation(%1)").arg(shippedOrientation == 1 ? 2 : 1)))->click();
            d.ok();
            QVERIFY(d.finish());
            QCOMPARE(labelColumn(t, sheet, QStringLiteral("PaperSize")).toInt(), paperSize);
            QCOMPARE(labelColumn(t, sheet, QStringLiteral("Height")).toDouble(), height);
            QCOMPARE(labelColumn(t, sheet, QStringLiteral("Width")).toDouble(), width);
            // The two orientations are 1 and 2, so 3 minus one of them gives the other.
            QCOMPARE(labelColumn(t, sheet, QStringLiteral("Orientation")).toInt(),
                     action == QLatin1String("turn") ? 3 - shippedOrientation : shippedOrientation);
            // The document handed back carries the same paper.
            QCOMPARE(doc.PaperSize(), paperSize);
            QCOMPARE(doc.Height(), Twips(height));
            QCOMPARE(doc.Width(), Twips(width));
        }
    }

    // Type-ahead picks a listed sheet, letter case aside.
    void typeAheadPicksASheet()
    {
        PageSetupDb t;
        CDocument doc = stationeryDocument(true);
        Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
        d.choose(QStringLiteral("cboManufacturer"), QStringLiteral("Generic"));
        auto *parts = d.reveal(d.get<QComboBox>(QStringLiteral("cboPartNumbers")));
        parts->setFocus();
        // Starts from an empty text, so the keys below are the whole search text.
        parts->clearEditText();
        // The 4 is needed to tell this sheet from "Place Cards 6 Letter". The box completes the
        // text from the lower-case keys.
        QTest::keyClicks(parts, QStringLiteral("place cards 4"));
        QCOMPARE(parts->currentText(), QStringLiteral("Place Cards 4 A4"));
        // The sheet is taken while typing, before the focus leaves the box.
        QCOMPARE(doc.LabelID(), 16);
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(1)"))->text(), QStringLiteral("90"));
    }

    // A part number that the maker's card sheets do not hold becomes a new card sheet on OK.
    void typedCardSheetIsStored()
    {
        PageSetupDb t;
        const int sheets = t.count(QStringLiteral("LabelDefinitions"));
        CDocument doc = stationeryDocument(true);
        Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
        auto *parts = d.reveal(d.get<QComboBox>(QStringLiteral("cboPartNumbers")));
        parts->setFocus();
        parts->clearEditText();
        // No sheet of the maker begins like this, so nothing is completed and the fields of the
        // sheet shown before are cleared.
        QTest::keyClicks(parts, QStringLiteral("XL-4"));
        QCOMPARE(parts->currentText(), QStringLiteral("XL-4"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(0)"))->text(), QStringLiteral("0"));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("txtDescription"))->text(), QString());
        d.leave();
        // -1 marks a sheet still to be stored, as opposed to 0, which stands for no sheet.
        QCOMPARE(doc.LabelID(), -1);
        // Each pitch at the end is at least as large as its size, 3.5 against 3 and 2.5 against 2,
        // so no pitch message interrupts the entry.
        const QStringList values = {"2", "3", "0.5", "0.25", "3.5", "2.5"};
        for (int i = 0; i < 6; ++i) {
            d.type(QStringLiteral("sngLabelDim(%1)").arg(i), values.at(i));
            d.leave();
        }
        d.type(QStringLiteral("lngLabelDim(0)"), QStringLiteral("2"));
        // This count is committed by the focus change in the next step.
        d.type(QStringLiteral("lngLabelDim(1)"), QStringLiteral("4"));
        // Passing through the maker box, or a key that changes no text in the part-number box,
        // keeps what was typed.
        d.enterAndLeave(QStringLiteral("cboManufacturer"));
        // End and Shift are key events that leave the text alone. If they counted as typing, the
        // entered lengths would be reset.
        parts->setFocus();
        QTest::keyClick(parts, Qt::Key_End);
        QTest::keyClick(parts, Qt::Key_Shift);
        QCOMPARE(doc.LabelID(), -1);
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(1)"))->text(), QStringLiteral("3"));
        d.ok();
        QVERIFY(d.finish());
        QCOMPARE(t.count(QStringLiteral("LabelDefinitions")), sheets + 1);
        const qint32 id = doc.LabelID();
        // A new id above the shipped sheet 16, so no existing sheet was overwritten.
        QVERIFY(id > 16);
        QCOMPARE(labelColumn(t, id, QStringLiteral("PartNumber")).toString(), QStringLiteral("XL-4"));
        QCOMPARE(labelColumn(t, id, QStringLiteral("TentCard")).toInt(), -1);
        QCOMPARE(labelColumn(t, id, QStringLiteral("ManufacturerID")).toInt(), 1);
        // 3 in x 1440 = 4320, and the pitch below is 3.5 x 1440 = 5040.
        QCOMPARE(labelColumn(t, id, QStringLiteral("LabelWidth")).toDouble(), 4320.0);
        QCOMPARE(labelColumn(t, id, QStringLiteral("HPitch")).toDouble(), 5040.0);
        QCOMPARE(labelColumn(t, id, QStringLiteral("NumberDown")).toInt(), 4);
        QCOMPARE(labelColumn(t, 8, QStringLiteral("PartNumber")).toString(), QStringLiteral("5305")); // untouched
    }

    // A maker without card sheets: choosing it empties the list only; leaving the box resets the sheet.
    void makerWithoutCardSheets()
    {
        PageSetupDb t;
        CDocument doc = stationeryDocument(true);
        Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
        d.choose(QStringLiteral("cboManufacturer"), QStringLiteral("Avery Zweckform"));
        QVERIFY(d.entries(QStringLiteral("cboPartNumbers")).isEmpty());
        // While the maker box has the focus the old sheet stays, so a user who goes on to another
        // maker has not lost it.
        QCOMPARE(doc.LabelID(), 8);
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngLabelDim(0)"))->text(), QStringLiteral("2.5"));
        d.leave();
        // Leaving the box settles the choice: no sheet, the new maker, and the document's lengths
        // at 0.
        QCOMPARE(doc.LabelID(), 0);
        QCOMPARE(doc.ManufacturerID(), 2);
        // The document counts at least one label across, although the field shows 0 while no sheet
        // is chosen.
        QCOMPARE(doc.NumberAcross(), 1);
        QCOMPARE(doc.LabelHeight(), Twips(0));
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("lngLabelDim(0)"))->text(), QStringLiteral("0"));
        // OK needs a sheet when several go on a page, so it is closed until a part number is
        // there.
        QVERIFY(!d.get(QStringLiteral("cmdButton(0)"))->isEnabled());
    }

    // Ticking several per page shows Label Setup in place of the margins: the dialog grows to show
    // the page whole, within the screen, rather than scroll it.
    void tickingShowsLabelSetupWhole()
    {
        PageSetupDb t;
        CDocument doc = stationeryDocument(false);
        Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        QVERIFY(!tabs->isTabVisible(2));
        d.clickWithMouse(QStringLiteral("chkMultiple"));
        QVERIFY(tabs->isTabVisible(2));
        tabs->setCurrentIndex(2);
        // Each page is a scroll area, so a page that does not fit would scroll and not be cut off.
        // A scroll range of 0 therefore means that it shows whole.
        auto *labelPage = qobject_cast<QScrollArea *>(tabs->widget(2));
        QVERIFY(labelPage);
        // The dialog grows only when its layout has been worked out again, so the check is
        // repeated until that has happened.
        QTRY_COMPARE(labelPage->verticalScrollBar()->maximum(), 0);
        // frameGeometry includes the title bar and borders, so these have to fit on the screen as
        // well.
        QVERIFY(d.form.screen()->availableGeometry().contains(d.form.frameGeometry()));
    }

    // The way back from a card sheet to plain stationery: the label page goes, the margins page
    // comes, and the document lets go of maker and sheet.
    void untickingShowsTheMargins()
    {
        PageSetupDb t;
        CDocument doc = stationeryDocument(true);
        Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        // Puts the label page in front, so that unticking hides the very page the user is on and
        // the dialog has to bring another one forward.
        tabs->setCurrentIndex(2);
        d.clickWithMouse(QStringLiteral("chkMultiple"));
        QVERIFY(!tabs->isTabVisible(2) && tabs->isTabVisible(3));
        QCOMPARE(tabs->currentIndex(), 3);
        QCOMPARE(doc.ManufacturerID(), 0);
        QCOMPARE(doc.LabelID(), 0);
        QVERIFY(!doc.MultiplePerPage());
        // The top and left margins are the sheet's (the record holds one of each); the others stay.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngMargin(0)"))->text(), QStringLiteral("3")); // the 5305 sheet's 3 in
        // Field 1 is the bottom margin. Its 1000 twips show as 0.694 in and come through OK
        // unchanged, while the top margin becomes 3 x 1440 = 4320.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngMargin(1)"))->text(), QStringLiteral("0.694"));
        // Without several per page no part number is required, so OK is open although the document
        // has no sheet.
        QVERIFY(d.get(QStringLiteral("cmdButton(0)"))->isEnabled());
        d.ok();
        QVERIFY(d.finish());
        QCOMPARE(doc.TopMargin(), Twips(4320));
        QCOMPARE(doc.BottomMargin(), Twips(1000));
    }

    // Stationery margins keep their exact twips through the loading and unit switches; typed ones
    // are taken in whole twips as they are typed.
    void stationeryMargins()
    {
        PageSetupDb t;
        CDocument doc = stationeryDocument(false);
        Dialog d(doc.DocID(), frmPageSetup::Stationery, &doc);
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        QVERIFY(tabs->isTabVisible(3) && !tabs->isTabVisible(2));
        QCOMPARE(doc.TopMargin(), Twips(1000));
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(1)"))->click();
        // 1000 / 56.7 = 17.64, shown with one decimal.
        QCOMPARE(d.get<QLineEdit>(QStringLiteral("sngMargin(0)"))->text(), QStringLiteral("17.6"));
        d.get<QRadioButton>(QStringLiteral("optUnitsOfMeasure(0)"))->click();
        QCOMPARE(doc.TopMargin(), Twips(1000));
        d.type(QStringLiteral("sngMargin(3)"), QStringLiteral("0.5"));
        // Checked without leaving the field: a margin is in the document as soon as it is typed.
        // 0.5 x 1440 = 720.
        QCOMPARE(doc.RightMargin(), Twips(720));
        d.ok();
        QVERIFY(d.finish());
        QCOMPARE(doc.BottomMargin(), Twips(1000));
        QCOMPARE(doc.RightMargin(), Twips(720));
        QCOMPARE(doc.UnitsOfMeasure(), 0);
    }

    // ---- the dialog's room ------------------------------------------------------------------------

    // Every page the set-up shows, brought to the front by keys on the focused tab bar (Ctrl+Tab
    // round the pages, then the arrows), shows whole and fills the room the dialog gives it: below
    // its last row no more room than its margin and a line. The dialog fits the page in front
    // without moving its top-left corner or changing its width, the focus stays on the tab bar, and
    // a page the set-up hides never comes to the front. A hidden page asks for no width either.
    void everyPageFillsTheDialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("envelope") << int(frmPageSetup::Envelope) << false;
        QTest::newRow("label sheet") << int(frmPageSetup::LabelSheet) << false;
        QTest::newRow("stationery") << int(frmPageSetup::Stationery) << false;
        QTest::newRow("stationery, several to a sheet") << int(frmPageSetup::Stationery) << true;
    }
    // Goes round the shown pages by keys and measures each one as it comes to the front,
    // collecting the faults.
    void everyPageFillsTheDialog()
    {
        QFETCH(int, kind);
        QFETCH(bool, multiple);
        PageSetupDb t;
        CDocument doc = kind == frmPageSetup::Stationery ? stationeryDocument(multiple) : CDocument();
        // An envelope needs a row of its own, stationery is found through its document, and 0
        // opens a new label sheet.
        const qint32 paperId = kind == frmPageSetup::Envelope ? t.envelope(t.party(QStringLiteral("Ari's Bar Mitzvah")))
                               : kind == frmPageSetup::Stationery ? doc.DocID()
                                                                  : 0;
        Dialog d(paperId, kind, kind == frmPageSetup::Envelope ? nullptr : &doc);
        QVERIFY(d.loaded);
        auto *tabs = d.get<QTabWidget>(QStringLiteral("tabSetup"));
        QList<int> shown;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                shown << i;
        }
        QCOMPARE(tabs->currentIndex(), shown.constFirst());
        // The geometry at the opening is the measure for position and width on all later pages.
        // The height is left out, since it may follow the page.
        const QRect opened = d.form.geometry();
        QTabBar *bar = tabs->tabBar();
        bar->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(bar->hasFocus());

        // Faults are collected and reported together at the end, so a single run tells about all
        // the pages and not just the first that fails.
        QStringList faults;
        // Checks the page now in front: that it is the expected one, fits without scrolling or
        // spare room, and that neither the dialog's place and width nor the focus has changed.
        const auto checkFront = [&](int page, const QString &how) {
            if (tabs->currentIndex() != page) {
                faults << QStringLiteral("%1 brought \"%2\" to the front, not \"%3\"")
                              .arg(how, tabs->tabText(tabs->currentIndex()), tabs->tabText(page));
                // On the wrong page the measurements below would describe another page than the
                // one named, so they are skipped.
                return;
            }
            auto *scroller = qobject_cast<QScrollArea *>(tabs->currentWidget());
            const auto roomBelow = [scroller] { return roomBelowLastControl(*scroller); };
            const auto fitted = [&] {
                return scroller->verticalScrollBar()->maximum() == 0 && roomBelow() >= 0 && roomBelow() <= roomAllowedBelowLastControl(*scroller);
            };
            // Gives the layout up to two seconds to settle. The result is dropped because the
            // condition is tested again just below, where a failure is reported with its numbers.
            static_cast<void>(QTest::qWaitFor(fitted, 2000)); // laid out as shown
            const QString where = QStringLiteral("\"%1\" after %2").arg(tabs->tabText(page), how);
            if (!fitted())
                faults << QStringLiteral("%1: %2 px below its last row (%3 allowed), scrolling %4 px, in a dialog %5 px high")
                              .arg(where)
                              .arg(roomBelow())
                              .arg(roomAllowedBelowLastControl(*scroller))
                              .arg(scroller->verticalScrollBar()->maximum())
                              .arg(d.form.height());
            const QRect now = d.form.geometry();
            if (now.topLeft() != opened.topLeft() || now.width() != opened.width())
                faults << QStringLiteral("%1: the dialog moved or changed its width, from %2,%3 %4 px wide to %5,%6 %7 px wide")
                              .arg(where)
                              .arg(opened.x())
                              .arg(opened.y())
                              .arg(opened.width())
                              .arg(now.x())
                              .arg(now.y())
                              .arg(now.width());
            if (QApplication::focusWidget() != bar)
                faults << QStringLiteral("%1: the focus moved to %2").arg(where, QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"));
        };
        checkFront(shown.constFirst(), QStringLiteral("opening"));
        // One press more than it takes to reach the last page, so the round closes: with three
        // pages the expected places are 1, 2 and then 3 % 3 = 0.
        for (qsizetype step = 1; step <= shown.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            checkFront(shown.at(step % shown.size()), QStringLiteral("Ctrl+Tab"));
        }
        // The Ctrl+Tab round ended on the first page, so Right starts there and needs one press
        // fewer than there are pages.
        for (qsizetype step = 1; step < shown.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            checkFront(shown.at(step), QStringLiteral("Right"));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));

        // the pages as wide as the widest one shown needs at the least, no wider
        auto *scroller = qobject_cast<QScrollArea *>(tabs->currentWidget());
        int widest = 0;
        for (int i : std::as_const(shown))
            widest = std::max(widest, tabs->widget(i)->minimumSizeHint().width());
        // The tab widget may ask for the widest shown page plus the frame around it, which is its
        // own width less that of the page in front. More than that would mean that a hidden page
        // counts.
        QVERIFY2(tabs->minimumSizeHint().width() <= widest + tabs->width() - scroller->width(),
                 qPrintable(QStringLiteral("the pages at least %1 px wide, the widest shown %2 px").arg(tabs->minimumSizeHint().width()).arg(widest)));
        d.cancel();
    }

    // ---- the modal call --------------------------------------------------------------------------

    void setupPaperReturnsFalseOnCancelAndCloseBox_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    // Calls the dialog as the program does, in one modal call, and ends it without OK in two ways.
    // The document and the id have to come back unchanged.
    void setupPaperReturnsFalseOnCancelAndCloseBox()
    {
        QFETCH(bool, closeBox);
        PageSetupDb t;
        CDocument doc = stationeryDocument(false);
        // An empty printer name is filled in while loading, so the comparison with the copy also
        // covers a change that the user did not make.
        doc.setPrinterName(QString());
        const CDocument before = doc;
        // Queued before the modal call, which does not return until the dialog is closed; the
        // timer fires inside its event loop.
        QTimer::singleShot(0, [closeBox] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // Changes the unit first, so there is a user's change to undo as well.
            control<QRadioButton>(*modal, QStringLiteral("optUnitsOfMeasure(1)"))->click();
            if (closeBox)
                modal->close();
            else
                control<QPushButton>(*modal, QStringLiteral("cmdButton(1)"))->click();
        });
        qint32 paperId = doc.DocID();
        QString description = QStringLiteral("unchanged");
        QVERIFY(!frmPageSetup::Setup_Paper(paperId, 0, description, frmPageSetup::Stationery, &doc));
        QVERIFY(doc == before);
        // 5 is the id that the stationery document came with.
        QCOMPARE(paperId, 5);
        // The caller's description is emptied on a cancel and not left as it was, so a caller must
        // not count on keeping the old text.
        QCOMPARE(description, QString());
    }
};

// Lets the test program create the tests without seeing the class, which no header declares. The
// object has no parent, so it belongs to the caller.
QObject *createPageSetupTest()
{
    return new PageSetupTest;
}

#include "tst_frmpagesetup.moc"
