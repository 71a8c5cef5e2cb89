#pragma once

#include "widgets/screensapi.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

KELVORA_SCREENS_API_BEGIN

class QWidget;

// A report previewed on its own: made through the report maker, given its properties and shown in
// a modal preview window until the user closes it.
namespace ReportPreview {

using Properties = QList<QPair<QString, QVariant>>;

// Throws std::runtime_error when there is no such report or when it lacks one of the properties
// ("The report <name> has no property <property>."); nothing is shown then.
void show(const QString &reportName, const Properties &properties, QWidget *parent);

} // namespace ReportPreview

KELVORA_SCREENS_API_END
