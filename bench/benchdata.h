#pragma once

#include <QDate>
#include <QString>

class Connection;

// The benchmark data set: one large, realistic family written through the data layer with a
// fixed seed, so that every build of it is the same file. make_bench_db writes it; a benchmark
// that links benchdata.cpp can build it itself with createDatabase().
namespace BenchData {

// "Today" of the data set: events before it are over (answers, seating, gifts and thank-you
// notes recorded, payments made), later ones are in preparation. Next-occurrence birthday and
// anniversary rows are the first on or after it. Benchmarks that depend on the date fix their
// clock to it.
inline const QDate referenceDate{2026, 1, 15};

// The counts at scale 1. A larger scale multiplies each of them, and every table the generator
// writes grows in proportion: scale 10 holds 20,000 households and the family's calendar ten times.
inline constexpr int householdCount = 2000;
inline constexpr int personCount = 6000;     // real people; "Guest Of" placeholders come on top
inline constexpr int eventCount = 20;
inline constexpr int invitationCount = 15000; // Invitees rows of the 20 events
inline constexpr int businessCount = 300;    // real businesses, besides the two pseudo ones
inline constexpr int expenseItemCount = 5000;

// Writes the whole data set at the given scale (1 or more) through the connection, inside one
// transaction of its own. The database must be a new one made by Schema::createDatabase. Throws
// DbError on failure (the transaction is then rolled back).
void generate(Connection &connection, int scale = 1);

// Creates the database file at path (which must not exist) and fills it. Returns an empty text
// on success, else what went wrong; a half-made file is removed.
QString createDatabase(const QString &path, int scale = 1);

} // namespace BenchData
