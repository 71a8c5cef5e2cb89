#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class QPrinter;
class ReportPrinter;

// The system's printers: Qt's printer information for printers and sizes, CUPS (loaded when the
// machine has it) for the bins that Qt does not list on this platform. They are the printers of
// PrinterBackend::current() from the time the program loads unless a test installed others.
namespace SystemPrinters {

// Gives a Qt printer the report printer's device, orientation, paper size and bin.
void applyTo(const ReportPrinter &printer, QPrinter &device);

} // namespace SystemPrinters

KELVORA_SCREENS_API_END
