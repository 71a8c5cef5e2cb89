/*
 * Shows a merge text model in a table whose cell edits go through the model to the stored rows,
 * with failed writes told to the user, and lets its owner finish an open edit or refill the rows
 * without repainting in between.
 */
#include "mailing/recipientsgrid.h"

#include "mailing/mergegrid.h"
#include "widgets/notices.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScopeGuard>

RecipientsGrid::RecipientsGrid(MergeTextModel::Owner owner, const QString &objectName, QWidget *parent)
    : QTableView(parent), m_recipients(new MergeTextModel(owner, this))
{
    setObjectName(objectName);
    setModel(m_recipients);
    connect(m_recipients, &MergeTextModel::refused, this, [](const Notice &notice) { Notices::tellFailure(notice); });
    setAccessibleName(QStringLiteral("Addresses"));
    setItemDelegate(new MergeTextDelegate(this));
    // Each owner's grid has only some of these keys; columnOf gives -1 for the others, which are
    // skipped.
    for (const char *key : {"EnvelopeID", "StationeryID", "PartyGroupID"}) {
        const int column = m_recipients->columnOf(QString::fromLatin1(key));
        if (column >= 0)
            setColumnHidden(column, true);
    }
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setStretchLastSection(true);
}

void RecipientsGrid::commitOpenEditor()
{
    // For a cell being edited, indexWidget returns its editor; the commit must come first, since
    // closing with NoHint saves nothing.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void RecipientsGrid::reload(const std::function<void(MergeTextModel &recipients)> &read)
{
    setUpdatesEnabled(false);
    // A read that fails leaves the grid drawing again.
    const auto drawAgain = qScopeGuard([this] { setUpdatesEnabled(true); });
    read(*m_recipients);
}
