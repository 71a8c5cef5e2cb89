#pragma once

#include "platform/clock.h"

#include <QLocale>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Connection;

// Whether a check may be skipped for a tool, server, bus, font or locale the machine lacks: only in
// a developer's own run that asks for it (KELVORA_ALLOW_MISSING=1). The test command installs every
// one of them, so there a missing one fails the test, naming what is missing: a green run has run
// every check.
bool missingMayBeSkipped();

// Ends the test function for what the machine lacks (what names it, a QString or a text): skipped
// where missingMayBeSkipped(), else failed.
#define KELVORA_MISSING(what)                                                                          \
    do {                                                                                               \
        const QByteArray missingText_ = QString(what).toLocal8Bit();                                  \
        if (missingMayBeSkipped())                                                                     \
            QSKIP(missingText_.constData());                                                           \
        QFAIL((missingText_ + " (a run without it may skip this check with KELVORA_ALLOW_MISSING=1)").constData()); \
    } while (false)

// Ends the test function unless the command-line tool (a literal: "pdftotext", "unzip") is on the
// path, as KELVORA_MISSING does.
#define KELVORA_NEEDS_TOOL(tool)                                                                       \
    do {                                                                                               \
        if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty())                            \
            KELVORA_MISSING(QStringLiteral(tool " is not installed"));                                 \
    } while (false)

// Whether a transaction is open on the connection's database session, begun by any of its handles.
bool transactionOpenOn(const Connection &c);

// A fresh data folder with a new database built from the schema, its own settings store and a
// fixed clock, all removed again when the fixture goes.
class TestDatabase
{
public:
    explicit TestDatabase(const QDateTime &now = QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString folder() const { return m_dir.path(); }
    QString databasePath() const;
    FixedClock &clock() { return m_clock; }

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
};

// The default locale for the fixture's life ("C" or a name such as "de_DE"), the previous one
// given back after it.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QString &name)
    {
        QLocale::setDefault(name == QLatin1String("C") ? QLocale::c() : QLocale(name));
    }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    QLocale m_previous;
};
