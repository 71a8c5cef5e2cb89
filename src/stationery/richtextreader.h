#pragma once

#include "widgets/screensapi.h"

KELVORA_SCREENS_API_BEGIN

class RichTextControl;

// What a screen reader is told of the rich-text editor's page: an editable text named for the
// document (the control's accessible name), whose text, caret, selection and character attributes
// a reader reads and whose text it may change, each insertion, deletion, caret move and selection
// told as Qt's own text editors tell them. Qt 6.4 reads the page, a graphics view, as an unnamed
// filler without text. Call once for the control, before it shows.
void readRichTextPage(RichTextControl *control);

KELVORA_SCREENS_API_END
