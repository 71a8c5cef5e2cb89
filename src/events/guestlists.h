#pragma once

#include "events/model/assignments.h"
#include "widgets/screensapi.h"

#include <QList>

KELVORA_SCREENS_API_BEGIN

class Connection;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QString;
class QWidget;

// The guest filter of the assignments dialog and the guest picker: a caption above a kind box
// ("-- Not Filtered --", "Category", "Last Name"), "=" and an editable box of the kind's values.
// Its controls are children of the dialog, made in that order.
class GuestFilter
{
public:
    GuestFilter(const QString &caption, QWidget *dialog);

    QLabel *caption() const { return m_caption; }
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *valueBox() const { return m_value; }
    // The kind box, "=" and the value box in a row.
    QHBoxLayout *makeRow() const;

    Assignments::FilterKind kind() const;
    // Offers the kinds with none chosen ("-- Not Filtered --") and no values.
    void reset();
    // The values of the chosen kind, the first one chosen; none while not filtered.
    void fillValues(Connection &c);

private:
    QLabel *m_caption;
    QComboBox *m_kind;
    QLabel *m_equals;
    QComboBox *m_value;
};

namespace GuestLists {

// Shows the entries' texts in the list, each row keeping its entry's id (Qt::UserRole); no row current.
void fill(QListWidget *list, const QList<Assignments::Entry> &entries);
// Shows the entries' texts in the list, no row current, and gives their ids row for row, for the
// caller to keep beside the list: far quicker for tens of thousands of rows than each row's data.
QList<qint32> fillTexts(QListWidget *list, const QList<Assignments::Entry> &entries);

// The dialog's "&OK" and "&Cancel" buttons (cmdButtons(0) and (1)), none of them a default, at the
// right of the returned row.
QHBoxLayout *makeOkCancel(QWidget *dialog, QPushButton *(&buttons)[2]);

} // namespace GuestLists

KELVORA_SCREENS_API_END
