#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QString>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

class Connection;
class Recordset;

// Past birthdays, anniversaries and holiday-card occasions, without a window.
namespace History {

// The kinds of history (the reminder kinds).
enum Type : qint32 { HolidayCards = 1, Anniversaries = 4, Birthdays = 8 };

// "Bithday History for ", "Anniversary History for " or "Holiday Card History for " + name; empty
// for another type.
QString title(qint32 type, const QString &name);
// The rows, newest first: a person's birthdays (GuestID, Birthday, Age, Called, Gift Sent, Date
// Sent, Gift Description), a household's anniversaries (GroupID, Anniversary, Anniversary #, ...),
// or per date of the occasions of that name the households to be sent a card and those that sent
// one (Date, Cards Sent, Cards Received). Throws DbError.
Recordset load(Connection &c, qint32 type, qint32 id, const QString &name);
// Writes one tracking column ("Called", "Gift Sent", "Date Sent", "Gift Description") of the
// year's occurrence row and returns the value stored. Throws DbError.
QVariant save(Connection &c, qint32 type, qint32 id, const QDate &occurrence, const QString &field, const QVariant &value);

} // namespace History

KELVORA_MODEL_API_END
