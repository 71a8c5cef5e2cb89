// Builds an empty Kelvora database from the schema files compiled into the library.
#include "schema/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: kelvora_mkdb <path of the new database>\n";
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    // Built beside the target, so a schema failure leaves an existing database untouched: for a.db
    // the work file is a.db.new.
    const QString work = target + QStringLiteral(".new");
    QFile::remove(work);
    const QString problem = Schema::createDatabase(work);
    if (!problem.isEmpty()) {
        err << problem << '\n';
        QFile::remove(work);
        return 1;
    }
    // QFile::rename does not overwrite, so the old file must go first, and only once the new one
    // is complete.
    if (QFile::exists(target) && !QFile::remove(target)) {
        err << "cannot replace " << target << '\n';
        return 1;
    }
    // If this fails, the finished database stays under its .new name.
    if (!QFile::rename(work, target)) {
        err << "cannot rename " << work << " to " << target << '\n';
        return 1;
    }
    return 0;
}
