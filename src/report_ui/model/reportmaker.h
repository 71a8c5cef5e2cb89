#pragma once

#include "platform/modelapi.h"

#include <QString>

#include <functional>
#include <memory>

KELVORA_MODEL_API_BEGIN

class IReportObject;

// Where every screen that prints gets its report objects: the reports library beside the program,
// unless a maker is installed in its place (tests install one that records what it is asked for).
namespace ReportMaker {

using Maker = std::function<std::unique_ptr<IReportObject>(const QString &reportName)>;
void install(Maker maker); // an empty maker restores the library
// The report of that name; throws std::runtime_error with the reason when there is none.
std::unique_ptr<IReportObject> newReport(const QString &reportName);

} // namespace ReportMaker

KELVORA_MODEL_API_END
