#pragma once

#include "platform/modelapi.h"
#include "platform/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;

// The reads of the e-mail dialog. Every value is bound. Failures throw DbError.
namespace EMailStore {

// The household categories: the pick list united with the categories in use, in the order of the
// user's language; a household without a category gives an empty entry.
QStringList householdCategories(Connection &c);

struct BusinessCategory
{
    qint32 id = 0;
    QString name;
};
QList<BusinessCategory> businessCategories(Connection &c);

// Everyone (the user's own family included) with a personal address gives a row, with a business
// address another: GuestID, Name ("Last Suffix, First"), the address and its Type ("Personal" or
// "Business"), by name. No category gives everyone; an empty one the households without a category.
Recordset people(Connection &c, const std::optional<QString> &category);
// BusinessID, BusinessName, ContactName and EMail of the contacts with an address, by business and
// contact; no category gives every categorised business.
Recordset businessContacts(Connection &c, std::optional<qint32> categoryId);

} // namespace EMailStore

KELVORA_MODEL_API_END
