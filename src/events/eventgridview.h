#pragma once

#include "widgets/screensapi.h"

#include <QTableView>

KELVORA_SCREENS_API_BEGIN

// A grid of the events screen and its dialogs whose open cell editor can be stored from outside:
// before a button acts, before a page is left and before a dialog closes.
class EventGridView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Stores the text of the open cell editor and closes the editor; false when its delegate refused
    // the text (the cell then opens again with it, after the message).
    bool storeOpenEditor();
    // Closes the open cell editor without storing its text: for a dialog going away, whose
    // transaction is rolled back and whose members must not be reached from the editor's last save.
    void discardOpenEditor();
    bool isEditing() const { return state() == EditingState; }
    // The open cell editor, or null.
    QWidget *openEditor() const;
    // Sets a column's width, widened where its heading needs more, so that no heading is cut.
    void setColumnWidthForHeading(int column, int width);
};

KELVORA_SCREENS_API_END
