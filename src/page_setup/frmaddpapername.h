#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

KELVORA_SCREENS_API_BEGIN

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name of a new envelope set-up (paper type 1), label set-up (2) or stationery
// document (8) and creates its rows: the envelope or label name when no name of that text exists
// yet (letter case aside) and the party's set-up; for stationery the document, and for party kinds
// without a stationery kind of their own a kind and its first template. A name the party already
// has is refused with a message and the dialog stays open. Names are bound into the statements as
// they are typed (without surrounding blanks); everything one OK writes is written together or not
// at all.
class frmAddPaperName : public QDialog
{
    Q_OBJECT
public:
    // Stationery kinds.
    enum StationeryKinds : qint32 { HolidayCards = 1, Parties = 2, FormsAndLetters = 32, GreetingCards = 64 };

    explicit frmAddPaperName(QWidget *parent = nullptr);

    // Shows the dialog modally; returns the name stored, or an empty text when nothing was created.
    // PartyID is the party that gets the set-up; for stationery of kinds 32 and 64 it is the chosen
    // stationery type, and the document goes to the family-and-friends or greeting-card list.
    static QString Add(qint32 PartyID, qint32 enmPapertype, qint32 EventType = 0, const QString &SubTypeName = QString());

    // Add's work before the modal loop, for callers that show the dialog themselves.
    void setArguments(qint32 PartyID, qint32 enmPapertype, qint32 EventType = 0, const QString &SubTypeName = QString());
    const QString &EnteredName() const { return m_enteredName; }

private:
    void okClicked();
    void createRows(const QString &name);

    QLabel *lblCaption;
    QLineEdit *txtPaperName;
    QPushButton *cmdButton[2];

    qint32 m_partyId = 0;
    qint32 m_paperType = 0;
    qint32 m_eventType = 0;
    QString m_subTypeName;
    QString m_enteredName;
};

KELVORA_SCREENS_API_END
