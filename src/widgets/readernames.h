#pragma once

#include "widgets/screensapi.h"

#include <QString>

KELVORA_SCREENS_API_BEGIN

class QWidget;

// What a screen reader announces for the fields of every window, in one place: as a field shows,
// a caption beside it (before it in its row, else above it) made without a buddy becomes its buddy,
// which names it and gives it the "labelled by" relation; a grid, list or tree, which no buddy
// names, takes its caption's words (else its group's title or its tab's text) as its accessible
// name; a field alone on a tab page, without a caption, takes the tab's text; the text part of an
// editable combo box is named as its box; a grid's cell editor is named by the heading of the
// column it edits (the grid's name where the column has none). A scroll area that holds other
// fields takes no Tab stop of its own.
namespace ReaderNames {

// Names the widget and what it holds as said above; called by the program's filter as widgets show.
void nameOnShowing(QWidget *widget);

// Gives a field that shows no caption of its own (a picker in a screen's heading) a caption a
// screen reader announces: a label beside it that does not show, whose buddy the field is.
void giveHiddenCaption(QWidget *field, const QString &words);

// The words a caption shows, without its letter mark and closing colon.
QString captionWords(const QString &caption);

} // namespace ReaderNames

KELVORA_SCREENS_API_END
