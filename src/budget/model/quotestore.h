#pragma once

#include "platform/modelapi.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;
class Recordset;

// The quote screen's reads and writes of a worksheet (a BusinessPartyAssignments row), on the
// screen's connection. Values are bound; the column a field writes is checked against the fixed
// list of the worksheet's header columns. Failures throw DbError.
namespace QuoteStore {

// A vendor's worksheet with its business.
struct VendorWorksheet
{
    qint32 businessAssignmentId = 0;
    QString businessName;
    bool selected = false;
    qint32 categoryId = 0;
};
// The worksheet, or nullopt when there is none.
std::optional<VendorWorksheet> vendorWorksheet(Connection &c, qint32 businessAssignmentId);
// The first worksheet of the type in the category.
std::optional<qint32> categoryWorksheet(Connection &c, qint32 categoryId, qint32 worksheetType);
// The category's first vendor quote worksheet whose vendor is selected.
std::optional<VendorWorksheet> selectedVendorWorksheet(Connection &c, qint32 categoryId);

// The worksheet's header: delivery, notes, rates and the four payments with their dates and ticks.
Recordset header(Connection &c, qint32 businessAssignmentId);
// The "Paid By" values in use on the event's items, in order.
QStringList paidByValues(Connection &c, qint32 partyId);

// Writes one header column (one of header()'s columns); another name is refused.
void saveHeaderColumn(Connection &c, qint32 businessAssignmentId, const char *column, const QVariant &value);

} // namespace QuoteStore

KELVORA_MODEL_API_END
