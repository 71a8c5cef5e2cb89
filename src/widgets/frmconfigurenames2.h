#pragma once

#include "names/nameconfig.h"
#include "widgets/screensapi.h"

#include <QCheckBox>
#include <QDialog>

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A check box that says when the mouse button is released over it, after it has toggled.
// Toggling it by keyboard or by the program does not.
class MouseUpCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

signals:
    void mouseUp();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// "Configure Names": edits one name configuration (bit set, separator, children format) of an
// envelope set-up (owner 1), label set-up (2), stationery document (4), party (16: formal or casual
// set) or the database's household labels (32). The controls carry the object names
// "optGenerate(0)", "chkAdult(3)" and so on.
class frmConfigureNames2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfigureNames2(QWidget *parent = nullptr);
    ~frmConfigureNames2() override;

    // Shows the configuration of the row PaperID of owner PaperType modally; true when the user
    // confirmed it with OK (the row has been written). For a party, FormalCasual says which of its
    // two sets; the database's own row ignores PaperID. Description is not used.
    // A row that does not exist throws DbError before anything is shown.
    static bool Edit(qint32 PaperID, QString &Description, NameOwner PaperType,
                     PartyNameForms::PartyNameForm FormalCasual = PartyNameForms::Formal);

    // Edit's work before and after the modal loop, for callers that show the dialog themselves:
    // reads the row into the controls (throws DbError when there is none)...
    void load(qint32 PaperID, NameOwner PaperType, PartyNameForms::PartyNameForm FormalCasual = PartyNameForms::Formal);
    // ...and whether OK wrote it.
    bool result() const { return m_result; }

    // Sets the controls to a bit set.
    void ShowConfiguration(qint32 options);
    // The bit set the controls stand for, as OK stores it.
    qint32 configuration() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildAdultsPanel();
    void buildAddressPanel();
    void buildChildrenPanel();
    void buildButtons();
    void layOutPanels();
    void connectRules();
    void formLoad();
    void okClicked();
    void adultMouseUp(int index);
    void childrenMouseUp(int index);
    void setChildrenControlsEnabled(bool enabled);

    QRadioButton *optGenerate[2];
    QButtonGroup *m_generateGroup;
    QFrame *szrNames[2];
    QFrame *szrChildren;
    MouseUpCheckBox *chkAdult[7];
    QComboBox *cboNameFormat;
    QLabel *lblAdult1;
    QLineEdit *txtSeperator;
    QCheckBox *chkAddress[2];
    MouseUpCheckBox *chkChildren[2];
    QRadioButton *optChildren[3];
    QButtonGroup *m_childrenGroup;
    QLabel *lblChildFormat;
    QLineEdit *txtChildren;
    QPushButton *cmdButton[2];

    std::unique_ptr<CDBConnection> m_db;
    qint32 m_paperId = 0;
    NameOwner m_paperType = NameOwner::Envelope;
    PartyNameForms::PartyNameForm m_formalCasual = PartyNameForms::Formal;
    bool m_result = false;
};

KELVORA_SCREENS_API_END
