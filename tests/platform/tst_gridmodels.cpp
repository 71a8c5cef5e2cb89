#include "events/model/eventsgridmodel.h"
#include "mailing/model/mergetextmodel.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/recordset.h"
#include "support/testsupport.h"

#include <QTest>

#include <functional>

namespace {

// The outline of an events grid, one line per row in display order, rows under a heading indented.
QStringList gridModelsOutline(const EventsGridModel &model, const QModelIndex &parent = QModelIndex(), const QString &indent = QString())
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex at = model.index(row, 0, parent);
        lines << indent + at.data().toString();
        lines << gridModelsOutline(model, at, indent + QStringLiteral("  "));
    }
    return lines;
}

// A picnic with no honoured children, then two events of Zev, then one of Ari.
Recordset gridModelsEvents()
{
    const QStringList fields{QStringLiteral("PartyID"), QStringLiteral("PartyName"), QStringLiteral("Date"),
                             QStringLiteral("DaysUntil"), QStringLiteral("Time"), QStringLiteral("EndTime")};
    QList<QVariantList> rows;
    int id = 0;
    for (const char *name : {"Family picnic", "Zev's Bar Mitzvah", "Zev's kiddush", "Ari's Bat Mitzvah"})
        rows << QVariantList{++id, QString::fromLatin1(name), QDate(2027, 5, id), id, QVariant(), QVariant()};
    return Recordset(fields, rows);
}

QHash<qint32, EventsGridModel::Honours> gridModelsHonours()
{
    const EventsGridModel::Honours zev{QStringLiteral("7|"), {{QStringLiteral("Zev"), QString(), QStringLiteral("M")}}};
    const EventsGridModel::Honours ari{QStringLiteral("8|"), {{QStringLiteral("Ari"), QString(), QStringLiteral("F")}}};
    return {{2, zev}, {3, zev}, {4, ari}};
}

// An envelope set-up of one event with the merged names given, in the order they sort.
qint32 gridModelsEnvelopes(Connection &c, const QStringList &names)
{
    c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (1, 'Zev''s Bar Mitzvah')"));
    const qint64 party = c.lastInsertId();
    c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, 1)"), {party});
    const qint64 setup = c.lastInsertId();
    for (const QString &name : names) {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES ('Friends')"));
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID) VALUES (?, ?)"), {party, c.lastInsertId()});
        c.execute(QStringLiteral("INSERT INTO EnvelopeText (EnvelopeID, PartyGroupID, LookUp, Label) VALUES (?, ?, ?, ?)"),
                  {setup, c.lastInsertId(), name, name});
    }
    return qint32(setup);
}

} // namespace

// The grid models of the screens, reached without a window.
class GridModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void eventsStandUnderTheirHonoureesHeadings_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QStringList>("outline");
        QTest::newRow("ungrouped") << false
                                   << QStringList{"Family picnic", "Zev's Bar Mitzvah", "Zev's kiddush", "Ari's Bat Mitzvah"};
        QTest::newRow("grouped: the picnic before the first heading stays at the top")
            << true
            << QStringList{"Family picnic",   "Zev's Bar Mitzvah Events ", "  Zev's Bar Mitzvah", "  Zev's kiddush",
                           "Ari's Bat Mitzvah Events ", "  Ari's Bat Mitzvah"};
    }
    void eventsStandUnderTheirHonoureesHeadings()
    {
        QFETCH(bool, grouping);
        EventsGridModel model(QStringLiteral("EventName"));
        model.showEvents(gridModelsEvents(), gridModelsHonours(), grouping, QStringLiteral("MM/dd/yyyy"), QStringLiteral("h:nn AMPM"));
        QTEST(gridModelsOutline(model), "outline");
        // Shown again, the rows replace the ones shown.
        model.showEvents(gridModelsEvents(), gridModelsHonours(), grouping, QStringLiteral("MM/dd/yyyy"), QStringLiteral("h:nn AMPM"));
        QTEST(gridModelsOutline(model), "outline");
    }

    // The last event under a heading takes the heading with it; the first event at or below a
    // heading is found for it.
    void aHeadingGoesWithItsLastEvent()
    {
        EventsGridModel model(QStringLiteral("EventName"));
        model.showEvents(gridModelsEvents(), gridModelsHonours(), true, QStringLiteral("MM/dd/yyyy"), QStringLiteral("h:nn AMPM"));
        QCOMPARE(EventsGridModel::partyIdOf(model.firstEventFrom(model.index(1, 0))), 2);
        model.removeEvent(4);
        QCOMPARE(gridModelsOutline(model),
                 (QStringList{"Family picnic", "Zev's Bar Mitzvah Events ", "  Zev's Bar Mitzvah", "  Zev's kiddush"}));
        model.removeEvent(2);
        QCOMPARE(gridModelsOutline(model), (QStringList{"Family picnic", "Zev's Bar Mitzvah Events ", "  Zev's kiddush"}));
    }

    // A failed cell write is signalled and a failed tick of every row comes back: either way the
    // user is told once and nothing changes.
    void aFailedMergeTextWriteIsToldAndChangesNothing_data()
    {
        using Write = std::function<bool(MergeTextModel &, QStringList &told)>;
        QTest::addColumn<Write>("write");
        const auto cell = [](MergeTextModel &model, const char *key) { return model.index(0, model.columnOf(QString::fromLatin1(key))); };
        // The names are stored ticked for printing, as new ones are.
        QTest::newRow("Print tick") << Write([cell](MergeTextModel &model, QStringList &) {
            return model.setData(cell(model, "Print"), Qt::Unchecked, Qt::CheckStateRole);
        });
        QTest::newRow("Freeze tick") << Write([cell](MergeTextModel &model, QStringList &) {
            return model.setData(cell(model, "Freeze"), Qt::Checked, Qt::CheckStateRole);
        });
        QTest::newRow("text") << Write([cell](MergeTextModel &model, QStringList &) {
            return model.setData(cell(model, "Text"), QStringLiteral("Mr. Adler\r\nMain Street"), Qt::EditRole);
        });
        QTest::newRow("de-select all") << Write([](MergeTextModel &model, QStringList &told) {
            const std::optional<Notice> failure = model.setAllPrinted(false);
            if (failure)
                told << failure->text;
            return !failure;
        });
    }
    void aFailedMergeTextWriteIsToldAndChangesNothing()
    {
        QFETCH(std::function<bool(MergeTextModel &, QStringList &)>, write);
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        const qint32 setup = gridModelsEnvelopes(c, {QStringLiteral("Adler"), QStringLiteral("Baron")});
        MergeTextModel model(MergeTextModel::Owner::Envelope);
        QStringList told;
        QObject::connect(&model, &MergeTextModel::refused, [&told](const Notice &notice) { told << notice.text; });
        model.load(c, setup);
        c.execute(QStringLiteral("CREATE TRIGGER RefuseEnvelopeText BEFORE UPDATE ON EnvelopeText "
                                 "BEGIN SELECT RAISE(ABORT, 'The disk is full'); END"));

        QVERIFY(!write(model, told));

        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("An Unexpected Error has occurred: ")), qPrintable(told.first()));
        // The grid shows what is stored, and that is what was stored before.
        for (int reload = 0; reload < 2; ++reload) {
            QCOMPARE(model.tickedCount(), 2);
            QVERIFY(!model.frozen(0));
            QCOMPARE(model.label(0).toString(), QStringLiteral("Adler"));
            model.load(c, setup);
        }
    }
};

QObject *createGridModelsTest()
{
    return new GridModelsTest;
}

#include "tst_gridmodels.moc"
