#pragma once

#include "platform/clock.h"

#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Connection;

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
