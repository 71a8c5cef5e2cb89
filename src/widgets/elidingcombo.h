#pragma once

#include "widgets/screensapi.h"

#include <QComboBox>

KELVORA_SCREENS_API_BEGIN

// A drop-down list whose chosen entry, when it is wider than the box, shows shortened at its end
// with "…" as Qt shortens a text (QFontMetrics::elidedText), instead of cut off in the middle of a
// letter. The list that drops down shows every entry whole.
class ElidingComboBox final : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void initStyleOption(QStyleOptionComboBox *option) const override;
};

KELVORA_SCREENS_API_END
