// The events screen's Menu and Time Line tools open their editors on the event of the current row,
// on the screen's connection.

#include "editorsfixture.h"
#include "screenfixture.h"

#include "events/frmmenu.h"
#include "events/frmtimeline.h"

#include <QCheckBox>
#include <QTest>
#include <QTimer>

// Each test stores an event, opens the events window and calls its tool handler, which blocks
// while the modal editor is up. A zero timer queued beforehand fires inside that editor's event
// loop, notes the title, works the controls and clicks OK, after which the handler returns. The
// noted title then shows which event the editor opened on, and the rows show what it saved.
class ScreenEditorsTest : public QObject
{
    Q_OBJECT
private slots:
    void timeLine()
    {
        ScreenDb f;
        const qint32 partyId = f.event(QStringLiteral("Alpha"), QDate(2027, 3, 1));
        f.c.execute(QStringLiteral("INSERT INTO Music (PartyID, EventOrder, Event) VALUES (?, 1, 'Candles')"), {partyId});
        f.open();
        QString title;
        QTimer::singleShot(0, [&title] {
            auto *dialog = qobject_cast<frmTimeLine *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            // Add, then OK: with the one stage stored beforehand this makes the two rows counted
            // below. OK comes last because it ends the dialog.
            editorsButton(*dialog, 0)->click();
            editorsButton(*dialog, 2)->click();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnTimeLine"));
        QCOMPARE(title, QStringLiteral("Time Line for Alpha"));
        QCOMPARE(f.count(QStringLiteral("SELECT Count(*) FROM Music WHERE PartyID = ?"), {partyId}), 2);
        // The editor's transaction has ended: another handle may write.
        f.c.execute(QStringLiteral("UPDATE Parties SET Theme = 'Blue' WHERE PartyID = ?"), {partyId});
    }

    void menu()
    {
        ScreenDb f;
        const qint32 partyId = f.event(QStringLiteral("Alpha"), QDate(2027, 3, 1));
        f.open();
        QString title;
        QTimer::singleShot(0, [&title] {
            auto *dialog = qobject_cast<frmMenu *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            // The tick is set before the OK click, as nothing can be changed once the dialog has
            // closed.
            eventsControl<QCheckBox>(*dialog, "chkSelectionRequired")->setChecked(true);
            editorsButton(*dialog, 2)->click();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnMenu"));
        QCOMPARE(title, QStringLiteral("Edit Menu for Alpha"));
        QCOMPARE(f.count(QStringLiteral("SELECT Count(*) FROM Menu WHERE PartyID = ? AND DefaultSelection = -1"), {partyId}), 2);
        // SQLite allows one writer at a time, so this update would fail on a lock if the menu
        // editor had left its transaction open.
        f.c.execute(QStringLiteral("UPDATE Parties SET Theme = 'Blue' WHERE PartyID = ?"), {partyId});
    }
};

QObject *createScreenEditorsTest()
{
    return new ScreenEditorsTest;
}

#include "tst_screeneditors.moc"
