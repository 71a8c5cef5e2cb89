#pragma once

#include "platform/money.h"
#include "widgets/screensapi.h"

#include <optional>

class QLineEdit;

KELVORA_SCREENS_API_BEGIN

// A text box that shows an amount in the locale's currency format, which rounds it to the
// currency's minor unit (a yen amount of 1250.50 shows as "￥1,250"). While the box still shows
// what show() wrote, read() answers the amount itself, so leaving the box untouched never stores
// the rounded figure in place of the amount.
namespace MoneyBox {

void show(QLineEdit *box, Money amount);
// The amount the box holds: the one shown while its text is unchanged, else the typed text read
// by the locale; an empty box is 0, a text that is no amount nullopt.
std::optional<Money> read(const QLineEdit *box);

} // namespace MoneyBox

KELVORA_SCREENS_API_END
