/*
 * Turns a database failure into message text or a critical notice, with notice built on message
 * and message on description.
 */
#include "events/model/eventerrors.h"

#include "platform/dberror.h"

namespace EventErrors {

QString message(const DbError &error)
{
    return QStringLiteral("Error: ") + description(error);
}

QString description(const DbError &error)
{
    return error.description();
}

Notice notice(const DbError &error)
{
    return {message(error), NoticeIcon::Critical, QString()};
}

} // namespace EventErrors
