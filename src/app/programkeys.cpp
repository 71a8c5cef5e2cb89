#include "app/programkeys.h"

#include "widgets/dateeditors.h"
#include "widgets/gridreader.h"
#include "widgets/readernames.h"
#include "widgets/readerroles.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabBar>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <string_view>

namespace {

constexpr const char *ownTabProperty = "ownTabAtEnds";

// Moves the focus on from the focused widget as Tab does between widgets. It is called on the grid's
// parent: the grid itself would take the step as a move between its cells.
struct FocusChainStep : QWidget
{
    static bool step(QWidget *from, bool next) { return (from->*(&FocusChainStep::focusNextPrevChild))(next); }
};

// The grid whose cell or cell editor the widget is, or null.
QAbstractItemView *gridOf(QWidget *widget)
{
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (view && (view == widget || view->viewport()->isAncestorOf(widget)))
            return view->window()->windowType() == Qt::Popup ? nullptr : view;
    }
    return nullptr;
}

// The first or last row or column that shows, in the order shown.
int shownEnd(const QHeaderView *header, int count, bool last)
{
    for (int i = 0; i < count; ++i) {
        const int logical = header->logicalIndex(last ? count - 1 - i : i);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

bool atGridEnd(const QAbstractItemView &view, bool backwards)
{
    const QModelIndex current = view.currentIndex();
    const auto *table = qobject_cast<const QTableView *>(&view);
    if (!current.isValid())
        return true;
    if (!table)
        return false;
    const QAbstractItemModel *rows = view.model();
    const int row = shownEnd(table->verticalHeader(), rows->rowCount(view.rootIndex()), !backwards);
    const int column = shownEnd(table->horizontalHeader(), rows->columnCount(view.rootIndex()), !backwards);
    return current.row() == row && current.column() == column;
}

// Ends the cell's edit, keeping what was typed; false when the edit is refused and stays open.
bool endGridCellEdit(QAbstractItemView &view, QWidget *focused)
{
    QWidget *editor = focused;
    while (editor && editor->parentWidget() != view.viewport())
        editor = editor->parentWidget();
    if (!editor)
        return true;
    QAbstractItemDelegate *delegate = view.itemDelegateForIndex(view.currentIndex());
    if (!delegate)
        return true;
    const QPointer<QWidget> open(editor);
    emit delegate->commitData(editor);
    if (open && open->isVisible())
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !open || !open->isVisible();
}

// The Latin letter at the key's place on the keyboard, from its X keycode (the Linux input code
// plus 8, as xcb and Wayland give it) on the US layout; 0 for a key that is no letter there.
char latinLetterAtKey(quint32 keycode)
{
    static const struct
    {
        quint32 first;
        std::string_view letters;
    } rows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const auto &row : rows) {
        if (keycode >= row.first && keycode - row.first < row.letters.size())
            return row.letters[keycode - row.first];
    }
    return 0;
}

} // namespace

ProgramKeys::ProgramKeys(QObject *parent) : QObject(parent) {}

void ProgramKeys::install()
{
    static QPointer<ProgramKeys> installed;
    if (!qApp)
        return;
    if (!installed)
        installed = new ProgramKeys(qApp);
    GridReader::install();
    ReaderRoles::install();
    // Again in front of the application's other filters: the window area, once shown, takes
    // Ctrl+Tab in a filter of its own.
    qApp->removeEventFilter(installed);
    qApp->installEventFilter(installed);
}

void ProgramKeys::keepOwnTabAtEnds(QAbstractItemView &view)
{
    view.setProperty(ownTabProperty, true);
}

QAbstractItemView *ProgramKeys::editedGrid(QWidget *focused)
{
    QAbstractItemView *view = gridOf(focused);
    if (!view || view == focused)
        return nullptr;
    QWidget *editor = focused;
    while (editor && editor->parentWidget() != view->viewport())
        editor = editor->parentWidget();
    return editor && view->indexWidget(view->currentIndex()) == editor ? view : nullptr;
}

bool ProgramKeys::keyForCellEditor(const QWidget *focused, const QKeyEvent &key)
{
    if (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down)
        return false;
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    auto *widget = const_cast<QWidget *>(focused);
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox *>(w))
            return editedGrid(widget) != nullptr;
        if (w->isWindow())
            break;
    }
    return false;
}

bool ProgramKeys::endCellEdit(QWidget *focused)
{
    QAbstractItemView *view = editedGrid(focused);
    // A cell that refused its text opens again with it: what the edit was ending for stops.
    return !view || (endGridCellEdit(*view, focused) && !cellRefusalPending(view));
}

bool ProgramKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Show) {
        makeLinksKeyboardReachable(widget);
        ReaderNames::nameOnShowing(widget);
        return false;
    }
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && qobject_cast<QAbstractItemView *>(widget)) {
        widget->update(); // its focus frame
        return false;
    }
    if (event->type() != QEvent::KeyPress || widget != QApplication::focusWidget())
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    return tabInGrid(widget, key) || returnOnButton(widget, key) || keyOnLink(widget, key)
           || editingKeyOfOtherLayout(widget, key) || arrowOnTabList(widget, key);
}

// Qt 6.4's tab list moves onto a hidden tab (a dialog's page that does not apply), showing its page
// and naming the list by it. Can go when Right on a tab list passes a tab hidden by setTabVisible.
bool ProgramKeys::arrowOnTabList(QWidget *receiver, const QKeyEvent &key)
{
    auto *tabs = qobject_cast<QTabBar *>(receiver);
    if (!tabs || (key.key() != Qt::Key_Left && key.key() != Qt::Key_Right) || (key.modifiers() & ~Qt::KeypadModifier))
        return false;
    const int step = key.key() == (tabs->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left) ? -1 : 1;
    for (int tab = tabs->currentIndex() + step; tab >= 0 && tab < tabs->count(); tab += step) {
        if (tabs->isTabVisible(tab) && tabs->isTabEnabled(tab)) {
            tabs->setCurrentIndex(tab);
            break;
        }
    }
    return true;
}

bool ProgramKeys::tabInGrid(QWidget *receiver, const QKeyEvent &key)
{
    if ((key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) || (key.modifiers() & Qt::AltModifier))
        return false;
    QAbstractItemView *view = gridOf(receiver);
    if (!view || !view->model() || !view->parentWidget())
        return false;
    const bool backwards = key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
    const bool byControl = key.modifiers() & Qt::ControlModifier;
    if (!byControl) {
        if (!view->tabKeyNavigation() || (view->property(ownTabProperty).toBool() && atGridEnd(*view, false)))
            return false;
        const bool empty = view->model()->rowCount(view->rootIndex()) == 0;
        if (!empty && !atGridEnd(*view, backwards))
            return false;
    }
    if (receiver != view && !endGridCellEdit(*view, receiver))
        return true;
    view->setFocus(Qt::OtherFocusReason);
    FocusChainStep::step(view->parentWidget(), !backwards);
    return true;
}

bool ProgramKeys::returnOnButton(QWidget *receiver, const QKeyEvent &key)
{
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || (key.modifiers() & ~Qt::KeypadModifier))
        return false;
    auto *button = qobject_cast<QAbstractButton *>(receiver);
    if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
        return false;
    if (!button->isEnabled())
        return false;
    // A dialog presses its default button, or the push button that has the focus where that one
    // takes Return; a tool button, or a push button that leaves Return to the default, it leaves alone.
    if (const auto *push = qobject_cast<QPushButton *>(button); push && qobject_cast<QDialog *>(button->window()) && (push->autoDefault() || push->isDefault()))
        return false;
    button->click();
    return true;
}

bool ProgramKeys::keyOnLink(QWidget *receiver, const QKeyEvent &key)
{
    auto *label = qobject_cast<QLabel *>(receiver);
    if (!label || !(label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard) || !label->parentWidget())
        return false;
    const QString href = ReaderRoles::onlyLink(label->text());
    if (href.isNull())
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool follows = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
    if (follows && modifiers == Qt::NoModifier) {
        emit label->linkActivated(href);
        return true;
    }
    // One link: Tab leaves the label at once, where the label would first walk its links.
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        FocusChainStep::step(label->parentWidget(), key.key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    }
    return false;
}

// Shortcuts find Ctrl+A under the Latin letter of another of the user's layouts, but the text
// boxes and grids compare the letter the key gives: with a Hebrew layout alone Ctrl+A comes as
// Ctrl+ש and selected nothing. Such a key goes on as the Latin letter of the same key.
bool ProgramKeys::editingKeyOfOtherLayout(QWidget *receiver, const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int letter = key.key();
    if (letter < 0x80 || letter >= Qt::Key_Escape || !QChar::isLetter(char32_t(letter)))
        return false;
    const char latin = latinLetterAtKey(key.nativeScanCode());
    if (latin == 0)
        return false;
    QKeyEvent asLatin(QEvent::KeyPress, latin, key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                      key.nativeModifiers(), QString(), key.isAutoRepeat(), key.count());
    const auto editing = {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                          QKeySequence::Paste,     QKeySequence::Undo, QKeySequence::Redo};
    if (std::none_of(editing.begin(), editing.end(), [&asLatin](QKeySequence::StandardKey k) { return asLatin.matches(k); }))
        return false;
    QCoreApplication::sendEvent(receiver, &asLatin);
    return true;
}

void ProgramKeys::makeLinksKeyboardReachable(QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(widget);
    if (!label || label->focusPolicy() != Qt::NoFocus || !(label->textInteractionFlags() & Qt::LinksAccessibleByMouse)
        || !label->text().contains(QLatin1String("<a "), Qt::CaseInsensitive))
        return;
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::LinksAccessibleByKeyboard);
}
