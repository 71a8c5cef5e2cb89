#include "widgets/textdirectionstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QStyleOptionViewItem>
#include <QTextOption>

namespace {

// The direction of a text's first strong letter; a text without one goes as the window goes.
Qt::LayoutDirection ownTextDirection(const QString &text, Qt::LayoutDirection window)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return window;
}

} // namespace

TextDirectionStyle::TextDirectionStyle() = default;

void TextDirectionStyle::install()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || dynamic_cast<TextDirectionStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new TextDirectionStyle);
}

void TextDirectionStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    auto *box = qobject_cast<QPlainTextEdit *>(widget);
    static const char *const following = "kelvoraFollowsTextDirection";
    if (!box || box->property(following).toBool())
        return;
    box->setProperty(following, true);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] { followTextDirection(*box); });
    followTextDirection(*box);
}

// A plain text box lays its lines out in the window's direction and aligns them all alike: its
// text's first strong letter sets both instead, flush right for a Hebrew text.
void TextDirectionStyle::followTextDirection(QPlainTextEdit &box)
{
    QTextDocument *document = box.document();
    const Qt::LayoutDirection direction = ownTextDirection(document->toPlainText(), box.layoutDirection());
    QTextOption option = document->defaultTextOption();
    const Qt::Alignment alignment = (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    if (option.textDirection() == direction && option.alignment() == alignment)
        return;
    option.setTextDirection(direction);
    option.setAlignment(alignment);
    document->setDefaultTextOption(option);
}

void TextDirectionStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if ((element == CE_ToolBoxTab && option->state.testFlag(State_HasFocus))
        || (element == CE_ShapedFrame && option->state.testFlag(State_HasFocus) && qobject_cast<const QAbstractItemView *>(widget))) {
        QProxyStyle::drawControl(element, option, painter, widget);
        drawFocusFrame(*option, element == CE_ToolBoxTab ? 1 : 0, painter, widget);
        return;
    }
    const auto *item = element == CE_ItemViewItem ? qstyleoption_cast<const QStyleOptionViewItem *>(option) : nullptr;
    if (!item || item->text.isEmpty() || ownTextDirection(item->text, item->direction) == item->direction) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The cell as the window lays it out without its text, then the text in its own direction
    // where the cell's text goes.
    QStyleOptionViewItem bare(*item);
    bare.text.clear();
    QProxyStyle::drawControl(element, &bare, painter, widget);
    drawItemViewText(*item, painter, widget);
}

// The focus frame around the whole of a widget that draws none of its own where the keyboard's
// focus is: a page heading of the navigation bar, a grid (an empty one shows no current cell).
void TextDirectionStyle::drawFocusFrame(const QStyleOption &option, int inset, QPainter *painter, const QWidget *widget) const
{
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(option);
    frame.state |= State_KeyboardFocusChange;
    frame.rect = option.rect.adjusted(inset, inset, -inset, -inset);
    frame.backgroundColor = option.palette.color(QPalette::Window);
    proxy()->drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
}

void TextDirectionStyle::drawItemViewText(const QStyleOptionViewItem &item, QPainter *painter, const QWidget *widget) const
{
    const int margin = proxy()->pixelMetric(PM_FocusFrameHMargin, &item, widget) + 1;
    const QRect rect = proxy()->subElementRect(SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
    if (rect.isEmpty())
        return;
    const bool wraps = item.features.testFlag(QStyleOptionViewItem::WrapText);
    QTextOption layout;
    layout.setTextDirection(ownTextDirection(item.text, item.direction));
    layout.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment) | Qt::AlignAbsolute);
    layout.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
    QString text = item.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (!wraps && !text.contains(QChar::LineSeparator))
        text = QFontMetrics(item.font).elidedText(text, item.textElideMode, rect.width());

    QPalette::ColorGroup group = item.state.testFlag(State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !item.state.testFlag(State_Active))
        group = QPalette::Inactive;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, item.state.testFlag(State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->drawText(QRectF(rect), text, layout);
    painter->restore();
}
