/*
 * Builds and runs a small fixed-size dialog that gathers the settings of one text export. The
 * caller opens it with showModal and, once that returns, reads Cancelled and the input widgets
 * directly. OK goes through okClicked and the other ways out through reject; both set Cancelled
 * before QDialog hides the window. A process-wide driver function, when one is set, works the
 * dialog instead of the modal loop.
 */
#include "report_ui/frmtextexportoptions.h"

#include "platform/prompts.h"
#include "platform/userfolders.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The static lives inside the function, so it is built on first use and shared by every dialog in
// the process. An empty function means that no driver is set.
std::function<void(frmTextExportOptions &)> &driver()
{
    static std::function<void(frmTextExportOptions &)> instance;
    return instance;
}

QLabel *tag(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit *exportTextBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

} // namespace

frmTextExportOptions::frmTextExportOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextExportOptions"));
    setWindowTitle(QStringLiteral("Text Export Options"));
    // A fixed tool window without control box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The array indexes run against the rows: index 2 labels the top row and index 0 the third.
    lblTag[2] = tag(QStringLiteral("lblTag(2)"), QStringLiteral("File Name"), this);
    lblTag[1] = tag(QStringLiteral("lblTag(1)"), QStringLiteral("Field Delimiter"), this);
    lblTag[0] = tag(QStringLiteral("lblTag(0)"), QStringLiteral("Page Delimiter"), this);
    txtFileName = exportTextBox(QStringLiteral("txtFileName"), this);
    btnOpen = new QPushButton(QStringLiteral("..."), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setAccessibleName(QStringLiteral("Choose File")); // "..." says nothing to a reader
    // With auto-default off, OK stays the default button while this one has the focus, so Enter
    // does not open the file prompt.
    btnOpen->setAutoDefault(false);
    btnOpen->setFixedWidth(btnOpen->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    txtFieldDelimiter = exportTextBox(QStringLiteral("txtFieldDelimiter"), this);
    txtPageDelimiter = exportTextBox(QStringLiteral("txtPageDelimiter"), this);
    chkSuppressBlank = new QCheckBox(QStringLiteral("Suppress Blank Lines"), this);
    chkSuppressBlank->setObjectName(QStringLiteral("chkSuppressBlank"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // The file name starts empty, and textChanged fires only on a change, so the disabled state
    // must be set by hand here.
    btnOK->setEnabled(false);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(lblTag[2], 0, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(2);
    fileRow->addWidget(txtFileName, 1);
    fileRow->addWidget(btnOpen);
    grid->addLayout(fileRow, 0, 1);
    grid->addWidget(lblTag[1], 1, 0);
    grid->addWidget(txtFieldDelimiter, 1, 1);
    grid->addWidget(lblTag[0], 2, 0);
    grid->addWidget(txtPageDelimiter, 2, 1);
    grid->addWidget(chkSuppressBlank, 3, 1);
    grid->setColumnMinimumWidth(1, 250);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QList<QWidget *> order = {txtFileName, btnOpen, txtFieldDelimiter, txtPageDelimiter, chkSuppressBlank, btnOK, btnCancel};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Trimming serves the test alone: three spaces keep OK disabled, while " a.txt" enables it and
    // keeps its leading space. A path set by browse passes through here too.
    connect(txtFileName, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnOK->setEnabled(!text.trimmed().isEmpty()); });
    connect(btnOpen, &QPushButton::clicked, this, &frmTextExportOptions::browse);
    connect(btnOK, &QPushButton::clicked, this, &frmTextExportOptions::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &frmTextExportOptions::reject);
}

void frmTextExportOptions::setDriver(std::function<void(frmTextExportOptions &)> driverFunction)
{
    driver() = std::move(driverFunction);
}

void frmTextExportOptions::showModal()
{
    // With a driver set, exec() is skipped and the driver runs straight through on the shown
    // dialog. Passing nullptr to setDriver empties the function, which leads back to exec().
    if (driver()) {
        show();
        driver()(*this);
        if (isVisible()) // a driver that left it open cancels it
            reject();
        return;
    }
    exec();
}

void frmTextExportOptions::browse()
{
    // An exception must not escape from a slot into Qt's event loop, so it is reported here and
    // the dialog stays open.
    try {
        const QString path = Prompts::current().saveFile(QStringLiteral("Export to Text"), documentsFolder(),
                                                         QStringLiteral("Text Files (*.txt);;All Files (*.*)"), false);
        // An empty path leaves the typed name as it was.
        if (!path.isEmpty())
            txtFileName->setText(path);
    } catch (const std::exception &error) {
        Notices::tellFailure(QStringLiteral("An error has occurred : "), error, Prompts::Icon::Warning);
    }
}

void frmTextExportOptions::okClicked()
{
    // Set before accept(), which hides the dialog and emits its signals, so whoever reacts to them
    // already sees the right value.
    Cancelled = false;
    accept();
}

// QDialog calls this virtual method for Escape and for closing the window as well, so those count
// as cancelled just like the Cancel button.
void frmTextExportOptions::reject()
{
    Cancelled = true;
    QDialog::reject();
}
