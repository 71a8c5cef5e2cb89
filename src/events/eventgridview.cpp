#include "events/eventgridview.h"

#include "widgets/dateeditors.h"

#include <QHeaderView>

#include <algorithm>

QWidget *EventGridView::openEditor() const
{
    if (state() != EditingState)
        return nullptr;
    return indexWidget(currentIndex());
}

void EventGridView::discardOpenEditor()
{
    if (QWidget *editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool EventGridView::storeOpenEditor()
{
    if (QWidget *editor = openEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return !cellRefusalPending(this);
}

void EventGridView::setColumnWidthForHeading(int column, int width)
{
    setColumnWidth(column, std::max(width, horizontalHeader()->sectionSizeHint(column)));
}
