/*
 * Runs a modal window for one text. EditMemo builds the dialog, runs it and copies the text back
 * only when the OK handler has set m_result. A key filter on the edit box turns Enter into a click
 * of the same OK button, so both ways of confirming run one handler.
 */
#include "widgets/frmmemo.h"
#include "names/namebuilder.h"
#include "platform/twips.h"
#include "widgets/smalldialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMemo::frmMemo(const QString &text, const QString &labelCaption) : m_text(text)
{
    setObjectName(QStringLiteral("frmMemo"));
    setWindowTitle(QStringLiteral("Edit ") + labelCaption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(labelCaption, this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo->setPlainText(text);
    txtMemo->installEventFilter(this);
    lblCaption->setBuddy(txtMemo);
    layout->addWidget(txtMemo, 1);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Centred);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] {
        m_text = NameBuilder::trimBlanks(txtMemo->toPlainText());
        m_result = true;
        accept();
    });
    // At 96 dpi, 8505 by 3990 twips come to 567 by 266 pixels.
    resize(Twips(8505).wholePixels(Twips::screenDpi), Twips(3990).wholePixels(Twips::screenDpi));

    QTextCursor cursor = txtMemo->textCursor();
    // A text beginning with "<New" is selected whole, so that typing replaces it. textCursor()
    // returns a copy, which takes effect only through setTextCursor.
    if (text.startsWith(QLatin1String("<New"))) {
        cursor.select(QTextCursor::Document);
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    txtMemo->setTextCursor(cursor);
    txtMemo->setFocus();
}

bool frmMemo::eventFilter(QObject *watched, QEvent *event)
{
    // The edit box would itself take Enter as a line break, so the key is caught first; returning
    // true keeps the box from handling it as well.
    if (watched == txtMemo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                txtMemo->insertPlainText(QStringLiteral("\n"));
            else
                cmdButton[0]->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmMemo::EditMemo(QString &Text, const QString &LabelCaption)
{
    frmMemo dialog(Text, LabelCaption);
    dialog.exec();
    if (dialog.m_result)
        Text = dialog.m_text;
    return dialog.m_result;
}
