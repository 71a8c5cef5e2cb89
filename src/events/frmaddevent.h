#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QStringList>

KELVORA_SCREENS_API_BEGIN

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

namespace AddEvent {

// The name the dialog proposes for a ceremony of two or more children: each child's first name (the
// entry's text up to its first blank, or the whole text) with "'" after a final "s" or "S" and
// "'s" after any other letter, joined by " and ", then a blank and the event type's text. Empty for
// fewer than two children.
QString proposedName(const QStringList &childEntries, const QString &eventType);

} // namespace AddEvent

// "Add an Event": the kind of event, its name and, for a ceremony, the user's children it honours.
// OK creates the event with all its default data; a name another event has is refused and the
// dialog stays open for another try.
class frmAddEvent : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddEvent(QWidget *parent = nullptr);

    // Shows the dialog modally; the new event's PartyID, or 0 when none was created.
    static qint32 Add();

    // Add's work before the modal loop: loads the lists. False when a list could not be read (the
    // failure has been reported).
    bool load();
    qint32 result() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateOk();
    void ceremonyTypeChosen(int index);
    void okClicked();
    int pageInFront() const;

    QTabWidget *tabEvents;
    QWidget *szrBackGround[2];
    QLabel *lblCaption[5];
    QListWidget *lstChildren;
    QComboBox *cboEventType[2];
    QLineEdit *txtPartyName[2];
    QPushButton *cmdButton[2];
    qint32 m_result = 0;
};

KELVORA_SCREENS_API_END
