#pragma once

#include "platform/modelapi.h"
#include "reportdoc/reportinterface.h"

#include <QString>

KELVORA_MODEL_API_BEGIN

// Finds the reports library beside the program: the plugin in the folder whose interface id is
// the library's. It stays loaded for the life of the process.
namespace ReportsLibrary {

// The library in folder (the program's own folder when empty), or nullptr; error says why.
IReportsLibrary *load(const QString &folder = QString(), QString *error = nullptr);
// A new factory object Report from the library, or nullptr.
std::unique_ptr<IReportFactory> createReport(const QString &folder = QString(), QString *error = nullptr);

} // namespace ReportsLibrary

KELVORA_MODEL_API_END
