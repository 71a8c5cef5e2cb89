/*
 * Builds the controls that guest dialogs share: the filter, the filled guest lists and the OK and
 * Cancel row. GuestFilter depends on calls from its dialog: reset fills the kind box, and
 * fillValues then reads the values for whichever kind is chosen. Both list fillers split the
 * entries into texts and ids with the same helper and differ in where the ids end up, in the
 * list's rows or with the caller.
 */
#include "events/guestlists.h"

#include "widgets/keyedlist.h"
#include "widgets/readernames.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

GuestFilter::GuestFilter(const QString &caption, QWidget *dialog)
{
    m_caption = new QLabel(caption, dialog);
    m_caption->setObjectName(QStringLiteral("lblFilter"));
    m_kind = new QComboBox(dialog);
    m_kind->setObjectName(QStringLiteral("cboFilterBy"));
    // With a buddy set, an & shortcut in the caption moves the focus to the kind box.
    m_caption->setBuddy(m_kind);
    m_equals = new QLabel(QStringLiteral("="), dialog);
    m_equals->setObjectName(QStringLiteral("lblEquals"));
    m_value = new QComboBox(dialog);
    m_value->setObjectName(QStringLiteral("cboFilterValue"));
    m_value->setEditable(true);
    // Otherwise Enter would add a typed text to the box, which is meant to list only what
    // filterValues returned.
    m_value->setInsertPolicy(QComboBox::NoInsert);
    // The "=" before it names nothing a reader can say.
    ReaderNames::giveHiddenCaption(m_value, QStringLiteral("Equals"));
}

QHBoxLayout *GuestFilter::makeRow() const
{
    // The row has no parent yet; the caller must add it to a layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->addWidget(m_kind, 1);
    row->addWidget(m_equals);
    row->addWidget(m_value, 1);
    return row;
}

Assignments::FilterKind GuestFilter::kind() const
{
    // The positions follow the order of the texts in reset, so the two must change together. Index
    // 0 and the -1 of an empty box both mean not filtered.
    switch (m_kind->currentIndex()) {
    case 1: return Assignments::FilterKind::Category;
    case 2: return Assignments::FilterKind::LastName;
    default: break;
    }
    return Assignments::FilterKind::NotFiltered;
}

void GuestFilter::reset()
{
    m_kind->clear();
    m_kind->addItems({QStringLiteral("-- Not Filtered --"), QStringLiteral("Category"), QStringLiteral("Last Name")});
    m_kind->setCurrentIndex(0);
    m_value->clear();
}

void GuestFilter::fillValues(Connection &c)
{
    // Cleared before the kind is tested, so that going back to no filter also removes the former
    // values.
    m_value->clear();
    const Assignments::FilterKind chosen = kind();
    if (chosen == Assignments::FilterKind::NotFiltered)
        return;
    m_value->addItems(Assignments::filterValues(c, chosen));
    m_value->setCurrentIndex(0);
}

namespace GuestLists {

namespace {

struct GuestListColumns
{
    QStringList texts;
    QList<qint32> ids;
};

// Fills both lists in one pass, so position n in each belongs to the same entry; both fillers rely
// on this.
GuestListColumns guestListColumns(const QList<Assignments::Entry> &entries)
{
    GuestListColumns columns;
    columns.texts.reserve(entries.size());
    columns.ids.reserve(entries.size());
    for (const Assignments::Entry &entry : entries) {
        columns.texts << entry.text;
        columns.ids << entry.id;
    }
    return columns;
}

} // namespace

void fill(QListWidget *list, const QList<Assignments::Entry> &entries)
{
    const GuestListColumns columns = guestListColumns(entries);
    KeyedList::fill(list, columns.texts, columns.ids);
}

QList<qint32> fillTexts(QListWidget *list, const QList<Assignments::Entry> &entries)
{
    const GuestListColumns columns = guestListColumns(entries);
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(columns.texts);
    list->setUpdatesEnabled(true);
    // These ids match the rows only while the list is not sorted and no row is added or removed
    // without the same change here.
    return columns.ids;
}

QHBoxLayout *makeOkCancel(QWidget *dialog, QPushButton *(&buttons)[2])
{
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QPushButton(captions[i], dialog);
        buttons[i]->setObjectName(QStringLiteral("cmdButtons(%1)").arg(i));
        buttons[i]->setAutoDefault(false);
        row->addWidget(buttons[i]);
    }
    return row;
}

} // namespace GuestLists
