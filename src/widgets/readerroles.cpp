#include "widgets/readerroles.h"

#include "widgets/readertext.h"

#include "widgets/qtprivatenames.h"
#include "widgets/readernames.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

// The roles, names and states a screen reader gets of the program's buttons, links, tabs and tool
// tips where Qt 6.4 (as Debian 12 ships it) and its AT-SPI bridge (Qt Gui's Linux accessibility
// adaptor, which turns Qt's accessibility events into the bus's) tell them otherwise than the
// program needs. Each workaround below names the behaviour it answers and, after "Can go", what
// tells that it is no longer needed; tests/utilities/tst_readerroles.cpp (and over the bus,
// tst_readerroles_atspi) holds what a reader must hear.

namespace {

constexpr const char *pushButtonProperty = "readerPushButton";
constexpr const char *toolKeyProperty = "readerKey";
constexpr const char *linkProperty = "readerLink";
constexpr const char *pageHeadingsProperty = "readerPageHeadings";
constexpr const char *shownTextProperty = "readerShownText";
constexpr const char *shownTextCaretProperty = "readerShownTextCaret";

// The headings of a tool box's pages, in the order of the pages.
QList<QAbstractButton *> pageHeadings(const QToolBox &pages)
{
    return QtPrivateNames::toolBoxPageHeadings(pages);
}

// The tool box whose page the button heads, where the program has its headings told open or closed.
const QToolBox *toldPagesOf(const QAbstractButton *button)
{
    const auto *pages = qobject_cast<const QToolBox *>(button->parent());
    return pages && pages->property(pageHeadingsProperty).toBool() && pageHeadings(*pages).contains(button) ? pages : nullptr;
}

// A button as the program wants it heard: pressed by its one action, its key its shortcut.
class ButtonRoleReader final : public QAccessibleWidget
{
public:
    explicit ButtonRoleReader(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QAccessible::Role role() const override
    {
        const auto *tool = qobject_cast<const QToolButton *>(button());
        if (tool && tool->menu())
            return tool->popupMode() == QToolButton::InstantPopup ? QAccessible::ButtonMenu : QAccessible::ButtonDropDown;
        if (button()->isCheckable() && !button()->property(pushButtonProperty).toBool())
            return QAccessible::CheckBox;
        return QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Pressed only while held: a button that stays down to show where the user is tells it by
        // its name, since Qt 6.4's bridge forwards no change of a lasting pressed state. Can go
        // when a push button checked by the program reaches the bus as its pressed state's change.
        state.pressed = button()->isDown();
        const bool checkBox = role() == QAccessible::CheckBox;
        state.checkable = checkBox;
        state.checked = checkBox && button()->isChecked();
        state.hasPopup = role() == QAccessible::ButtonMenu || role() == QAccessible::ButtonDropDown;
        // A page's heading tells whether its page is the open one by its name alone: Qt 6.4's
        // bridge forwards no change of an expanded or collapsed state, and a reader that keeps what
        // it heard would go on telling the page open or closed as it was when first met. Can go
        // when a page opened reaches the bus as its heading's expanded state.
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            QString words = button()->accessibleName();
            if (words.isEmpty())
                words = ReaderNames::captionWords(button()->text());
            if (words.isEmpty())
                words = ReaderNames::captionWords(button()->toolTip());
            if (isOpenPageHeading())
                words += QStringLiteral(" (open page)");
            else if (isCurrentScreenButton())
                words += QStringLiteral(" (current screen)");
            return words;
        }
        case QAccessible::Accelerator: return key().toString(QKeySequence::NativeText);
        default: return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (role() != QAccessible::Button)
            names << showMenuAction();
        if (button()->focusPolicy() != Qt::NoFocus)
            names << setFocusAction();
        return names;
    }
    void doAction(const QString &action) override
    {
        if (!button()->isEnabled())
            return;
        auto *tool = qobject_cast<QToolButton *>(button());
        if (action == pressAction())
            button()->click();
        else if (action == showMenuAction() && tool)
            tool->showMenu();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction() && !key().isEmpty())
            return {key().toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    bool isCurrentScreenButton() const { return button()->property(pushButtonProperty).toBool() && button()->isChecked(); }
    bool isOpenPageHeading() const
    {
        const QToolBox *pages = toldPagesOf(button());
        return pages && pageHeadings(*pages).indexOf(button()) == pages->currentIndex();
    }
    // The tool's key where one was told, else the letter its caption underlines.
    QKeySequence key() const
    {
        const auto told = button()->property(toolKeyProperty).value<QKeySequence>();
        return told.isEmpty() ? QKeySequence::mnemonic(button()->text()) : told;
    }
};

// A label the user presses to open something, heard as a link named by its words. Qt 6.4 reads
// every label as static text, a link in it included, with no action to press it. Can go when a
// label holding one link reaches the bus as a link that can be pressed.
class LinkRoleReader final : public QAccessibleWidget
{
public:
    explicit LinkRoleReader(QLabel *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QLabel *label() const { return static_cast<QLabel *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        QString words = label()->accessibleName();
        if (words.isEmpty())
            words = ReaderNames::captionWords(label()->text());
        return words.isEmpty() ? ReaderNames::captionWords(label()->toolTip()) : words;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (label()->focusPolicy() != Qt::NoFocus)
            names << setFocusAction();
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!label()->isEnabled())
            return;
        const QString href = ReaderRoles::onlyLink(label()->text());
        if (!href.isEmpty()) {
            emit label()->linkActivated(href);
            return;
        }
        // A link of its own making opens on Return, as when the user presses it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(label(), &press);
    }
};

// A tab widget or a calendar, whose focus goes to a part of it (its tabs, its days): the part is
// the field a reader meets, the whole no nameless focusable stop before it. Qt 6.4 reads the whole
// as focusable because the widget takes the focus before passing it on. Can go when a tab widget
// reaches the bus without the focusable state.
class FocusPassingReader final : public QAccessibleWidget
{
public:
    explicit FocusPassingReader(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        state.focused = false;
        return state;
    }
};

// A drop-down list read as Qt reads it (its list its first child, an editable one's text part its
// second, its actions opening and closing the list), but for its name and value. Qt 6.4 on Linux
// names a box by its text and, where that is empty, gives its caption as both its name and its
// value, which a reader hears twice ("Paper Bin: Paper Bin:"); and it names an editable box by what
// is typed, renamed at each key with no event. Here a box with nothing chosen has no value and no
// name beside its caption, and an editable box is named by its caption, what is typed its value.
// Can go when Qt's combo box on Linux gives an empty text as empty and names an editable box by its
// caption.
class DropDownReader final : public QAccessibleWidget
{
public:
    explicit DropDownReader(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() == box()->view())
            return 0;
        if (child && box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QLineEdit *text = box()->isEditable() ? box()->lineEdit() : nullptr;
        if (text && QRect(text->mapToGlobal(QPoint(0, 0)), text->size()).contains(x, y))
            return child(1);
        return nullptr;
    }
    // An editable box passes its focus to its text part, which is where a reader's focus is.
    QAccessibleInterface *focusChild() const override { return box()->isEditable() ? child(1) : nullptr; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (box()->isEditable() || (box()->currentText().isEmpty() && relations(QAccessible::Label).isEmpty()))
                return QAccessibleWidget::text(t); // its caption, or the name the program gave it
            return box()->currentText();
        case QAccessible::Value: return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        case QAccessible::Accelerator: return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString &action) const override
    {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return QString();
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// The tabs a tab list shows, by their place among all its tabs, in order.
QList<int> shownTabs(const QTabBar &tabs)
{
    QList<int> shown;
    for (int tab = 0; tab < tabs.count(); ++tab) {
        if (tabs.isTabVisible(tab))
            shown << tab;
    }
    return shown;
}

// The tab list's scroll buttons where they show.
QList<QToolButton *> shownTabScrollButtons(const QTabBar &tabs)
{
    QList<QToolButton *> shown;
    for (QToolButton *button : tabs.findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (button->isVisible())
            shown << button;
    }
    return shown;
}

QString tabWords(const QTabBar &tabs, int tab)
{
    const QString words = tabs.accessibleTabName(tab);
    return words.isEmpty() ? ReaderNames::captionWords(tabs.tabText(tab)) : words;
}

// One tab of a tab list, by its place among all the list's tabs: a page tab the user presses to
// show its page.
class TabReader final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabReader(QTabBar *tabs, int tab) : m_tabs(tabs), m_tab(tab) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    bool isValid() const override { return m_tabs && m_tab < m_tabs->count(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_tabs); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return tabWords(*m_tabs, m_tab);
        return t == QAccessible::Description ? m_tabs->tabToolTip(m_tab) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect shown = m_tabs->tabRect(m_tab);
        return QRect(m_tabs->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.selected = m_tabs->currentIndex() == m_tab;
        state.focused = state.selected && m_tabs->hasFocus();
        state.disabled = !m_tabs->isTabEnabled(m_tab);
        state.invisible = !m_tabs->isVisible() || !m_tabs->isTabVisible(m_tab);
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid() && m_tabs->isTabEnabled(m_tab) && m_tabs->isTabVisible(m_tab))
            m_tabs->setCurrentIndex(m_tab);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    const QTabBar *tabs() const { return m_tabs; }
    int tab() const { return m_tab; }

private:
    QPointer<QTabBar> m_tabs;
    int m_tab;
};

// A tab list whose children are the tabs it shows (then its scroll buttons where they show), named
// by its current tab as Qt names it. Qt 6.4 counts every tab among the list's children, those that
// setTabVisible hid too (a dialog's pages that do not apply), each a page tab named and not even
// invisible, and its tabs are private objects. Can go when a tab list on the bus has no child for
// a hidden tab.
class TabListReader final : public QAccessibleWidget
{
public:
    explicit TabListReader(QTabBar *tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    ~TabListReader() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTabBar *tabs() const { return static_cast<QTabBar *>(widget()); }

    int childCount() const override { return int(shownTabs(*tabs()).size() + shownTabScrollButtons(*tabs()).size()); }
    QAccessibleInterface *child(int number) const override
    {
        const QList<int> shown = shownTabs(*tabs());
        if (number < 0)
            return nullptr;
        if (number < shown.size())
            return tabInterface(shown[number]);
        const QList<QToolButton *> buttons = shownTabScrollButtons(*tabs());
        number -= int(shown.size());
        return number < buttons.size() ? QAccessible::queryAccessibleInterface(buttons[number]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (const auto *tab = dynamic_cast<const TabReader *>(child))
            return tab->tabs() == tabs() ? childOfTab(tab->tab()) : -1;
        const int button = int(shownTabScrollButtons(*tabs()).indexOf(qobject_cast<QToolButton *>(child->object())));
        return button < 0 ? -1 : int(shownTabs(*tabs()).size()) + button;
    }
    QAccessibleInterface *focusChild() const override
    {
        return tabs()->hasFocus() && tabs()->isTabVisible(tabs()->currentIndex()) ? tabInterface(tabs()->currentIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const int current = tabs()->currentIndex();
        if (t == QAccessible::Name)
            return current < 0 ? QString() : tabWords(*tabs(), current);
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(tabs()->tabText(current)).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    // The child number of the tab, by its place among all the list's tabs; -1 for a hidden one.
    int childOfTab(int tab) const { return int(shownTabs(*tabs()).indexOf(tab)); }

private:
    QAccessibleInterface *tabInterface(int tab) const
    {
        if (const auto known = m_tabs.constFind(tab); known != m_tabs.constEnd())
            return QAccessible::accessibleInterface(known.value());
        auto *reader = new TabReader(tabs(), tab);
        m_tabs.insert(tab, QAccessible::registerAccessibleInterface(reader));
        return reader;
    }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

// The handler in front of which the program's reading of roles came, if any: it takes the events after.
QAccessible::UpdateHandler rolesToolkitHandler = nullptr;

// An event about a tab of a tab list (the current one, chosen or focused) names it by its place
// among the tabs the list shows, as the list counts its children; one about a hidden tab is told
// of none. Qt 6.4's tab list names a tab by its place among all its tabs.
void readRolesEvent(QAccessibleEvent *event)
{
    if (auto *tabs = qobject_cast<QTabBar *>(event->object()); tabs && event->child() >= 0) {
        auto *list = dynamic_cast<TabListReader *>(QAccessible::queryAccessibleInterface(tabs));
        const int child = list ? list->childOfTab(event->child()) : event->child();
        if (child < 0)
            return;
        event->setChild(child);
    }
    ReaderRoles::passOn(rolesToolkitHandler, event);
}

// A widget that shows a text as a picture, read as the text: a read-only document with a caret the
// reader moves.
class ShownTextReader final : public QAccessibleWidget, public ReaderText::TextByPieces
{
public:
    explicit ShownTextReader(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Document) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString wholeText() const override { return widget()->property(shownTextProperty).toString(); }

    // The text interface.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return std::clamp(widget()->property(shownTextCaretProperty).toInt(), 0, characterCount()); }
    void setCursorPosition(int position) override
    {
        const int caret = std::clamp(position, 0, characterCount());
        widget()->setProperty(shownTextCaretProperty, caret);
        QAccessibleTextCursorEvent moved(widget(), caret);
        QAccessible::updateAccessibility(&moved);
    }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

};

// Tells a reader the new description of a widget whose tool tip, which describes it, changed: Qt 6.4
// tells a change of the description set for readers (setAccessibleDescription), not of the tool
// tip it describes a widget by where none is set. Can go when setToolTip on a described widget
// reaches the bus as a description change.
class ToolTipTeller final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->accessibleDescription().isEmpty()) {
                QAccessibleEvent described(widget, QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&described);
            }
        }
        return false;
    }
};

QAccessibleInterface *roleReaderFactory(const QString &, QObject *object)
{
    if (object->isWidgetType() && object->property(shownTextProperty).isValid())
        return new ShownTextReader(static_cast<QWidget *>(object));
    if (auto *box = qobject_cast<QComboBox *>(object))
        return new DropDownReader(box);
    if (auto *tabs = qobject_cast<QTabBar *>(object))
        return new TabListReader(tabs);
    if (qobject_cast<QTabWidget *>(object) || qobject_cast<QCalendarWidget *>(object))
        return new FocusPassingReader(static_cast<QWidget *>(object));
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        // A tool bar's buttons are read so from the start: their keys may be told after the first reading.
        if (button->property(pushButtonProperty).isValid() || button->property(toolKeyProperty).isValid()
            || (qobject_cast<QToolButton *>(button) && qobject_cast<QToolBar *>(button->parent())) || toldPagesOf(button))
            return new ButtonRoleReader(button);
        return nullptr;
    }
    auto *label = qobject_cast<QLabel *>(object);
    if (label && (label->property(linkProperty).toBool() || !ReaderRoles::onlyLink(label->text()).isEmpty()))
        return new LinkRoleReader(label);
    return nullptr;
}

} // namespace

namespace ReaderRoles {

QString onlyLink(const QString &text)
{
    static const QRegularExpression href(QStringLiteral("<a\\s[^>]*href\\s*=\\s*[\"']([^\"']*)[\"']"),
                                         QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator found = href.globalMatch(text);
    if (!found.hasNext())
        return QString();
    const QString target = found.next().captured(1);
    return found.hasNext() ? QString() : target;
}

void passOn(void (*before)(QAccessibleEvent *), QAccessibleEvent *event)
{
    if (before) {
        before(event);
        return;
    }
    // Without a handler of its own Qt 6.4 tells the platform's bridge from updateAccessibility
    // itself (there is no default handler to call): let it, then take the events again in whatever
    // handler took them. Can go when installUpdateHandler hands back a handler that tells the bridge.
    const QAccessible::UpdateHandler taking = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(taking);
}

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(roleReaderFactory);
    rolesToolkitHandler = QAccessible::installUpdateHandler(readRolesEvent);
}

void readAsPushButton(QAbstractButton *button)
{
    button->setProperty(pushButtonProperty, true);
    QObject::connect(button, &QAbstractButton::toggled, button, [button] {
        QAccessibleEvent renamed(button, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    });
}

void tellOpenPage(QToolBox *pages)
{
    pages->setProperty(pageHeadingsProperty, true);
    QObject::connect(pages, &QToolBox::currentChanged, pages, [pages] {
        for (QAbstractButton *heading : pageHeadings(*pages)) {
            QAccessibleEvent renamed(heading, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    });
}

void tellToolTipChanges(QWidget *widget)
{
    static constexpr const char *tellerName = "readerToolTipTeller";
    if (widget->findChild<ToolTipTeller *>(QLatin1String(tellerName), Qt::FindDirectChildrenOnly))
        return;
    auto *teller = new ToolTipTeller(widget);
    teller->setObjectName(QLatin1String(tellerName));
    widget->installEventFilter(teller);
}

void tellKey(QAbstractButton *button, const QKeySequence &key)
{
    button->setProperty(toolKeyProperty, QVariant::fromValue(key));
}

void readAsLink(QLabel *label)
{
    label->setProperty(linkProperty, true);
}

void showText(QWidget *widget, const QString &text)
{
    const QVariant before = widget->property(shownTextProperty);
    if (before.isValid() && before.toString() == text)
        return;
    widget->setProperty(shownTextProperty, text);
    widget->setProperty(shownTextCaretProperty, 0);
    if (!before.isValid() || !QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent replaced(widget, 0, before.toString(), text);
    QAccessible::updateAccessibility(&replaced);
    QAccessibleTextCursorEvent moved(widget, 0);
    QAccessible::updateAccessibility(&moved);
}

} // namespace ReaderRoles
