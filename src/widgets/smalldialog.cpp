#include "widgets/smalldialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace SmallDialog {

QVBoxLayout *setUp(QDialog *dialog, const QString &objectName, Qt::WindowType kind)
{
    dialog->setObjectName(objectName);
    dialog->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

void addOkCancel(QDialog *dialog, QBoxLayout *layout, QPushButton *(&buttons)[2], RowAlignment alignment)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QPushButton(captions[i], dialog);
        buttons[i]->setObjectName(QStringLiteral("cmdButton(%1)").arg(i));
        row->addWidget(buttons[i]);
    }
    if (alignment == RowAlignment::Centred)
        row->addStretch();
    layout->addLayout(row);
    buttons[0]->setDefault(true);
    QObject::connect(buttons[1], &QPushButton::clicked, dialog, &QDialog::reject);
}

void enableWhileFilled(QPushButton *button, QLineEdit *box)
{
    button->setEnabled(!box->text().trimmed().isEmpty());
    QObject::connect(box, &QLineEdit::textChanged, button, [button](const QString &text) { button->setEnabled(!text.trimmed().isEmpty()); });
}

} // namespace SmallDialog
