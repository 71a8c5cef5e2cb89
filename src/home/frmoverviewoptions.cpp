/*
 * Runs a modal dialog that reads one reminder kind's window from the database, lets the user edit
 * its two number-and-unit pairs and writes them back on OK. Update is the way in: it builds the
 * dialog, has load fill it and only then enters the modal loop, so a failed read shows no dialog.
 * In each pair of controls index 0 is the upcoming side and index 1 the past side, in load as in
 * okClicked. okClicked writes to the kind that load stored, so load must come first.
 */
#include "home/frmoverviewoptions.h"

#include "app/module1_lists.h"
#include "home/model/reminders.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// The static is built on the first call and handed out by reference, so setFunction replaces the
// very object that Update tests and calls.
frmOverviewOptions::Function &installedOverviewOptionsFunction()
{
    static frmOverviewOptions::Function function;
    return function;
}

} // namespace

namespace OverviewOptions {

QString kindWord(qint32 kind)
{
    switch (kind) {
    case Reminders::HolidayCards: return QStringLiteral("Holiday Card Occasions");
    case Reminders::Anniversaries: return QStringLiteral("Anniversaries");
    case Reminders::Birthdays: return QStringLiteral("Birthdays");
    case Reminders::Tasks: return QStringLiteral("Tasks");
    default: return QString();
    }
}

QString GetIntervalName(qint32 code)
{
    // Code 0 shares its name with code 1. The units in the list carry 1, 2 and 4 as data, so a
    // stored 0 shown as "Day(s)" is written back as 1. These texts must stay the same as the ones
    // load adds to the lists, because load finds the entry by name.
    switch (code) {
    case 0:
    case 1: return QStringLiteral("Day(s)");
    case 2: return QStringLiteral("Month(s)");
    case 4: return QStringLiteral("Year(s)");
    default: return QString();
    }
}

} // namespace OverviewOptions

frmOverviewOptions::frmOverviewOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOverviewOptions"));
    setWindowTitle(QStringLiteral("Reminder Options"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // The dialog keeps to the layout's size hint, so it adapts when load sets the label texts and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < 2; ++i) {
        lblOptions[i] = new QLabel(this);
        lblOptions[i]->setObjectName(QStringLiteral("lblOptions(%1)").arg(i));
        lngNumber[i] = new QSpinBox(this);
        lngNumber[i]->setObjectName(QStringLiteral("lngNumber(%1)").arg(i));
        // A spin box goes from 0 to 99 unless told otherwise and setValue clamps to the range, so
        // a stored 120 would show as 99 and OK would write 99.
        lngNumber[i]->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        lngNumber[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // Wide enough for the longest value of the range, the minimum with its sign, plus 16
        // pixels for the frame.
        lngNumber[i]->setMinimumWidth(lngNumber[i]->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 16);
        lblOptions[i]->setBuddy(lngNumber[i]);
        cboInterval[i] = new QComboBox(this);
        cboInterval[i]->setObjectName(QStringLiteral("cboInterval(%1)").arg(i));
        layout->addWidget(lblOptions[i]);
        auto *row = new QHBoxLayout;
        row->addWidget(lngNumber[i]);
        row->addWidget(cboInterval[i]);
        row->addStretch();
        layout->addLayout(row);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdButtons[i] = new QPushButton(captions[i], this);
        cmdButtons[i]->setObjectName(QStringLiteral("cmdButtons(%1)").arg(i));
        // Push buttons in a QDialog are auto-default at first, which would let Enter in a number
        // field press one of them.
        cmdButtons[i]->setAutoDefault(false);
        buttons->addWidget(cmdButtons[i]);
    }
    layout->addLayout(buttons);
    connect(cmdButtons[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdButtons[1], &QPushButton::clicked, this, &QDialog::reject);
}

bool frmOverviewOptions::Update(qint32 OptionType)
{
    // An installed function answers in place of the whole dialog, so neither the database nor a
    // window is touched.
    if (installedOverviewOptionsFunction())
        return installedOverviewOptionsFunction()(OptionType);
    frmOverviewOptions dialog(QApplication::activeWindow());
    if (!dialog.load(OptionType))
        return false;
    dialog.exec();
    // This is the class's own result, which hides QDialog::result. It turns true only after a
    // successful write, so every other way of closing gives false.
    return dialog.result();
}

void frmOverviewOptions::setFunction(Function function)
{
    installedOverviewOptionsFunction() = std::move(function);
}

bool frmOverviewOptions::load(qint32 kind)
{
    // Kept for okClicked. The result is reset as well, so a dialog loaded again does not report an
    // earlier OK.
    m_kind = kind;
    m_result = false;
    std::optional<Reminders::Window> window;
    try {
        CDBConnection db;
        window = Reminders::readWindow(db.DBConnection(), kind);
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::Critical);
        return false;
    }
    if (!window)
        return false;
    const QString word = OverviewOptions::kindWord(kind);
    lblOptions[0]->setText(QStringLiteral("Show ") + word + QStringLiteral(" that are upcoming in:"));
    lblOptions[1]->setText(QStringLiteral("Show ") + word + QStringLiteral(" that have occurred within:"));
    const qint32 numbers[2] = {window->upcomingNumber, window->pastNumber};
    const qint32 units[2] = {window->upcomingInterval, window->pastInterval};
    for (int i = 0; i < 2; ++i) {
        // Emptied first, so that a second load does not list the units twice.
        cboInterval[i]->clear();
        cboInterval[i]->addItem(QStringLiteral("Day(s)"), 1);
        cboInterval[i]->addItem(QStringLiteral("Month(s)"), 2);
        cboInterval[i]->addItem(QStringLiteral("Year(s)"), 4);
        lngNumber[i]->setValue(numbers[i]);
        // The first item added to an empty combo box becomes current by itself. Clearing the
        // selection keeps a unit with no name, such as 3, from showing as "Day(s)" and being
        // written as 1.
        cboInterval[i]->setCurrentIndex(-1);
        const QString name = OverviewOptions::GetIntervalName(units[i]);
        if (!name.isEmpty())
            Module1::SelectComboMatch(cboInterval[i], name);
    }
    return true;
}

void frmOverviewOptions::okClicked()
{
    // No selection is passed on as nullopt, not as a unit code, so an unknown unit is never turned
    // into days.
    const auto unitOf = [](const QComboBox *combo) -> std::optional<qint32> {
        if (combo->currentIndex() < 0)
            return std::nullopt;
        return combo->currentData().toInt();
    };
    try {
        CDBConnection db;
        Reminders::writeWindow(db.DBConnection(), m_kind, lngNumber[0]->value(), unitOf(cboInterval[0]), lngNumber[1]->value(),
                               unitOf(cboInterval[1]));
    } catch (const DbError &error) {
        Notices::tellFailure(error.description(), Prompts::Icon::Critical);
        // The dialog stays open with what was typed, so the user can try again or cancel.
        return;
    }
    m_result = true;
    accept();
}
