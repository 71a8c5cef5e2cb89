/*
 * Exercises the Configure Names dialog, and the reading and writing of its settings, against a
 * fixture database. A typical test puts an option set into a row, loads it into the dialog, works
 * the controls by object name, and compares the row or configuration() with the expected value.
 * Option sets are integers with one bit per choice, so expectations are written as masks. Mouse
 * clicks run the dialog's rules between boxes, while keyboard toggles skip them, which lets a test
 * reach combinations that clicking alone would correct.
 */
#include "namesfixture.h"
#include "names/nameowners.h"
#include "platform/dberror.h"
#include "widgets/frmconfigurenames2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Matches on object name and on type, so a control of another class under the same name is not
// found. The index is part of the name's text, as in "chkAdult(2)". A miss ends the whole test
// program through qFatal, so callers use the result without a null check.
template <typename T>
T *control(QWidget &dialog, const QString &name)
{
    T *widget = dialog.findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Looks up by the common base class, so check boxes, radio buttons and push buttons can all go
// through click() and press().
QAbstractButton *button(QWidget &dialog, const QString &name)
{
    return control<QAbstractButton>(dialog, name);
}

// A click on the box's indicator (a box may be wider than its caption).
void click(QWidget &dialog, const QString &name)
{
    QAbstractButton *b = button(dialog, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Toggles a box by keyboard: no mouse rule runs.
void press(QWidget &dialog, const QString &name)
{
    QAbstractButton *b = button(dialog, name);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Adds one event and one envelope belonging to it. The event starts with 500 in
// LabelConfiguration1, the formal set, and 168 in LabelConfiguration2, the casual one;
// partyCasualSet() depends on both numbers.
struct DialogDb : NamesDb
{
    qint32 event = party(QStringLiteral("Ari's Bar Mitzvah"), 500, 168);
    qint32 envelope = 0;

    // The base and the member initialisers run before this body, so event already holds its id
    // when the envelope row refers to it.
    DialogDb()
    {
        c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, 1)"), {event});
        // Must be fetched straight after the insert, before another one on the same connection
        // changes it.
        envelope = qint32(c.lastInsertId());
    }
    // Writes the row by plain SQL, past the dialog, so a test can start from combinations the
    // dialog itself would not save, such as both generate modes at once. A null QVariant stores
    // NULL as the separator.
    void setEnvelope(qint32 options, const QVariant &separator = QStringLiteral("and"))
    {
        c.execute(QStringLiteral("UPDATE EnvelopeSetup SET LabelConfiguration = ?, Separator = ? WHERE EnvelopeID = ?"),
                  {options, separator, envelope});
    }
    // toInt() turns NULL into 0, so a row without a configuration looks the same here as one with
    // no bits set.
    qint32 envelopeOptions()
    {
        return c.scalar(QStringLiteral("SELECT LabelConfiguration FROM EnvelopeSetup WHERE EnvelopeID = ?"), {envelope}).toInt();
    }
};

} // namespace

// Each slot creates its own database and dialog, so slots can run in any order; within a slot the
// steps often build on the state left by the previous ones. Since the class is declared in a
// source file, its generated moc code has to be included at the end of that same file.
class ConfigureNamesDialogTest : public QObject
{
    Q_OBJECT
private slots:
    // Each owner's configuration is read from and written to its own row and column only.
    void storedByItsOwner_data()
    {
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("stored");    // the row's configuration, joining word and children's text
        QTest::addColumn<QString>("untouched"); // a configuration the write must leave
        QTest::newRow("envelope") << int(NameOwner::Envelope) << int(PartyNameForm::Formal)
                                  << "SELECT LabelConfiguration || '|' || Separator || '|' || ShowChildNamesAs FROM EnvelopeSetup "
                                     "WHERE EnvelopeID = :row"
                                  << "SELECT LabelConfiguration1 FROM Parties WHERE PartyID = :party";
        // The two party forms differ only in their LabelConfiguration column. Separator and
        // ShowChildNamesAs are shared by both, so the column checked for staying untouched is the
        // other form's configuration.
        QTest::newRow("party, formal") << int(NameOwner::Party) << int(PartyNameForm::Formal)
                                       << "SELECT LabelConfiguration1 || '|' || Separator || '|' || ShowChildNamesAs FROM Parties "
                                          "WHERE PartyID = :row"
                                       << "SELECT LabelConfiguration2 FROM Parties WHERE PartyID = :party";
        QTest::newRow("party, casual") << int(NameOwner::Party) << int(PartyNameForm::Casual)
                                       << "SELECT LabelConfiguration2 || '|' || Separator || '|' || ShowChildNamesAs FROM Parties "
                                          "WHERE PartyID = :row"
                                       << "SELECT LabelConfiguration1 FROM Parties WHERE PartyID = :party";
        QTest::newRow("the households' own") << int(NameOwner::Database) << int(PartyNameForm::Formal)
                                             << "SELECT LabelConfig || '|' || Separator || '|' || ShowChildNamesAs FROM DBInfo"
                                             << "SELECT LabelConfiguration FROM EnvelopeSetup WHERE EnvelopeID = :envelope";
    }
    void storedByItsOwner()
    {
        QFETCH(int, owner);
        QFETCH(int, form);
        QFETCH(QString, stored);
        QFETCH(QString, untouched);
        DialogDb f;
        const auto ownerCode = NameOwner(owner);
        const auto formCode = PartyNameForm(form);
        // The database's own set has no row id. It gets 0, which also skips the missing-row check
        // at the end.
        const qint32 row = ownerCode == NameOwner::Envelope ? f.envelope : ownerCode == NameOwner::Party ? f.event : 0;
        // Puts the ids in as text, so each query may use whichever markers it needs; a marker that
        // does not occur is simply not replaced. The query is taken by value, which leaves the
        // fetched strings intact for the second use.
        const auto bound = [&](QString sql) {
            return sql.replace(QStringLiteral(":row"), QString::number(row))
                .replace(QStringLiteral(":party"), QString::number(f.event))
                .replace(QStringLiteral(":envelope"), QString::number(f.envelope));
        };
        // Has to be read ahead of the write, or the later comparison would prove nothing.
        const QString before = f.c.scalar(bound(untouched)).toString();
        // 4 | 32 | 64 is 100, the number expected in front of the texts. The raw query checks that
        // the values landed in the right columns; reading them through NameOwners then checks that
        // both directions agree.
        NameOwners::write(f.c, ownerCode, formCode, row, {4 | 32 | 64, QStringLiteral("und"), QStringLiteral("Familie")});
        QCOMPARE(f.c.scalar(bound(stored)).toString(), QStringLiteral("100|und|Familie"));
        QCOMPARE(f.c.scalar(bound(untouched)).toString(), before);
        const NameOwners::Stored read = NameOwners::read(f.c, ownerCode, formCode, row);
        QCOMPARE(read.options, 100);
        QCOMPARE(read.separator, QStringLiteral("und"));
        QCOMPARE(read.childrenFormat, QStringLiteral("Familie"));
        // An id without a row must raise an error instead of yielding an empty set.
        if (row != 0)
            QVERIFY_THROWS_EXCEPTION(DbError, NameOwners::read(f.c, ownerCode, formCode, row + 1000));
    }

    // The cast produces an owner that neither function accepts. Both must throw although the
    // envelope id passed along is a real one.
    void anUnknownOwnerIsRefused()
    {
        DialogDb f;
        QVERIFY_THROWS_EXCEPTION(DbError, NameOwners::read(f.c, NameOwner(3), PartyNameForm::Formal, f.envelope));
        QVERIFY_THROWS_EXCEPTION(DbError, NameOwners::write(f.c, NameOwner(3), PartyNameForm::Formal, f.envelope, {}));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0") << "optGenerate(0)" << "Generate a label for each family";
        QTest::newRow("1") << "optGenerate(1)" << "Generate a label for each individual";
        QTest::newRow("2") << "chkAdult(0)" << "Titles";
        QTest::newRow("3") << "chkAdult(1)" << "First Names:";
        QTest::newRow("4") << "chkAdult(2)" << "Exclude first name of significant other if last names are the same";
        QTest::newRow("5") << "chkAdult(3)" << "Last Names";
        QTest::newRow("6") << "chkAdult(4)" << "Suffixes";
        QTest::newRow("7") << "chkAdult(5)" << "If last names are different, print them on separate lines";
        QTest::newRow("8") << "chkAdult(6)" << "Exclude Guests of Invitees";
        QTest::newRow("9") << "chkChildren(0)" << "Include Children";
        QTest::newRow("10") << "chkChildren(1)" << "Put children on a separate line";
        QTest::newRow("11") << "optChildren(0)" << "Use children's names";
        QTest::newRow("12") << "optChildren(1)" << "For all children, use the Children Format below.";
        QTest::newRow("13") << "optChildren(2)" << "For families with children, address to \"The <Last Name> Family\"";
        QTest::newRow("14") << "chkAddress(0)" << "Include Address";
        QTest::newRow("15") << "chkAddress(1)" << "If a country is entered include it.";
        QTest::newRow("16") << "cmdButton(0)" << "&OK";
        QTest::newRow("17") << "cmdButton(1)" << "&Cancel";
    }
    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        frmConfigureNames2 dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Configure Names"));
        QCOMPARE(button(dialog, name)->text(), caption);
        // Before a row is loaded: every box ticked but the address boxes, children by name.
        const bool ticked = name.startsWith(QLatin1String("chk")) ? !name.startsWith(QLatin1String("chkAddress"))
                                                                  : name == QLatin1String("optChildren(0)");
        // Push buttons are not checkable, so OK and Cancel report false. Both optGenerate buttons
        // are expected to be off as well: neither mode is chosen before a load.
        QCOMPARE(button(dialog, name)->isChecked(), ticked);
    }

    // What OK stores for a set that was loaded and not changed.
    void okKeepsALoadedSet_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("stored");
        // 131072 is itself a children choice, so 8192 is not added here as it is in the next row.
        QTest::newRow("family form") << (1 | 4 | 16 | 32 | 64 | 128 | 2048 | 131072) << (1 | 4 | 16 | 32 | 64 | 128 | 2048 | 131072);
        // A set without a children choice keeps the dialog's own, children's names.
        QTest::newRow("envelope default") << 98805 << (98805 | 8192);
        QTest::newRow("children by name on their own line") << (2 | 8 | 32 | 128 | 2048 | 4096 | 8192 | 32768)
                                                            << (2 | 8 | 32 | 128 | 2048 | 4096 | 8192 | 32768);
        // Loading ticks the household options after the per-person choice has cleared them.
        QTest::newRow("per person") << (2 | 4 | 16 | 32 | 64 | 128 | 512 | 8192) << (2 | 4 | 16 | 32 | 64 | 128 | 512 | 8192);
        // The per-person bit wins over the family bit: 39 goes in and 8230 comes out, which is 2 +
        // 4 + 32 plus 8192 for the missing children choice.
        QTest::newRow("both modes") << (1 | 2 | 4 | 32) << (2 | 4 | 32 | 8192);
        // 65536 is dropped because the address bit, 32768, is not set with it.
        QTest::newRow("country only with address") << (1 | 4 | 32 | 65536 | 8192) << (1 | 4 | 32 | 8192);
    }
    void okKeepsALoadedSet()
    {
        QFETCH(int, loaded);
        QFETCH(int, stored);
        DialogDb t;
        t.setEnvelope(loaded);
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        // Checked before the dialog is shown, so load() alone must bring the controls to their
        // final state. The row is compared again after OK.
        QCOMPARE(dialog.configuration(), stored);
        dialog.show();
        click(dialog, QStringLiteral("cmdButton(0)"));
        QVERIFY(dialog.result());
        QCOMPARE(t.envelopeOptions(), stored);
    }

    void familyFormIsShown()
    {
        DialogDb t;
        // 131072 selects the family form, and 2048 includes children, which keeps that choice
        // enabled. Bit 4 gives the formal entry in the name format box.
        t.setEnvelope(1 | 4 | 32 | 128 | 2048 | 131072);
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        QVERIFY(button(dialog, QStringLiteral("optChildren(2)"))->isChecked());
        QVERIFY(button(dialog, QStringLiteral("optChildren(2)"))->isEnabled());
        QVERIFY(button(dialog, QStringLiteral("optGenerate(0)"))->isChecked());
        QVERIFY(!button(dialog, QStringLiteral("chkChildren(1)"))->isChecked());
        QCOMPARE(control<QComboBox>(dialog, QStringLiteral("cboNameFormat"))->currentText(), QStringLiteral("Formal Names"));
    }

    void partyCasualSet()
    {
        DialogDb t;
        frmConfigureNames2 dialog;
        dialog.load(t.event, NameOwner::Party, PartyNameForms::Casual);
        // isVisible() is false for the children of a window that is not shown. Without this call
        // the two checks for hidden buttons would pass for the wrong reason and the one for
        // chkAdult(6) would fail.
        dialog.show();
        QVERIFY(!button(dialog, QStringLiteral("optGenerate(0)"))->isVisible());
        QVERIFY(!button(dialog, QStringLiteral("optGenerate(1)"))->isVisible());
        QVERIFY(button(dialog, QStringLiteral("chkAdult(6)"))->isVisible());
        auto *format = control<QComboBox>(dialog, QStringLiteral("cboNameFormat"));
        QCOMPARE(format->currentText(), QStringLiteral("Casual names")); // 168 has bit 8
        // Index 0 swaps bit 8 for bit 4. This changes only the style of names inside the set; it
        // is still saved to the party's casual column.
        format->setCurrentIndex(0);
        control<QLineEdit>(dialog, QStringLiteral("txtSeperator"))->setText(QStringLiteral(" & "));
        click(dialog, QStringLiteral("cmdButton(0)"));
        QVERIFY(dialog.result());
        const qint32 casual = t.c.scalar(QStringLiteral("SELECT LabelConfiguration2 FROM Parties WHERE PartyID = ?"), {t.event}).toInt();
        QVERIFY(casual & 4);
        QVERIFY(!(casual & 8));
        // The formal set must still be the fixture's 500 after the casual one was saved.
        QCOMPARE(t.c.scalar(QStringLiteral("SELECT LabelConfiguration1 FROM Parties WHERE PartyID = ?"), {t.event}).toInt(), 500);
        // The blanks around the separator are removed on saving.
        QCOMPARE(t.text(QStringLiteral("SELECT Separator FROM Parties WHERE PartyID = ?"), {t.event}), QStringLiteral("&"));
    }

    // Bits whose controls are hidden for this owner must come through load and OK unchanged, or
    // saving would silently wipe settings the user had no chance to see.
    void databaseSetKeepsHiddenOptions()
    {
        DialogDb t;
        // 98804 contains none of the bits 1, 2 and 1024, so 2 and 1024 are added here to have
        // something to lose. The loaded 99830 becomes 108022 on saving, the only difference being
        // 8192 for the children choice.
        const qint32 loaded = 98804 | 2 | 1024;
        t.c.execute(QStringLiteral("UPDATE DBInfo SET LabelConfig = ?"), {loaded});
        frmConfigureNames2 dialog;
        dialog.load(0, NameOwner::Database);
        dialog.show();
        for (const char *hidden : {"optGenerate(0)", "optGenerate(1)", "chkAdult(6)"})
            QVERIFY(!button(dialog, QString::fromLatin1(hidden))->isVisible());
        click(dialog, QStringLiteral("cmdButton(0)"));
        const qint32 stored = t.c.scalar(QStringLiteral("SELECT LabelConfig FROM DBInfo")).toInt();
        QCOMPARE(stored & (1 | 2 | 1024), 2 | 1024);
        QCOMPARE(stored, loaded | 8192);
    }

    void includeChildrenByMouseAndByKeyboard()
    {
        DialogDb t;
        t.setEnvelope(1 | 4 | 32 | 128 | 2048 | 8192);
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        dialog.show();
        // Unticking by mouse moves the choice to optChildren(1) and locks all the children
        // controls, so 16384 is the only one of the three masked bits left.
        click(dialog, QStringLiteral("chkChildren(0)"));
        QVERIFY(button(dialog, QStringLiteral("optChildren(1)"))->isChecked());
        for (const char *name : {"chkChildren(1)", "optChildren(0)", "optChildren(1)", "optChildren(2)", "txtChildren", "lblChildFormat"})
            QVERIFY(!dialog.findChild<QWidget *>(QString::fromLatin1(name))->isEnabled());
        QCOMPARE(dialog.configuration() & (2048 | 8192 | 16384), 16384);

        // Ticking by mouse selects optChildren(0) and unlocks the controls again, which gives 2048
        // | 8192.
        click(dialog, QStringLiteral("chkChildren(0)"));
        QVERIFY(button(dialog, QStringLiteral("optChildren(0)"))->isChecked());
        QVERIFY(button(dialog, QStringLiteral("optChildren(2)"))->isEnabled());
        QCOMPARE(dialog.configuration() & (2048 | 8192 | 16384), 2048 | 8192);

        // By keyboard the box toggles and nothing else changes.
        press(dialog, QStringLiteral("chkChildren(0)"));
        QVERIFY(!button(dialog, QStringLiteral("chkChildren(0)"))->isChecked());
        QVERIFY(button(dialog, QStringLiteral("optChildren(0)"))->isChecked());
        QVERIFY(button(dialog, QStringLiteral("optChildren(0)"))->isEnabled());
    }

    void perPersonClearsTheHouseholdOptions()
    {
        DialogDb t;
        t.setEnvelope(1 | 4 | 16 | 32 | 64 | 128 | 512);
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        dialog.show();
        // Choosing labels per individual unticks and disables both household boxes; their bits 64
        // and 512 leave the configuration along with bit 1.
        click(dialog, QStringLiteral("optGenerate(1)"));
        for (const char *name : {"chkAdult(2)", "chkAdult(5)"}) {
            QVERIFY(!button(dialog, QString::fromLatin1(name))->isChecked());
            QVERIFY(!button(dialog, QString::fromLatin1(name))->isEnabled());
        }
        QCOMPARE(dialog.configuration() & (1 | 2 | 64 | 512), 2);
        // Going back to family labels only enables the two boxes again. Their earlier ticks are
        // not restored.
        click(dialog, QStringLiteral("optGenerate(0)"));
        for (const char *name : {"chkAdult(2)", "chkAdult(5)"}) {
            QVERIFY(!button(dialog, QString::fromLatin1(name))->isChecked());
            QVERIFY(button(dialog, QString::fromLatin1(name))->isEnabled());
        }
    }

    // Runs one dialog through all the name and address rules in sequence. Each block starts from
    // the boxes as the previous one left them, so moving or removing a step changes what the later
    // ones test.
    void nameRules()
    {
        DialogDb t;
        t.setEnvelope(1 | 4 | 16 | 32 | 64 | 128);
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        dialog.show();
        // Titles off: first names on and fixed, the short form off and fixed.
        click(dialog, QStringLiteral("chkAdult(1)")); // first names off while titles are on
        click(dialog, QStringLiteral("chkAdult(0)"));
        QVERIFY(button(dialog, QStringLiteral("chkAdult(1)"))->isChecked());
        QVERIFY(!button(dialog, QStringLiteral("chkAdult(1)"))->isEnabled());
        QVERIFY(!button(dialog, QStringLiteral("chkAdult(2)"))->isChecked());
        QVERIFY(!button(dialog, QStringLiteral("chkAdult(2)"))->isEnabled());
        click(dialog, QStringLiteral("chkAdult(0)"));
        QVERIFY(button(dialog, QStringLiteral("chkAdult(1)"))->isEnabled());
        QVERIFY(button(dialog, QStringLiteral("chkAdult(2)"))->isEnabled());

        // Neither first nor last names: last names come back.
        press(dialog, QStringLiteral("chkAdult(3)"));
        QVERIFY(!button(dialog, QStringLiteral("chkAdult(3)"))->isChecked());
        click(dialog, QStringLiteral("chkAdult(1)"));
        QVERIFY(!button(dialog, QStringLiteral("chkAdult(1)"))->isChecked());
        QVERIFY(button(dialog, QStringLiteral("chkAdult(3)"))->isChecked());

        // The short form needs the last names.
        press(dialog, QStringLiteral("chkAdult(3)"));
        click(dialog, QStringLiteral("chkAdult(2)"));
        QVERIFY(button(dialog, QStringLiteral("chkAdult(2)"))->isChecked());
        QVERIFY(button(dialog, QStringLiteral("chkAdult(3)"))->isChecked());

        // The country follows the address box, however it changes.
        press(dialog, QStringLiteral("chkAddress(0)"));
        QVERIFY(button(dialog, QStringLiteral("chkAddress(1)"))->isEnabled());
        click(dialog, QStringLiteral("chkAddress(1)"));
        QCOMPARE(dialog.configuration() & (32768 | 65536), 32768 | 65536);
        // The country box is locked but keeps its tick, so its checked state alone does not say
        // what is stored: configuration() leaves out 65536 as long as the address box is off.
        press(dialog, QStringLiteral("chkAddress(0)"));
        QVERIFY(!button(dialog, QStringLiteral("chkAddress(1)"))->isEnabled());
        QVERIFY(button(dialog, QStringLiteral("chkAddress(1)"))->isChecked());
        QCOMPARE(dialog.configuration() & (32768 | 65536), 0);
    }

    void separatorAndChildrenFormat()
    {
        DialogDb t;
        // Stores NULL as the separator, so the dialog opens with nothing to join names with and OK
        // must be disabled.
        t.setEnvelope(98805, QVariant());
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        dialog.show();
        auto *ok = control<QPushButton>(dialog, QStringLiteral("cmdButton(0)"));
        auto *separator = control<QLineEdit>(dialog, QStringLiteral("txtSeperator"));
        QVERIFY(!ok->isEnabled()); // a row without a separator
        // Blanks alone count as no separator, in keeping with the trimming done on saving.
        separator->setText(QStringLiteral("   "));
        QVERIFY(!ok->isEnabled());
        separator->setText(QStringLiteral("  und  "));
        QVERIFY(ok->isEnabled());
        control<QLineEdit>(dialog, QStringLiteral("txtChildren"))->setText(QStringLiteral(" die Kinder "));
        click(dialog, QStringLiteral("cmdButton(0)"));
        QCOMPARE(t.text(QStringLiteral("SELECT Separator || '|' || ShowChildNamesAs FROM EnvelopeSetup WHERE EnvelopeID = ?"),
                        {t.envelope}),
                 QStringLiteral("und|die Kinder"));
    }

    // A separator or children format pasted longer than its column is cut to it and told once, with
    // the box's name, whichever owner the dialog configures.
    void pastedTextsCutToTheirColumns_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::newRow("separator") << "txtSeperator" << "Separate names with";
        QTest::newRow("children format") << "txtChildren" << "Children Format";
    }
    void pastedTextsCutToTheirColumns()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        DialogDb t;
        t.setEnvelope(98805);
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        dialog.show();
        QApplication::clipboard()->setText(QString(300, QLatin1Char('x')));
        auto *edit = control<QLineEdit>(dialog, box);
        edit->setFocus();
        // The paste has to replace the loaded text; otherwise the box would hold a mix of both and
        // not 255 times the same letter.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString(255, QLatin1Char('x')));
        // Compares the whole list of messages, so a second prompt for the same paste would fail
        // the test too.
        QCOMPARE(t.prompts.texts(),
                 QStringList{QStringLiteral("The text pasted into %1 was cut to 255 characters, as many as the field holds.").arg(field)});
    }

    void cancelAndCloseLeaveTheRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Esc") << "Esc";
    }
    void cancelAndCloseLeaveTheRow()
    {
        QFETCH(QString, how);
        DialogDb t;
        t.setEnvelope(98805);
        frmConfigureNames2 dialog;
        dialog.load(t.envelope, NameOwner::Envelope);
        dialog.show();
        // Makes a real change first. Without it the row would stay at 98805 even if closing the
        // dialog saved the set.
        click(dialog, QStringLiteral("chkAdult(0)"));
        QVERIFY(dialog.isVisible());
        if (how == QLatin1String("close box")) {
            dialog.close();
        } else if (how == QLatin1String("Esc")) {
            // focusWidget() returns a widget only while one of the application's windows has the
            // focus, so the dialog must be active before the key is sent. Esc goes to the focused
            // control, as it would from a real keyboard, and has to reach the dialog from there.
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, Qt::Key_Escape);
        } else {
            click(dialog, QStringLiteral("cmdButton(1)"));
        }
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.result());
        QCOMPARE(t.envelopeOptions(), 98805);
    }

    void editShowsTheDialogModally()
    {
        DialogDb t;
        t.setEnvelope(98805);
        QString description = QStringLiteral("Guest Reports");
        // Edit() does not return until the dialog is closed, so the clicks are queued beforehand
        // and run inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            click(*dialog, QStringLiteral("chkAdult(4)"));
            click(*dialog, QStringLiteral("cmdButton(0)"));
        });
        QVERIFY(frmConfigureNames2::Edit(t.envelope, description, NameOwner::Envelope));
        QCOMPARE(description, QStringLiteral("Guest Reports"));
        // Unticking chkAdult(4) removes 256 and saving adds the children choice: 98805 - 256 +
        // 8192 = 106741.
        QCOMPARE(t.envelopeOptions(), (98805 & ~256) | 8192);

        // A second round ends with Cancel, for which Edit() must return false.
        QTimer::singleShot(0, [] { click(*QApplication::activeModalWidget(), QStringLiteral("cmdButton(1)")); });
        QVERIFY(!frmConfigureNames2::Edit(t.envelope, description, NameOwner::Envelope));
    }

    void missingRowFailsBeforeShowing()
    {
        DialogDb t;
        QString description;
        // No timer is queued to close a dialog here, so the error has to come before the modal
        // loop starts; otherwise the call would wait for input.
        QVERIFY_THROWS_EXCEPTION(DbError, frmConfigureNames2::Edit(9999, description, NameOwner::Label));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Returns the base type, so callers need no declaration of the test class. The object has no
// parent, and the caller has to delete it.
QObject *createConfigureNamesDialogTest()
{
    return new ConfigureNamesDialogTest;
}

#include "tst_frmconfigurenames2.moc"
