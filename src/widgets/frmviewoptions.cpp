/*
 * Reads, edits and stores the display choices of a list, and makes the link label that stands for
 * them. The kind of list picks a set of settings keys, and reading and writing both go through
 * that one choice. The dialog is filled by load, which also remembers the kind; OK gathers the
 * controls into a Choices and writes it under that kind's keys. SetOptions ties these steps
 * together unless a replacement function is installed, which then answers in place of the dialog.
 */
#include "widgets/frmviewoptions.h"

#include "platform/settings.h"
#include "widgets/notices.h"
#include "widgets/smalldialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The settings keys of one kind of list. The grouping key is the same wherever it applies, so only
// a flag says whether it does.
struct ViewOptionsKeys
{
    Settings::Key hidePast;
    Settings::Key sort;
    bool hasGroup;
};

ViewOptionsKeys viewOptionsKeysOf(ListKind kind)
{
    if (ViewOptions::isEventsKind(kind))
        return {Settings::Keys::hidePastEvents, Settings::Keys::sortEvents, true};
    return {Settings::Keys::hidePastHolidays, Settings::Keys::sortHolidays, false};
}

// The stored whole number, or the default when the stored text is no number.
qint32 viewOptionsNumber(Settings::Key key, qint32 defaultValue)
{
    // Only a failed conversion falls back to the default; any other exception goes on to the
    // caller.
    try {
        return Settings::wholeNumber(key, defaultValue);
    } catch (const Settings::ConversionError &) {
        return defaultValue;
    }
}

bool viewOptionsTicked(Settings::Key key, bool defaultValue)
{
    // The default goes in as -1 or 0, the form in which write stores it. A stored 1 also counts as
    // ticked, while 2 does not. Widening to 64 bits first matters for the lowest 32-bit number,
    // whose absolute value does not fit in 32 bits.
    return std::abs(qint64(viewOptionsNumber(key, defaultValue ? -1 : 0))) == 1;
}

frmViewOptions::Function &installedViewOptionsFunction()
{
    // Created on first use and handed out by reference, so setFunction and SetOptions work on the
    // same object. It starts empty, which means the real dialog.
    static frmViewOptions::Function function;
    return function;
}

} // namespace

namespace ViewOptions {

bool isEventsKind(ListKind kind)
{
    // True only for the values 0 and 2: 2 & 2 gives 2 back, but 1 & 2 gives 0 and 3 & 2 gives 2,
    // neither equal to the kind.
    return (kind & 2) == kind;
}

Choices read(ListKind kind)
{
    const ViewOptionsKeys keys = viewOptionsKeysOf(kind);
    Choices choices;
    choices.hidePast = viewOptionsTicked(keys.hidePast, false);
    const qint32 sort = viewOptionsNumber(keys.sort, 0);
    // Keeps the index within the two entries that load puts in the combo box: a stored 5 or -1
    // becomes 0.
    choices.sortIndex = sort == 1 ? 1 : 0;
    if (keys.hasGroup)
        choices.group = viewOptionsTicked(Settings::Keys::groupEvents, true);
    return choices;
}

QLabel *newLink(QWidget *parent, LinkPlace place)
{
    auto *link = new QLabel(parent);
    link->setObjectName(QStringLiteral("lblViewOptions"));
    link->setCursor(Qt::PointingHandCursor);
    QFont font = QApplication::font();
    font.setPointSizeF(9.75);
    font.setBold(true);
    link->setFont(font);
    const QColor ink = QApplication::palette().color(QPalette::Active, place == LinkPlace::Band ? QPalette::HighlightedText
                                                                                                 : QPalette::Highlight);
    // The anchor makes the label emit linkActivated when clicked. Its colour is written into the
    // text here, so a later palette change does not recolour an existing link.
    link->setText(QStringLiteral("<a href=\"#\" style=\"color:%1; text-decoration:underline\">Options</a>").arg(ink.name()));
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    link->setAccessibleName(QStringLiteral("View Options")); // what it opens
    return link;
}

QLabel *addLinkRow(QBoxLayout *layout, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QLabel *link = newLink(parent);
    row->addWidget(link);
    layout->addLayout(row);
    return link;
}

void write(ListKind kind, const Choices &choices)
{
    const ViewOptionsKeys keys = viewOptionsKeysOf(kind);
    // The values go to the store in one call, so there is a single outcome to report. The grouping
    // key is left out for the other kinds, whose write must not change the events' setting.
    const Settings::Saved saved = keys.hasGroup
        ? Settings::setTexts({{keys.sort, QString::number(choices.sortIndex)},
                              {keys.hidePast, Settings::yesNoText(choices.hidePast)},
                              {Settings::Keys::groupEvents, Settings::yesNoText(choices.group)}})
        : Settings::setTexts({{keys.sort, QString::number(choices.sortIndex)}, {keys.hidePast, Settings::yesNoText(choices.hidePast)}});
    Notices::showAny(saved.failure);
}

} // namespace ViewOptions

frmViewOptions::frmViewOptions(QWidget *parent) : QDialog(parent)
{
    QVBoxLayout *layout = SmallDialog::setUp(this, QStringLiteral("frmViewOptions"));
    setWindowTitle(QStringLiteral("View Options"));

    lblSortBy = new QLabel(this);
    lblSortBy->setObjectName(QStringLiteral("lblSortBy"));
    cboSortBy = new QComboBox(this);
    cboSortBy->setObjectName(QStringLiteral("cboSortBy"));
    lblSortBy->setBuddy(cboSortBy);
    chkHide = new QCheckBox(this);
    chkHide->setObjectName(QStringLiteral("chkHide"));
    chkHide->setLayoutDirection(Qt::RightToLeft); // caption on the left
    chkGroup = new QCheckBox(QStringLiteral("Group Mitzvah Events:"), this);
    chkGroup->setObjectName(QStringLiteral("chkGroup"));
    chkGroup->setLayoutDirection(Qt::RightToLeft);

    auto *sortRow = new QHBoxLayout;
    sortRow->addWidget(lblSortBy);
    sortRow->addWidget(cboSortBy, 1);
    layout->addLayout(sortRow);
    layout->addWidget(chkHide, 0, Qt::AlignLeft);
    layout->addWidget(chkGroup, 0, Qt::AlignLeft);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Right);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
}

bool frmViewOptions::SetOptions(ListKind kind)
{
    // The installed function's answer is returned as it is; no dialog is created and nothing is
    // read or saved here.
    if (installedViewOptionsFunction())
        return installedViewOptionsFunction()(kind);
    frmViewOptions dialog(QApplication::activeWindow());
    dialog.load(kind);
    dialog.exec();
    return dialog.result();
}

void frmViewOptions::setFunction(Function function)
{
    installedViewOptionsFunction() = std::move(function);
}

void frmViewOptions::load(ListKind kind)
{
    // okClicked writes under this kind, so load must run before the dialog is shown. Resetting the
    // result and clearing the combo box let the same dialog be loaded again.
    m_kind = kind;
    m_result = false;
    const bool events = ViewOptions::isEventsKind(kind);
    cboSortBy->clear();
    if (events) {
        // The order of the entries is the meaning of sortIndex: 0 is by date, 1 by name. The
        // holiday entries below keep the same order.
        cboSortBy->addItems({QStringLiteral("Date - Event Name"), QStringLiteral("Event Name - Date")});
        lblSortBy->setText(QStringLiteral("Sort Events by:"));
        chkHide->setText(QStringLiteral("Hide Past Events:"));
    } else {
        cboSortBy->addItems({QStringLiteral("Date - Holiday Name"), QStringLiteral("Holiday Name - Date")});
        lblSortBy->setText(QStringLiteral("Sort Holidays by:"));
        chkHide->setText(QStringLiteral("Hide Past Holidays:"));
    }
    const ViewOptions::Choices choices = ViewOptions::read(kind);
    chkHide->setChecked(choices.hidePast);
    cboSortBy->setCurrentIndex(choices.sortIndex);
    chkGroup->setVisible(events);
    // The hidden box is also unticked for holidays, so no tick from an earlier load for events
    // remains.
    chkGroup->setChecked(events && choices.group);
}

void frmViewOptions::okClicked()
{
    ViewOptions::Choices choices;
    choices.hidePast = chkHide->isChecked();
    // An empty combo box reports -1, which is stored as 0, the date order.
    choices.sortIndex = qMax(0, cboSortBy->currentIndex());
    choices.group = chkGroup->isChecked();
    ViewOptions::write(m_kind, choices);
    m_result = true;
    accept();
}
