#include "page_setup/pagesetupstore.h"

#include "platform/connection.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QStringList>

namespace PageSetupStore {

namespace {

constexpr qint32 pageSetupStoreFormsAndLetters = 32;
constexpr qint32 pageSetupStoreGreetingCards = 64;

void addEnvelopeOrLabelName(Connection &c, const NewPaperName &paper)
{
    const bool envelope = paper.paperType == 1;
    const QString types = envelope ? QStringLiteral("EnvelopeTypes") : QStringLiteral("LabelTypes");
    const QString key = envelope ? QStringLiteral("EnvelopeTypeID") : QStringLiteral("LabelTypeID");
    // Description compares without regard to letter case.
    QVariant typeId = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Description = ? ORDER BY %1").arg(key, types), {paper.name});
    if (!typeId.isValid()) {
        c.execute(QStringLiteral("INSERT INTO %1 (Description) VALUES (?)").arg(types), {paper.name});
        typeId = c.lastInsertId();
    }
    c.execute(envelope ? QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)")
                       : QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (?, ?)"),
              {paper.partyId, typeId});
}

void addPartyStationery(Connection &c, const NewPaperName &paper)
{
    // The party's event type has its stationery kind, or gets one named after the document with a
    // first template.
    QVariant typeId = c.scalar(QStringLiteral("SELECT StationeryTypes.StationeryTypeID "
                                              "FROM StationeryTypes INNER JOIN Parties ON "
                                              "StationeryTypes.EventTypeID = Parties.EventTypeID "
                                              "WHERE Parties.PartyID = ? ORDER BY StationeryTypes.StationeryTypeID"),
                               {paper.partyId});
    QVariant templateId = 0;
    if (!typeId.isValid()) {
        const QVariant eventType = c.scalar(QStringLiteral("SELECT EventTypeID FROM Parties WHERE PartyID = ?"), {paper.partyId});
        c.execute(QStringLiteral("INSERT INTO StationeryTypes (Description, EventTypeID) VALUES (?, ?)"),
                  {paper.name, eventType.isValid() ? eventType : QVariant(0)});
        typeId = c.lastInsertId();
        c.execute(QStringLiteral("INSERT INTO StationeryTemplates (StationeryTypeID, Style) VALUES (?, ?)"),
                  {typeId, paper.name + QStringLiteral(" - Style 1")});
        templateId = c.lastInsertId();
    }
    c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, TemplateID, DocumentName) VALUES (?, ?, ?, ?)"),
              {paper.partyId, typeId, templateId, paper.name});
}

} // namespace

void addPaperName(Connection &c, const NewPaperName &paper)
{
    Transaction transaction(c);
    if (paper.paperType == 1 || paper.paperType == 2) {
        addEnvelopeOrLabelName(c, paper);
    } else if (paper.stationeryKind == pageSetupStoreGreetingCards || paper.stationeryKind == pageSetupStoreFormsAndLetters) {
        const qint32 list = specialListPartyId(
            c, paper.stationeryKind == pageSetupStoreGreetingCards ? SpecialList::GreetingCards : SpecialList::FamilyAndFriends);
        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, ?, ?)"),
                  {list, paper.partyId, paper.name});
    } else {
        addPartyStationery(c, paper);
    }
    transaction.commit();
}

qint32 specialListPartyId(Connection &c, SpecialList list)
{
    const QString flag = list == SpecialList::GreetingCards ? QStringLiteral("IsGreetingCard") : QStringLiteral("IsFamilyAndFriends");
    const QVariant eventType = c.scalar(QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE %1 = -1 ORDER BY EventTypeID").arg(flag));
    if (!eventType.isValid())
        return 0;
    const QVariant party = c.scalar(QStringLiteral("SELECT PartyID FROM Parties WHERE EventTypeID = ? ORDER BY PartyID"), {eventType});
    return party.isValid() ? party.toInt() : 0;
}

QList<LabelMaker> labelMakers(Connection &c)
{
    const Recordset rows = c.query(QStringLiteral("SELECT ManufacturerID, Manufacturer FROM LabelManufacturers ORDER BY ManufacturerID"));
    QList<LabelMaker> makers;
    for (const QVariantList &row : rows.rows())
        makers.append({row.at(0).isNull() ? 0 : row.at(0).toInt(), row.at(1).isNull() ? QString() : row.at(1).toString()});
    return makers;
}

qint32 sheetMakerId(Connection &c, qint32 labelId)
{
    const QVariant maker = c.scalar(QStringLiteral("SELECT LabelManufacturers.ManufacturerID "
                                                   "FROM LabelManufacturers INNER JOIN LabelDefinitions ON "
                                                   "LabelManufacturers.ManufacturerID = LabelDefinitions.ManufacturerID "
                                                   "WHERE LabelDefinitions.LabelID = ?"),
                                    {labelId});
    return maker.isNull() ? 0 : maker.toInt();
}

qint32 addLabelMaker(Connection &c, const QString &name)
{
    c.execute(QStringLiteral("INSERT INTO LabelManufacturers (Manufacturer) VALUES (?)"), {name});
    return qint32(c.lastInsertId());
}

QVariantMap rowDefaults(Connection &c, const QString &table)
{
    const Recordset columns = c.query(QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(?)"), {table});
    QStringList names;
    QStringList expressions;
    for (int row = 0; row < columns.recordCount(); ++row) {
        const QVariant expression = columns.at(row, QStringLiteral("dflt_value"));
        if (expression.isNull())
            continue;
        names << columns.at(row, QStringLiteral("name")).toString();
        expressions << QStringLiteral("(%1)").arg(expression.toString());
    }
    QVariantMap values;
    if (names.isEmpty())
        return values;
    // The default expressions come from the schema itself, never from input.
    const Recordset one = c.query(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")));
    for (int i = 0; i < names.size(); ++i)
        values.insert(names.at(i).toLower(), one.at(0, i));
    return values;
}

} // namespace PageSetupStore
