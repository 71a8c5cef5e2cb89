#pragma once

#include "platform/clock.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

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
