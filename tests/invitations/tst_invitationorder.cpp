// The invitation grid and the RSVP list order households as the user's language sorts names.

#include "events/eventsfixture.h"

#include "contacts/model/emailstore.h"
#include "contacts/model/guestsstore.h"
#include "events/model/assignments.h"
#include "gifts_cards/model/cardmanager.h"
#include "invitations/model/invitationstore.h"
#include "invitations/model/rsvpstore.h"
#include "platform/dberror.h"
#include "support/languageorder.h"
#include "support/unreadablemarks.h"

#include <QHash>
#include <QTest>

class InvitationOrderTest : public QObject
{
    Q_OBJECT
private slots:
    // The view keeps the households it read while a mark says nothing changed. A look at that mark
    // that fails so that SQLite ends the session's transaction is not taken for "changed": the
    // transaction's earlier changes are gone, so the failure reaches the caller.
    void aFailedLookAtTheMarkThatEndedTheTransactionIsTold_data()
    {
        QTest::addColumn<bool>("otherHandle"); // whether the view reads on a handle of its own
        QTest::newRow("in the caller's transaction") << false;
        QTest::newRow("while another handle's transaction is open") << true;
    }
    void aFailedLookAtTheMarkThatEndedTheTransactionIsTold()
    {
        QFETCH(bool, otherHandle);
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        db.invite(partyId, db.person(db.household(), 0, QString(), QStringLiteral("Ann"), QStringLiteral("Levy")), true);
        Connection other(db.c.filePath());
        Connection &viewer = otherHandle ? other : db.c;
        InvitationStore::ViewHouseholds view;
        QCOMPARE(view.households(viewer, partyId, InvitationStore::allCategories()).size(), 1);
        UnreadableChangeMarks marks(db.c);

        db.c.beginTrans();
        db.c.execute(QStringLiteral("UPDATE Parties SET PartyName = 'Gala' WHERE PartyID = ?"), {partyId});
        marks.arm();
        bool told = false;
        try {
            view.households(viewer, partyId, InvitationStore::allCategories());
        } catch (const DbError &error) {
            told = error.endedTransaction();
        }
        db.c.commitTrans();
        QVERIFY(told);
        // What the failure took with it.
        QCOMPARE(db.text(QStringLiteral("SELECT PartyName FROM Parties WHERE PartyID = ?"), {partyId}), QStringLiteral("Bar Mitzvah"));
    }

    void householdsInTheLanguagesOrder_data()
    {
        addLanguageOrderRows("lastNames");
    }
    // Whatever order the households were entered in.
    void householdsInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lastNames);
        const DefaultLocale language(locale);
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        for (auto name = lastNames.crbegin(); name != lastNames.crend(); ++name)
            db.invite(partyId, db.person(db.household(), 0, QString(), QStringLiteral("Ann"), *name), true);

        QStringList rsvpTexts;
        for (const RsvpStore::HouseholdEntry &entry : RsvpStore::households(db.c, partyId, QString()))
            rsvpTexts << entry.text;
        QStringList expected;
        for (const QString &name : std::as_const(lastNames))
            expected << name + QStringLiteral(", Ann");
        QCOMPARE(rsvpTexts, expected);

        QStringList gridNames;
        for (const InvitationStore::Household &household : InvitationStore::households(db.c, partyId, InvitationStore::allCategories()))
            gridNames << household.lastName;
        QCOMPARE(gridNames, lastNames);
    }

    // A last name and a longer one that starts with it and a hyphen or a blank: every list puts
    // the shorter name's people first, whatever their first names, as a list by last name does.
    void aLastNameBeforeALongerOne_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("people"); // last|first, in the order listed
        for (const char *locale : {"en_US", "de_DE", "he_IL"}) {
            QTest::addRow("%s, hyphen", locale) << locale << QStringList{"Wood|Zoe", "Wood-Ward|Abe"};
            QTest::addRow("%s, blank", locale) << locale << QStringList{"Alexander|Zoe", "Alexander Ford|Abe"};
            QTest::addRow("%s, Hebrew", locale) << locale
                                                << QStringList{QString::fromUtf8("כהן|תמר"), QString::fromUtf8("כהן-לוי|אבי")};
        }
    }
    void aLastNameBeforeALongerOne()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, people);
        const DefaultLocale language(locale);
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        QStringList lastNames, entries;
        for (auto person = people.crbegin(); person != people.crend(); ++person) {
            const QStringList part = person->split(QLatin1Char('|'));
            db.invite(partyId, db.person(db.household(), 0, QString(), part.at(1), part.at(0)), true);
        }
        for (const QString &person : std::as_const(people)) {
            const QStringList part = person.split(QLatin1Char('|'));
            lastNames << part.at(0);
            entries << part.at(0) + QStringLiteral(", ") + part.at(1);
        }
        QStringList rsvpTexts;
        for (const RsvpStore::HouseholdEntry &entry : RsvpStore::households(db.c, partyId, QString()))
            rsvpTexts << entry.text;
        QCOMPARE(rsvpTexts, entries);
        QStringList gridNames;
        for (const InvitationStore::Household &household : InvitationStore::households(db.c, partyId, InvitationStore::allCategories()))
            gridNames << household.lastName;
        QCOMPARE(gridNames, lastNames);
        QStringList unassigned;
        for (const Assignments::Entry &entry : Assignments::notAssigned(db.c, Assignments::Roles, partyId, Assignments::FilterKind::NotFiltered, QString()))
            unassigned << entry.text;
        QCOMPARE(unassigned, entries);
        QCOMPARE(Assignments::insertionRow(QStringList{entries.first()}, entries.last()), 1);
        QCOMPARE(Assignments::insertionRow(QStringList{entries.last()}, entries.first()), 0);
    }

    // The RSVP grid of a household: its own people invited to the event, head, significant other,
    // then children, each by first and then last name; nobody of another household or invited
    // only to another event.
    void rsvpGuestsOfTheirHousehold()
    {
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        const qint32 other = db.party(QStringLiteral("Picnic"));
        const qint32 levy = db.household();
        const qint32 next = db.household();
        const auto add = [&db](qint32 g, int type, const char *first, const char *last) {
            return db.person(g, type, QString(), QString::fromUtf8(first), QString::fromUtf8(last));
        };
        db.invite(partyId, add(levy, 2, "Zoe", "Levy"));
        db.invite(partyId, add(levy, 0, "Ann", "Levy"), true);
        db.invite(partyId, add(levy, 2, "Abe", "Zeller"));
        db.invite(partyId, add(levy, 2, "Abe", "Adler"));
        db.invite(other, add(levy, 2, "Cy", "Levy"));
        add(levy, 1, "Bo", "Levy");
        db.invite(partyId, add(next, 0, "Dan", "Baker"), true);
        db.invite(other, add(next, 1, "Eve", "Baker"));
        const auto names = [&](qint32 groupId) {
            QStringList shown;
            for (const RsvpStore::Guest &guest : RsvpStore::guests(db.c, partyId, db.partyGroup(partyId, groupId)))
                shown << guest.name.simplified();
            return shown;
        };
        QCOMPARE(names(levy), (QStringList{"Ann Levy", "Abe Adler", "Abe Zeller", "Zoe Levy"}));
        QCOMPARE(names(next), QStringList{"Dan Baker"});
        QCOMPARE(RsvpStore::guests(db.c, partyId, 0).size(), 0);
    }

    // The categories a user types are listed in the order of the user's language in every list
    // that offers them.
    void categoryListsInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("categories");
        const QStringList latin{QString::fromUtf8("Émigrés"), "Friends", "Zoo Club"};
        const QStringList hebrew{QString::fromUtf8("חברים"), QString::fromUtf8("שכנים")};
        QTest::newRow("en_US") << "en_US" << latin + hebrew;
        QTest::newRow("de_DE") << "de_DE" << latin + hebrew;
        QTest::newRow("fr_FR") << "fr_FR" << latin + hebrew;
        QTest::newRow("he_IL") << "he_IL" << hebrew + latin;
    }
    void categoryListsInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, categories);
        const DefaultLocale language(locale);
        EventsDb db;
        db.c.execute(QStringLiteral("DELETE FROM PickLists WHERE ListType = 'Category'"));
        for (auto category = categories.crbegin(); category != categories.crend(); ++category)
            db.person(db.household({}, *category), 0, QString(), QStringLiteral("Ann"), QStringLiteral("Adler"));
        const auto without = [](QStringList list, const QString &all) {
            list.removeAll(all);
            return list;
        };
        QCOMPARE(without(InvitationStore::categories(db.c), InvitationStore::allCategories()), categories);
        QCOMPARE(without(RsvpStore::categories(db.c), RsvpStore::allCategories()), categories);
        QCOMPARE(GuestsStore::categories(db.c), categories);
        QCOMPARE(Assignments::filterValues(db.c, Assignments::FilterKind::Category), categories);
        QCOMPARE(CardManager::categories(db.c), categories);
        QCOMPARE(EMailStore::householdCategories(db.c), categories);
    }

    // The two screens' category lists differ: the invitation screen offers event type 0's pick list
    // alone, leaves out a missing category and puts its entry for all households last; the RSVP
    // screen offers every event type's, a missing category (like an empty one) as one empty entry,
    // and sorts "All" among the categories.
    void invitationAndRsvpCategoryLists()
    {
        EventsDb db;
        db.c.execute(QStringLiteral("DELETE FROM PickLists WHERE ListType = 'Category'"));
        db.c.execute(QStringLiteral("INSERT INTO PickLists (ListType, Value, EventTypeID) VALUES ('Category', 'Family', 0), "
                                    "('Category', 'Work', 3)"));
        for (const QVariant &category : {QVariant(QStringLiteral("Zoo Club")), QVariant(), QVariant(QStringLiteral("")),
                                         QVariant(QStringLiteral("Family"))})
            db.c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {category});
        QCOMPARE(InvitationStore::categories(db.c), (QStringList{"", "Family", "Zoo Club", "All Family and Friends"}));
        QCOMPARE(RsvpStore::categories(db.c), (QStringList{"", "All", "Family", "Work", "Zoo Club"}));
    }

    // A household's cells: head, significant other (empty without one), then the others by last
    // and first name as the stored names compare (only the ASCII letters' case aside, by the
    // characters' codes), people of the same names in the order they were entered.
    void membersInTheirCellsOrder_data()
    {
        QTest::addColumn<QStringList>("people"); // type|first|last|suffix, in the order entered
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("head, partner, children by first name")
            << QStringList{"2|Cy|Levy|", "0|Ann|Levy|", "2|Abe|Levy|", "1|Bo|Levy|"}
            << QStringList{"Ann Levy", "Bo Levy", "Abe Levy", "Cy Levy"};
        QTest::newRow("no partner: an empty second cell") << QStringList{"2|Tom|Levy|", "0|Ann|Levy|"}
                                                            << QStringList{"Ann Levy", "", "Tom Levy"};
        QTest::newRow("last name before first name") << QStringList{"0|Ann|Levy|", "2|Abe|Zeller|", "2|Zack|Adler|"}
                                                       << QStringList{"Ann Levy", "", "Zack Adler", "Abe Zeller"};
        QTest::newRow("letter case aside") << QStringList{"0|Ann|Levy|", "2|ben|levy|", "2|Cy|LEVY|", "2|Abe|Levy|"}
                                             << QStringList{"Ann Levy", "", "Abe Levy", "ben levy", "Cy LEVY"};
        QTest::newRow("accented letters after the ASCII ones")
            << QStringList{"0|Ann|Levy|", QString::fromUtf8("2|\xc3\x89" "mile|Levy|"), "2|Zoe|Levy|"}
            << QStringList{"Ann Levy", "", "Zoe Levy", QString::fromUtf8("\xc3\x89" "mile Levy")};
        QTest::newRow("characters beyond U+FFFF last")
            << QStringList{"0|Ann|Levy|", QString::fromUtf8("2|\xf0\x9d\x92\x9c" "da|Levy|"), QString::fromUtf8("2|\xef\xac\x80" "da|Levy|")}
            << QStringList{"Ann Levy", "", QString::fromUtf8("\xef\xac\x80" "da Levy"), QString::fromUtf8("\xf0\x9d\x92\x9c" "da Levy")};
        QTest::newRow("same names in the order entered") << QStringList{"0|Ann|Levy|", "2|Sam|Levy|Jr.", "2|Sam|Levy|II"}
                                                           << QStringList{"Ann Levy", "", "Sam Levy Jr.", "Sam Levy II"};
    }
    void membersInTheirCellsOrder()
    {
        QFETCH(QStringList, people);
        QFETCH(QStringList, cells);
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        const qint32 g = db.household();
        for (const QString &entry : std::as_const(people)) {
            const QStringList part = entry.split(QLatin1Char('|'));
            db.person(g, part.at(0).toInt(), QString(), part.at(1), part.at(2), part.at(3));
        }
        const QList<InvitationStore::Household> shown = InvitationStore::households(db.c, partyId, InvitationStore::allCategories());
        QCOMPARE(shown.size(), 1);
        QStringList texts;
        for (const InvitationStore::MemberCell &member : shown.first().members)
            texts << member.text;
        QCOMPARE(texts, cells);
        QCOMPARE(shown.first().lastName, QStringLiteral("Levy"));
    }

    // People entered in any order, households mixed, join their households' cells by type (a
    // person without a type first), then as entered; the view of all households shows each
    // household as the view of its category does.
    void peopleEnteredInAnyOrderJoinTheirHouseholds()
    {
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        const qint32 adler = db.household({}, QStringLiteral("Family"));
        const qint32 baker = db.household({}, QStringLiteral("Friends"));
        db.person(baker, 0, QString(), QStringLiteral("Dan"), QStringLiteral("Baker"));
        db.person(adler, 2, QString(), QStringLiteral("Cy"), QStringLiteral("Adler"));
        db.person(adler, 0, QString(), QStringLiteral("Ann"), QStringLiteral("Adler"));
        db.person(baker, 1, QString(), QStringLiteral("Eve"), QStringLiteral("Baker"));
        const qint32 untyped = db.person(adler, 1, QString(), QStringLiteral("Nel"), QStringLiteral("Adler"));
        db.c.execute(QStringLiteral("UPDATE GuestNames SET Type = NULL WHERE GuestID = ?"), {untyped});
        db.person(baker, 2, QString(), QStringLiteral("Abe"), QStringLiteral("Baker"));
        const auto rows = [&](const QString &category) {
            QStringList shown;
            for (const InvitationStore::Household &household : InvitationStore::households(db.c, partyId, category)) {
                QStringList cells{household.lastName};
                for (const InvitationStore::MemberCell &member : household.members)
                    cells << member.text;
                shown << cells.join(QLatin1Char('|'));
            }
            return shown;
        };
        const QString adlers = QStringLiteral("Adler|Nel Adler|Ann Adler|Cy Adler");
        const QString bakers = QStringLiteral("Baker|Dan Baker|Eve Baker|Abe Baker");
        QCOMPARE(rows(InvitationStore::allCategories()), (QStringList{adlers, bakers}));
        QCOMPARE(rows(QStringLiteral("Family")), QStringList{adlers});
        QCOMPARE(rows(QStringLiteral("Friends")), QStringList{bakers});
    }

    // Households by last name, then by their cells from left to right (a missing cell first);
    // households alike keep the order they were entered in; one nobody in which is named is left
    // out, and the invited cells are those of the party's invitations.
    void householdsByLastNameThenCells()
    {
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        const qint32 other = db.party(QStringLiteral("Picnic"));
        QHash<qint32, QString> labels;
        // Each entry type|first|last, "|guest of" for a placeholder; the household is known by its label.
        const auto add = [&db, &labels](const QString &label, const QStringList &people) {
            const qint32 g = db.household();
            labels.insert(g, label);
            QList<qint32> ids;
            for (const QString &entry : people) {
                const QStringList part = entry.split(QLatin1Char('|'));
                ids << db.person(g, part.at(0).toInt(), QString(), part.at(1), part.at(2), QString(), QString(),
                                 part.value(3) == QLatin1String("guest of"));
            }
            return ids;
        };
        const QList<qint32> cohenBen = add(QStringLiteral("Ben"), {"0|Ben|Cohen", "1|Dina|Cohen"});
        add(QStringLiteral("Ann and Zoe"), {"0|Ann|Cohen", "1|Zoe|Cohen"});
        const QList<qint32> annFirst = add(QStringLiteral("Ann alone, first"), {"0|Ann|Cohen", "2|Abe|Cohen"});
        add(QStringLiteral("nobody named"), {"0| | ", "1|Guest|Of|guest of"});
        add(QStringLiteral("Adler couple"), {"0|Ann|Adler", "1|Bo|Adler"});
        const QList<qint32> partnerOnly = add(QStringLiteral("partner named"), {"0||", "1|Ruth|Baker"});
        add(QStringLiteral("Ann alone, second"), {"0|Ann|Cohen", "2|Abe|Cohen"});
        add(QStringLiteral("Adler alone"), {"0|Ann|Adler"});
        db.invite(partyId, cohenBen.at(1));
        db.invite(partyId, partnerOnly.at(1), true);
        db.invite(other, annFirst.at(0), true);

        QStringList shown;
        for (const InvitationStore::Household &household : InvitationStore::households(db.c, partyId, InvitationStore::allCategories())) {
            QStringList cells{labels.value(household.groupId), household.lastName};
            for (const InvitationStore::MemberCell &member : household.members)
                cells << member.text + (member.invited ? QStringLiteral("*") : QString());
            shown << cells.join(QLatin1Char('|'));
        }
        const QStringList expected{
            "partner named|||Ruth Baker*",
            "Adler alone|Adler|Ann Adler",
            "Adler couple|Adler|Ann Adler|Bo Adler",
            "Ann alone, first|Cohen|Ann Cohen||Abe Cohen",
            "Ann alone, second|Cohen|Ann Cohen||Abe Cohen",
            "Ann and Zoe|Cohen|Ann Cohen|Zoe Cohen",
            "Ben|Cohen|Ben Cohen|Dina Cohen*",
        };
        QCOMPARE(shown, expected);
    }
};

QObject *createInvitationOrderTest()
{
    return new InvitationOrderTest;
}

#include "tst_invitationorder.moc"
