#include "page_setup/frmaddpapername.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/transaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAddPaperName::frmAddPaperName(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddPaperName"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtPaperName = new QLineEdit(this);
    txtPaperName->setObjectName(QStringLiteral("txtPaperName"));
    txtPaperName->setMinimumWidth(280);
    layout->addWidget(lblCaption);
    layout->addWidget(txtPaperName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(captions[i], this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton(%1)").arg(i));
        buttons->addWidget(cmdButton[i]);
    }
    layout->addLayout(buttons);
    cmdButton[0]->setDefault(true);
    cmdButton[0]->setEnabled(false);
    connect(txtPaperName, &QLineEdit::textChanged, this,
            [this](const QString &text) { cmdButton[0]->setEnabled(!text.trimmed().isEmpty()); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdButton[1], &QPushButton::clicked, this, [this] {
        m_enteredName.clear();
        reject();
    });
}

QString frmAddPaperName::Add(qint32 PartyID, qint32 enmPapertype, qint32 EventType, const QString &SubTypeName)
{
    frmAddPaperName dialog;
    dialog.setArguments(PartyID, enmPapertype, EventType, SubTypeName);
    dialog.exec();
    return dialog.EnteredName();
}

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
    default:
        setWindowTitle(QStringLiteral("Add a Stationery Name"));
        lblCaption->setText(QStringLiteral("Stationery Name:"));
        break;
    }
    txtPaperName->clear();
    cmdButton[0]->setEnabled(false);
}

// The list of the event type that carries the flag (IsGreetingCard, IsFamilyAndFriends); 0 when
// there is none.
qint32 frmAddPaperName::specialPartyId(Connection &c, const QString &flag)
{
    const QVariant eventType =
        c.scalar(QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE %1 = -1 ORDER BY EventTypeID").arg(flag));
    if (!eventType.isValid())
        return 0;
    const QVariant party =
        c.scalar(QStringLiteral("SELECT PartyID FROM Parties WHERE EventTypeID = ? ORDER BY PartyID"), {eventType});
    return party.isValid() ? party.toInt() : 0;
}

void frmAddPaperName::createRows(const QString &name)
{
    CDBConnection db;
    Connection &c = db.DBConnection();
    Transaction transaction(c);
    if (m_paperType == 1 || m_paperType == 2) {
        const bool envelope = m_paperType == 1;
        const QString types = envelope ? QStringLiteral("EnvelopeTypes") : QStringLiteral("LabelTypes");
        const QString key = envelope ? QStringLiteral("EnvelopeTypeID") : QStringLiteral("LabelTypeID");
        // Description compares without regard to letter case.
        QVariant typeId = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Description = ? ORDER BY %1").arg(key, types),
                                   {name});
        if (!typeId.isValid()) {
            c.execute(QStringLiteral("INSERT INTO %1 (Description) VALUES (?)").arg(types), {name});
            typeId = c.lastInsertId();
        }
        c.execute(envelope ? QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)")
                           : QStringLiteral("INSERT INTO LabelSetup (PartyID, LabelTypeID) VALUES (?, ?)"),
                  {m_partyId, typeId});
    } else if (m_eventType == GreetingCards || m_eventType == FormsAndLetters) {
        const qint32 list = specialPartyId(c, m_eventType == GreetingCards ? QStringLiteral("IsGreetingCard")
                                                                        : QStringLiteral("IsFamilyAndFriends"));
        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, ?, ?)"),
                  {list, m_partyId, name});
    } else {
        // The party's event type has its stationery kind, or gets one named after the document
        // with a first template.
        QVariant typeId = c.scalar(QStringLiteral("SELECT StationeryTypes.StationeryTypeID "
                                                  "FROM StationeryTypes INNER JOIN Parties ON "
                                                  "StationeryTypes.EventTypeID = Parties.EventTypeID "
                                                  "WHERE Parties.PartyID = ? ORDER BY StationeryTypes.StationeryTypeID"),
                                   {m_partyId});
        QVariant templateId = 0;
        if (!typeId.isValid()) {
            const QVariant eventType = c.scalar(QStringLiteral("SELECT EventTypeID FROM Parties WHERE PartyID = ?"), {m_partyId});
            c.execute(QStringLiteral("INSERT INTO StationeryTypes (Description, EventTypeID) VALUES (?, ?)"),
                      {name, eventType.isValid() ? eventType : QVariant(0)});
            typeId = c.lastInsertId();
            c.execute(QStringLiteral("INSERT INTO StationeryTemplates (StationeryTypeID, Style) VALUES (?, ?)"),
                      {typeId, name + QStringLiteral(" - Style 1")});
            templateId = c.lastInsertId();
        }
        c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, TemplateID, DocumentName) "
                                 "VALUES (?, ?, ?, ?)"),
                  {m_partyId, typeId, templateId, name});
    }
    transaction.commit();
}

void frmAddPaperName::okClicked()
{
    const QString name = txtPaperName->text().trimmed();
    m_enteredName = name;
    try {
        createRows(name);
    } catch (const DbError &error) {
        m_enteredName.clear();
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
            Prompts::current().message(text, Prompts::Buttons::Ok, Prompts::Icon::Warning);
            txtPaperName->clear();
            txtPaperName->setFocus();
        } else {
            Prompts::current().message(error.message(), Prompts::Buttons::Ok, Prompts::Icon::None);
        }
        return;
    }
    accept();
}
