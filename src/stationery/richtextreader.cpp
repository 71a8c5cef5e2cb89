#include "stationery/richtextreader.h"

#include "stationery/richtextcontrol.h"
#include "widgets/readertext.h"

#include <QAccessibleWidget>
#include <QGraphicsView>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// The document's text as a reader counts it: one character per caret position, a paragraph's end
// (and a table's or a cell's edge) a line break; the last paragraph's end is no character.
QString richTextReaderText(const QTextDocument &document)
{
    // The marks a document keeps where a table or a cell begins and ends (Qt's noncharacters).
    constexpr char16_t frameBegins = 0xfdd0;
    constexpr char16_t frameEnds = 0xfdd1;
    QString text = document.toRawText().left(std::max(document.characterCount() - 1, 0));
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar(frameBegins) || c == QChar(frameEnds) || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

// The character attributes at the offset as a reader's text attributes ("name:value;" each).
QString richTextReaderAttributes(const QTextCharFormat &format, Qt::Alignment alignment)
{
    QStringList attributes;
    const QFont font = format.font();
    attributes << QStringLiteral("font-family:\"%1\"").arg(font.family());
    attributes << QStringLiteral("font-size:%1pt").arg(QString::number(font.pointSizeF()));
    attributes << QStringLiteral("font-weight:%1").arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
    attributes << QStringLiteral("font-style:%1").arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    attributes << QStringLiteral("text-underline-style:%1").arg(font.underline() ? QStringLiteral("solid") : QStringLiteral("none"));
    const QString align = alignment & Qt::AlignHCenter ? QStringLiteral("center")
                          : alignment & Qt::AlignRight ? QStringLiteral("right")
                          : alignment & Qt::AlignJustify ? QStringLiteral("justify")
                                                         : QStringLiteral("left");
    attributes << QStringLiteral("text-align:") + align;
    return attributes.join(QLatin1Char(';')) + QLatin1Char(';');
}

// The page of the editor: an editable text of the document being edited (the body, or the header
// or footer while that is edited).
class RichTextPageReader final : public QAccessibleWidget, public ReaderText::TextByPieces, public QAccessibleEditableTextInterface
{
public:
    RichTextPageReader(QGraphicsView *page, RichTextControl *control)
        : QAccessibleWidget(page, QAccessible::EditableText), m_control(control)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // The text interface.
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = m_control->textCursor();
        if (index != 0 || !cursor.hasSelection()) {
            *startOffset = *endOffset = 0;
            return;
        }
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    int selectionCount() const override { return m_control->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override
    {
        QTextCursor cursor = m_control->textCursor();
        cursor.clearSelection();
        m_control->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor cursor = m_control->textCursor();
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        m_control->setTextCursor(cursor);
    }
    int cursorPosition() const override { return m_control->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = m_control->textCursor();
        cursor.setPosition(clamped(position));
        m_control->setTextCursor(cursor);
    }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
    // The attributes of the character at the offset (at the end, of the one before it), over the
    // run of characters formatted alike in its paragraph.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const QTextDocument *document = m_control->textCursor().document();
        const int count = characterCount();
        const int at = std::clamp(offset, 0, std::max(count - 1, 0));
        const QTextBlock block = document->findBlock(at);
        *startOffset = *endOffset = at;
        QTextCharFormat format = block.charFormat();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.contains(at)) {
                format = fragment.charFormat();
                *startOffset = fragment.position();
                *endOffset = fragment.position() + fragment.length();
                break;
            }
        }
        return richTextReaderAttributes(format, block.blockFormat().alignment());
    }

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        QTextCursor cursor = m_control->textCursor();
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        cursor.insertText(text);
        m_control->setTextCursor(cursor);
    }

private:
    QString wholeText() const override { return richTextReaderText(*m_control->textCursor().document()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    RichTextControl *m_control;
};

QAccessibleInterface *richTextPageReaderFactory(const QString &, QObject *object)
{
    auto *page = qobject_cast<QGraphicsView *>(object);
    auto *control = page ? qobject_cast<RichTextControl *>(page->parent()) : nullptr;
    return control && control->property("readAsPage").toBool() ? new RichTextPageReader(page, control) : nullptr;
}

// Tells a reader each change of the edited text (what went, what came, where) and each move of the
// caret or the selection, as Qt's own text editors do.
class RichTextPageTeller final : public QObject
{
public:
    RichTextPageTeller(RichTextControl *control, QGraphicsView *page) : QObject(control), m_control(control), m_page(page)
    {
        m_known = current();
        m_caret = m_control->textCursor().position();
        connect(control, &RichTextControl::changed, this, [this] { tell(); });
        connect(control, &RichTextControl::caretMoved, this, [this] { tell(); });
        connect(control->document().body(), &QTextDocument::contentsChanged, this, [this] { tell(); });
    }

private:
    QString current() const { return richTextReaderText(*m_control->textCursor().document()); }

    void tell()
    {
        if (!QAccessible::isActive()) { // nothing to tell: what is known now is the text
            m_known = current();
            m_caret = m_control->textCursor().position();
            return;
        }
        const QString now = current();
        const QTextCursor cursor = m_control->textCursor();
        if (now != m_known) {
            const QString before = std::exchange(m_known, now);
            tellChange(before, now, cursor.position());
        }
        if (cursor.position() != m_caret) {
            m_caret = cursor.position();
            QAccessibleTextCursorEvent moved(m_page, m_caret);
            QAccessible::updateAccessibility(&moved);
        }
        const std::pair<int, int> selected{cursor.selectionStart(), cursor.selectionEnd()};
        if (selected != m_selected && (cursor.hasSelection() || m_selected.first != m_selected.second)) {
            QAccessibleTextSelectionEvent chosen(m_page, selected.first, selected.second);
            QAccessible::updateAccessibility(&chosen);
        }
        m_selected = selected;
    }

    // The change told as the text between what both share at their start and at their end.
    void tellChange(const QString &before, const QString &now, int caret)
    {
        qsizetype start = 0;
        while (start < before.size() && start < now.size() && before[start] == now[start])
            ++start;
        qsizetype end = 0;
        while (end < before.size() - start && end < now.size() - start && before[before.size() - 1 - end] == now[now.size() - 1 - end])
            ++end;
        const QString removed = before.mid(start, before.size() - start - end);
        const QString inserted = now.mid(start, now.size() - start - end);
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent gone(m_page, int(start), removed);
            gone.setCursorPosition(caret);
            QAccessible::updateAccessibility(&gone);
        }
        if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent came(m_page, int(start), inserted);
            came.setCursorPosition(caret);
            QAccessible::updateAccessibility(&came);
        }
    }

    RichTextControl *m_control;
    QGraphicsView *m_page;
    QString m_known;
    int m_caret = 0;
    std::pair<int, int> m_selected{0, 0};
};

} // namespace

void readRichTextPage(RichTextControl *control)
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(richTextPageReaderFactory);
    }
    auto *page = control->findChild<QGraphicsView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!page || control->property("readAsPage").toBool())
        return;
    control->setProperty("readAsPage", true);
    page->setAccessibleDescription(QStringLiteral("Tab types a tab; Ctrl+Tab leaves the page"));
    new RichTextPageTeller(control, page);
}
