#pragma once

#include "contacts/model/nameimportgrid.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "support/scriptedprompts.h"
#include "support/shippednamescontext.h"
#include "support/testsupport.h"

#include <QStringList>
#include <QtGlobal>

// A fresh database, scripted prompts and the names context.
struct ImportDb
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    ShippedNamesContext context;
    CDBConnection db;
    Connection &c = db.DBConnection();

    ImportDb() { NamesContext::install(&context); }
    ~ImportDb() { NamesContext::install(nullptr); }

    int count(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params).toInt(); }

    // One line per person: type, title, first, last and casual name, then the household's address and city.
    QStringList people()
    {
        QStringList out;
        const Recordset rows = c.query(QStringLiteral(
            "SELECT n.Type, n.GTitle, n.GFName, n.GLName, n.GCName, g.Address, g.City FROM GuestNames n "
            "JOIN GroupIDs g ON g.GroupID = n.GroupID WHERE g.MyFamily = 0 ORDER BY g.GroupID, n.Type"));
        for (const QVariantList &row : rows.rows())
            out << QStringLiteral("%1:%2|%3|%4|%5@%6|%7")
                       .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                            row.at(4).toString(), row.at(5).toString(), row.at(6).toString());
        return out;
    }
};

// The folder of the small files the tests read.
inline QString fixturePath(const QString &name)
{
    return qEnvironmentVariable("KELVORA_SOURCE_DIR") + QStringLiteral("/tests/contacts_import/fixtures/") + name;
}

// A grid as the screen leaves it after a load: the records below the mapping row, mapped by names.
inline NameImportGrid gridOf(const QStringList &mapping, const QList<QStringList> &records)
{
    NameImportGrid grid;
    grid.load(records);
    for (qsizetype c = 0; c < mapping.size(); ++c)
        grid.setText(NameImportGrid::mappingRow, int(c) + 1, mapping.at(c));
    return grid;
}

// The summary an import shows, word for word.
inline QString summary(int skipped, int singles, int couples, int people)
{
    return QStringLiteral("Import was successful!\r\n\t# Skipped Rows (names were missing) : %1\r\n\t# Singles:%2\r\n"
                          "\t# Couples:%3\r\n\tTotal Family and Friends added: %4")
        .arg(skipped)
        .arg(singles)
        .arg(couples)
        .arg(people);
}
