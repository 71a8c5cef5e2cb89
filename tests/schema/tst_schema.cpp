#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "schema/schema.h"
#include "support/testsupport.h"

#include <QTest>

class SchemaTest : public QObject
{
    Q_OBJECT
private slots:
    void buildsAndPassesIntegrityChecks()
    {
        TestDatabase fixture;
        CDBConnection db;
        Connection &c = db.DBConnection();
        QVERIFY(c.isOpen());
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(c.query(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
        QCOMPARE(c.scalar(QStringLiteral("SELECT DatabaseName FROM DBInfo")).toString(), QStringLiteral("Nimbrel"));
    }
};

QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
