#include "events/eventerrors.h"

#include "platform/dberror.h"

namespace EventErrors {

QString numbered(const DbError &error)
{
    return QStringLiteral("Error: ") + description(error) + QStringLiteral(" - ") + QString::number(error.nativeCode());
}

QString description(const DbError &error)
{
    return error.description();
}

} // namespace EventErrors
