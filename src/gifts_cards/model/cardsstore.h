#pragma once

#include "platform/dberror.h"
#include "platform/modelapi.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;
class DbError;

// Holiday-card occasions (Parties rows of the holiday-card event type), callable without a window.
// One name may come back in many years; the same name and date twice is refused by the database
// with its DuplicateKey error. Database failures throw DbError.
namespace CardsStore {

// One entry of the occasions list.
struct Occasion
{
    qint32 partyId = 0;
    QString name;
    QDate date;
    QString text; // the name, " - " and the date in the user's short-date form
};

// "Hanukkah - 12/25/2026": the date in the user's short-date form from the locale patterns.
QString occasionText(const QString &name, const QDate &date);

// The occasions of the holiday-card type: when hidePast only those dated at or after now (an
// occasion dated today is hidden once the day has begun); sort 0 newest date first and names in
// order within a date, otherwise names in order and the newest date first within a name.
QList<Occasion> occasions(Connection &c, qint32 holidayCardTypeId, bool hidePast, qint32 sort, const QDateTime &now);

// An occasion's details as its screen shows them.
struct Details
{
    QString name;
    QDate date;
    QString cardDescription;
    QString store;
    qint64 qty = 0;
    Money cost;
    QString webSite;
    QString notes;
};
std::optional<Details> details(Connection &c, qint32 partyId);

// One line of an occasion's yearly history: per date on which a Parties row of the name exists
// (any event type), newest first, the families marked to be sent a card, those with a mailing date
// and those marked as having sent one.
struct HistoryRow
{
    QDate date;
    qint64 toSend = 0;
    qint64 sent = 0;
    qint64 received = 0;
};
QList<HistoryRow> history(Connection &c, const QString &name);

// The stores of the occasion's fields. Texts are stored without leading and trailing blanks.
enum class TextColumn { CardDescription, Store, WebSite, Notes };
void setName(Connection &c, qint32 partyId, const QString &name);
void setDate(Connection &c, qint32 partyId, const QDate &date);
void setText(Connection &c, qint32 partyId, TextColumn column, const QString &text);
void setQty(Connection &c, qint32 partyId, qint64 qty);
void setCost(Connection &c, qint32 partyId, Money cost);
void deleteOccasion(Connection &c, qint32 partyId);

// The add dialog's steps.

// The names the holiday-card occasions use, each once.
QStringList occasionNames(Connection &c, qint32 holidayCardTypeId);
// Adds the occasion; returns its PartyID. The same name and date as another occasion throws the
// DuplicateKey error.
qint32 addOccasion(Connection &c, qint32 holidayCardTypeId, const QString &name, const QDate &date);
// Gives the occasion one envelope set-up per envelope type and one label set-up per label type
// whose DefaultCards is -1. Each insert stands on its own (the occasion is stored already and no
// transaction holds them): a failed one comes back in the result, in order, and the others are
// still made.
QList<DbError> addDefaultSetups(Connection &c, qint32 partyId);

} // namespace CardsStore

KELVORA_MODEL_API_END
