#pragma once

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "support/scriptedprompts.h"
#include "support/shippednamescontext.h"
#include "support/testsupport.h"

#include <QDate>
#include <QStringList>

// A fresh database with scripted prompts and helpers to write households, people and parties.
struct NamesDb
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    CDBConnection db;
    Connection &c = db.DBConnection();
    ShippedNamesContext context;

    struct Place
    {
        QVariant street, city, state, postalCode, country;
    };

    qint32 household(const Place &place = {}, const QString &category = QStringLiteral("Friends"), bool myFamily = false)
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Address, City, State, PostalCode, Country, Category, MyFamily) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {place.street, place.city, place.state, place.postalCode, place.country, category, myFamily});
        return qint32(c.lastInsertId());
    }

    qint32 person(qint32 groupId, int type, const QString &title, const QString &first, const QString &last,
                  const QString &suffix = QString(), const QString &casual = QString(), bool guestOf = false,
                  const QDate &birthday = QDate())
    {
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName, GSuffix, GCName, GuestOf, "
                                 "Birthday) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {groupId, type, title, first, last, suffix, casual, guestOf, birthday});
        return qint32(c.lastInsertId());
    }

    qint32 party(const QString &name, qint32 formal = 500, qint32 casual = 168, const QVariant &separator = QStringLiteral("and"),
                 qint32 eventType = 13)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName, LabelConfiguration1, LabelConfiguration2, "
                                 "Separator) VALUES (?, ?, ?, ?, ?)"),
                  {eventType, name, formal, casual, separator});
        return qint32(c.lastInsertId());
    }

    // The household's row in the party (made when missing).
    qint32 partyGroup(qint32 partyId, qint32 groupId, bool sendCard = false)
    {
        const QVariant existing = c.scalar(QStringLiteral("SELECT PartyGroupID FROM PartyDetails WHERE PartyID = ? AND GroupID = ?"),
                                           {partyId, groupId});
        if (existing.isValid())
            return existing.toInt();
        c.execute(QStringLiteral("INSERT INTO PartyDetails (PartyID, GroupID, SendCard) VALUES (?, ?, ?)"),
                  {partyId, groupId, sendCard});
        return qint32(c.lastInsertId());
    }

    void invite(qint32 partyId, qint32 guestId, bool primary = false)
    {
        const qint32 groupId = c.scalar(QStringLiteral("SELECT GroupID FROM GuestNames WHERE GuestID = ?"), {guestId}).toInt();
        partyGroup(partyId, groupId);
        c.execute(QStringLiteral("INSERT INTO Invitees (PartyID, GuestID, [Primary]) VALUES (?, ?, ?)"), {partyId, guestId, primary});
    }

    QString text(const QString &sql, const QVariantList &params = {})
    {
        const QVariant v = c.scalar(sql, params);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    int count(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params).toInt(); }
};
