/*
 * Shows families already loaded by CardManager as grid cells and sends every accepted edit back
 * through it. Loading sets the occasion, the connection and the rows together, because an edit
 * needs all three to address its record. An edit is written to the database first and copied to
 * the row only afterwards, so a failed write leaves the grid on the old value. Code that changes
 * the rows through the list the model hands out must call refresh, as the views hear nothing
 * otherwise.
 */
#include "gifts_cards/model/cardtrackermodel.h"

#include "platform/dberror.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The columns the grid shows on the button face and refuses to edit.
bool managerReadOnly(int column)
{
    return column == CardTrackerModel::FamilyName || column == CardTrackerModel::SentCardLastYear
           || column == CardTrackerModel::RcvdCardLastYear;
}

} // namespace

CardTrackerModel::CardTrackerModel(QObject *parent)
    : StoredRowsModel({QStringLiteral("GroupID"), QStringLiteral("Family Name"), QStringLiteral("Send A Card"), QStringLiteral("Date Mailed"),
                       QStringLiteral("Rcvd. Card"), QStringLiteral("Sent Card Last Year"), QStringLiteral("Rcvd. Card Last Year")},
                      parent)
{
}

void CardTrackerModel::load(Connection *connection, qint32 partyId, QList<CardManager::Family> families)
{
    // The occasion and connection are replaced before the rows, so whatever reads the new rows
    // finds the keys that belong to them.
    m_partyId = partyId;
    m_connection = connection;
    // Without a connection the passed families are dropped, so the grid offers no rows that could
    // not be stored.
    showRows(connection ? std::move(families) : QList<CardManager::Family>());
}

void CardTrackerModel::clear()
{
    load(nullptr, 0, {});
}

void CardTrackerModel::refresh()
{
    // With no rows the last row would be -1 and its index invalid, so nothing is signalled.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QVariant CardTrackerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const CardManager::Family &family = m_rows[index.row()];
    // Marks answer only the check-state role; other roles get an empty value, so no text appears
    // beside the box.
    const auto mark = [role](bool ticked) -> QVariant {
        return role == Qt::CheckStateRole ? QVariant(ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    };
    // The background is settled before the switch, which then deals with cell contents alone.
    if (role == Qt::BackgroundRole)
        return managerReadOnly(index.column()) ? QVariant(QGuiApplication::palette().button()) : QVariant();
    switch (index.column()) {
    case GroupID: return role == Qt::DisplayRole ? QVariant(family.groupId) : QVariant();
    case FamilyName: return role == Qt::DisplayRole ? QVariant(family.lookUp) : QVariant();
    case SendACard: return mark(family.sendCard);
    case DateMailed:
        // An invalid date stands for "not mailed" and is given as an empty value for both display
        // and editing.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return family.dateMailed.isValid() ? QVariant(family.dateMailed) : QVariant();
        return {};
    case RcvdCard: return mark(family.receivedCard);
    case SentCardLastYear: return mark(family.sentLastYear);
    case RcvdCardLastYear: return mark(family.receivedLastYear);
    default: return {};
    }
}

Qt::ItemFlags CardTrackerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Marks are toggled in place and only the mailing date opens an editor, which matches the
    // column and role pairs that setData accepts.
    switch (index.column()) {
    case SendACard:
    case RcvdCard: return base | Qt::ItemIsUserCheckable;
    case DateMailed: return base | Qt::ItemIsEditable;
    default: return base;
    }
}

bool CardTrackerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_connection)
        return false;
    CardManager::Family &family = m_rows[index.row()];
    try {
        if (role == Qt::CheckStateRole && (index.column() == SendACard || index.column() == RcvdCard)) {
            // Only a full tick counts: Qt::Checked is 2, so 0 and the partial state 1 both store
            // false.
            const bool ticked = value.toInt() == Qt::Checked;
            if (index.column() == SendACard) {
                CardManager::setSendCard(*m_connection, m_partyId, family.groupId, ticked);
                family.sendCard = ticked;
            } else {
                CardManager::setReceivedCard(*m_connection, m_partyId, family.groupId, ticked);
                family.receivedCard = ticked;
            }
        } else if (role == Qt::EditRole && index.column() == DateMailed) {
            // An emptied cell arrives as a null value and becomes an invalid date, which
            // setDateMailed stores as Null.
            const QDate date = value.isNull() ? QDate() : value.toDate();
            CardManager::setDateMailed(*m_connection, m_partyId, family.groupId, date);
            family.dateMailed = date;
        } else {
            return false;
        }
    } catch (const DbError &failure) {
        // The row's field is assigned after the store call, so it still holds the old value here.
        Q_EMIT editFailed(failure);
        return false;
    }
    Q_EMIT dataChanged(index, index);
    // Sent only after the row and the database agree, so a listener can recount from either.
    Q_EMIT stored();
    return true;
}
