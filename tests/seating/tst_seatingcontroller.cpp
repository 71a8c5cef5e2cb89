// The seating controller: loading and saving a party, drops, grid edits, tables and highlighting,
// called as the table assignment screen calls them.

#include "seatingfixture.h"

#include "invitations/model/seatingcontroller.h"
#include "widgets/notices.h"

#include <QTest>

namespace {

// The controller with its warnings shown through the prompts, as the screen shows them.
class Ctl : public SeatingController
{
public:
    // The connection is made after the base constructor has run, so only warnings raised from then
    // on reach the prompts. The controller is also the context object, which ends the connection
    // together with it.
    explicit Ctl(Connection &c) : SeatingController(c)
    {
        QObject::connect(this, &SeatingController::warned, this, [](const Notice &notice) { Notices::show(notice); });
    }
};

// Both trees as text: key, caption, bold, in shown order.
QString seatingTreeText(const SeatingTree &tree, const QString &key = SeatingTree::rootKey)
{
    // Walks down from the given key by recursion, so a node's text is followed by its children in
    // braces, for example TBL02[Cousins]{TBL02SET01[01:Eli Cohen]...}. The key must be in the
    // tree, because the node is used without a null check.
    const SeatingTree::Node *n = tree.node(key);
    QString out = key + '[' + n->text + (n->bold ? QStringLiteral("|b") : QString()) + ']';
    const QStringList children = tree.children(key);
    if (!children.isEmpty()) {
        out += '{';
        for (const QString &child : children)
            out += seatingTreeText(tree, child);
        out += '}';
    }
    return out;
}

// Puts both trees, each guest's place, the guest held by each seat and the totals into one string,
// so that a single comparison shows whether anything moved. The same seating is read from several
// places on purpose: a change that updates the guest but not the seat or the node still alters the
// text. Grid rows, current row and selection are not part of it and need checks of their own.
QString seatingState(const Ctl &ctl)
{
    QString out = seatingTreeText(ctl.tree(Ctl::UnseatedTree)) + '\n' + seatingTreeText(ctl.tree(Ctl::SeatedTree)) + '\n';
    for (const CGuest *g : *ctl.guests())
        out += QStringLiteral("%1=%2/%3;").arg(g->GuestID).arg(g->TableID).arg(g->Seat);
    for (const CTable *t : *ctl.tables()) {
        out += t->TableName + ':';
        for (const ::Seat *s : t->Seats)
            out += QString::number(s->GuestID) + ',';
    }
    out += '\n' + ctl.numTablesText() + '/' + ctl.numSeatsText() + '/' + ctl.numAvailableSeatsText();
    return out;
}

// Runs the calls of one mouse drag in order: press, move with the left button, drag over, drop.
// False means that no drag started and nothing was dropped. True says only that the drop was
// delivered; a refused drop returns true as well and shows itself in the prompts and the unchanged
// state.
bool seatingDrag(Ctl &ctl, int fromTree, const QString &from, int toTree, const QString &to)
{
    ctl.press(fromTree, from);
    if (!ctl.move(fromTree, Qt::LeftButton))
        return false;
    ctl.dragOver(toTree, to);
    ctl.drop(toTree, to);
    return true;
}

// Gives the place as table/seat, so Ruth after a load is "1/3" and an unseated guest is "0/0". The
// guest must belong to the loaded event, since the item found is used unchecked.
QString seatingGuestAt(const Ctl &ctl, qint32 guestId)
{
    const CGuest *g = ctl.guests()->Item(SeatingKeys::guest(guestId));
    return QStringLiteral("%1/%2").arg(g->TableID).arg(g->Seat);
}

} // namespace

// Each test builds its own SeatingDb first and the controller on its connection second, so the
// controller is destroyed before the database it works on. Places or tables changed directly in
// the database must be written before loadParty to be seen by the controller.
class SeatingControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void loadFillsTreesAndGrid()
    {
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        const SeatingTree &seated = ctl.tree(Ctl::SeatedTree);
        const SeatingTree &unseated = ctl.tree(Ctl::UnseatedTree);
        QCOMPARE(seated.text(QStringLiteral("TBL01SET03")), QStringLiteral("03:Ruth Adler"));
        QCOMPARE(seated.text(QStringLiteral("TBL02SET01")), QStringLiteral("01:Eli Cohen"));
        // A free seat keeps its node, with a caption that ends at the colon.
        QCOMPARE(seated.text(QStringLiteral("TBL02SET02")), QStringLiteral("02:"));
        // Tables sorted by caption; a household's caption from its members' last name.
        QCOMPARE(seated.children(SeatingTree::rootKey), (QStringList{"TBL02", "TBL01", "TBL03"}));
        // Only households with an unseated member have a node here. Eli, the one Cohen, is seated,
        // so that household is missing, while Adler is present for Sam although Ruth is seated.
        QCOMPARE(unseated.children(SeatingTree::rootKey),
                 (QStringList{SeatingKeys::household(f.adler), SeatingKeys::household(f.peretz)}));
        QCOMPARE(unseated.children(SeatingKeys::household(f.peretz)),
                 (QStringList{SeatingKeys::guest(f.noam), SeatingKeys::guest(f.dana), SeatingKeys::guest(f.lia)}));
        QCOMPARE(unseated.text(SeatingTree::rootKey), QStringLiteral("Un-Seated Guests (4)"));
        QCOMPARE(seated.text(SeatingTree::rootKey), QStringLiteral("Seated Guests (2)"));
        QCOMPARE(ctl.numGuestsText(), QStringLiteral("6"));
        // Grid rows count from 1 and follow the order of the seated tree, so row 1 is Cousins with
        // table id 2, not table 1.
        QCOMPARE(ctl.gridRowCount(), 3);
        QCOMPARE(ctl.gridText(1, Ctl::NameColumn), QStringLiteral("Cousins"));
        QCOMPARE(ctl.gridText(1, Ctl::NumSeatsColumn), QStringLiteral("4"));
        // Cousins has 4 seats and Eli holds one of them, which leaves 3.
        QCOMPARE(ctl.gridText(1, Ctl::SeatsAvailableColumn), QStringLiteral("3"));
        QCOMPARE(ctl.gridText(1, Ctl::TableIdColumn), QStringLiteral("2"));
        // Three tables with 8, 4 and 2 seats make 14, and the two seated guests leave 12
        // available.
        QCOMPARE(ctl.numTablesText() + '/' + ctl.numSeatsText() + '/' + ctl.numAvailableSeatsText(),
                 QStringLiteral("3/14/12"));
        QCOMPARE(ctl.currentRow(), 1);
        QVERIFY(ctl.deleteEnabled());
        // One entry for each distinct category, with letter case kept apart, plus the empty one
        // and the switch-off entry at the end. That last entry, index 3 of the four, is the choice
        // after a load.
        const QStringList entries = ctl.highlightEntries();
        QCOMPARE(entries.size(), 4);
        QVERIFY(entries.contains(QStringLiteral("Friends")) && entries.contains(QStringLiteral("friends")));
        QVERIFY(entries.contains(QString()));
        QCOMPARE(entries.last(), QStringLiteral("Highlight Off"));
        QCOMPARE(ctl.highlightChoice(), 3);
    }

    // Each row gives Dana a stored place that the loaded tables cannot honour. Table 3 has only 2
    // seats, spring has tables 1 to 3 but no table 5, and seat 3 of table 1 is Ruth's.
    void seatsTheLoadCannotGiveAreFreed_data()
    {
        QTest::addColumn<int>("tableId");
        QTest::addColumn<int>("seat");
        QTest::newRow("seat beyond the table") << 3 << 9;
        QTest::newRow("table only another event has") << 5 << 2;
        QTest::newRow("seat an earlier guest holds") << 1 << 3;
    }
    void seatsTheLoadCannotGiveAreFreed()
    {
        QFETCH(int, tableId);
        QFETCH(int, seat);
        SeatingDb f;
        // Written straight to the database before the load, since a drop would refuse such a
        // place.
        f.seatAt(f.spring, f.dana, tableId, seat);
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        QCOMPARE(seatingGuestAt(ctl, f.dana), QStringLiteral("0/0"));
        QVERIFY(ctl.tree(Ctl::UnseatedTree).contains(SeatingKeys::guest(f.dana)));
        // The earlier guest in load order keeps a shared seat.
        QCOMPARE(seatingGuestAt(ctl, f.ruth), QStringLiteral("1/3"));
        // Closing saves the event, so the place cleared in memory must now replace the impossible
        // one in the database, while Ruth's stored place stays as it was.
        QVERIFY(ctl.close());
        QCOMPARE(f.storedSeat(f.spring, f.dana), qMakePair(0, 0));
        QCOMPARE(f.storedSeat(f.spring, f.ruth), qMakePair(1, 3));
    }

    void switchingSavesTheEventLeft()
    {
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        // A drop on the table itself takes its lowest free seat. Table 3 is empty, so Sam gets
        // seat 1, which is the place expected in the database below.
        QVERIFY(seatingDrag(ctl, Ctl::UnseatedTree, SeatingKeys::guest(f.sam), Ctl::SeatedTree, QStringLiteral("TBL03")));
        const QString shown = seatingState(ctl);
        QVERIFY(ctl.loadParty(f.autumn));
        // No explicit save was called: loading autumn has to store spring's seating before it
        // replaces it.
        QCOMPARE(f.storedSeat(f.spring, f.sam), qMakePair(3, 1));
        // The same seating; a reloaded caption has no blank after the colon.
        const QString reloaded = QString(shown).replace(QStringLiteral("01: Sam"), QStringLiteral("01:Sam"));
        // Goes through autumn and back, so the state compared comes from the database and not from
        // what was left in memory.
        QVERIFY(ctl.loadParty(f.spring));
        QCOMPARE(seatingState(ctl), reloaded);
        // Choosing the shown event saves and loads it again.
        QVERIFY(ctl.loadParty(f.spring));
        QCOMPARE(seatingState(ctl), reloaded);
    }

    // Renaming a column makes the query that reads it fail without touching a row. Renaming it
    // back restores the schema, so the stored data can be compared before and after.
    void failedLoadLeavesTheEventUnsaved_data()
    {
        QTest::addColumn<QString>("breaking");
        QTest::addColumn<QString>("mending");
        QTest::newRow("guests fail") << "ALTER TABLE GuestNames RENAME COLUMN Age TO AgeGone"
                                     << "ALTER TABLE GuestNames RENAME COLUMN AgeGone TO Age";
        // Here the guests have already been read when the load fails, so a half-filled event has
        // to be emptied again, not just an untouched one.
        QTest::newRow("tables fail after the guests") << "ALTER TABLE Tables RENAME COLUMN NumSeats TO SeatsGone"
                                                      << "ALTER TABLE Tables RENAME COLUMN SeatsGone TO NumSeats";
    }
    void failedLoadLeavesTheEventUnsaved()
    {
        QFETCH(QString, breaking);
        QFETCH(QString, mending);
        SeatingDb f;
        const QString before = f.stored();
        Ctl ctl(f.c);
        f.c.execute(breaking);
        QVERIFY(!ctl.loadParty(f.spring));
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY(f.prompts.shown[0].text.startsWith(QStringLiteral("The seating of this event could not be loaded.")));
        // Party 0 stands for no loaded event. It matters for the next load, which saves the event
        // being left: if spring still counted as loaded, its missing tables and seats could be
        // written over the stored seating.
        QCOMPARE(ctl.loadedParty(), 0);
        // A size of 1 is the root node alone.
        QCOMPARE(ctl.tree(Ctl::SeatedTree).size(), 1);
        QCOMPARE(ctl.tree(Ctl::UnseatedTree).size(), 1);
        QCOMPARE(ctl.gridRowCount(), 0);
        QVERIFY(!ctl.deleteEnabled());
        f.c.execute(mending);
        // With the column back, this load and the close after it both pass through the saving
        // step. The stored data must still equal the copy taken before the failure.
        QVERIFY(ctl.loadParty(f.autumn));
        QVERIFY(ctl.close());
        QCOMPARE(f.stored(), before);
    }

    void failedSaveKeepsTheEventShown()
    {
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        QVERIFY(seatingDrag(ctl, Ctl::UnseatedTree, SeatingKeys::guest(f.sam), Ctl::SeatedTree, QStringLiteral("TBL03")));
        // The trigger refuses the update of Lia's row only, so the save can fail after other
        // guests have been written. RAISE(ABORT) undoes just the failing statement, and the
        // comparison with the stored data therefore also requires that any earlier updates of the
        // same save are undone.
        f.c.execute(QStringLiteral("CREATE TRIGGER seating_fails BEFORE UPDATE ON Invitees WHEN NEW.GuestID = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(f.lia));
        // Taken after the drag, when Sam is seated on the screen but not yet in the database. The
        // two copies differ on purpose: a failed save must change neither.
        const QString before = f.stored();
        const QString shown = seatingState(ctl);
        // It is the save of spring that fails here, not the reading of autumn. The switch must
        // stop at that point, or the unsaved drag would be lost.
        QVERIFY(!ctl.loadParty(f.autumn));
        QCOMPARE(f.stored(), before);
        QCOMPARE(ctl.loadedParty(), f.spring);
        QCOMPARE(seatingState(ctl), shown);
        QVERIFY(!ctl.close());
        f.c.execute(QStringLiteral("DROP TRIGGER seating_fails"));
        // The earlier refusals kept the edits, so the same close succeeds once the trigger is gone
        // and stores Sam's new seat.
        QVERIFY(ctl.close());
        QCOMPARE(f.storedSeat(f.spring, f.sam), qMakePair(3, 1));
    }

    // Tree 0 is the unseated tree and 1 the seated one. The word "guest" is replaced by Sam's key
    // in the test, because the ids are known only once the fixture exists.
    void noDragStarts_data()
    {
        QTest::addColumn<int>("tree");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("buttons");
        QTest::newRow("right button on a guest") << 0 << "guest" << int(Qt::RightButton);
        // The left button has to be the only one held: with the right one added the mask is no
        // longer equal to LeftButton, and no drag starts.
        QTest::newRow("both buttons on a guest") << 0 << "guest" << int(Qt::LeftButton | Qt::RightButton);
        QTest::newRow("unseated root") << 0 << "Root" << int(Qt::LeftButton);
        QTest::newRow("seated root") << 1 << "Root" << int(Qt::LeftButton);
        QTest::newRow("table") << 1 << "TBL01" << int(Qt::LeftButton);
        // Ruth sits at seat 3 of table 1, so seat 1 is free and its node has no guest to carry.
        QTest::newRow("free seat") << 1 << "TBL01SET01" << int(Qt::LeftButton);
        QTest::newRow("empty space") << 0 << "" << int(Qt::LeftButton);
    }
    void noDragStarts()
    {
        QFETCH(int, tree);
        QFETCH(QString, key);
        QFETCH(int, buttons);
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        if (key == QLatin1String("guest"))
            key = SeatingKeys::guest(f.sam);
        ctl.press(tree, key);
        QVERIFY(!ctl.move(tree, Qt::MouseButtons(buttons)));
        QVERIFY(!ctl.dragging());
    }

    // Names stand for keys that the test fills in from the fixture. A row for a drop refused
    // outright must have a message and exactly one place, since the test uses that pair to demand
    // an unchanged state.
    void drops_data()
    {
        QTest::addColumn<int>("fromTree");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("captions");   // key=caption after the drop
        QTest::addColumn<QStringList>("places");     // guest name=table/seat after the drop
        QTest::newRow("seated root") << 0 << "sam" << "Root" << "You can not seat a guest here!" << QStringList()
                                     << QStringList{"sam=0/0"};
        QTest::newRow("guest on a table") << 0 << "sam" << "TBL01" << ""
                                          << QStringList{"TBL01SET01=01: Sam Adler"} << QStringList{"sam=1/1"};
        QTest::newRow("guest on a free seat") << 0 << "sam" << "TBL02SET04" << ""
                                              << QStringList{"TBL02SET04=04: Sam Adler"} << QStringList{"sam=2/4"};
        QTest::newRow("guest on a taken seat") << 0 << "sam" << "TBL01SET03" << "This seat is already taken!"
                                               << QStringList{"TBL01SET03=03:Ruth Adler"} << QStringList{"sam=0/0"};
        // The seat dropped on only chooses the table. The three members fill its free seats from
        // the lowest, passing over Ruth at 3, and so get 1, 2 and 4 instead of 7 and up.
        QTest::newRow("household on a seat of a roomy table")
            << 0 << "peretz" << "TBL01SET07" << ""
            << QStringList{"TBL01SET01=01:Noam Peretz", "TBL01SET02=02:Dana Peretz", "TBL01SET04=04:Lia Peretz"}
            << QStringList{"noam=1/1", "dana=1/2", "lia=1/4"};
        // The household is not seated as all or nothing: Noam and Dana take the two seats, Lia
        // stays unseated, and the warning comes even though part of the drop succeeded.
        QTest::newRow("household on a table with too few seats")
            << 0 << "peretz" << "TBL03" << "No seats are available at this table!"
            << QStringList{"TBL03SET01=01:Noam Peretz", "TBL03SET02=02:Dana Peretz"}
            << QStringList{"noam=3/1", "dana=3/2", "lia=0/0"};
        // Dragging an already seated guest onto a taken seat exchanges the two, whereas an
        // unseated guest dropped there is refused.
        QTest::newRow("move to another guest's seat swaps, across tables")
            << 1 << "TBL01SET03" << "TBL02SET01" << "" << QStringList{"TBL01SET03=03:Eli Cohen", "TBL02SET01=01:Ruth Adler"}
            << QStringList{"ruth=2/1", "eli=1/3"};
        QTest::newRow("move to its own seat") << 1 << "TBL01SET03" << "TBL01SET03" << ""
                                              << QStringList{"TBL01SET03=03:Ruth Adler"} << QStringList{"ruth=1/3"};
        // Eli holds seat 1 of table 2, so Ruth gets seat 2, and her old seat goes back to the
        // empty caption.
        QTest::newRow("move to a table takes its lowest free seat")
            << 1 << "TBL01SET03" << "TBL02" << "" << QStringList{"TBL01SET03=03:", "TBL02SET02=02:Ruth Adler"}
            << QStringList{"ruth=2/2"};
        // Eli is the only Cohen, so no household node exists while he is seated and unseating him
        // has to create it.
        QTest::newRow("unseat makes the household's node again") << 1 << "TBL02SET01" << "Root" << ""
                                                                 << QStringList{"TBL02SET01=01:"} << QStringList{"eli=0/0"};
        // The drop lands on the Peretz node, but Ruth belongs to Adler. The parent check in the
        // test makes sure that she goes under her own household, whichever node was the target.
        QTest::newRow("unseat under the existing household") << 1 << "TBL01SET03" << "GRPperetz" << ""
                                                             << QStringList{"TBL01SET03=03:"} << QStringList{"ruth=0/0"};
    }
    void drops()
    {
        QFETCH(int, fromTree);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, places);
        SeatingDb f;
        const QHash<QString, qint32> ids{{"sam", f.sam},   {"ruth", f.ruth}, {"noam", f.noam},
                                         {"dana", f.dana}, {"lia", f.lia},   {"eli", f.eli}};
        if (ids.contains(from))
            from = SeatingKeys::guest(ids[from]);
        if (from == QLatin1String("peretz"))
            from = SeatingKeys::household(f.peretz);
        if (to == QLatin1String("GRPperetz"))
            to = SeatingKeys::household(f.peretz);
        // Both trees use the same root key, so the target tree comes from the source: from the
        // unseated tree the drop goes to the seated one, and from the seated tree only a table or
        // seat key stays there. "Root" thus means the seated root for Sam and the unseated root
        // for Eli.
        const int toTree = fromTree == 0 || to.startsWith(QLatin1String("TBL")) ? Ctl::SeatedTree : Ctl::UnseatedTree;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        // The highlight is switched on before the drop, so that the bold checks at the end show
        // whether it was applied again to the nodes the drop created or changed.
        ctl.chooseHighlight(int(ctl.highlightEntries().indexOf(QStringLiteral("Friends"))));
        const QString before = seatingState(ctl);
        QVERIFY(seatingDrag(ctl, fromTree, from, toTree, to));
        QCOMPARE(f.prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A message with one place marks a drop that did nothing, and the whole state must match.
        // The household with too few seats also has a message but lists three places, so it goes
        // on to the checks below.
        if (!message.isEmpty() && places.size() == 1) {
            QCOMPARE(seatingState(ctl), before);
            return;
        }
        for (const QString &caption : captions)
            QCOMPARE(ctl.tree(Ctl::SeatedTree).text(caption.section('=', 0, 0)), caption.section('=', 1));
        for (const QString &place : places)
            QCOMPARE(seatingGuestAt(ctl, ids[place.section('=', 0, 0)]), place.section('=', 1));
        // The invariant: unseated guests, and only they, have a node under their household.
        int unseated = 0;
        // Checked over all guests and in both directions: a leftover node of a seated guest fails
        // just as a missing node of an unseated one does.
        for (const CGuest *g : *ctl.guests()) {
            const SeatingTree::Node *n = ctl.tree(Ctl::UnseatedTree).node(SeatingKeys::guest(g->GuestID));
            QCOMPARE(n != nullptr, g->Seat == 0);
            if (n) {
                QCOMPARE(n->parent, SeatingKeys::household(g->GroupID));
                ++unseated;
            }
        }
        // The refreshes follow: captions, totals, highlight.
        QCOMPARE(ctl.tree(Ctl::UnseatedTree).text(SeatingTree::rootKey), QStringLiteral("Un-Seated Guests (%1)").arg(unseated));
        QCOMPARE(ctl.tree(Ctl::SeatedTree).text(SeatingTree::rootKey), QStringLiteral("Seated Guests (%1)").arg(6 - unseated));
        int free = 0;
        // Counts the free seats from the tables themselves, so the shown total is compared with
        // the seating and not with another caption.
        for (const CTable *t : *ctl.tables())
            for (const ::Seat *s : t->Seats)
                free += s->GuestID == 0;
        QCOMPARE(ctl.numAvailableSeatsText(), QString::number(free));
        for (const CGuest *g : *ctl.guests()) {
            const bool friends = g->Category == QLatin1String("Friends");
            // A guest's bold mark belongs to the node where the guest is now, either the guest's
            // own node or the node of the seat held.
            const QString key = g->Seat == 0 ? SeatingKeys::guest(g->GuestID) : SeatingKeys::seat(g->TableID, g->Seat);
            QCOMPARE(ctl.tree(g->Seat == 0 ? Ctl::UnseatedTree : Ctl::SeatedTree).node(key)->bold, friends);
        }
    }

    void householdOnAFullTableChangesNothing()
    {
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        // Ruth is already seated, so the Adler household brings only Sam, who takes seat 1 of
        // table 3. Eli then takes seat 2, and the two-seat table is full.
        QVERIFY(seatingDrag(ctl, Ctl::UnseatedTree, SeatingKeys::household(f.adler), Ctl::SeatedTree, QStringLiteral("TBL03")));
        QVERIFY(seatingDrag(ctl, Ctl::SeatedTree, QStringLiteral("TBL02SET01"), Ctl::SeatedTree, QStringLiteral("TBL03")));
        QCOMPARE(seatingGuestAt(ctl, f.eli), QStringLiteral("3/2"));
        const QString before = seatingState(ctl);
        // The same taken seat gives two different messages: a household looks for any free seat at
        // the table, while a single guest asks for that seat alone.
        for (const QString &from : {SeatingKeys::household(f.peretz), SeatingKeys::guest(f.noam)}) {
            // Cleared on each pass, because the prompts collect every message and the check
            // expects only the one from this drag.
            f.prompts.shown.clear();
            QVERIFY(seatingDrag(ctl, Ctl::UnseatedTree, from, Ctl::SeatedTree, QStringLiteral("TBL03SET02")));
            QCOMPARE(f.prompts.texts(), QStringList{from.startsWith(QLatin1String("GRP"))
                                                        ? QStringLiteral("No seats are available at this table!")
                                                        : QStringLiteral("This seat is already taken!")});
            QCOMPARE(seatingState(ctl), before);
        }
        f.prompts.shown.clear();
        QVERIFY(seatingDrag(ctl, Ctl::UnseatedTree, SeatingKeys::guest(f.noam), Ctl::SeatedTree, QStringLiteral("TBL03")));
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("No seats are available at this table!")});
        QCOMPARE(seatingState(ctl), before);
    }

    // Column 1 is the name and 2 the seat count, and each edit is made in row 2. For a refused
    // text the result is the old value, which must survive.
    void gridEdits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result"); // name or seat count of table 1 ("Head", the grid's second row) after the edit
        QTest::newRow("name of blanks") << 1 << "   " << "A table name can not be blank!" << "Head";
        QTest::newRow("name with outer blanks") << 1 << "  Family  " << "" << "Family";
        QTest::newRow("blank count") << 2 << "" << "The number of seats can not be blank!" << "8";
        // The key filter lets a point through, so this text can be typed and has to be stopped by
        // the validation.
        QTest::newRow("count with a point") << 2 << "2." << "The number of seats can not be blank!" << "8";
        // A count below an occupied seat is accepted without a message. The seats above 2 go, and
        // Ruth at seat 3 loses her place.
        QTest::newRow("count below the taken seats") << 2 << "2" << "" << "2";
        QTest::newRow("count raised") << 2 << "10" << "" << "10";
        QTest::newRow("count 0") << 2 << "0" << "" << "0";
    }
    void gridEdits()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, result);
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        const auto col = Ctl::Column(column);
        // The edit has two steps: validateEdit judges the text and warns, and afterEdit may follow
        // only when it was accepted.
        const bool accepted = ctl.validateEdit(2, col, text);
        QCOMPARE(accepted, message.isEmpty());
        QCOMPARE(f.prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (accepted)
            ctl.afterEdit();
        const CTable *head = ctl.tables()->Item(QStringLiteral("TBL01"));
        if (col == Ctl::NameColumn) {
            QCOMPARE(head->TableName, result);
            QCOMPARE(ctl.tree(Ctl::SeatedTree).text(QStringLiteral("TBL01")), result);
            return;
        }
        const int seats = result.toInt();
        QCOMPARE(head->NumSeats, seats);
        QCOMPARE(head->Seats.Count(), seats);
        const QStringList nodes = ctl.tree(Ctl::SeatedTree).children(QStringLiteral("TBL01"));
        QCOMPARE(nodes.size(), seats);
        // Seats must stay numbered from 1 without gaps after growing or shrinking. The node list
        // counts from 0 and the table's seats from 1, hence the shifted index.
        for (int s = 1; s <= seats; ++s) {
            QCOMPARE(nodes[s - 1], SeatingKeys::seat(1, s));
            QCOMPARE(head->Seats.Item(s)->SeatID, s);
        }
        // Ruth sat at seat 3: a count below it sends her back to the unseated tree.
        QCOMPARE(seatingGuestAt(ctl, f.ruth), seats >= 3 ? QStringLiteral("1/3") : QStringLiteral("0/0"));
        QCOMPARE(ctl.tree(Ctl::UnseatedTree).contains(SeatingKeys::guest(f.ruth)), seats < 3);
        // The other two tables add 4 and 2 seats, so a count raised to 10 shows 16 and a refused
        // edit still shows 14.
        QCOMPARE(ctl.numSeatsText(), QString::number(seats + 6));
    }

    // The codes 13, 8 and 27 are control characters that arrive as keys too; a filter for digits
    // alone would block ending, correcting or cancelling an edit.
    void seatCountKeys_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("passes");
        QTest::newRow("digit") << QChar('7') << true;
        QTest::newRow("point") << QChar('.') << true;
        QTest::newRow("Enter") << QChar(13) << true;
        QTest::newRow("Backspace") << QChar(8) << true;
        QTest::newRow("Escape") << QChar(27) << true;
        QTest::newRow("letter") << QChar('a') << false;
        QTest::newRow("minus") << QChar('-') << false;
        QTest::newRow("blank") << QChar(' ') << false;
    }
    void seatCountKeys()
    {
        QFETCH(QChar, key);
        QFETCH(bool, passes);
        SeatingDb f;
        Ctl ctl(f.c);
        QCOMPARE(ctl.acceptKey(Ctl::NumSeatsColumn, key), passes);
        // The name column takes every key listed, including those that the seat count refuses.
        QVERIFY(ctl.acceptKey(Ctl::NameColumn, key));
        QCOMPARE(ctl.beginEdit(1, Ctl::NameColumn), 50);
        QCOMPARE(ctl.beginEdit(1, Ctl::NumSeatsColumn), 2);
        // The available seats are calculated, and for this column beginEdit answers -1 instead of
        // a positive number.
        QCOMPARE(ctl.beginEdit(1, Ctl::SeatsAvailableColumn), -1);
    }

    void addTableTakesTheFirstFreeId()
    {
        SeatingDb f;
        // Leaves the ids 1, 2 and 4, so the new table must fill the gap with 3. Taking the highest
        // id plus one would give 5.
        f.c.execute(QStringLiteral("UPDATE Tables SET TableID = 4 WHERE PartyID = ? AND TableID = 3"), {f.spring});
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        ctl.addTable();
        QCOMPARE(ctl.tree(Ctl::SeatedTree).text(QStringLiteral("TBL03")), QStringLiteral("Table 03"));
        QCOMPARE(ctl.tree(Ctl::SeatedTree).children(QStringLiteral("TBL03")), QStringList{"TBL03SET01"});
        QCOMPARE(ctl.tree(Ctl::SeatedTree).text(QStringLiteral("TBL03SET01")), QStringLiteral("01:"));
        QCOMPARE(ctl.gridRowCount(), 4);
        QCOMPARE(ctl.currentRow(), 4);
        // Two cells joined as text: one seat and one available, not eleven.
        QCOMPARE(ctl.gridText(4, Ctl::NumSeatsColumn) + ctl.gridText(4, Ctl::SeatsAvailableColumn), QStringLiteral("11"));
        QCOMPARE(ctl.numTablesText() + '/' + ctl.numSeatsText() + '/' + ctl.numAvailableSeatsText(),
                 QStringLiteral("4/15/13"));
        QVERIFY(ctl.deleteEnabled());
    }

    void addTableWithNinetyNineChangesNothing()
    {
        SeatingDb f;
        // The fixture already has tables 1 to 3, so ids 4 to 99 use up every number that fits the
        // two digits of a key such as TBL03.
        for (int id = 4; id <= 99; ++id)
            f.table(f.spring, id, QStringLiteral("T"), 1);
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        const QString before = seatingState(ctl);
        ctl.addTable();
        QCOMPARE(seatingState(ctl), before);
        // The compared state does not cover the grid, so a stray row has to be looked for
        // separately.
        QCOMPARE(ctl.gridRowCount(), 99);
    }

    void deleteTheOnlyTable()
    {
        SeatingDb f;
        f.c.execute(QStringLiteral("DELETE FROM Tables WHERE PartyID = ? AND TableID <> 1"), {f.spring});
        // Eli's stored table has just been deleted. With him at table 1 beside Ruth, removing that
        // table must send back two guests of different households.
        f.seatAt(f.spring, f.eli, 1, 1);
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        ctl.chooseHighlight(int(ctl.highlightEntries().indexOf(QStringLiteral("Friends"))));
        // The load left the current row at 1, which is the only table, so this needs no
        // setCurrentRow.
        ctl.deleteTable();
        QCOMPARE(ctl.gridRowCount(), 0);
        QCOMPARE(ctl.numTablesText() + '/' + ctl.numSeatsText() + '/' + ctl.numAvailableSeatsText(), QStringLiteral("0/0/0"));
        QVERIFY(!ctl.deleteEnabled());
        QCOMPARE(ctl.tree(Ctl::SeatedTree).size(), 1);
        const SeatingTree &unseated = ctl.tree(Ctl::UnseatedTree);
        QCOMPARE(unseated.node(SeatingKeys::guest(f.eli))->parent, SeatingKeys::household(f.cohen));
        QCOMPARE(unseated.node(SeatingKeys::guest(f.ruth))->parent, SeatingKeys::household(f.adler));
        // Ruth came back into Adler's existing, bold node; she is not bold until the next highlight.
        QVERIFY(unseated.node(SeatingKeys::household(f.adler))->bold);
        QVERIFY(!unseated.node(SeatingKeys::guest(f.ruth))->bold);
        QCOMPARE(unseated.text(SeatingTree::rootKey), QStringLiteral("Un-Seated Guests (6)"));
        // Choosing the entry that is already chosen applies the highlight again, and this time it
        // reaches Ruth's new node.
        ctl.chooseHighlight(int(ctl.highlightEntries().indexOf(QStringLiteral("Friends"))));
        QVERIFY(unseated.node(SeatingKeys::guest(f.ruth))->bold);
    }

    // Two added tables bring the grid to five rows. The current row moves up by one after a
    // deletion, 3 to 2 and 5 to 4, but stays at 1 when the first row goes.
    void deleteRowChoosesTheNextRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("current");
        QTest::newRow("row 3 of five") << 3 << 2;
        QTest::newRow("row 1") << 1 << 1;
        QTest::newRow("last row") << 5 << 4;
    }
    void deleteRowChoosesTheNextRow()
    {
        QFETCH(int, row);
        QFETCH(int, current);
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        ctl.addTable();
        ctl.addTable();
        // Notes, before the deletion, the table that should end up current. Rows below the deleted
        // one move up: deleting row 1 with 1 expected means today's row 2, while deleting row 3
        // with 2 expected leaves row 2 where it is.
        const QString kept = ctl.gridText(current < row ? current : current + 1, Ctl::TableIdColumn);
        // Needed because addTable has moved the current row to the table it added, and deleteTable
        // works on the current row.
        ctl.setCurrentRow(row);
        ctl.deleteTable();
        QCOMPARE(ctl.gridRowCount(), 4);
        QCOMPARE(ctl.currentRow(), current);
        QCOMPARE(ctl.gridText(current, Ctl::TableIdColumn), kept);
    }

    // Entries match categories with exact letter case, so "Friends" and "friends" mark different
    // guests, and the empty entry marks those without a category.
    void highlight_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("bold"); // guest names
        QTest::newRow("Friends") << "Friends" << QStringList{"ruth", "sam"};
        QTest::newRow("friends, other letter case") << "friends" << QStringList{"noam", "dana", "lia"};
        QTest::newRow("no category") << "" << QStringList{"eli"};
        QTest::newRow("Highlight Off") << "Highlight Off" << QStringList();
    }
    void highlight()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, bold);
        SeatingDb f;
        const QHash<QString, qint32> ids{{"sam", f.sam},   {"ruth", f.ruth}, {"noam", f.noam},
                                         {"dana", f.dana}, {"lia", f.lia},   {"eli", f.eli}};
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        // Another highlight is set first, so the test also fails if the bold of the previous
        // choice is not removed.
        ctl.chooseHighlight(int(ctl.highlightEntries().indexOf(QStringLiteral("friends"))));
        ctl.chooseHighlight(int(ctl.highlightEntries().indexOf(entry)));
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
            const CGuest *g = ctl.guests()->Item(SeatingKeys::guest(it.value()));
            const bool expected = bold.contains(it.key());
            if (g->Seat == 0) {
                QCOMPARE(ctl.tree(Ctl::UnseatedTree).node(SeatingKeys::guest(g->GuestID))->bold, expected);
            } else {
                QCOMPARE(ctl.tree(Ctl::SeatedTree).node(SeatingKeys::seat(g->TableID, g->Seat))->bold, expected);
                // A table's node turns bold with its guest. This holds as a test for each guest
                // only because Ruth and Eli are alone at their tables; with two guests of
                // different categories at one table it would need another rule.
                QCOMPARE(ctl.tree(Ctl::SeatedTree).node(SeatingKeys::table(g->TableID))->bold, expected);
            }
        }
    }

    void nodeClickAndRowChange()
    {
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        // A click on a seat leads to the row of its table, here table 3 in row 3.
        ctl.nodeClick(Ctl::SeatedTree, QStringLiteral("TBL03SET02"));
        QCOMPARE(ctl.currentRow(), 3);
        // Without the grid focus a row change leaves the tree's selection alone. The same call
        // after setGridFocus selects the table of row 2, Head.
        ctl.rowChange(2);
        QCOMPARE(ctl.selectedKey(Ctl::SeatedTree), QString());
        ctl.setGridFocus(true);
        ctl.rowChange(2);
        QCOMPARE(ctl.selectedKey(Ctl::SeatedTree), QStringLiteral("TBL01"));
    }

    // The grid lists the tables in the seated tree's order, by name, after a load, an added table and
    // a renamed one; its current row stays on the table it was on, or goes to the table added.
    void gridInTheTreesOrder_data()
    {
        QTest::addColumn<int>("renamedRow"); // 0: a table added instead
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<int>("currentTable");
        // A row of -1 skips both branches of the test and checks the order straight after the
        // load.
        QTest::newRow("loaded") << -1 << "" << QStringList{"2", "1", "3"} << 2;
        QTest::newRow("table added") << 0 << "" << QStringList{"2", "1", "3", "4"} << 4;
        // Aunts sorts before Cousins, so table 1 moves from row 2 to row 1 and the current row has
        // to move with it.
        QTest::newRow("current table renamed to the top") << 2 << "Aunts" << QStringList{"1", "2", "3"} << 1;
        // Table 3 is renamed while Head is current. Babies goes to the top and Head drops to row
        // 3, yet the current row must still be on table 1.
        QTest::newRow("other table renamed") << 3 << "Babies" << QStringList{"3", "2", "1"} << 1;
        QTest::newRow("name kept") << 2 << "Head" << QStringList{"2", "1", "3"} << 1;
    }
    void gridInTheTreesOrder()
    {
        QFETCH(int, renamedRow);
        QFETCH(QString, name);
        QFETCH(QStringList, tables);
        QFETCH(int, currentTable);
        SeatingDb f;
        Ctl ctl(f.c);
        QVERIFY(ctl.loadParty(f.spring));
        if (renamedRow == 0) {
            ctl.addTable();
        } else if (renamedRow > 0) {
            ctl.setCurrentRow(2); // Head
            QVERIFY(ctl.validateEdit(renamedRow, Ctl::NameColumn, name));
            ctl.afterEdit();
        }
        QStringList shown;
        for (int row = 1; row <= ctl.gridRowCount(); ++row)
            shown << ctl.gridText(row, Ctl::TableIdColumn);
        QCOMPARE(shown, tables);
        QStringList treeOrder;
        // Cuts the TBL prefix and goes through a number to lose the leading zero, so TBL02 becomes
        // "2" as the grid shows it.
        for (const QString &key : ctl.tree(Ctl::SeatedTree).children(SeatingTree::rootKey))
            treeOrder << QString::number(key.mid(3).toInt());
        QCOMPARE(treeOrder, tables);
        QCOMPARE(ctl.gridText(ctl.currentRow(), Ctl::TableIdColumn), QString::number(currentTable));
    }
};

// The test class is defined in this source file, so code elsewhere obtains it through this
// function as a plain QObject. It is created without a parent, which leaves deleting it to the
// caller.
QObject *createSeatingControllerTest()
{
    return new SeatingControllerTest;
}

#include "tst_seatingcontroller.moc"
