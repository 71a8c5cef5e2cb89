#include "contacts/householdlistdelegate.h"
#include "contacts/model/householdlistmodel.h"
#include "names/module1_names.h"
#include "support/testsupport.h"

#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Households of few last names in the order they are read (GroupID order): two spellings of one
// name in letter case, a longer name that starts with a shorter one, two equal entries.
Module1::AdultNameList readHouseholds()
{
    const QStringList texts{QStringLiteral("wood"),  QStringLiteral("Zoe"),   QStringLiteral("Wood"), QStringLiteral("Abe"),
                            QStringLiteral("Wood-Ward"), QStringLiteral("Ann"), QStringLiteral("Alder"), QStringLiteral("Bea"),
                            QStringLiteral("Cy"),    QStringLiteral("Al"),    QStringLiteral("Birch")};
    using H = Module1::AdultNameList::Household;
    return Module1::AdultNameList(texts, {H{1, 0, -1, 1},            // wood, Zoe
                                          H{2, 2, -1, 3},            // Wood, Abe
                                          H{3, 4, -1, 5},            // Wood-Ward, Ann
                                          H{4, 6, -1, 7, true, 8, 6}, // Alder, Bea and Cy
                                          H{5, 6, -1, 9},            // Alder, Al
                                          H{6, 10, -1, -1},          // Birch,
                                          H{7, 6, -1, 9}});          // Alder, Al
}

// A list of the entries as the household list shows them, a row selected, the list enabled or not,
// painted with the delegate given (none: the style's own).
QImage paintedEntries(const QStringList &entries, bool enabled, bool ownDelegate)
{
    QStandardItemModel model;
    for (const QString &entry : entries)
        model.appendRow(new QStandardItem(entry));
    QListView list;
    list.setModel(&model);
    list.setUniformItemSizes(true);
    if (ownDelegate)
        list.setItemDelegate(new HouseholdListDelegate(&list));
    list.resize(180, 20 * (int(entries.size()) + 1));
    list.setEnabled(enabled);
    list.setCurrentIndex(model.index(1, 0));
    // Painted twice, as a list is painted again on scrolling: the second paint uses what was kept.
    list.grab();
    return list.grab().toImage();
}

// One entry painted by the delegate given, in the state given (a list drawn offscreen never has
// the focus, so the focused and selected entry is painted on its own).
QImage paintedEntry(const QString &entry, QStyle::State state, QStyledItemDelegate &delegate)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(entry));
    QListView list;
    list.setModel(&model);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.rect = QRect(0, 0, 180, 22);
    option.state |= state;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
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

    void entriesPaintedAsTheStyleDoes_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("enabled");
        const QStringList latin{QStringLiteral("Wood, Abe and Ann"), QStringLiteral("Alder, Bea"), QStringLiteral("Birch,")};
        QTest::newRow("plain") << latin << true;
        QTest::newRow("disabled") << latin << false;
        QTest::newRow("wider than the list")
            << QStringList{QStringLiteral("Wood-Ward, Abigail Bernadette and Christopher Jonathan"), QStringLiteral("Wood, Abe")}
            << true;
        QTest::newRow("Hebrew and accents") << QStringList{QStringLiteral("Zoë, Renée"), QString::fromUtf8("כהן, דוד ושרה"),
                                                           QStringLiteral("Cohen, David")}
                                            << true;
        QTest::newRow("looks like markup") << QStringList{QStringLiteral("<b>Wood</b>, Abe"), QStringLiteral("A & B, C"), QString()}
                                           << true;
    }

    // The kept layouts draw every entry, selected or not, cut or not, exactly as the style does.
    void entriesPaintedAsTheStyleDoes()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, enabled);
        const QImage own = paintedEntries(entries, enabled, true);
        const QImage style = paintedEntries(entries, enabled, false);
        QVERIFY(own == style);
    }

    void focusedEntryPaintedAsTheStyleDoes()
    {
        const QStyle::State focused = QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_Active;
        for (const QString &entry : {QStringLiteral("Wood, Abe and Ann"), QStringLiteral("Birch,")}) {
            HouseholdListDelegate own;
            QStyledItemDelegate style;
            QVERIFY2(paintedEntry(entry, focused, own) == paintedEntry(entry, focused, style), qPrintable(entry));
        }
    }

    // Each row shows its household's entry, made from its names, and gives its GroupID.
    void rowsShowTheirEntries()
    {
        const DefaultLocale language(QStringLiteral("en_US"));
        HouseholdListModel model;
        model.setHouseholds(readHouseholds());
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row).data().toString() + QLatin1Char('#') + model.index(row).data(Qt::UserRole).toString();
        QCOMPARE(texts, (QStringList{"Alder, Al#5", "Alder, Al#7", "Alder, Bea and Cy#4", "Birch,#6", "Wood, Abe#2", "wood, Zoe#1",
                                     "Wood-Ward, Ann#3"}));
    }
};

QObject *createHouseholdListTest() { return new HouseholdListTest; }

#include "tst_householdlist.moc"
