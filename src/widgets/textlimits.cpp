#include "widgets/textlimits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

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

} // namespace TextLimits
