#include "widgets/elidingcombo.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The room the style gives the chosen entry's text: the edit field, less the style's own margin
// and the entry's picture.
int chosenEntryRoom(const QComboBox &combo, const QStyleOptionComboBox &option)
{
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    int room = field.width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return std::max(0, room);
}

} // namespace

void ElidingComboBox::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    if (option->editable || option->currentText.isEmpty())
        return;
    option->currentText = fontMetrics().elidedText(option->currentText, Qt::ElideRight, chosenEntryRoom(*this, *option));
}
