#pragma once

#include "platform/modelapi.h"
#include "platform/twips.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

KELVORA_MODEL_API_BEGIN

class CDocument;
class Connection;

// The reads and writes of the add-name dialog and the page set-up screen, on the caller's
// connection. Every value is bound. Failures throw DbError.
namespace PageSetupStore {

// What one OK of the add-name dialog writes: an envelope (paper type 1) or label (2) set-up of the
// party, named by an existing envelope or label name (letter case aside) or a new one; or a
// stationery document (8): for the kinds "forms and letters" (32) and "greeting cards" (64) in that
// special list with partyId as its stationery type, otherwise for the party, under its event
// type's stationery kind or a new kind named after the document with a first template. Everything
// is written in one transaction.
struct NewPaperName
{
    qint32 paperType = 0;
    qint32 stationeryKind = 0;
    qint32 partyId = 0;
    QString name;
};
void addPaperName(Connection &c, const NewPaperName &paper);

enum class SpecialList { GreetingCards, FamilyAndFriends };
// The party that holds the special list (of the first event type flagged for it); 0 when none.
qint32 specialListPartyId(Connection &c, SpecialList list);

struct LabelMaker
{
    qint32 id = 0;
    QString name;
};
// The label makers by key, the maker of a sheet (0 when the sheet or its maker is missing), and a
// new maker (returns its key).
QList<LabelMaker> labelMakers(Connection &c);
qint32 sheetMakerId(Connection &c, qint32 labelId);
qint32 addLabelMaker(Connection &c, const QString &name);

// A set-up row by column name (the names as the schema spells them). The writers take only the
// columns the page set-up screen edits and throw DbError for any other name.
using SetupRow = QVariantMap;

// The envelope set-up; DbError when it does not exist.
SetupRow envelopeSetup(Connection &c, qint32 envelopeId);
void writeEnvelopeSetup(Connection &c, qint32 envelopeId, const SetupRow &values);

// A label or card sheet, nothing when there is none; a maker's card sheets by key; the new sheet's
// values from the schema's defaults. saveLabelSheet updates the sheet labelId, or inserts a new one
// when labelId is 0, and returns the sheet's key.
std::optional<SetupRow> labelSheetRow(Connection &c, qint32 labelId);
QList<SetupRow> cardSheets(Connection &c, qint32 manufacturerId);
SetupRow newLabelSheet(Connection &c);
qint32 saveLabelSheet(Connection &c, qint32 labelId, const SetupRow &values);

// A value of a set-up row as the dialog takes it: a null reads as 0, an empty text or no length.
qint32 intOf(const QVariant &value);
QString textOf(const QVariant &value);
Twips setupTwipsOf(const QVariant &value);

// A label or card sheet's row into the document: its geometry (key, part number, description, unit
// of measure, counts, label size, pitches and margins), and its paper (printer, paper size,
// orientation and page size).
void takeSheetGeometry(CDocument &doc, const SetupRow &sheet);
void takeSheetPaper(CDocument &doc, const SetupRow &sheet);

// The values a new row of the table takes from the column defaults of the schema, by lower-case
// column name. The table name must be one of the program's own.
QVariantMap rowDefaults(Connection &c, const QString &table);

} // namespace PageSetupStore

KELVORA_MODEL_API_END
