#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Kill tests: an action runs in a child process over a copy of a database and the child is killed
// just before its Nth file write, sync or truncate, as a killed program or a power cut stops it. A
// pass-through SQLite file layer in the child counts those operations over every file SQLite opens
// there (the database, its journal, work files). The parent then opens the copy as the next start
// would (a hot journal is rolled back) and checks it.
namespace KillPoints {

// What the child runs, with the data folder at a copy of the fixture. A thrown exception fails the
// test; check, when given, looks at the files beside the database after a run (killed or not) and
// returns what is wrong with them.
struct Action
{
    std::function<void()> run;
    std::function<QString(const QString &folder)> check;
};

// How a child run ended.
struct ChildRun
{
    bool killed = false; // killed at the chosen operation
    int operations = 0;  // the file operations counted, when it ran to its end
    QString failure;     // what went wrong otherwise
};

// Runs the action in a child process whose data folder is folder; killAt 0 never kills. Before
// each operation of copyAt (in order, each before killAt) the child copies the folder's files into
// copies/<operation>: what a kill just before that operation would have left.
ChildRun runInChild(const QString &folder, const Action &action, int killAt, const QList<int> &copyAt = {},
                    const QString &copies = QString());

// The kill points of an action of that many operations: each one up to limit of them, else an
// even spread of limit points from the first to the last.
QList<int> spread(int operations, int limit);

// A look at a database file as the next start opens it (a hot journal is rolled back first): every
// table with a digest of its rows in key order, and what is wrong with it: integrity_check,
// foreign_key_check and rows whose PartyID, GroupID, GuestID, PartyGroupID, BusinessID or
// BusinessAssignmentID names no row (0 and Null name none).
struct Inspection
{
    QMap<QString, QByteArray> contents;
    QStringList problems;
};
Inspection inspect(const QString &databasePath);

// The whole kill test of an action over a copy of the fixture database: one uninterrupted run gives
// the operations and the contents after; a second run on a fresh copy is killed just before the last
// kill point and leaves a copy of the files at each earlier one. Each of those is checked: it is
// sound and every table holds what it held before or what it holds after the uninterrupted run,
// all of them the same one. Returns the failures.
QStringList killTest(const QString &fixtureDatabase, const Action &action, int limit = 20);

} // namespace KillPoints
