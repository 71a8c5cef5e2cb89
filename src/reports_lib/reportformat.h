#pragma once

#include "reportdoc/pagemodel.h"

#include <QString>
#include <QVariant>

// The output formats of report fields: the named formats ("Currency", "General Date",
// "Medium Time", "Yes/No", "Percent", ...) and patterns of digits ("#,##0", "00") or of dates and
// times ("mm/dd/yyyy", "h:nn AMPM"). Dates come as the database stores them or as Qt date values.
// "Currency" reads whole numbers as ten-thousandths of a unit, as every money value in the database
// is, and doubles and texts as units. Dates and times without a format follow the user's patterns.
namespace ReportFormat {

// The text a value shows with no output format: a date as "General Date", anything else as is.
QString defaultText(const QVariant &value);
// The value in the format; an empty format gives the default text, a null value an empty text.
QString apply(const QVariant &value, const QString &format);

// What a value shows in the format when it is a figure: an amount in "Currency" (its value in
// units), a number in no format or a number format (its value as it is), a percentage (shown only);
// None for texts, dates, yes/no and no value.
struct Figure
{
    ReportDoc::FigureKind kind = ReportDoc::FigureKind::None;
    double value = 0;
};
Figure figure(const QVariant &value, const QString &format);

// As Qt formats: the user's short date pattern with a four-digit year, and the user's time pattern
// without seconds.
QString shortDatePattern();
QString timePattern();

} // namespace ReportFormat
