#pragma once

#include "platform/modelapi.h"

#include <QtGlobal>

KELVORA_MODEL_API_BEGIN

// The kinds of worksheet of an expense category (BusinessPartyAssignments.WorksheetType): its
// budget, its actual costs while it needs no vendor, and a vendor's quote. The numbers are the ones
// stored, so they never change.
//
// Written WorksheetType::VendorQuote; the namespace keeps the bare names out of the global scope
// while the kinds still bind as the whole numbers stored.
namespace WorksheetTypes {
enum WorksheetType : qint32 { Budget = 0, ActualCosts = 1, VendorQuote = 2 };
} // namespace WorksheetTypes
using WorksheetTypes::WorksheetType;

KELVORA_MODEL_API_END
