#pragma once

#include "platform/modelapi.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

// The events screen's six print commands, without a window: each one's report name, query and
// title, and the properties the report object takes, in the order it takes them.
namespace EventPrinting {

enum class List { Journal, Notes, Aliyot, CandleLighting, FoodVolunteers, Roles };

struct Command
{
    QString reportName;    // the name the reports library answers to
    QString queryProperty; // "SQL", or "SQLWhere" for the roles report
    QString query;
    QVariantList parameters; // bound to the query's "?" in order: the event's id
    QString title;         // the report's ReportName
};
Command command(List list, qint32 partyId);

// The journal list of one event (its id bound), oldest entry first.
QString journalQuery();

struct Formats
{
    QString timeFormat;
    QString dateFormat;
};
// TimeFormat, DateFormat, ConnectionString, the query property, SQLParameters, Criteria and ReportName.
QList<QPair<QString, QVariant>> properties(const Command &command, const Formats &formats, const QString &connectionString,
                                           const QString &criteria);

} // namespace EventPrinting

KELVORA_MODEL_API_END
