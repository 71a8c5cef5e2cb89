#pragma once

#include "widgets/screensapi.h"

#include <QTableView>

KELVORA_SCREENS_API_BEGIN

class ChildrenModel;

// The children grid of the family-and-friends screen over its ChildrenModel: the birthday cell
// edits a date in the screen's pattern, gender picks M or F, and a text cell takes no more
// characters than its column holds. The open cell editor can be committed from outside, before the
// screen switches household or page.
class ChildrenGrid final : public QTableView
{
public:
    using QTableView::QTableView;

    // Shows the model with the cell editors; the birthday cells show and read dates by the model's
    // pattern.
    void showChildren(ChildrenModel *model);
    void commitOpenEditor();
};

KELVORA_SCREENS_API_END
