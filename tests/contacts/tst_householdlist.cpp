#include "contacts/model/householdlistmodel.h"
#include "names/module1_names.h"
#include "support/testsupport.h"

#include <QTest>

namespace {

// Households of few last names in the order they are read (GroupID order): two spellings of one
// name in letter case, a longer name that starts with a shorter one, two equal entries.
QList<Module1::AdultName> readHouseholds()
{
    return {{QStringLiteral("wood, Zoe"), 1, QStringLiteral("wood")},
            {QStringLiteral("Wood, Abe"), 2, QStringLiteral("Wood")},
            {QStringLiteral("Wood-Ward, Ann"), 3, QStringLiteral("Wood-Ward")},
            {QStringLiteral("Alder, Bea and Cy"), 4, QStringLiteral("Alder")},
            {QStringLiteral("Alder, Al"), 5, QStringLiteral("Alder")},
            {QStringLiteral("Birch,"), 6, QStringLiteral("Birch")},
            {QStringLiteral("Alder, Al"), 7, QStringLiteral("Alder")}};
}

QList<qint32> groupsFromTop(const HouseholdListModel &model)
{
    QList<qint32> groups;
    for (int row = 0; row < model.rowCount(); ++row)
        groups << model.index(row).data(Qt::UserRole).toInt();
    return groups;
}

} // namespace

class HouseholdListTest : public QObject
{
    Q_OBJECT

private slots:
    void sameOrderWhateverIsAskedFirst_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QList<qint32>>("expected");
        const QList<qint32> all{5, 7, 4, 6, 2, 1, 3};
        QTest::newRow("rows from the top") << "top" << all;
        QTest::newRow("rows from the bottom") << "bottom" << all;
        QTest::newRow("a household's row") << "find 1" << all;
        QTest::newRow("an entry of a name removed") << "remove 4" << QList<qint32>{5, 7, 6, 2, 1, 3};
        QTest::newRow("a name's only entry removed") << "remove 6" << QList<qint32>{5, 7, 4, 2, 1, 3};
        QTest::newRow("the last entry removed") << "remove 3" << QList<qint32>{5, 7, 4, 6, 2, 1};
    }
    // The entries of a last name are put in order when first asked for: every way of asking first
    // gives the list's one order, by last name and then by the whole entry.
    void sameOrderWhateverIsAskedFirst()
    {
        QFETCH(QString, first);
        QFETCH(QList<qint32>, expected);
        const DefaultLocale language(QStringLiteral("en_US"));
        HouseholdListModel model;
        model.setHouseholds(readHouseholds());
        QCOMPARE(model.rowCount(), 7);
        const qint32 group = first.section(QLatin1Char(' '), 1).toInt();
        if (first == QLatin1String("bottom")) {
            QList<qint32> groups;
            for (int row = model.rowCount() - 1; row >= 0; --row)
                groups.prepend(model.groupIdAt(row));
            QCOMPARE(groups, expected);
        } else if (first.startsWith(QLatin1String("find"))) {
            QCOMPARE(model.rowOfGroup(group), int(expected.indexOf(group)));
        } else if (first.startsWith(QLatin1String("remove"))) {
            QVERIFY(model.removeHousehold(model.rowOfGroup(group)));
            QCOMPARE(model.rowOfGroup(group), -1);
        }
        QCOMPARE(groupsFromTop(model), expected);
        QCOMPARE(model.textAt(0), QStringLiteral("Alder, Al"));
        QCOMPARE(model.groupIdAt(model.rowCount()), 0);
        QVERIFY(!model.removeHousehold(model.rowCount()));
    }
};

QObject *createHouseholdListTest() { return new HouseholdListTest; }

#include "tst_householdlist.moc"
