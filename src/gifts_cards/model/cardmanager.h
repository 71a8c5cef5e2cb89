#pragma once

#include "platform/modelapi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The holiday card manager's work on one occasion, callable without a window: the families of a
// category with their card marks and the comparison occasion's marks, the send-to rules, the
// mailing-date stamp and the totals. Every store first makes sure the family has its row for the
// occasion. Database failures throw DbError; writes of several statements run in one transaction.
namespace CardManager {

// One listed family: its marks for the occasion and those of the comparison occasion.
struct Family
{
    qint32 groupId = 0;
    QString lookUp;
    bool sendCard = false;
    QDate dateMailed;
    bool receivedCard = false;
    bool sentLastYear = false;
    bool receivedLastYear = false;
};

// The categories the households use (a Null one as an empty entry) in the order of the user's
// language, as the category list shows them before its
// final "All".
QStringList categories(Connection &c);

// The comparison occasion: the Parties row of the same name and an earlier date that comes first by
// date (the earliest, of any event type); 0 when there is none.
qint32 comparisonOccasion(Connection &c, qint32 partyId);

// Loads the tracker: the families of the category (every household for none) by look-up name, with
// the occasion's marks and the comparison occasion's marks. In one transaction it writes the rows
// the listed families lack for the occasion and stores their last-year marks, each as one statement;
// a repeated load on the same connection skips that when none of the households, their names, the
// occasions or the card marks changed since.
QList<Family> loadTracker(Connection &c, qint32 partyId, const std::optional<QString> &category);

// The send-to rule for one family: box 0 sends to everyone; boxes 1 and 2 together send to those
// marked in either last-year column; each alone takes its own column; no box sends to nobody.
bool sendCardBy(bool toAll, bool toSame, bool toReceived, bool sentLastYear, bool receivedLastYear);

// The occasion's send-to columns.
struct SendTo
{
    bool all = false;
    bool same = false;
    bool received = false;
};
SendTo sendTo(Connection &c, qint32 partyId);
// Stores the boxes; ticking "all" clears the other two.
SendTo setSendTo(Connection &c, qint32 partyId, SendTo boxes);
// Applies the rule to the listed families and stores their SendCard, in one transaction.
void applySendTo(Connection &c, qint32 partyId, QList<Family> &families, SendTo boxes);

void setSendCard(Connection &c, qint32 partyId, qint32 groupId, bool send);
void setReceivedCard(Connection &c, qint32 partyId, qint32 groupId, bool received);
// A null date stores Null.
void setDateMailed(Connection &c, qint32 partyId, qint32 groupId, const QDate &date);
// "Go!": the date (or none) for the given families that are to get a card, in one transaction.
// Returns the families stamped.
QList<qint32> stampDateMailed(Connection &c, qint32 partyId, QList<Family> &families, const QList<int> &rows, const QDate &date);

// The totals strip: the listed families, then over the whole occasion the cards to send, the cards
// with a mailing date, their difference (it can be negative) and the cards received.
struct Totals
{
    qint64 families = 0;
    qint64 totalCards = 0;
    qint64 sent = 0;
    qint64 toSend = 0;
    qint64 received = 0;
};
Totals totals(Connection &c, qint32 partyId, qint64 listedFamilies);

// The card report's filter: the occasion and, for a category, the category as a quoted literal.
QString reportFilter(qint32 partyId, const std::optional<QString> &category);

} // namespace CardManager

KELVORA_MODEL_API_END
