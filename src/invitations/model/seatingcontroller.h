#pragma once

#include "invitations/model/seatingmodel.h"
#include "platform/modelapi.h"
#include "platform/notice.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

KELVORA_MODEL_API_BEGIN

class Connection;

// The contents of one of the table assignment screen's trees: nodes found by key, the root's
// children kept sorted by caption, other children in the order they were added.
class SeatingTree
{
public:
    enum Image { NoImage = 0, HouseholdImage = 1, TableImage = 2, SeatImage = 3, GuestImage = 4 };
    struct Node
    {
        QString key;
        QString text;
        int image = NoImage;
        bool bold = false;
        QString parent;
        QStringList children;
    };
    static const QString rootKey; // "Root"

    void reset(const QString &rootText);
    bool contains(const QString &key) const { return m_nodes.contains(key); }
    const Node *node(const QString &key) const;
    // False, adding nothing, when the key is used or the parent is missing.
    bool add(const QString &parent, const QString &key, const QString &text, int image);
    void remove(const QString &key); // with its children
    void setText(const QString &key, const QString &text);
    void setBold(const QString &key, bool bold);
    QString text(const QString &key) const;
    // The root's children sorted by caption, any other node's in the order added.
    QStringList children(const QString &key) const;
    int size() const { return int(m_nodes.size()); }

private:
    QHash<QString, Node> m_nodes;
};

// The table assignment screen without its widgets: the loaded party's seating model, the contents
// of the two trees and of the tables grid, the totals, the highlight, and the drag-and-drop and
// grid-editing steps as plain functions. The screen turns its widgets' events into these calls and
// shows the contents. Its warnings are signalled to the screen, which shows them.
class SeatingController : public QObject
{
    Q_OBJECT

public:
    enum TreeIndex { UnseatedTree = 0, SeatedTree = 1 };
    enum Column { NoColumn = 0, NameColumn = 1, NumSeatsColumn = 2, SeatsAvailableColumn = 3, TableIdColumn = 4 };

    explicit SeatingController(Connection &c, QObject *parent = nullptr);
    ~SeatingController();

    // Saves the loaded party, then loads the given one and fills the trees, the grid, the highlight
    // list and the totals. A failed save is reported and leaves the loaded party shown (false); a
    // failed load is reported and leaves no party loaded, nothing to be saved for it (false).
    bool loadParty(qint32 partyId);
    // Writes the loaded party's seating in one transaction and forgets it (the screen closes): true
    // when saved or when no party is loaded; a failure is reported and changes nothing stored nor
    // in the model, the party staying loaded (false).
    bool close();
    // The trees with their roots alone and the grid empty (the picker holds no event); the loaded
    // party stays to be saved.
    void showNothing();

    qint32 loadedParty() const { return m_loadedParty; }
    const CGuests *guests() const { return m_guests.get(); }
    const CTables *tables() const { return m_tables.get(); }
    const SeatingTree &tree(int index) const { return index == SeatedTree ? m_seated : m_unseated; }
    QString selectedKey(int index) const { return m_selected[index == SeatedTree ? 1 : 0]; }
    QString dropHighlightKey(int index) const { return m_dropHighlight[index == SeatedTree ? 1 : 0]; }

    // Tables grid: data rows 1 to gridRowCount(), each a table of the model.
    int gridRowCount() const { return int(m_gridTables.size()); }
    QString gridText(int row, Column column) const;
    int currentRow() const { return m_currentRow; } // 0: none
    bool deleteEnabled() const { return m_deleteEnabled; }

    QString numGuestsText() const;
    QString numTablesText() const { return m_numTables; }
    QString numSeatsText() const { return m_numSeats; }
    QString numAvailableSeatsText() const { return m_numAvailable; }

    // The highlight list: the categories of the party's attending guests (an empty entry for none)
    // then "Highlight Off", chosen after a load.
    QStringList highlightEntries() const;
    int highlightChoice() const { return m_highlightChoice; }
    void chooseHighlight(int entry);

    void addTable();
    void deleteTable();

    // Drag and drop. Keys are node keys; an empty key is empty space.
    void press(int tree, const QString &key);
    // With the buttons held: whether a drag starts.
    bool move(int tree, Qt::MouseButtons buttons);
    void dragOver(int tree, const QString &key);
    void drop(int tree, const QString &key);
    bool dragging() const { return m_dragging; }
    void nodeClick(int tree, const QString &key);
    // The keyboard's seating: what dragging the node from its tree and dropping it on the target
    // node would do. A guest who ends up seated becomes the chosen node of the seated tree.
    void moveByKey(int fromTree, const QString &node, int toTree, const QString &target);
    // The table node before (step -1) or after (step 1) the table of the seated tree's node, or
    // empty when there is none.
    QString neighbourTable(const QString &node, int step) const;

    // Tables grid.
    void setGridFocus(bool focus) { m_gridFocus = focus; }
    void rowChange(int newRow);
    void setCurrentRow(int row);
    // The editor's length limit, or -1 when the cell may not be edited (0: no limit).
    int beginEdit(int row, Column column) const;
    // Whether the typed character reaches the cell's editor.
    bool acceptKey(Column column, QChar key) const;
    // Applies the edit; false, with the message shown, when it is refused and the editor stays open.
    bool validateEdit(int row, Column column, const QString &text);
    void afterEdit();

signals:
    // A warning the step gives the user (a refused drop or edit, a failed load or save), at the
    // moment it comes up; the screen shows it.
    void warned(const Notice &notice);

private:
    void clearShown();
    void fillTrees();
    void updateSeatsAvailable();
    void updateTableTotals();
    void updateTreeCaptions();
    void highlightCategory(const QString &category, bool off);
    void applyChosenHighlight();
    void putBackUnseated(const CGuest *guest);
    CTable *tableOfNode(const QString &key) const;
    ::Seat *lowestFreeSeat(const CTable *table) const;
    void refreshAfterDrop();
    void clearDrag();
    void dropOnUnseated();
    bool moveWithinSeated(const QString &targetKey);
    bool seatHousehold(const QString &targetKey);
    bool seatGuest(const QString &targetKey);
    bool changeSeatCount(CTable *table, const QString &text);
    int freeSeats(const CTable *table) const;
    int gridRowOfTable(qint32 tableId) const;
    void orderGridAsTree();

    void warn(const QString &text);

    Connection &m_connection;
    qint32 m_loadedParty = 0;
    std::unique_ptr<CGuests> m_guests;
    std::unique_ptr<CTables> m_tables;
    SeatingTree m_unseated;
    SeatingTree m_seated;
    QList<qint32> m_gridTables;
    int m_currentRow = 0;
    bool m_deleteEnabled = false;
    QString m_numTables = QStringLiteral("0");
    QString m_numSeats = QStringLiteral("0");
    QString m_numAvailable = QStringLiteral("0");
    QStringList m_categories;
    int m_highlightChoice = -1;

    QString m_selected[2];
    QString m_dropHighlight[2];
    QString m_dragNode;
    int m_dragNodeTree = -1;
    CGuest *m_draggedGuest = nullptr;
    bool m_dragging = false;
    int m_sourceTree = 0;
    bool m_gridFocus = false;
};

KELVORA_MODEL_API_END
