/*
 * Runs a small modal dialog that takes a name and has PageSetupStore create the rows for it. Add()
 * passes its arguments to setArguments(), which resets the dialog and words it for the paper type,
 * and then starts the modal loop. OK goes through okClicked() to createRows(); the dialog is
 * accepted only when that throws nothing. The result travels in m_enteredName, which stays empty
 * unless rows were created.
 */
#include "page_setup/frmaddpapername.h"

#include "page_setup/model/pagesetupstore.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/smalldialog.h"
#include "widgets/textlimits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAddPaperName::frmAddPaperName(QWidget *parent) : QDialog(parent)
{
    QVBoxLayout *layout = SmallDialog::setUp(this, QStringLiteral("frmAddPaperName"), Qt::Dialog);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtPaperName = new QLineEdit(this);
    txtPaperName->setObjectName(QStringLiteral("txtPaperName"));
    // Envelope, label and stationery names each hold 255 characters; the caption names the kind.
    TextLimits::limit(txtPaperName, 255, lblCaption);
    txtPaperName->setMinimumWidth(280);
    layout->addWidget(lblCaption);
    layout->addWidget(txtPaperName);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Right);
    SmallDialog::enableWhileFilled(cmdButton[0], txtPaperName);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    // The Cancel button also forgets a name entered before (it rejects the dialog as well).
    connect(cmdButton[1], &QPushButton::clicked, this, [this] { m_enteredName.clear(); });
}

// The result of exec() is not needed, because an empty name already tells the caller that nothing
// was created. The name is copied out before the local dialog is destroyed.
QString frmAddPaperName::Add(qint32 PartyID, qint32 enmPapertype, qint32 EventType, const QString &SubTypeName)
{
    frmAddPaperName dialog;
    dialog.setArguments(PartyID, enmPapertype, EventType, SubTypeName);
    dialog.exec();
    return dialog.EnteredName();
}

// Must run before the dialog is shown: the constructor sets neither title nor caption, and
// m_paperType would still be 0.
void frmAddPaperName::setArguments(qint32 PartyID, qint32 enmPapertype, qint32 EventType, const QString &SubTypeName)
{
    m_enteredName.clear();
    m_partyId = PartyID;
    m_paperType = enmPapertype;
    m_eventType = EventType;
    m_subTypeName = SubTypeName;
    switch (enmPapertype) {
    case 1:
        setWindowTitle(QStringLiteral("Add an Envelope Name"));
        lblCaption->setText(QStringLiteral("Envelope Name:"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Add a Label Name"));
        lblCaption->setText(QStringLiteral("Label Name:"));
        break;
    // Types other than 1 and 2 are worded as stationery; okClicked() splits its messages the same
    // way.
    default:
        setWindowTitle(QStringLiteral("Add a Stationery Name"));
        lblCaption->setText(QStringLiteral("Stationery Name:"));
        break;
    }
    txtPaperName->clear();
    cmdButton[0]->setEnabled(false);
}

// Lets a DbError pass through to okClicked(), which decides what the user is told.
void frmAddPaperName::createRows(const QString &name)
{
    CDBConnection db;
    PageSetupStore::addPaperName(db.DBConnection(), {m_paperType, m_eventType, m_partyId, name});
}

void frmAddPaperName::okClicked()
{
    const QString name = txtPaperName->text().trimmed();
    // Set ahead of the write, so the catch block has to clear it again; otherwise a refused name
    // would be returned after the dialog is closed.
    m_enteredName = name;
    try {
        createRows(name);
    } catch (const DbError &error) {
        m_enteredName.clear();
        // A duplicate key is something the user can correct, so the field is emptied and focused
        // for another try. For other failures the typed text stays in place.
        if (error.isDuplicateKey()) {
            QString text;
            switch (m_paperType) {
            case 1:
                text = QStringLiteral("You already have an envelope named ") + name
                       + QStringLiteral(".  Please enter another name for paper.");
                break;
            case 2:
                text = QStringLiteral("You already have a label named ") + name
                       + QStringLiteral(".  Please enter another name for paper.");
                break;
            default:
                text = QStringLiteral("You already have a stationery named ") + name
                       + QStringLiteral(".  Please enter another name for the stationery.");
                break;
            }
            Notices::inform(text, Prompts::Icon::Warning);
            txtPaperName->clear();
            txtPaperName->setFocus();
        } else {
            Notices::tellFailure(error.message(), Prompts::Icon::None);
        }
        // Skips accept(), which keeps the dialog open after either kind of failure.
        return;
    }
    accept();
}
