#include "widgets/textlimits.h"

#include "platform/localetext.h"
#include "schema/schema.h"
#include "widgets/notices.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

namespace {

// Pastes into a limited box as the box itself would, and tells the user when the text did not fit.
class LimitedPaste final : public QObject
{
public:
    LimitedPaste(QLineEdit *edit, QString field) : QObject(edit), m_edit(edit), m_field(std::move(field))
    {
        edit->installEventFilter(this);
        // An editable combo box keeps the focus for its text box and hands it the keys itself.
        if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()); combo && combo->lineEdit() == edit) {
            m_keys = combo;
            combo->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((watched != m_edit && watched != m_keys) || m_edit->isReadOnly())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (event->type() == QEvent::ContextMenu && watched == m_edit) {
            showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The box's own menu, its Paste told as the keys' is. The entry is known by its key, which its
    // caption names in every language.
    void showMenu(const QPoint &where)
    {
        QPointer<QMenu> menu = m_edit->createStandardContextMenu();
        const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *action : menu->actions()) {
            if (action->text().endsWith(pasteKey)) {
                disconnect(action, &QAction::triggered, m_edit, nullptr);
                connect(action, &QAction::triggered, this, &LimitedPaste::paste);
            }
        }
        menu->exec(where);
        delete menu;
    }

    void paste()
    {
        const QString clip = QGuiApplication::clipboard()->text();
        const qsizetype kept = m_edit->text().size() - m_edit->selectedText().size();
        const bool cut = kept + clip.size() > m_edit->maxLength();
        m_edit->paste();
        if (cut)
            Notices::inform(QStringLiteral("The text pasted into ") + m_field + QStringLiteral(" was cut to ")
                            + LocaleText::number(m_edit->maxLength())
                            + QStringLiteral(" characters, as many as the field holds."));
    }

    QLineEdit *m_edit;
    QWidget *m_keys = nullptr; // the combo box the text box belongs to
    QString m_field;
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
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        const QString text = edit->toPlainText();
        const QString whole = withoutHalfCharacters(text.left(maxLength));
        if (whole.size() == text.size())
            return;
        edit->setPlainText(whole);
        edit->moveCursor(QTextCursor::End);
    });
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
    new LimitedPaste(edit, field);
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
