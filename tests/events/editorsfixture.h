#pragma once

#include "eventsfixture.h"

#include "events/eventgridview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

// The events fixture with one party and helpers for the time line and menu editors.
struct EditorsDb : EventsDb
{
    qint32 partyId = party(QStringLiteral("Levy Bar Mitzvah"));

    // Every row of the tables the editors write, as text, for before-and-after comparisons.
    QString dump()
    {
        QString out;
        for (const char *sql : {"SELECT * FROM Music ORDER BY MusicID", "SELECT * FROM Menu ORDER BY MenuID",
                                "SELECT PartyID, GuestID, MenuID FROM Invitees ORDER BY PartyID, GuestID",
                                "SELECT PartyID, MenuSelectionRequired FROM Parties ORDER BY PartyID"}) {
            const Recordset rows = c.query(QString::fromLatin1(sql));
            for (const QVariantList &row : rows.rows()) {
                QStringList cells;
                for (const QVariant &value : row)
                    cells << (value.isNull() ? QStringLiteral("<null>") : value.toString());
                out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
            out += QStringLiteral("--\n");
        }
        return out;
    }
};

// Lets queued work run (the views commit a key after the editor has seen it; a refused cell opens
// again after its message).
inline void editorsSettle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline QAbstractButton *editorsButton(QWidget &dialog, int index)
{
    return eventsControl<QAbstractButton>(dialog, QStringLiteral("cmdButtons(%1)").arg(index));
}

// Opens the cell's editor, types the text over what it holds and ends with the key.
inline void editorsType(EventGridView *grid, const QModelIndex &cell, const QString &text, Qt::Key key = Qt::Key_Return)
{
    grid->setCurrentIndex(cell);
    if (!grid->isEditing())
        grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    if (!editor)
        qFatal("No editor on the cell");
    editor->selectAll();
    if (!editor->text().isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    editorsSettle();
}
