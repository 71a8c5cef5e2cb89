#include "events/eventerrors.h"

#include "platform/dberror.h"
#include "platform/prompts.h"

namespace EventErrors {

QString message(const DbError &error)
{
    return QStringLiteral("Error: ") + description(error);
}

QString description(const DbError &error)
{
    return error.description();
}

void report(const DbError &error)
{
    Prompts::current().message(message(error), Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

} // namespace EventErrors
