/*
 * Turns the add-name dialog's choice and the page set-up screen's edits into SQL on the envelope,
 * label and stationery tables, and reads their rows back. A set-up row travels as a map from
 * column name to value; two fixed column lists decide what the SELECTs fetch and which names the
 * writers accept. Values are bound as parameters, while table and column names are put into the
 * SQL text. takeSheetGeometry and takeSheetPaper carry a sheet row on into a CDocument, reading a
 * null as 0 or empty text. Inserts that need the new key read lastInsertId directly afterwards,
 * before another insert can replace it.
 */
#include "page_setup/model/pagesetupstore.h"

#include "page_setup/model/cdocument.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QStringList>

namespace PageSetupStore {

namespace {

// These two kinds send a stationery document to a special list; with any other stationeryKind it
// belongs to the party itself.
constexpr qint32 pageSetupStoreFormsAndLetters = 32;
constexpr qint32 pageSetupStoreGreetingCards = 64;

// Looks up or creates the name first, because the set-up row stores the name's key and not its
// text. The envelope and label tables have the same shape, so one flag picks the table and key
// names for both.
void addEnvelopeOrLabelName(Connection &c, const NewPaperName &paper)
{
    const bool envelope = paper.paperType == 1;
    const QString types = envelope ? QStringLiteral("EnvelopeTypes") : QStringLiteral("LabelTypes");
    const QString key = envelope ? QStringLiteral("EnvelopeTypeID") : QStringLiteral("LabelTypeID");
    // Description compares without regard to letter case.
    QVariant typeId = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Description = ? ORDER BY %1").arg(key, types), {paper.name});
    // An invalid QVariant means that no row matched. When several names match, the ORDER BY makes
    // the lowest key win, so repeated calls settle on the same one.
    if (!typeId.isValid()) {
        c.execute(QStringLiteral("INSERT INTO %1 (Description) VALUES (?)").arg(types), {paper.name});
        typeId = c.lastInsertId();
    }
    c.execute(envelope ? QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)")
                       : QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (?, ?)"),
              {paper.partyId, typeId});
}

// Works in up to three inserts, each needing the key from the one before: kind, then its first
// template, then the document. For a party whose event type has no kind yet, the name "Menu"
// creates the kind "Menu", the template "Menu - Style 1" and the document "Menu".
void addPartyStationery(Connection &c, const NewPaperName &paper)
{
    // The party's event type has its stationery kind, or gets one named after the document with a
    // first template.
    QVariant typeId = c.scalar(QStringLiteral("SELECT StationeryTypes.StationeryTypeID "
                                              "FROM StationeryTypes INNER JOIN Parties ON "
                                              "StationeryTypes.EventTypeID = Parties.EventTypeID "
                                              "WHERE Parties.PartyID = ? ORDER BY StationeryTypes.StationeryTypeID"),
                               {paper.partyId});
    // Stays 0 when the kind already exists: its templates are not searched, and the document is
    // stored with TemplateID 0.
    QVariant templateId = 0;
    if (!typeId.isValid()) {
        // The join above finds nothing both for an event type without a kind and for a party that
        // does not exist. In the second case this lookup is empty too, and the new kind gets event
        // type 0.
        const QVariant eventType = c.scalar(QStringLiteral("SELECT EventTypeID FROM Parties WHERE PartyID = ?"), {paper.partyId});
        c.execute(QStringLiteral("INSERT INTO StationeryTypes (Description, EventTypeID) VALUES (?, ?)"),
                  {paper.name, eventType.isValid() ? eventType : QVariant(0)});
        // Must be read before the template insert below, which replaces the connection's last key.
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
    // Opened before the first lookup, so a name, kind or template created on the way is committed
    // together with the set-up row that refers to it. An exception from any step skips the commit.
    Transaction transaction(c);
    // The paper type decides first, so stationeryKind has no effect for types 1 and 2.
    if (paper.paperType == 1 || paper.paperType == 2) {
        addEnvelopeOrLabelName(c, paper);
    } else if (paper.stationeryKind == pageSetupStoreGreetingCards || paper.stationeryKind == pageSetupStoreFormsAndLetters) {
        // Only the two special kinds reach this branch, so a kind that is not greeting cards is
        // 32, forms and letters.
        const qint32 list = specialListPartyId(
            c, paper.stationeryKind == pageSetupStoreGreetingCards ? SpecialList::GreetingCards : SpecialList::FamilyAndFriends);
        // Here partyId fills StationeryTypeID, and the list's party fills PartyID. TemplateID is
        // not named, so it takes the column's default.
        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, ?, ?)"),
                  {list, paper.partyId, paper.name});
    } else {
        addPartyStationery(c, paper);
    }
    transaction.commit();
}

// Goes in two steps, from the flag to an event type and from there to a party, taking the lowest
// key each time. Only the first flagged event type is tried: if it has no party the result is 0,
// even when a later flagged type has one.
qint32 specialListPartyId(Connection &c, SpecialList list)
{
    const QString flag = list == SpecialList::GreetingCards ? QStringLiteral("IsGreetingCard") : QStringLiteral("IsFamilyAndFriends");
    // A set flag is stored as -1, so a row holding 1 would not match.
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

// The inner join drops a sheet whose ManufacturerID has no maker row, so that case gives 0 just as
// an unknown sheet does.
qint32 sheetMakerId(Connection &c, qint32 labelId)
{
    const QVariant maker = c.scalar(QStringLiteral("SELECT LabelManufacturers.ManufacturerID "
                                                   "FROM LabelManufacturers INNER JOIN LabelDefinitions ON "
                                                   "LabelManufacturers.ManufacturerID = LabelDefinitions.ManufacturerID "
                                                   "WHERE LabelDefinitions.LabelID = ?"),
                                    {labelId});
    return maker.isNull() ? 0 : maker.toInt();
}

// Does not look for an existing maker of the same name; a caller that wants to reuse one has to
// check labelMakers first.
qint32 addLabelMaker(Connection &c, const QString &name)
{
    c.execute(QStringLiteral("INSERT INTO LabelManufacturers (Manufacturer) VALUES (?)"), {name});
    return qint32(c.lastInsertId());
}

// isNull is also true for an invalid QVariant, so a column absent from the row reads as 0 like a
// null one. Text that is not a number gives 0 as well.
qint32 intOf(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The stored number is taken as twips as it stands; the row's UnitsOfMeasure plays no part.
Twips setupTwipsOf(const QVariant &value)
{
    return Twips(value.isNull() ? 0.0 : value.toDouble());
}

// Overwrites its fields even when the row lacks the column: a row from newLabelSheet has no
// LabelID, so the document gets 0. The bottom and right margins, maker and paper bin keep what the
// document held before.
void takeSheetGeometry(CDocument &doc, const SetupRow &sheet)
{
    const auto column = [&sheet](const char *name) { return sheet.value(QString::fromLatin1(name)); };
    doc.setLabelID(intOf(column("LabelID")));
    doc.setPartNumber(textOf(column("PartNumber")));
    doc.setDescription(textOf(column("Description")));
    doc.setUnitsOfMeasure(intOf(column("UnitsOfMeasure")));
    doc.setNumberAcross(intOf(column("NumberAcross")));
    doc.setNumberDown(intOf(column("NumberDown")));
    doc.setLabelHeight(setupTwipsOf(column("LabelHeight")));
    doc.setLabelWidth(setupTwipsOf(column("LabelWidth")));
    doc.setHPitch(setupTwipsOf(column("HPitch")));
    doc.setVPitch(setupTwipsOf(column("VPitch")));
    doc.setTopMargin(setupTwipsOf(column("TopMargin")));
    doc.setLeftMargin(setupTwipsOf(column("LeftMargin")));
}

// PaperBin is part of a sheet row but is not copied here, so the document keeps its own bin.
void takeSheetPaper(CDocument &doc, const SetupRow &sheet)
{
    const auto column = [&sheet](const char *name) { return sheet.value(QString::fromLatin1(name)); };
    doc.setPrinterName(textOf(column("PrinterName")));
    doc.setPaperSize(intOf(column("PaperSize")));
    doc.setOrientation(intOf(column("Orientation")));
    doc.setHeight(setupTwipsOf(column("Height")));
    doc.setWidth(setupTwipsOf(column("Width")));
}

// The schema gives each default as SQL text, so a second query evaluates them all at once to get
// real values. The text 'Letter' with its quotes comes back as the plain word, and 1440 as a
// number. A table name that matches nothing gives an empty map.
QVariantMap rowDefaults(Connection &c, const QString &table)
{
    const Recordset columns = c.query(QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(?)"), {table});
    QStringList names;
    QStringList expressions;
    for (int row = 0; row < columns.recordCount(); ++row) {
        const QVariant expression = columns.at(row, QStringLiteral("dflt_value"));
        // Columns without a default are left out of both lists together, which keeps names and
        // expressions matched by index.
        if (expression.isNull())
            continue;
        names << columns.at(row, QStringLiteral("name")).toString();
        expressions << QStringLiteral("(%1)").arg(expression.toString());
    }
    QVariantMap values;
    // Without this return the query below would be a SELECT with nothing to select, which is a
    // syntax error.
    if (names.isEmpty())
        return values;
    // The default expressions come from the schema itself, never from input.
    const Recordset one = c.query(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")));
    for (int i = 0; i < names.size(); ++i)
        values.insert(names.at(i).toLower(), one.at(0, i));
    return values;
}

namespace {

// Serves as both the SELECT list and the list of writable names, so a column added here becomes
// readable and writable at once. EnvelopeID is left out, which keeps the key from being
// overwritten.
const QStringList &envelopeSetupColumns()
{
    static const QStringList columns{
        QStringLiteral("PrinterName"),      QStringLiteral("PaperSize"),         QStringLiteral("PaperBin"),
        QStringLiteral("UnitsOfMeasure"),   QStringLiteral("Orientation"),       QStringLiteral("Height"),
        QStringLiteral("Width"),            QStringLiteral("TextAngle"),         QStringLiteral("ContentPosition"),
        QStringLiteral("ContentTopMargin"), QStringLiteral("ContentLeftMargin"), QStringLiteral("ReturnAddressPosition"),
        QStringLiteral("ReturnTopMargin"),  QStringLiteral("ReturnLeftMargin")};
    return columns;
}

// LabelID is left out because the key must not be written; the reads add it to their SELECT
// themselves.
const QStringList &labelSheetColumns()
{
    static const QStringList columns{
        QStringLiteral("ManufacturerID"), QStringLiteral("PartNumber"),     QStringLiteral("Description"),
        QStringLiteral("TentCard"),       QStringLiteral("LabelHeight"),    QStringLiteral("LabelWidth"),
        QStringLiteral("NumberAcross"),   QStringLiteral("NumberDown"),     QStringLiteral("TopMargin"),
        QStringLiteral("LeftMargin"),     QStringLiteral("HPitch"),         QStringLiteral("VPitch"),
        QStringLiteral("Width"),          QStringLiteral("Height"),         QStringLiteral("Orientation"),
        QStringLiteral("PrinterName"),    QStringLiteral("PaperSize"),      QStringLiteral("PaperBin"),
        QStringLiteral("UnitsOfMeasure")};
    return columns;
}

// The written columns in the order of the list, each checked against it.
QStringList pageSetupWrittenColumns(const SetupRow &values, const QStringList &allowed)
{
    // A QMap is walked in ascending key order, the same order in which values() returns its
    // values. The callers depend on this to line up each name with its bound parameter.
    QStringList names;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // This check comes before the names are joined into SQL text, where they cannot be bound.
        // The comparison is case-sensitive: "Height" passes and "height" throws.
        if (!allowed.contains(it.key()))
            throw DbError(DbError::Kind::General, QStringLiteral("The set-up has no setting %1.").arg(it.key()));
        names << it.key();
    }
    return names;
}

// The keys are the field names of the result, so the SELECT decides which entries the row has. The
// row index must lie below the record count.
SetupRow pageSetupRowOf(const Recordset &rs, int row)
{
    SetupRow values;
    for (int column = 0; column < rs.fields().size(); ++column)
        values.insert(rs.fields().at(column), rs.rows().at(row).at(column));
    return values;
}

} // namespace

SetupRow envelopeSetup(Connection &c, qint32 envelopeId)
{
    const Recordset rs = c.query(QStringLiteral("SELECT ") + envelopeSetupColumns().join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM EnvelopeSetup WHERE EnvelopeID = ?"),
                                 {envelopeId});
    if (rs.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("The envelope set-up %1 does not exist.").arg(envelopeId));
    return pageSetupRowOf(rs, 0);
}

// Changes only the columns present in values. An empty map returns at once, without checking that
// the envelope exists.
void writeEnvelopeSetup(Connection &c, qint32 envelopeId, const SetupRow &values)
{
    const QStringList names = pageSetupWrittenColumns(values, envelopeSetupColumns());
    if (names.isEmpty())
        return;
    // For Height and Width the text becomes SET Height = ?, Width = ? WHERE EnvelopeID = ?, with
    // the parameters height, width, id. The key goes last because its mark is last.
    QVariantList params = values.values();
    params << envelopeId;
    if (c.execute(QStringLiteral("UPDATE EnvelopeSetup SET ") + names.join(QStringLiteral(" = ?, "))
                      + QStringLiteral(" = ? WHERE EnvelopeID = ?"),
                  params)
        == 0)
        throw DbError(DbError::Kind::General, QStringLiteral("The envelope set-up %1 does not exist.").arg(envelopeId));
}

// The row includes LabelID, which saveLabelSheet rejects as a setting; take it out before passing
// the row back.
std::optional<SetupRow> labelSheetRow(Connection &c, qint32 labelId)
{
    const Recordset rs = c.query(QStringLiteral("SELECT LabelID, ") + labelSheetColumns().join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM LabelDefinitions WHERE LabelID = ?"),
                                 {labelId});
    if (rs.isEmpty())
        return std::nullopt;
    return pageSetupRowOf(rs, 0);
}

QList<SetupRow> cardSheets(Connection &c, qint32 manufacturerId)
{
    const Recordset rs = c.query(QStringLiteral("SELECT LabelID, ") + labelSheetColumns().join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM LabelDefinitions WHERE ManufacturerID = ? AND TentCard = -1"
                                                      " ORDER BY LabelID"),
                                 {manufacturerId});
    QList<SetupRow> sheets;
    sheets.reserve(rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row)
        sheets << pageSetupRowOf(rs, row);
    return sheets;
}

// Nothing is stored here. Each writable column gets an entry, and one without a schema default
// holds an invalid QVariant, which intOf and textOf read as 0 and empty text.
SetupRow newLabelSheet(Connection &c)
{
    const QVariantMap defaults = rowDefaults(c, QStringLiteral("LabelDefinitions"));
    SetupRow values;
    // rowDefaults keys its map in lower case, so LabelHeight is looked up as labelheight but
    // stored under its schema spelling, as the writers require.
    for (const QString &column : labelSheetColumns())
        values.insert(column, defaults.value(column.toLower()));
    return values;
}

// Only 0 inserts. The -1 that a CDocument carries for a sheet not stored yet would go to the
// UPDATE and throw when no row has that key, so callers must turn it into 0.
qint32 saveLabelSheet(Connection &c, qint32 labelId, const SetupRow &values)
{
    const QStringList names = pageSetupWrittenColumns(values, labelSheetColumns());
    if (labelId == 0) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        // SQLite does not accept an empty column list, hence the DEFAULT VALUES form. Otherwise
        // LabelHeight and LabelWidth give two names, two marks and two values, and columns left
        // out take their defaults.
        c.execute(names.isEmpty() ? QStringLiteral("INSERT INTO LabelDefinitions DEFAULT VALUES")
                                  : QStringLiteral("INSERT INTO LabelDefinitions (") + names.join(QStringLiteral(", "))
                                        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                  values.values());
        return qint32(c.lastInsertId());
    }
    // With nothing to change the key is returned as given, without checking that the sheet exists.
    if (!names.isEmpty()) {
        QVariantList params = values.values();
        params << labelId;
        if (c.execute(QStringLiteral("UPDATE LabelDefinitions SET ") + names.join(QStringLiteral(" = ?, "))
                          + QStringLiteral(" = ? WHERE LabelID = ?"),
                      params)
            == 0)
            throw DbError(DbError::Kind::General, QStringLiteral("The label sheet %1 does not exist.").arg(labelId));
    }
    return labelId;
}

} // namespace PageSetupStore
