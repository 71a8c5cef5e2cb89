#pragma once

#include <QTableView>

// A grid of the events screen and its dialogs whose open cell editor can be stored from outside:
// before a button acts, before a page is left and before a dialog closes.
class EventGridView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Stores the text of the open cell editor (its delegate may refuse it) and closes the editor.
    void storeOpenEditor();
    bool isEditing() const { return state() == EditingState; }
    // The open cell editor, or null.
    QWidget *openEditor() const;
};
