// The menu editor offscreen on the fixture's connection, with scripted prompts.

#include "editorsfixture.h"

#include "events/frmmenu.h"
#include "events/model/menuediting.h"

#include <QCheckBox>
#include <QTest>

namespace {

struct MenuFixture : EditorsDb
{
    qint64 item(const QString &text, bool special = false)
    {
        c.execute(QStringLiteral("INSERT INTO Menu (PartyID, MenuItem, DefaultSelection) VALUES (?, ?, ?)"),
                  {partyId, text, special ? -1 : 0});
        return c.lastInsertId();
    }
    // An invited guest who chose the item (0: nothing).
    qint32 guestChoosing(qint64 menuId)
    {
        const qint32 guestId = person(household(), 0, QString(), QStringLiteral("Dana"), QStringLiteral("Cohen"));
        invite(partyId, guestId, true);
        c.execute(QStringLiteral("UPDATE Invitees SET MenuID = ? WHERE GuestID = ?"), {menuId == 0 ? QVariant() : QVariant(menuId), guestId});
        return guestId;
    }
    QString choice(qint32 guestId) { return text(QStringLiteral("SELECT MenuID FROM Invitees WHERE GuestID = ?"), {guestId}); }
    // The party's special rows, "text:DefaultSelection" in the order they were added.
    QStringList specials()
    {
        QStringList out;
        const Recordset rows = c.query(QStringLiteral("SELECT MenuItem, DefaultSelection FROM Menu WHERE PartyID = ? "
                                                      "AND DefaultSelection <> 0 ORDER BY MenuID"),
                                       {partyId});
        for (const QVariantList &row : rows.rows())
            out << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
        return out;
    }
    QStringList items()
    {
        QStringList out;
        for (const MenuEditing::Item &item : MenuEditing::items(c, partyId))
            out << item.text;
        return out;
    }
};

struct MenuDialog
{
    frmMenu dialog;
    bool loaded;

    explicit MenuDialog(MenuFixture &f)
    {
        loaded = dialog.load(QStringLiteral("Levy Bar Mitzvah"), f.partyId, f.c);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        editorsSettle();
    }
    EventGridView *grid() { return eventsControl<EventGridView>(dialog, "vsfMenu"); }
    QCheckBox *required() { return eventsControl<QCheckBox>(dialog, "chkSelectionRequired"); }
    QModelIndex cell(int row) { return grid()->model()->index(row, MenuItemsModel::MenuItem); }
    QLineEdit *editor() { return qobject_cast<QLineEdit *>(grid()->openEditor()); }
    // F2 on the grid, as the user opens the current cell's editor.
    QLineEdit *edit()
    {
        QTest::keyClick(grid(), Qt::Key_F2);
        editorsSettle();
        return editor();
    }
    void click(int button)
    {
        editorsButton(dialog, button)->click();
        editorsSettle();
    }
    bool enabled(int button) { return editorsButton(dialog, button)->isEnabled(); }
};

} // namespace

class MenuTest : public QObject
{
    Q_OBJECT
private slots:
    // The grid lists the items without the special rows; the first item is chosen, not in editing,
    // so that a mistyped key does not type over it.
    void opening()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        f.item(QString(), true);
        f.item(QStringLiteral("Undecided"), true);
        f.item(QStringLiteral("Beef"));
        f.c.execute(QStringLiteral("UPDATE Parties SET MenuSelectionRequired = -1"));
        MenuDialog d(f);
        QVERIFY(d.loaded);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Edit Menu for Levy Bar Mitzvah"));
        QVERIFY(d.required()->isChecked());
        QCOMPARE(d.grid()->model()->rowCount(), 2);
        QCOMPARE(d.cell(1).data().toString(), QStringLiteral("Beef"));
        QVERIFY(d.grid()->isColumnHidden(MenuItemsModel::PartyID));
        QVERIFY(d.grid()->isColumnHidden(MenuItemsModel::MenuID));
        QCOMPARE(d.grid()->currentIndex(), d.cell(0));
        QVERIFY(!d.editor());
        QVERIFY(d.edit());
        QCOMPARE(d.editor()->text(), QStringLiteral("Fish"));
    }

    // OK with the box ticked adds the blank and "Undecided" rows once; unticked, it removes them and
    // clears every choice that named them, and the choices of items that are gone.
    void specialRows()
    {
        MenuFixture f;
        const qint64 fish = f.item(QStringLiteral("Fish"));
        const qint32 fishGuest = f.guestChoosing(fish);
        for (int opening = 0; opening < 2; ++opening) {
            MenuDialog d(f);
            d.required()->setChecked(true);
            d.click(2);
            QVERIFY(!d.dialog.isVisible());
            QCOMPARE(f.specials(), (QStringList{":-1", "Undecided:-1"}));
        }
        QCOMPARE(f.text(QStringLiteral("SELECT MenuSelectionRequired FROM Parties WHERE PartyID = ?"), {f.partyId}),
                 QStringLiteral("-1"));
        const qint64 undecided = f.c.scalar(QStringLiteral("SELECT MenuID FROM Menu WHERE MenuItem = 'Undecided'")).toLongLong();
        const qint32 undecidedGuest = f.guestChoosing(undecided);
        MenuDialog d(f);
        QCOMPARE(d.grid()->model()->rowCount(), 1);
        d.required()->setChecked(false);
        d.click(2);
        QCOMPARE(f.specials(), QStringList());
        QCOMPARE(f.choice(undecidedGuest), QStringLiteral("<null>"));
        QCOMPARE(f.choice(fishGuest), QString::number(fish));
        QCOMPARE(f.text(QStringLiteral("SELECT MenuSelectionRequired FROM Parties WHERE PartyID = ?"), {f.partyId}),
                 QStringLiteral("0"));
        QCOMPARE(f.c.transactionDepth(), 0);
    }

    // Deleting an item that guests chose asks, naming it twice; No keeps it. One nobody chose goes
    // without a word. OK clears the choices of the deleted item.
    void deleteItems_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<Prompts::Answer>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("current");
        QTest::newRow("chosen, Yes") << 0 << QList<Prompts::Answer>{Prompts::Answer::Yes} << true << QStringList{"Beef", "Kugel"} << 0;
        QTest::newRow("chosen, No") << 0 << QList<Prompts::Answer>{Prompts::Answer::No} << true
                                    << QStringList{"Fish", "Beef", "Kugel"} << 0;
        QTest::newRow("not chosen, the middle") << 1 << QList<Prompts::Answer>{} << false << QStringList{"Fish", "Kugel"} << 0;
        QTest::newRow("not chosen, the last") << 2 << QList<Prompts::Answer>{} << false << QStringList{"Fish", "Beef"} << 1;
    }
    void deleteItems()
    {
        QFETCH(int, row);
        QFETCH(QList<Prompts::Answer>, answers);
        QFETCH(bool, asked);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        MenuFixture f;
        const qint64 fish = f.item(QStringLiteral("Fish"));
        f.item(QStringLiteral("Beef"));
        f.item(QStringLiteral("Kugel"));
        const qint32 guest = f.guestChoosing(fish);
        MenuDialog d(f);
        d.grid()->setCurrentIndex(d.cell(row));
        f.prompts.answers = answers;
        d.click(1);
        QCOMPARE(f.prompts.texts(), asked ? QStringList{MenuEditing::deleteQuestion(QStringLiteral("Fish"))} : QStringList());
        if (asked)
            QCOMPARE(f.prompts.texts().at(0), QStringLiteral("Some of your guests have indicated Fish as their menu selection.  "
                                                             "If you delete Fish as a menu selection, then their menu selection "
                                                             "will be set to undecided.  Do you want to continue?"));
        QCOMPARE(f.items(), left);
        QCOMPARE(d.grid()->currentIndex().row(), current);
        QCOMPARE(d.dialog.isChanged(), left.size() < 3);
        d.click(2);
        QCOMPARE(f.choice(guest), left.contains(QStringLiteral("Fish")) ? QString::number(fish) : QStringLiteral("<null>"));
    }

    // Cancel after only the check box asks nothing and leaves the flag as it was.
    // The dialog destroyed with a cell being edited (the program closing under it): the edit is
    // neither stored after the rollback nor reaches the gone dialog.
    void destroyedWhileEditing()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        {
            MenuDialog d(f);
            QVERIFY(d.edit());
            QTest::keyClicks(d.editor(), QStringLiteral(" and chips"));
        }
        QCOMPARE(f.items(), QStringList{QStringLiteral("Fish")});
        QCOMPARE(f.c.transactionDepth(), 0);
    }

    void cancelAfterCheckBox()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        const QString before = f.dump();
        MenuDialog d(f);
        d.required()->setChecked(true);
        d.click(3);
        QVERIFY(f.prompts.shown.isEmpty());
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(f.dump(), before);
    }

    // Add appends an empty item with Add and OK disabled until a text is typed; a deleted new row
    // leaves OK disabled. Cancel then asks and rolls back.
    void addAndType()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        const QString before = f.dump();
        MenuDialog d(f);
        d.click(0);
        QCOMPARE(f.items(), (QStringList{"Fish", ""}));
        QCOMPARE(d.grid()->currentIndex().row(), 1);
        QVERIFY(d.editor());
        QVERIFY(!d.enabled(0));
        QVERIFY(!d.enabled(2));
        QVERIFY(d.enabled(1));
        QVERIFY(d.dialog.isChanged());

        d.click(1);
        QCOMPARE(f.items(), QStringList{"Fish"});
        QVERIFY(!d.enabled(2));
        QVERIFY(d.enabled(0));
        QVERIFY(d.editor());
        QTest::keyClick(d.editor(), Qt::Key_End);
        QTest::keyClicks(d.editor(), QStringLiteral(" soup"));
        QVERIFY(d.enabled(2));
        QTest::keyClick(d.editor(), Qt::Key_Return);
        editorsSettle();
        QCOMPARE(f.items(), QStringList{"Fish soup"});
        f.prompts.answers = {Prompts::Answer::Yes};
        d.click(3);
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.dump(), before);
    }

    // Add while the last row is empty and its editor holds nothing only selects that row.
    void addOnEmptyLastRow()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        f.item(QString());
        MenuDialog d(f);
        d.grid()->setCurrentIndex(d.cell(1));
        QVERIFY(d.enabled(0));
        d.click(0);
        QCOMPARE(f.items(), (QStringList{"Fish", ""}));
        QCOMPARE(d.grid()->currentIndex().row(), 1);
        QVERIFY(!d.dialog.isChanged());
    }

    // Typing blanks only disables Add and OK; a text enables them again. An edit given up with
    // Escape leaves them as they were before it began, and the item as it was.
    void buttonsFollowTheText()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        MenuDialog d(f);
        QVERIFY(d.edit());
        d.editor()->selectAll();
        QTest::keyClick(d.editor(), Qt::Key_Backspace);
        QTest::keyClicks(d.editor(), QStringLiteral("  "));
        QVERIFY(!d.enabled(0));
        QVERIFY(!d.enabled(2));
        QTest::keyClicks(d.editor(), QStringLiteral("x"));
        QVERIFY(d.enabled(0));
        QVERIFY(d.enabled(2));
        d.editor()->selectAll();
        QTest::keyClick(d.editor(), Qt::Key_Backspace);
        QVERIFY(!d.enabled(0));
        QTest::keyClick(d.editor(), Qt::Key_Escape);
        editorsSettle();
        QVERIFY(!d.editor());
        QVERIFY(d.enabled(0));
        QVERIFY(d.enabled(2));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.cell(0).data().toString(), QStringLiteral("Fish"));
    }

    // A failure among OK's steps undoes them all, is shown, and keeps the dialog open with its
    // edits; Cancel then leaves the database as it was before the dialog opened.
    void failureInOk()
    {
        MenuFixture f;
        const qint64 fish = f.item(QStringLiteral("Fish"));
        const qint32 guest = f.guestChoosing(fish);
        f.c.execute(QStringLiteral("CREATE TEMP TRIGGER menu_refuses_flag BEFORE UPDATE OF MenuSelectionRequired ON Parties "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString before = f.dump();
        MenuDialog d(f);
        d.required()->setChecked(true);
        d.grid()->setCurrentIndex(d.cell(0));
        f.prompts.answers = {Prompts::Answer::Yes};
        d.click(1);
        d.click(2);
        QCOMPARE(f.prompts.shown.size(), 2);
        QVERIFY(f.prompts.shown.at(1).text.startsWith(QLatin1String("Error: ")));
        QVERIFY(!f.prompts.shown.at(1).text.contains(QLatin1String("UPDATE")));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(f.specials(), QStringList());              // the special rows went with the failure
        QCOMPARE(f.choice(guest), QString::number(fish));   // and so did the clearing of the choice
        QCOMPARE(f.items(), QStringList());                 // the edit stays inside the transaction
        f.prompts.answers = {Prompts::Answer::Yes};
        d.click(3);
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(f.c.transactionDepth(), 0);
        QCOMPARE(f.dump(), before);
    }

    // Texts are written as typed, quotes included.
    void itemText()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        MenuDialog d(f);
        editorsType(d.grid(), d.cell(0), QStringLiteral("Chef's \"special\""));
        QVERIFY(d.dialog.isChanged());
        d.click(2);
        QCOMPARE(f.items(), QStringList{"Chef's \"special\""});
    }

    // A text the database refuses is told once, in plain words, and the cell shows the stored one.
    void refusedItemText()
    {
        MenuFixture f;
        f.item(QStringLiteral("Fish"));
        f.c.execute(QStringLiteral("CREATE TEMP TRIGGER menu_refuses_text BEFORE UPDATE OF MenuItem ON Menu "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        MenuDialog d(f);
        editorsType(d.grid(), d.cell(0), QStringLiteral("Beef"));
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY2(f.prompts.texts().at(0).startsWith(QLatin1String("Error: ")), qPrintable(f.prompts.texts().at(0)));
        QVERIFY(!f.prompts.texts().at(0).contains(QLatin1String("UPDATE")));
        QCOMPARE(d.cell(0).data().toString(), QStringLiteral("Fish"));
        QCOMPARE(f.items(), QStringList{"Fish"});
    }
};

QObject *createMenuTest()
{
    return new MenuTest;
}

#include "tst_frmmenu.moc"
