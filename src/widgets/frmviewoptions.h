#pragma once

#include "platform/listkind.h"
#include "widgets/screensapi.h"

#include <QDialog>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// How lists of events and of holiday-card occasions are shown, per user in the settings store, for
// every screen at once: whether past entries are hidden, the sort order and, for events, grouping
// under the honoured children.
namespace ViewOptions {

struct Choices
{
    bool hidePast = false;
    qint32 sortIndex = 0; // 0 by date then name, 1 by name then date
    bool group = false;   // events only
};

// Whether the kind takes the events' keys rather than the holiday cards'.
bool isEventsKind(ListKind kind);
// The choices as the dialog shows them: a box is ticked when the stored whole number is 1 or -1, an
// unset grouping reads ticked, a sort index other than 0 and 1 (or a value that is no number) reads
// as the default.
Choices read(ListKind kind);
// Writes hide-past as "-1"/"0", the sort index as "0"/"1" and, for events, grouping as "-1"/"0".
void write(ListKind kind, const Choices &choices);

// Where an "Options" link sits: in a screen's heading band, or on the screen beside its list.
enum class LinkPlace { Band, Screen };
// The "Options" link ("lblViewOptions") by which a screen opens the dialog for its list, with one
// look everywhere: 9.75 pt bold and underlined, right-aligned, the pointing hand; in the title bar's
// text colour on a heading band, in the title bar's colour elsewhere.
QLabel *newLink(QWidget *parent, LinkPlace place = LinkPlace::Screen);
// The link at the right of a row of its own added to the layout.
QLabel *addLinkRow(QBoxLayout *layout, QWidget *parent);

} // namespace ViewOptions

// The one view options dialog of the program.
class frmViewOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmViewOptions(QWidget *parent = nullptr);

    // Shows the dialog for the kind of list (events or holiday-card occasions) modally; true after
    // OK (the choices are then saved), false after Cancel or the close box. A caller refills its
    // list only on true.
    static bool SetOptions(ListKind kind);

    // Tests of the callers script the answer; an empty function restores the dialog.
    using Function = std::function<bool(ListKind kind)>;
    static void setFunction(Function function);

    // SetOptions' work before the modal loop.
    void load(ListKind kind);
    bool result() const { return m_result; }

private:
    void okClicked();

    QLabel *lblSortBy;
    QComboBox *cboSortBy;
    QCheckBox *chkHide;
    QCheckBox *chkGroup;
    QPushButton *cmdButton[2];
    ListKind m_kind = ListKind::Events;
    bool m_result = false;
};

KELVORA_SCREENS_API_END
