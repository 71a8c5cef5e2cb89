#include "widgets/textlimits.h"

#include "platform/localetext.h"
#include "schema/schema.h"
#include "widgets/notices.h"
#include "widgets/readernames.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

namespace {

// A box of several lines holds no more than its limit: what typing or an insertion puts beyond it is
// cut off. It remembers that it cut, for the watch below.
class PlainTextLimit final : public QObject
{
public:
    PlainTextLimit(QPlainTextEdit *edit, int maxLength) : QObject(edit), m_edit(edit), m_maxLength(maxLength)
    {
        connect(edit, &QPlainTextEdit::textChanged, this, &PlainTextLimit::cut);
    }
    int maxLength() const { return m_maxLength; }
    // Whether it cut the text since the last call.
    bool takeCut() { return std::exchange(m_cut, false); }

private:
    void cut()
    {
        const QString text = m_edit->toPlainText();
        const QString whole = TextLimits::withoutHalfCharacters(text.left(m_maxLength));
        if (whole.size() == text.size())
            return;
        m_cut = true;
        m_edit->setPlainText(whole);
        m_edit->moveCursor(QTextCursor::End);
    }

    QPlainTextEdit *m_edit;
    int m_maxLength;
    bool m_cut = false;
};

// Text coming into a limited box other than key by key: a paste by the keys or the box's menu, the
// window system's selection by the middle button, a drop. The box takes it as it would, cut to its
// limit, and the user is told once when it was cut.
class LimitedInsertion : public QObject
{
public:
    LimitedInsertion(QWidget *box, QWidget *surface, std::function<QString()> field)
        : QObject(box), m_box(box), m_surface(surface), m_field(std::move(field))
    {
        box->installEventFilter(this);
        if (surface != box)
            surface->installEventFilter(this);
        // An editable combo box keeps the focus for its text box and hands it the keys itself.
        if (auto *combo = qobject_cast<QComboBox *>(box->parentWidget()); combo && combo->lineEdit() == box) {
            m_keys = combo;
            combo->installEventFilter(this);
        }
    }

protected:
    virtual bool readOnly() const = 0;
    virtual int maxLength() const = 0;
    virtual QMenu *standardMenu(const QPoint &where) = 0;
    virtual void paste() = 0;
    // Runs an insertion of the text as the box does it; whether the box had to cut it. replacing:
    // the text takes the place of the box's selection.
    virtual bool cutWhileInserting(const QString &incoming, bool replacing, const std::function<void()> &insert) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the events that bring text in ask the box anything: others come while the box is being
        // destroyed, when it is no longer the box it was.
        const QEvent::Type type = event->type();
        const bool bringsText = type == QEvent::KeyPress || type == QEvent::ContextMenu || type == QEvent::MouseButtonRelease
                                || type == QEvent::Drop;
        if (!bringsText || m_resending || (watched != m_box && watched != m_surface && watched != m_keys) || readOnly())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
            if (watched != m_surface || m_surface == m_box) {
                if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
                    pasteTold();
                    return true;
                }
            }
            break;
        case QEvent::ContextMenu:
            if (watched == m_surface) {
                showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (watched == m_surface && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
                && QGuiApplication::clipboard()->supportsSelection()) {
                resendTold(watched, event, QGuiApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            break;
        case QEvent::Drop: {
            const auto *drop = static_cast<QDropEvent *>(event);
            // A drop from the box itself moves or copies its own text, which fits.
            if (watched == m_surface && drop->mimeData()->hasText() && drop->source() != m_box && drop->source() != m_surface) {
                resendTold(watched, event, drop->mimeData()->text());
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The box's own menu, its Paste told as the keys' is. The entry is known by its key, which its
    // caption names in every language.
    void showMenu(const QPoint &where)
    {
        QPointer<QMenu> menu = standardMenu(m_surface->mapFromGlobal(where));
        const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *action : menu->actions()) {
            if (action->text().endsWith(pasteKey)) {
                disconnect(action, &QAction::triggered, m_box, nullptr);
                connect(action, &QAction::triggered, this, &LimitedInsertion::pasteTold);
            }
        }
        menu->exec(where);
        delete menu;
    }

    void pasteTold()
    {
        if (cutWhileInserting(QGuiApplication::clipboard()->text(), true, [this] { paste(); }))
            tell();
    }

    // The event handled by the box as it comes (this watch stands aside meanwhile).
    void resendTold(QObject *watched, QEvent *event, const QString &incoming)
    {
        const bool cut = cutWhileInserting(incoming, false, [&] {
            m_resending = true;
            QCoreApplication::sendEvent(watched, event);
            m_resending = false;
        });
        if (cut)
            tell();
    }

    void tell()
    {
        Notices::inform(QStringLiteral("The text pasted into ") + m_field() + QStringLiteral(" was cut to ")
                        + LocaleText::number(maxLength()) + QStringLiteral(" characters, as many as the field holds."));
    }

    QWidget *m_box;
    QWidget *m_surface; // where the mouse and drops go: the box, or the viewport of a box that scrolls
    QWidget *m_keys = nullptr; // the combo box the text box belongs to
    std::function<QString()> m_field;
    bool m_resending = false;
};

class LimitedLineInsertion final : public LimitedInsertion
{
public:
    LimitedLineInsertion(QLineEdit *edit, std::function<QString()> field) : LimitedInsertion(edit, edit, std::move(field)), m_edit(edit) {}

protected:
    bool readOnly() const override { return m_edit->isReadOnly(); }
    int maxLength() const override { return m_edit->maxLength(); }
    QMenu *standardMenu(const QPoint &) override { return m_edit->createStandardContextMenu(); }
    void paste() override { m_edit->paste(); }
    bool cutWhileInserting(const QString &incoming, bool replacing, const std::function<void()> &insert) override
    {
        const qsizetype kept = m_edit->text().size() - (replacing ? m_edit->selectedText().size() : 0);
        const bool cut = kept + incoming.size() > m_edit->maxLength();
        insert();
        return cut;
    }

private:
    QLineEdit *m_edit;
};

class LimitedPlainTextInsertion final : public LimitedInsertion
{
public:
    LimitedPlainTextInsertion(QPlainTextEdit *edit, PlainTextLimit *limit, std::function<QString()> field)
        : LimitedInsertion(edit, edit->viewport(), std::move(field)), m_edit(edit), m_limit(limit)
    {
    }

protected:
    bool readOnly() const override { return m_edit->isReadOnly(); }
    int maxLength() const override { return m_limit->maxLength(); }
    QMenu *standardMenu(const QPoint &where) override { return m_edit->createStandardContextMenu(where); }
    void paste() override { m_edit->paste(); }
    bool cutWhileInserting(const QString &, bool, const std::function<void()> &insert) override
    {
        m_limit->takeCut();
        insert();
        return m_limit->takeCut();
    }

private:
    QPlainTextEdit *m_edit;
    PlainTextLimit *m_limit;
};

// A grid column's cells edited in text boxes that hold at most what the table's column holds.
class ColumnLimitedDelegate final : public QStyledItemDelegate
{
public:
    ColumnLimitedDelegate(QString field, QString table, QString column, QObject *parent)
        : QStyledItemDelegate(parent), m_field(std::move(field)), m_table(std::move(table)), m_column(std::move(column))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        TextLimits::limitEditorToColumn(editor, m_field, m_table, m_column);
        return editor;
    }

private:
    QString m_field;
    QString m_table;
    QString m_column;
};

} // namespace

namespace TextLimits {

QString withoutHalfCharacters(const QString &text)
{
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            whole += c;
            whole += text.at(++i);
        } else if (!c.isSurrogate()) {
            whole += c;
        }
    }
    return whole;
}

void limit(QLineEdit *edit, int maxLength)
{
    edit->setMaxLength(maxLength);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString whole = withoutHalfCharacters(text);
        if (whole.size() == text.size())
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(whole);
        edit->setCursorPosition(qMin(cursor, int(whole.size())));
    });
}

void limit(QPlainTextEdit *edit, int maxLength)
{
    new PlainTextLimit(edit, maxLength);
}

void limit(QPlainTextEdit *edit, int maxLength, const QString &field)
{
    new LimitedPlainTextInsertion(edit, new PlainTextLimit(edit, maxLength), [field] { return field; });
}

void limitToColumn(QPlainTextEdit *edit, const QString &field, const QString &table, const QString &column)
{
    const int length = Schema::columnLength(table, column);
    if (length > 0)
        limit(edit, length, field);
}

void limitToColumn(QLineEdit *edit, const QString &field, const QString &table, const QString &column)
{
    const int length = Schema::columnLength(table, column);
    if (length > 0)
        limit(edit, length, field);
}

void limit(QLineEdit *edit, int maxLength, const QString &field)
{
    limit(edit, maxLength);
    new LimitedLineInsertion(edit, [field] { return field; });
}

void limit(QLineEdit *edit, int maxLength, const QLabel *caption)
{
    limit(edit, maxLength);
    new LimitedLineInsertion(edit, [caption = QPointer<const QLabel>(caption)] {
        return caption ? ReaderNames::captionWords(caption->text()) : QString();
    });
}

void limitEditorToColumn(QWidget *editor, const QString &field, const QString &table, const QString &column)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        limitToColumn(line, field, table, column);
}

void limitColumn(QAbstractItemView *view, int viewColumn, const QString &field, const QString &table, const QString &column)
{
    view->setItemDelegateForColumn(viewColumn, new ColumnLimitedDelegate(field, table, column, view));
}

} // namespace TextLimits
