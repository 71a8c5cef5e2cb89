#include "widgets/textdirectionstyle.h"

#include "reportdoc/textmetrics.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextDocument>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTextOption>

#include <algorithm>
#include <functional>
#include <utility>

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

// Whether the style has given the object what the mark names already; marks it as given.
bool styleMarkedAlready(QObject &object, const char *mark)
{
    if (object.property(mark).toBool())
        return true;
    object.setProperty(mark, true);
    return false;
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
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        showStartOfFilledText(*line);
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget))
        drawScriptInOneFace(*widget);
    auto *box = qobject_cast<QPlainTextEdit *>(widget);
    static const char *const following = "kelvoraFollowsTextDirection";
    if (!box || box->property(following).toBool())
        return;
    box->setProperty(following, true);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] { followTextDirection(*box); });
    followTextDirection(*box);
}

// A line box keeps its caret after the text it is given, so a text longer than the box shows its end.
// A text the program puts in a box that has no focus shows from its start instead; the caret goes back
// after the text, where Qt keeps it, as soon as the box is typed in or takes the focus otherwise than
// by a click or Tab (which place or select as they do), so that typing goes on where it always did.
namespace {

class FilledTextStart final : public QObject
{
public:
    explicit FilledTextStart(QLineEdit &line) : QObject(&line), m_line(line)
    {
        connect(&line, &QLineEdit::textEdited, this, [this] { m_edited = true; });
        connect(&line, &QLineEdit::textChanged, this, [this] { textChanged(); });
        line.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_line && m_atStart && (m_line.hasSelectedText() || m_line.cursorPosition() != 0))
            m_atStart = false; // the program placed the caret or selected since (a completion)
        if (watched == &m_line && m_atStart) {
            const auto *focus = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent *>(event) : nullptr;
            if (event->type() == QEvent::KeyPress
                || (focus && focus->reason() != Qt::MouseFocusReason && focus->reason() != Qt::TabFocusReason
                    && focus->reason() != Qt::BacktabFocusReason)) {
                m_atStart = false;
                m_line.setCursorPosition(int(m_line.text().size()));
            } else if (event->type() == QEvent::MouseButtonPress || focus) {
                m_atStart = false;
            }
        }
        return false;
    }

private:
    void textChanged()
    {
        const bool typed = std::exchange(m_edited, false);
        if (typed || m_line.hasFocus() || m_line.text().isEmpty())
            return;
        m_line.setCursorPosition(0);
        m_atStart = true;
    }

    QLineEdit &m_line;
    bool m_edited = false;
    bool m_atStart = false;
};

} // namespace

void TextDirectionStyle::showStartOfFilledText(QLineEdit &line)
{
    if (!styleMarkedAlready(line, "kelvoraShowsFilledTextStart"))
        new FilledTextStart(line);
}

// A text box draws its text in its font: a text of a script that font would draw in several faces
// gets a font that draws it in one while the box holds it, and the box's own font back after. A
// multi-line box (a note, an address) takes it for its whole text, whose other letters keep the
// box's face where the font puts the script's face after it, and come from it as a stand-in where
// the script's face goes first.
namespace {

class ScriptFaceBox final : public QObject
{
public:
    // box: the box's widget; text: what it holds. The caller calls fitFont when the text changes.
    ScriptFaceBox(QWidget &box, std::function<QString()> text)
        : QObject(&box), m_box(box), m_text(std::move(text)), m_own(box.font()), m_ownSet(box.testAttribute(Qt::WA_SetFont))
    {
        box.installEventFilter(this);
        fitFont();
    }

    void fitFont()
    {
        const QFont wanted = ReportDoc::fontDrawingScriptInOneFace(m_own, m_text());
        if (wanted == m_box.font() && wanted.families() == m_box.font().families())
            return;
        m_setting = true;
        // Back to the box's own font: an inherited one is inherited again, so that it follows the window.
        m_box.setFont(wanted == m_own && !m_ownSet ? QFont() : wanted);
        if (auto *line = qobject_cast<QLineEdit *>(&m_box))
            keepHeight(*line, QFontMetrics(wanted).height() - QFontMetrics(m_own).height());
        m_setting = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A font the program or the window gives the box is its own from then on.
        if (watched == &m_box && event->type() == QEvent::FontChange && !m_setting) {
            m_own = m_box.font();
            m_ownSet = m_box.testAttribute(Qt::WA_SetFont);
            fitFont();
        }
        return false;
    }

private:
    // A face put before the font has taller lines (room for the script's marks): a one-line box
    // keeps its height, its text's line reaching as far into the margins above and below as it is
    // taller, so that the form does not move when a name of that script is typed and the text keeps
    // its place.
    void keepHeight(QLineEdit &line, int taller)
    {
        taller = std::max(taller, 0);
        const QMargins lift(0, taller / 2, 0, taller - taller / 2);
        line.setTextMargins(line.textMargins() + m_lift - lift);
        m_lift = lift;
    }

    QWidget &m_box;
    std::function<QString()> m_text;
    QFont m_own;
    bool m_ownSet;
    QMargins m_lift; // taken from a one-line box's text margins
    bool m_setting = false;
};

} // namespace

void TextDirectionStyle::drawScriptInOneFace(QWidget &box)
{
    if (styleMarkedAlready(box, "kelvoraDrawsScriptInOneFace"))
        return;
    if (auto *line = qobject_cast<QLineEdit *>(&box)) {
        auto *fitting = new ScriptFaceBox(box, [line] { return line->text(); });
        QObject::connect(line, &QLineEdit::textChanged, fitting, &ScriptFaceBox::fitFont);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(&box)) {
        auto *fitting = new ScriptFaceBox(box, [plain] { return plain->toPlainText(); });
        QObject::connect(plain, &QPlainTextEdit::textChanged, fitting, &ScriptFaceBox::fitFont);
    } else if (auto *rich = qobject_cast<QTextEdit *>(&box)) {
        auto *fitting = new ScriptFaceBox(box, [rich] { return rich->toPlainText(); });
        QObject::connect(rich, &QTextEdit::textChanged, fitting, &ScriptFaceBox::fitFont);
    }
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
    if (const auto *entry = element == CE_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem *>(option) : nullptr) {
        // An entry of a drop-down list or menu, in its own font.
        const QFont font = ReportDoc::fontDrawingScriptInOneFace(entry->font, entry->text);
        if (font.families() != entry->font.families()) {
            QStyleOptionMenuItem scripted(*entry);
            scripted.font = font;
            QProxyStyle::drawControl(element, &scripted, painter, widget);
            return;
        }
    }
    const auto *item = element == CE_ItemViewItem ? qstyleoption_cast<const QStyleOptionViewItem *>(option) : nullptr;
    if (item && !item->text.isEmpty()) {
        const QFont font = ReportDoc::fontDrawingScriptInOneFace(item->font, item->text);
        if (font.families() != item->font.families()) {
            QStyleOptionViewItem scripted(*item);
            scripted.font = font;
            drawControl(element, &scripted, painter, widget);
            return;
        }
    }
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

void TextDirectionStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                                      const QString &text, QPalette::ColorRole textRole) const
{
    const QFont font = ReportDoc::fontDrawingScriptInOneFace(painter->font(), text);
    if (font.families() == painter->font().families()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    painter->save();
    painter->setFont(font);
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    painter->restore();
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
    QRect rect = proxy()->subElementRect(SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
    // A list lays an entry out as wide as its text, wider than the list where the list is narrow: a
    // text in the other direction is cut to what shows, so that its start stays in view and its end
    // goes with "…", as a text in the list's direction loses its end at the edge.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        rect = rect.intersected(view->viewport()->rect().adjusted(margin, 0, -margin, 0));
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
