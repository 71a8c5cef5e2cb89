#include "widgets/readernames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextDocument>

namespace {

// The layout that holds the widget itself, searched from its parent's layout down.
QLayout *holdingLayout(QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (QLayout *found = holdingLayout(item->layout(), widget))
            return found;
    }
    return nullptr;
}

QLabel *labelAt(QLayoutItem *item)
{
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

// The caption before the widget in its row, else above it; null when there is none.
QLabel *captionBeside(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    QLayout *layout = parent ? holdingLayout(parent->layout(), widget) : nullptr;
    if (!layout)
        return nullptr;
    QLabel *caption = nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        caption = qobject_cast<QLabel *>(form->labelForField(widget));
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
        caption = column > 0 ? labelAt(grid->itemAtPosition(row, column - 1)) : nullptr;
        if (!caption && row > 0)
            caption = labelAt(grid->itemAtPosition(row - 1, column));
    } else if (qobject_cast<QBoxLayout *>(layout)) {
        const int at = layout->indexOf(widget);
        caption = at > 0 ? labelAt(layout->itemAt(at - 1)) : nullptr;
    }
    // A caption names its neighbour only when it shows words and names nothing else.
    if (!caption || caption->buddy() || caption->parentWidget() != parent || !caption->pixmap().isNull()
        || ReaderNames::captionWords(caption->text()).isEmpty())
        return nullptr;
    return caption;
}

// The caption whose buddy the widget is; null when none names it.
const QLabel *buddyCaption(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    for (const QObject *child : parent->children()) {
        if (const auto *label = qobject_cast<const QLabel *>(child); label && label->buddy() == widget)
            return label;
    }
    return nullptr;
}

bool hasBuddyCaption(const QWidget *widget)
{
    return buddyCaption(widget) != nullptr;
}

// The combo box whose text part the widget is; null for any other widget.
QComboBox *comboOfTextPart(QWidget *widget)
{
    auto *combo = qobject_cast<QComboBox *>(widget->parentWidget());
    return combo && combo->lineEdit() == widget ? combo : nullptr;
}

// A grid's words where no caption shows them: its group's title, else its tab's text.
QString enclosingWords(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (const auto *group = qobject_cast<const QGroupBox *>(parent); group && !group->title().isEmpty())
            return ReaderNames::captionWords(group->title());
        const auto *stack = qobject_cast<const QStackedWidget *>(parent);
        if (const auto *tabs = stack ? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr) {
            const int index = tabs->indexOf(const_cast<QWidget *>(w));
            if (index >= 0)
                return ReaderNames::captionWords(tabs->tabText(index));
        }
    }
    return QString();
}

// The tab's text where the field is the one field of a tab page (or the page itself): a tab that
// names what its page holds names that field.
QString loneFieldTabWords(const QWidget *field)
{
    for (const QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        const auto *stack = qobject_cast<const QStackedWidget *>(parent);
        const auto *tabs = stack ? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr;
        const int index = tabs ? tabs->indexOf(const_cast<QWidget *>(w)) : -1;
        if (index < 0)
            continue;
        for (const QWidget *other : w->findChildren<QWidget *>()) {
            if (other != field && !field->isAncestorOf(other) && (other->focusPolicy() & Qt::TabFocus) && !other->isHidden()
                && !qobject_cast<const QLabel *>(other))
                return QString();
        }
        return ReaderNames::captionWords(tabs->tabText(index));
    }
    return QString();
}

// The grid whose cell the widget edits (a delegate's editor stands on the grid's viewport); null
// for any other widget.
QAbstractItemView *gridEditedBy(const QWidget *widget)
{
    const QWidget *viewport = widget->parentWidget();
    auto *view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport ? view : nullptr;
}

// A cell editor's words: the heading of the column it edits, else the grid's own name.
QString cellEditorWords(const QAbstractItemView &view)
{
    QString words;
    if (view.model() && view.currentIndex().isValid())
        words = ReaderNames::captionWords(view.model()->headerData(view.currentIndex().column(), Qt::Horizontal).toString());
    return words.isEmpty() ? view.accessibleName() : words;
}

// A tab list is named by its current tab: a reader that kept the first page's name is told the
// new one as the page changes (once for each list, however often it shows).
void tellTabListRenamed(QTabBar *tabs)
{
    constexpr const char *told = "readerTellsPageName";
    if (tabs->property(told).toBool())
        return;
    tabs->setProperty(told, true);
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [tabs] {
        QAccessibleEvent renamed(tabs, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    });
}

} // namespace

namespace ReaderNames {

void giveHiddenCaption(QWidget *field, const QString &words)
{
    auto *caption = new QLabel(captionWords(words), field->parentWidget());
    caption->setObjectName(field->objectName() + QStringLiteral("Caption"));
    caption->setBuddy(field);
    caption->hide();
}

QString captionWords(const QString &caption)
{
    QString words = caption;
    if (Qt::mightBeRichText(words))
        words.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    words.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    words.remove(QLatin1Char('&'));
    words.replace(QChar(0x01), QLatin1Char('&'));
    words = words.simplified();
    while (words.endsWith(QLatin1Char(':')))
        words.chop(1);
    return words.trimmed();
}

void nameOnShowing(QWidget *widget)
{
    if (widget->isWindow() || widget->window()->windowType() == Qt::Popup || !(widget->focusPolicy() & Qt::TabFocus))
        return;
    if (auto *tabs = qobject_cast<QTabBar *>(widget))
        tellTabListRenamed(tabs);
    if (auto *area = qobject_cast<QScrollArea *>(widget)) {
        if (area->widget())
            area->setFocusPolicy(Qt::NoFocus);
        return;
    }
    // A grid's cell editor, made anew for each edit, is named by the column it edits.
    if (const QAbstractItemView *view = gridEditedBy(widget); view && !qobject_cast<QAbstractButton *>(widget)) {
        if (const QString words = cellEditorWords(*view); !words.isEmpty())
            widget->setAccessibleName(words);
        return;
    }
    if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) || !widget->accessibleName().isEmpty())
        return;
    if (qobject_cast<QAbstractItemView *>(widget)) {
        QString words;
        if (QLabel *caption = captionBeside(widget))
            words = captionWords(caption->text());
        if (const QLabel *caption = buddyCaption(widget); words.isEmpty() && caption)
            words = captionWords(caption->text());
        if (words.isEmpty())
            words = enclosingWords(widget);
        if (!words.isEmpty())
            widget->setAccessibleName(words);
        return;
    }
    // The text part of an editable combo box takes the focus on its own to a reader: it is named as
    // its box is (the box shows after its parts, so it is named first).
    if (QComboBox *combo = comboOfTextPart(widget)) {
        nameOnShowing(combo);
        const QLabel *caption = buddyCaption(combo);
        const QString words = caption ? captionWords(caption->text()) : combo->accessibleName();
        if (!words.isEmpty())
            widget->setAccessibleName(words);
        return;
    }
    if (hasBuddyCaption(widget))
        return;
    if (QLabel *caption = captionBeside(widget))
        caption->setBuddy(widget);
    else if (const QString words = loneFieldTabWords(widget); !words.isEmpty())
        widget->setAccessibleName(words);
}

} // namespace ReaderNames
