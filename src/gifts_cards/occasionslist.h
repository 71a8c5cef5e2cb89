#pragma once

#include "widgets/screensapi.h"

#include <exception>
#include <functional>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QBoxLayout;
class QListWidget;
class QWidget;

// The list of holiday-card occasions that the cards screens share: its caption "Holiday Card
// Occasions:" above it, one entry per occasion as the view options order and filter them, the
// entry's item data its PartyID.
namespace OccasionsList {

// Builds the caption and the list ("lstOccasions") into the layout.
QListWidget *addTo(QBoxLayout *layout, QWidget *parent);

// Fills the list with the occasions of the running program and marks, without signals, the
// occasion last shown (else the first). A failed read is told to report and lists none. Returns
// whether any occasion is listed.
bool fill(QListWidget *list, Connection &c, const std::function<void(const std::exception &)> &report);

} // namespace OccasionsList

KELVORA_SCREENS_API_END
