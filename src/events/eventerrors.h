#pragma once

#include <QString>

class DbError;

namespace EventErrors {

// "Error: " + the failure's description + " - " + its number, as the events screens report a
// database failure that has no message of its own.
QString numbered(const DbError &error);
// The failure's description alone.
QString description(const DbError &error);

} // namespace EventErrors
