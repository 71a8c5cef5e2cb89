#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QString>

KELVORA_MODEL_API_BEGIN

class Connection;

// The party vendors of an event, callable without a window. A vendor is a quote worksheet
// (WorksheetType::VendorQuote) that joins a business to an expense category that requires vendors; the
// category's contract vendor is its quote with Selected -1. Every value is bound; failures throw
// DbError.
namespace VendorsStore {

struct Category
{
    qint32 id = 0;
    QString name;
};
// The event's categories that require vendors, by name.
QList<Category> vendorCategories(Connection &c, qint32 partyId);

struct Vendor
{
    qint32 assignmentId = 0;
    qint32 businessId = 0;
    qint32 categoryId = 0;
    QString name;
    bool selected = false;
    QString address, city, state, postalCode, country, phone, fax, www, notes;
    bool visible = false;
};
// The event's vendor quotes with their businesses, by business name, then by worksheet.
QList<Vendor> eventVendors(Connection &c, qint32 partyId);

struct Quote
{
    qint32 assignmentId = 0;
    QString name;
    bool selected = false;
};
// The category's vendor quotes, by business name, then by worksheet.
QList<Quote> categoryQuotes(Connection &c, qint32 categoryId);

// Makes the quote the category's contract vendor (0: none) with one statement on its quotes (the
// actual-costs worksheet keeps its flag) and posts the category's actual costs anew, in one
// transaction.
void setContractVendor(Connection &c, qint32 assignmentId, qint32 categoryId);

struct DeletedVendor
{
    bool found = false;
    bool wasContract = false;
    qint32 categoryId = 0;
};
// Deletes a vendor's quote with its items; a hidden business goes with it when it has no other
// worksheet; the contract vendor's category is posted anew in the same transaction.
DeletedVendor deleteVendor(Connection &c, qint32 assignmentId);
// Deletes an expense category with all its worksheets.
void deleteCategory(Connection &c, qint32 categoryId);

// The business the party vendor dialog attaches: the chosen one, else the one of that name, else a
// new one (id 0) of the typed name.
struct VendorBusiness
{
    qint32 businessId = 0;
    QString name; // as stored, or the trimmed text for a new business
};
VendorBusiness settleBusiness(Connection &c, qint32 chosenBusinessId, const QString &typedName);
// Whether the business quotes for the category already.
bool quotesFor(Connection &c, qint32 businessId, qint32 categoryId);
// Adds the business when it is new (visible or not), its quote worksheet for the category and the
// budget worksheet's items on it, all or nothing. Returns the new worksheet's id.
qint32 attachVendor(Connection &c, qint32 categoryId, const VendorBusiness &business, bool visible);

} // namespace VendorsStore

KELVORA_MODEL_API_END
