#include "app/frmtip.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmTip::frmTip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QGridLayout(this);
    auto *label1 = new QLabel(QStringLiteral("Did you know..."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(cmdOK, 0, 1);
    resize(396, 229); // 5940 by 3435 twips
}
