// The holiday card manager: the comparison occasion, the tracker load and its stored marks, the
// send-to rules, "Go!", the totals, the grid's read-only columns and date cells, and the printed
// card list through the report maker.

#include "giftsfixture.h"

#include "contacts/model/guestsstore.h"
#include "gifts_cards/model/cardmanager.h"
#include "gifts_cards/model/cardtrackermodel.h"
#include "gifts_cards/frmcardmanager.h"
#include "platform/dbvalue.h"
#include "report_ui/model/reportmaker.h"
#include "support/languageorder.h"
#include "support/recordingreport.h"
#include "support/scriptedprompts.h"
#include "widgets/dateeditors.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

constexpr qint32 managerHolidayType = 6;

// Hanukkah in 2024, 2025 and 2026 (the one shown); families Adler (Friends), Baker (Friends),
// Cohen (Family) and Dayan (the category O'Neil "Bob"). In 2024 Adler was sent a card and Cohen
// sent one; in 2025 Baker was sent one.
struct ManagerDb : GiftsDb
{
    qint32 first = 0, middle = 0, shown = 0;
    qint32 adler = 0, baker = 0, cohen = 0, dayan = 0;

    ManagerDb()
    {
        ChildScreens::setFactory(QStringLiteral("frmCardManager"), [] { return new frmCardManager; });
        first = occasion(QStringLiteral("Hanukkah"), QDate(2024, 12, 25));
        middle = occasion(QStringLiteral("Hanukkah"), QDate(2025, 12, 14));
        shown = occasion(QStringLiteral("Hanukkah"), QDate(2026, 12, 4));
        adler = family(QStringLiteral("Adler"), QStringLiteral("Friends"));
        baker = family(QStringLiteral("Baker"), QStringLiteral("Friends"));
        cohen = family(QStringLiteral("Cohen"), QStringLiteral("Family"));
        dayan = family(QStringLiteral("Dayan"), QStringLiteral("O'Neil \"Bob\""));
        marks(first, adler, true, false);
        marks(first, cohen, false, true);
        marks(middle, baker, true, true);
        CurrentContext::instance()->setCurrentHolidayCardID(shown);
    }
    ~ManagerDb() { ChildScreens::setFactory(QStringLiteral("frmCardManager"), {}); }

    qint32 occasion(const QString &name, const QDate &date, qint32 type = managerHolidayType)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, ?, ?)"), {type, name, DbValue::dateText(date)});
        return qint32(c.lastInsertId());
    }
    qint32 family(const QString &lookUp, const QString &category)
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (LookUp, Category) VALUES (?, ?)"), {lookUp, category});
        const qint32 groupId = qint32(c.lastInsertId());
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GLName) VALUES (?, 0, ?)"), {groupId, lookUp});
        return groupId;
    }
    void marks(qint32 partyId, qint32 groupId, bool send, bool received)
    {
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, ReceivedCard) VALUES (?, ?, ?, ?)"),
                  {partyId, groupId, send, received});
    }
    // "send,received,sentLast,receivedLast" of the family's row for the occasion, "-" without one.
    QString stored(qint32 partyId, qint32 groupId)
    {
        const Recordset rows = c.query(QStringLiteral("SELECT SendCard, ReceivedCard, SentCardLastYear, ReceivedCardLastYear "
                                                      "FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                                       {partyId, groupId});
        if (rows.isEmpty())
            return QStringLiteral("-");
        QStringList out;
        for (const QVariant &value : rows.rows().first())
            out << QString::number(DbValue::toBool(value) ? 1 : 0);
        return out.join(QLatin1Char(','));
    }

    frmCardManager &openManager() { return open<frmCardManager>("btnCardManagement"); }

    static void chooseCategory(frmCardManager &screen, const QString &text)
    {
        auto *combo = eventsControl<QComboBox>(screen, QStringLiteral("cboCategory"));
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0)
            qFatal("No category %s", qPrintable(text));
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static QStringList listed(frmCardManager &screen)
    {
        QStringList out;
        for (const CardManager::Family &f : screen.tracker()->families())
            out << f.lookUp;
        return out;
    }
    static QCheckBox *box(frmCardManager &screen, int i) { return eventsControl<QCheckBox>(screen, QStringLiteral("chkSend(%1)").arg(i)); }
};

} // namespace

class CardManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The earliest earlier occasion of the name, of any event type.
    void comparisonIsTheEarliestEarlierOccasion()
    {
        ManagerDb f;
        QCOMPARE(CardManager::comparisonOccasion(f.c, f.shown), f.first);
        QCOMPARE(CardManager::comparisonOccasion(f.c, f.middle), f.first);
        QCOMPARE(CardManager::comparisonOccasion(f.c, f.first), 0);
        const qint32 event = f.occasion(QStringLiteral("Hanukkah"), QDate(2023, 12, 8), 13);
        QCOMPARE(CardManager::comparisonOccasion(f.c, f.shown), event);
    }

    void openingOnAllShowsAndStoresTheComparisonMarks()
    {
        ManagerDb f;
        const qint32 unnamed = GuestsStore::ensureMyFamily(f.c); // nobody's household until named
        auto &screen = f.openManager();
        QCOMPARE(screen.shownOccasion(), f.shown);
        QCOMPARE(eventsControl<QComboBox>(screen, QStringLiteral("cboCategory"))->currentText(), QStringLiteral("All"));
        QCOMPARE(ManagerDb::listed(screen), (QStringList{"Adler", "Baker", "Cohen", "Dayan"}));
        QCOMPARE(f.stored(f.shown, unnamed), QStringLiteral("-"));
        // Every household got its unticked row with the 2024 marks; Baker's 2025 marks do not count.
        QCOMPARE(f.stored(f.shown, f.adler), QStringLiteral("0,0,1,0"));
        QCOMPARE(f.stored(f.shown, f.baker), QStringLiteral("0,0,0,0"));
        QCOMPARE(f.stored(f.shown, f.cohen), QStringLiteral("0,0,0,1"));
        QCOMPARE(f.stored(f.shown, f.dayan), QStringLiteral("0,0,0,0"));
        QVERIFY(screen.tracker()->families()[0].sentLastYear);
        QVERIFY(screen.tracker()->families()[2].receivedLastYear);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void familiesInTheLanguagesOrder_data()
    {
        addLanguageOrderRows("lookUps");
    }
    // The tracker lists the families as the user's language sorts their names.
    void familiesInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lookUps);
        const DefaultLocale language(locale);
        ManagerDb f;
        for (auto lookUp = lookUps.crbegin(); lookUp != lookUps.crend(); ++lookUp)
            f.family(*lookUp, QStringLiteral("Friends"));
        auto &screen = f.openManager();
        QStringList listed;
        for (const QString &lookUp : ManagerDb::listed(screen))
            if (lookUps.contains(lookUp))
                listed << lookUp;
        QCOMPARE(listed, lookUps);
    }

    // Loading again stores the comparison occasion's marks as they are now, whichever changed.
    void aRepeatedLoadStoresTheMarksChangedSince()
    {
        ManagerDb f;
        CardManager::loadTracker(f.c, f.shown, std::nullopt);
        QCOMPARE(f.stored(f.shown, f.adler), QStringLiteral("0,0,1,0"));
        QCOMPARE(f.stored(f.shown, f.cohen), QStringLiteral("0,0,0,1"));
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET SendCard = 0, ReceivedCard = -1 WHERE PartyID = ? AND GroupID = ?"),
                    {f.first, f.adler});
        f.c.execute(QStringLiteral("DELETE FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {f.first, f.cohen});
        f.marks(f.first, f.baker, true, true);
        CardManager::loadTracker(f.c, f.shown, std::nullopt);
        QCOMPARE(f.stored(f.shown, f.adler), QStringLiteral("0,0,0,1"));
        QCOMPARE(f.stored(f.shown, f.baker), QStringLiteral("0,0,1,1"));
        QCOMPARE(f.stored(f.shown, f.cohen), QStringLiteral("0,0,0,0"));
        QCOMPARE(f.stored(f.shown, f.dayan), QStringLiteral("0,0,0,0"));
    }

    // A repeated load that skips its writes gives the rows and stored marks that a load which has to
    // write gives: after any change the rows or marks come from, the repeat writes again.
    void aRepeatedLoadAfterAChangeGivesWhatAFullLoadGives_data()
    {
        QTest::addColumn<QString>("category"); // empty: All
        QTest::addColumn<QStringList>("change"); // statements; %first, %shown and the families' names stand for their keys
        const QString all;
        const auto row = [](const char *name, const QString &category, const QStringList &change) {
            QTest::newRow(name) << category << change;
        };
        row("nothing changed", all, {});
        row("a comparison mark", all, {"UPDATE PartyDetails SET SendCard = 0, ReceivedCard = -1 WHERE PartyID = %first AND GroupID = %adler"});
        row("a comparison row deleted", all, {"DELETE FROM PartyDetails WHERE PartyID = %first AND GroupID = %cohen"});
        row("a comparison row added", all,
            {"INSERT INTO PartyDetails (PartyID, GroupID, SendCard, ReceivedCard) VALUES (%first, %baker, -1, -1)"});
        row("the occasion's row deleted", all, {"DELETE FROM PartyDetails WHERE PartyID = %shown AND GroupID = %dayan"});
        row("the occasion's last-year mark", all,
            {"UPDATE PartyDetails SET SentCardLastYear = 0 WHERE PartyID = %shown AND GroupID = %adler"});
        row("a household named", all,
            {"INSERT INTO GroupIDs (LookUp, Category) VALUES ('Ezra', 'Friends')",
             "INSERT INTO GuestNames (GroupID, Type, GLName) VALUES ((SELECT MAX(GroupID) FROM GroupIDs), 0, 'Ezra')"});
        row("a member named", all,
            {"INSERT INTO GroupIDs (LookUp, Category) VALUES ('Ezra', 'Friends')",
             "INSERT INTO GuestNames (GroupID, Type, GLName) VALUES ((SELECT MAX(GroupID) FROM GroupIDs), 0, '')",
             "UPDATE GuestNames SET GFName = 'Ezra' WHERE GroupID = (SELECT MAX(GroupID) FROM GroupIDs)"});
        row("a category changed", "Friends", {"UPDATE GroupIDs SET Category = 'Friends' WHERE GroupID = %cohen"});
        row("an earlier occasion added", all,
            {"INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (6, 'Hanukkah', '2020-12-10 00:00:00')",
             "INSERT INTO PartyDetails (PartyID, GroupID, SendCard, ReceivedCard) VALUES ((SELECT MAX(PartyID) FROM Parties), %dayan, -1, -1)"});
        row("the comparison occasion renamed", all, {"UPDATE Parties SET PartyName = 'Chanukah' WHERE PartyID = %first"});
        row("the comparison occasion's date", all, {"UPDATE Parties SET [Date] = '2027-01-01 00:00:00' WHERE PartyID = %first"});
    }
    void aRepeatedLoadAfterAChangeGivesWhatAFullLoadGives()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, change);
        ManagerDb f;
        const std::optional<QString> chosen = category.isEmpty() ? std::nullopt : std::optional<QString>(category);
        // The listed families and every stored row of the occasion.
        const auto state = [&] {
            QStringList out;
            for (const CardManager::Family &family : CardManager::loadTracker(f.c, f.shown, chosen))
                out << QStringLiteral("%1 %2%3%4%5").arg(family.lookUp).arg(family.sendCard).arg(family.receivedCard)
                           .arg(family.sentLastYear).arg(family.receivedLastYear);
            for (const qint32 groupId : {f.adler, f.baker, f.cohen, f.dayan})
                out << f.stored(f.shown, groupId);
            out << f.c.scalar(QStringLiteral("SELECT COUNT(*) FROM PartyDetails WHERE PartyID = ?"), {f.shown}).toString();
            return out;
        };
        state();
        for (QString statement : change) {
            statement.replace(QStringLiteral("%first"), QString::number(f.first)).replace(QStringLiteral("%shown"), QString::number(f.shown));
            statement.replace(QStringLiteral("%adler"), QString::number(f.adler)).replace(QStringLiteral("%baker"), QString::number(f.baker));
            statement.replace(QStringLiteral("%cohen"), QString::number(f.cohen)).replace(QStringLiteral("%dayan"), QString::number(f.dayan));
            f.c.execute(statement);
        }
        const QStringList repeated = state();
        // A session's marks live in its temporary schema: without them the load writes.
        f.c.execute(QStringLiteral("DELETE FROM temp.ChangeMarks"));
        QCOMPARE(state(), repeated);
    }

    // The tracker lists the families by look-up name as the user's language sorts them, a family
    // without one first; names equal but for letter case keep the order they were added in.
    void trackerListsByLookUpAsTheLanguageSorts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("added"); // "<null>" adds a family without a look-up name
        QTest::addColumn<QStringList>("listed");
        const QStringList added{"smith, Ann", "Zed", "<null>", "Smith, Ann", "\u00E1bel", "Adler", "SMITH, ANN"};
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << added
                                 << QStringList{"", "\u00E1bel", "Adler", "smith, Ann", "Smith, Ann", "SMITH, ANN", "Zed"};
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringList{"B\u00E4cker", "\u00C4pfel", "Apfel", "apfel"}
                                << QStringList{"Apfel", "apfel", "\u00C4pfel", "B\u00E4cker"};
        QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden) << QStringList{"\u00C4del", "Zorn", "Adler"}
                                 << QStringList{"Adler", "Zorn", "\u00C4del"};
    }
    void trackerListsByLookUpAsTheLanguageSorts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, added);
        EventsDb f;
        const DefaultLocale language(locale.name());
        for (const QString &lookUp : added) {
            f.c.execute(QStringLiteral("INSERT INTO GroupIDs (LookUp) VALUES (?)"),
                        {lookUp == QLatin1String("<null>") ? QVariant() : QVariant(lookUp)});
            f.c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GLName) VALUES (?, 0, 'Named')"), {f.c.lastInsertId()});
        }
        f.c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, [Date]) VALUES (?, 'Hanukkah', '2026-12-04 00:00:00')"),
                    {managerHolidayType});
        const qint32 partyId = qint32(f.c.lastInsertId());
        QStringList listed;
        for (const CardManager::Family &family : CardManager::loadTracker(f.c, partyId, std::nullopt))
            listed << family.lookUp;
        QTEST(listed, "listed");
    }

    void sendToRuleOverEveryCombination_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("sentLast");
        QTest::addColumn<bool>("receivedLast");
        QTest::addColumn<bool>("send");
        for (int bits = 0; bits < 32; ++bits) {
            const bool all = bits & 16, same = bits & 8, received = bits & 4, sentLast = bits & 2, receivedLast = bits & 1;
            const bool send = all || (same && sentLast) || (received && receivedLast);
            QTest::addRow("boxes %d%d%d, marks %d%d", int(all), int(same), int(received), int(sentLast), int(receivedLast))
                << all << same << received << sentLast << receivedLast << send;
        }
    }
    void sendToRuleOverEveryCombination()
    {
        QFETCH(bool, all);
        QFETCH(bool, same);
        QFETCH(bool, received);
        QFETCH(bool, sentLast);
        QFETCH(bool, receivedLast);
        QFETCH(bool, send);
        QCOMPARE(CardManager::sendCardBy(all, same, received, sentLast, receivedLast), send);
    }

    void sendToEveryoneClearsAndDisablesTheOtherBoxes()
    {
        ManagerDb f;
        auto &screen = f.openManager();
        ManagerDb::box(screen, 1)->click();
        QCOMPARE(f.stored(f.shown, f.adler), QStringLiteral("1,0,1,0"));
        QCOMPARE(f.stored(f.shown, f.baker), QStringLiteral("0,0,0,0"));
        ManagerDb::box(screen, 0)->click();
        QVERIFY(!ManagerDb::box(screen, 1)->isChecked());
        QVERIFY(!ManagerDb::box(screen, 1)->isEnabled());
        QVERIFY(!ManagerDb::box(screen, 2)->isEnabled());
        QCOMPARE(f.text(QStringLiteral("SELECT SendToAll || ',' || SendToSame || ',' || SendToReceived FROM Parties WHERE PartyID = ?"),
                        {f.shown}),
                 QStringLiteral("-1,0,0"));
        for (const qint32 family : {f.adler, f.baker, f.cohen, f.dayan})
            QVERIFY(f.stored(f.shown, family).startsWith(QStringLiteral("1,")));
        QCOMPARE(screen.shownTotals().totalCards, qint64(4));
        ManagerDb::box(screen, 0)->click();
        QVERIFY(ManagerDb::box(screen, 1)->isEnabled());
        QCOMPARE(screen.shownTotals().totalCards, qint64(0));
    }

    // A tick stores the boxes and then every family's mark, each in its own step: a database that
    // refuses every change fails both, and the tick tells it once.
    void aTickRefusedInEveryStepIsToldOnce()
    {
        ManagerDb f;
        auto &screen = f.openManager();
        for (const char *table : {"Parties", "PartyDetails"})
            f.c.execute(QStringLiteral("CREATE TEMP TRIGGER refuse%1 BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(QLatin1String(table)));
        const QString boxes = QStringLiteral("SELECT SendToAll || ',' || SendToSame || ',' || SendToReceived FROM Parties WHERE PartyID = ?");
        const QString storedBoxes = f.text(boxes, {f.shown});
        const QString adler = f.stored(f.shown, f.adler);
        f.prompts.shown.clear();
        ManagerDb::box(screen, 0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Critical);
        QCOMPARE(f.text(boxes, {f.shown}), storedBoxes);
        QCOMPARE(f.stored(f.shown, f.adler), adler);
    }

    void anotherCategoryShowsItsStoredMarksUnchanged()
    {
        ManagerDb f;
        f.marks(f.shown, f.cohen, true, false);
        auto &screen = f.openManager();
        ManagerDb::chooseCategory(screen, QStringLiteral("Friends"));
        ManagerDb::box(screen, 0)->click();
        QCOMPARE(ManagerDb::listed(screen), (QStringList{"Adler", "Baker"}));
        ManagerDb::chooseCategory(screen, QStringLiteral("Family"));
        QCOMPARE(ManagerDb::listed(screen), QStringList{"Cohen"});
        QVERIFY(screen.tracker()->families()[0].sendCard);
        QVERIFY(ManagerDb::box(screen, 0)->isChecked()); // the occasion's boxes
        QCOMPARE(f.stored(f.shown, f.dayan), QStringLiteral("0,0,0,0"));
        // "# Families" counts the listed ones, the cards the whole occasion.
        QCOMPARE(screen.shownTotals().families, qint64(1));
        QCOMPARE(screen.shownTotals().totalCards, qint64(3));
    }

    void aCategoryWithBothQuotesFilters()
    {
        ManagerDb f;
        auto &screen = f.openManager();
        ManagerDb::chooseCategory(screen, QStringLiteral("O'Neil \"Bob\""));
        QCOMPARE(ManagerDb::listed(screen), QStringList{"Dayan"});
    }

    // "Go!" stamps the date on the selected rows that are to get a card.
    void goStampsTheSelectedTickedRows_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("mailed"); // Adler, Baker, Cohen, Dayan
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        // Nothing chosen changes nothing, and the user is told how to choose.
        const QStringList choose{"Please select the families whose cards were mailed (rows with \"Send A Card\" ticked), then click Go!."};
        QTest::newRow("nothing selected") << QList<int>{} << "12/01/2026" << QStringList{"-", "-", "2026-11-30", "-"} << choose;
        QTest::newRow("only unticked rows") << QList<int>{1, 3} << "12/01/2026" << QStringList{"-", "-", "2026-11-30", "-"} << choose;
        QTest::newRow("ticked and unticked") << QList<int>{0, 1, 2} << "12/01/2026"
                                             << QStringList{"2026-12-01", "-", "2026-12-01", "-"} << none;
        QTest::newRow("empty date clears") << QList<int>{2} << "" << QStringList{"-", "-", "-", "-"} << none;
        // text that is no date is refused and kept, and nothing changes
        QTest::newRow("no date") << QList<int>{0, 2} << "3/45/2027" << QStringList{"-", "-", "2026-11-30", "-"}
                                 << QStringList{"You did not enter a valid date.  Please re-enter a valid date.\n"
                                               "Type a date such as 03/14/1978 or 3/14/78."};
    }
    void goStampsTheSelectedTickedRows()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, date);
        QFETCH(QStringList, mailed);
        QFETCH(QStringList, messages);
        ManagerDb f;
        ScriptedPrompts prompts;
        f.marks(f.shown, f.adler, true, false);
        f.marks(f.shown, f.cohen, true, false);
        f.c.execute(QStringLiteral("UPDATE PartyDetails SET DateMailed = '2026-11-30 00:00:00' WHERE PartyID = ? AND GroupID = ?"),
                    {f.shown, f.cohen});
        auto &screen = f.openManager();
        auto *field = eventsControl<DateField>(screen, QStringLiteral("dtmDateMailed"));
        field->setText(date);
        QFocusEvent leaving(QEvent::FocusOut, Qt::MouseFocusReason); // Go! takes the focus
        QApplication::sendEvent(field, &leaving);
        QItemSelectionModel *selection = screen.grid()->selectionModel();
        selection->clear();
        for (int row : selected)
            selection->select(screen.tracker()->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(eventsControl<QPushButton>(screen, QStringLiteral("cmdButton")), Qt::LeftButton);
        QStringList stored;
        for (const qint32 family : {f.adler, f.baker, f.cohen, f.dayan}) {
            const QVariant value = f.c.scalar(QStringLiteral("SELECT DateMailed FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                                              {f.shown, family});
            stored << (value.isNull() ? QStringLiteral("-") : value.toString().left(10));
        }
        QCOMPARE(stored, mailed);
        QCOMPARE(prompts.texts(), messages);
        QCOMPARE(field->text(), date);
    }

    void cardsToSendCanBeNegative()
    {
        ManagerDb f;
        f.c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard, DateMailed, ReceivedCard) VALUES "
                                   "(?, ?, 0, '2026-12-01 00:00:00', -1), (?, ?, -1, '2026-12-01 00:00:00', 0)"),
                    {f.shown, f.adler, f.shown, f.baker});
        const CardManager::Totals totals = CardManager::totals(f.c, f.shown, 2);
        QCOMPARE(totals.families, qint64(2));
        QCOMPARE(totals.totalCards, qint64(1));
        QCOMPARE(totals.sent, qint64(2));
        QCOMPARE(totals.toSend, qint64(-1));
        QCOMPARE(totals.received, qint64(1));
    }

    void gridCellsStoreOrRefuse()
    {
        ManagerDb f;
        auto &screen = f.openManager();
        CardTrackerModel *model = screen.tracker();
        for (int column : {CardTrackerModel::FamilyName, CardTrackerModel::SentCardLastYear, CardTrackerModel::RcvdCardLastYear}) {
            const QModelIndex cell = model->index(0, column);
            QVERIFY(!(model->flags(cell) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
            QVERIFY(!model->setData(cell, Qt::Checked, Qt::CheckStateRole));
            QVERIFY(!model->setData(cell, QStringLiteral("x")));
        }
        QVERIFY(model->setData(model->index(1, CardTrackerModel::RcvdCard), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(f.stored(f.shown, f.baker), QStringLiteral("0,1,0,0"));
        QCOMPARE(eventsControl<QLabel>(screen, QStringLiteral("lblValue(4)"))->text(), QStringLiteral("1"));
        // A text that is no date keeps the cell's date.
        const QModelIndex date = model->index(1, CardTrackerModel::DateMailed);
        QVERIFY(model->setData(date, QDate(2026, 12, 2)));
        auto *delegate = qobject_cast<DateCellDelegate *>(screen.grid()->itemDelegateForColumn(CardTrackerModel::DateMailed));
        QVERIFY(delegate);
        DateField editor;
        editor.setText(QStringLiteral("31/31/31"));
        delegate->setModelData(&editor, model, date);
        QCOMPARE(f.text(QStringLiteral("SELECT DateMailed FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"), {f.shown, f.baker}),
                 QStringLiteral("2026-12-02 00:00:00"));
    }

    // A mark the database refuses is told once, in plain words; the tick, the stored row and the
    // totals stay as they were.
    void aRefusedMarkIsToldAndKept()
    {
        ManagerDb f;
        auto &screen = f.openManager();
        f.c.execute(QStringLiteral("CREATE TEMP TRIGGER manager_refuses_mark BEFORE UPDATE ON PartyDetails "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString received = eventsControl<QLabel>(screen, QStringLiteral("lblValue(4)"))->text();
        QTableView *grid = screen.grid();
        const QModelIndex cell = screen.tracker()->index(1, CardTrackerModel::RcvdCard);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown.first().icon, Prompts::Icon::Critical);
        QVERIFY2(!f.prompts.shown.first().text.contains(QLatin1String("UPDATE")), qPrintable(f.prompts.shown.first().text));
        QCOMPARE(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(f.stored(f.shown, f.baker), QStringLiteral("0,0,0,0"));
        QCOMPARE(eventsControl<QLabel>(screen, QStringLiteral("lblValue(4)"))->text(), received);
    }

    // The report gets its properties in order; "All" is told by its item data, so a category named
    // "All" filters and prints only its families.
    void printHandsTheReportItsProperties_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("entry"); // 0: the category entry of that text, 1: the final "All"
        QTest::addColumn<QString>("filterTail");
        QTest::newRow("All") << "All" << 1 << "";
        QTest::newRow("a category named All") << "All" << 0 << " And Category = 'All'";
        QTest::newRow("both kinds of quotes") << "O'Neil \"Bob\"" << 0 << " And Category = 'O''Neil \"Bob\"'";
    }
    void printHandsTheReportItsProperties()
    {
        QFETCH(QString, category);
        QFETCH(int, entry);
        QFETCH(QString, filterTail);
        ManagerDb f;
        f.family(QStringLiteral("Ezra"), QStringLiteral("All"));
        auto &screen = f.openManager();
        auto *combo = eventsControl<QComboBox>(screen, QStringLiteral("cboCategory"));
        int index = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i) == category && combo->itemData(i).toInt() == entry)
                index = i;
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        if (entry == 0 && category == QStringLiteral("All"))
            QCOMPARE(ManagerDb::listed(screen), QStringList{"Ezra"});
        QList<QPair<QString, QVariant>> log;
        QStringList asked;
        ReportMaker::install([&](const QString &name) -> std::unique_ptr<IReportObject> {
            asked << name;
            return std::make_unique<RecordingReport>(&log, name);
        });
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        ReportMaker::install({});
        QCOMPARE(asked, QStringList{QStringLiteral("Card Manager")});
        QStringList names;
        QHash<QString, QVariant> values;
        for (const auto &p : log) {
            names << p.first;
            values.insert(p.first, p.second);
        }
        QCOMPARE(names, (QStringList{"PartyID", "TimeFormat", "DateFormat", "ConnectionString", "SQLWhere", "Criteria", "ReportName"}));
        QCOMPARE(values.value(QStringLiteral("SQLWhere")).toString(), QStringLiteral("Where PartyID = %1").arg(f.shown) + filterTail);
        QCOMPARE(values.value(QStringLiteral("Criteria")).toString(), QStringLiteral("Hanukkah - 12/04/2026"));
        QCOMPARE(values.value(QStringLiteral("ReportName")).toString(), QStringLiteral("Card Manager Report"));
    }

    void closingMakesHolidayCardListsCurrent()
    {
        ManagerDb f;
        CurrentContext::instance()->setEventTypeEnum(ListKind::Events);
        f.openManager();
        f.window->ClickSlider(QStringLiteral("btnGiftsReceived"));
        QCOMPARE(CurrentContext::instance()->EventTypeEnum(), qint32(ListKind::HolidayCards));
    }
};

QObject *createCardManagerTest()
{
    return new CardManagerTest;
}

#include "tst_cardmanager.moc"
