/*
 * Builds and runs the SELECT statements behind the e-mail dialog's category lists and address
 * rows. The optional category arguments choose a filter fragment that is placed into a fixed
 * statement, while the category value itself goes in as a bound parameter. No state is kept
 * between calls: each one queries the connection it is given.
 */
#include "contacts/model/emailstore.h"

#include "platform/connection.h"
#include "platform/dbvalue.h"

namespace EMailStore {

namespace {

QString emailStorePeopleQuery(const QString &filter)
{
    // The inner trim removes the blank left by an empty suffix: 'Cole', '' and 'Ann' give 'Cole,
    // Ann', not 'Cole , Ann'.
    const QString name = QStringLiteral("trim(trim(GLName || ' ' || GSuffix) || ', ' || GFName) AS Name");
    // The two arms differ in Type, so UNION keeps both rows even when someone's two addresses are
    // equal. Type DESC puts 'Personal' ahead of 'Business' for one person. A Null address fails <>
    // '' just as an empty one does.
    return QStringLiteral("SELECT GuestNames.GuestID, %1, PersonalEMail, 'Personal' AS Type "
                          "FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                          "WHERE PersonalEMail <> '' %2 "
                          "UNION "
                          "SELECT GuestNames.GuestID, %1, BusinessEMail, 'Business' AS Type "
                          "FROM GroupIDs INNER JOIN GuestNames ON GroupIDs.GroupID = GuestNames.GroupID "
                          "WHERE BusinessEMail <> '' %2 "
                          "ORDER BY Name COLLATE USERNAMES, GuestID, Type DESC")
        .arg(name, filter);
}

} // namespace

QStringList householdCategories(Connection &c)
{
    const Recordset rows = c.query(QStringLiteral("SELECT Value FROM Picklists WHERE ListType = 'Category' "
                                                  "UNION SELECT DISTINCT Category FROM GroupIDs "
                                                  "ORDER BY 1 COLLATE USERLOCALE"));
    QStringList categories;
    for (const QVariantList &row : rows.rows())
        categories << DbValue::toText(row.value(0));
    return categories;
}

QList<BusinessCategory> businessCategories(Connection &c)
{
    const Recordset rows =
        c.query(QStringLiteral("SELECT BusinessCategoryID, BusinessCategoryName FROM BusinessCategories ORDER BY BusinessCategoryName"));
    QList<BusinessCategory> categories;
    for (const QVariantList &row : rows.rows())
        categories.append({row.value(0).toInt(), DbValue::toText(row.value(1))});
    return categories;
}

Recordset people(Connection &c, const std::optional<QString> &category)
{
    if (!category)
        return c.query(emailStorePeopleQuery(QString()));
    // Category = '' alone would miss the Null rows.
    if (category->isEmpty())
        return c.query(emailStorePeopleQuery(QStringLiteral("AND (Category IS NULL OR Category = '')")));
    // The filter stands in both arms of the UNION, so its one ? becomes two and the value is bound
    // twice.
    return c.query(emailStorePeopleQuery(QStringLiteral("AND Category = ?")), {*category, *category});
}

Recordset businessContacts(Connection &c, std::optional<qint32> categoryId)
{
    const QString sql = QStringLiteral("SELECT Businesses.BusinessID, Businesses.BusinessName, BusinessContacts.ContactName, "
                                       "BusinessContacts.EMail "
                                       "FROM (Businesses INNER JOIN BusinessContacts ON Businesses.BusinessID = BusinessContacts.BusinessID) "
                                       "INNER JOIN CategoriesToBusinesses ON Businesses.BusinessID = CategoriesToBusinesses.BusinessID "
                                       "WHERE BusinessContacts.EMail <> '' %1 "
                                       "ORDER BY BusinessName, ContactName COLLATE USERLOCALE");
    // An empty argument takes the %1 marker out of the statement, which then runs without bound
    // values.
    if (!categoryId)
        return c.query(sql.arg(QString()));
    return c.query(sql.arg(QStringLiteral("AND CategoriesToBusinesses.BusinessCategoryID = ?")), {*categoryId});
}

} // namespace EMailStore
