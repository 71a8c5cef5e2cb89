#pragma once

#include "reports_lib/engine.h"

#include <QString>
#include <QStringList>

#include <memory>

// The report definitions of the library by name, each with the properties it declares.
namespace ReportDefinitions {

// A new report object of the definition (rptGuestList, ...), or nullptr for a name the library
// does not hold.
std::unique_ptr<Engine::Report> create(const QString &definitionName);
// The definitions the factory hands out.
QStringList names();
// The properties a definition declares (empty for an unknown name).
QStringList properties(const QString &definitionName);

} // namespace ReportDefinitions
