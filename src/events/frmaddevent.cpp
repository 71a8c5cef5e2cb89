#include "events/frmaddevent.h"

#include "app/model/currentcontext.h"
#include "events/model/eventerrors.h"
#include "events/model/eventseeding.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/smalldialog.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString addEventNoTypeEntry = QStringLiteral("-- Select Event Type --");

QString addEventFirstName(const QString &entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

void addEventFillTypes(QComboBox *picker, const Recordset &types)
{
    picker->clear();
    picker->addItem(addEventNoTypeEntry, 0);
    for (const Recordset::Row row : types.records())
        picker->addItem(row["EventType"].toString(), row["EventTypeID"].toInt());
}

} // namespace

namespace AddEvent {

QString proposedName(const QStringList &childEntries, const QString &eventType)
{
    if (childEntries.size() < 2)
        return QString();
    QStringList names;
    for (const QString &entry : childEntries) {
        const QString first = addEventFirstName(entry);
        names << first + (first.endsWith(QLatin1Char('s'), Qt::CaseInsensitive) ? QStringLiteral("'") : QStringLiteral("'s"));
    }
    return names.join(QStringLiteral(" and ")) + QLatin1Char(' ') + eventType;
}

} // namespace AddEvent

frmAddEvent::frmAddEvent(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddEvent"));
    setWindowTitle(QStringLiteral("Add an Event"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    tabEvents = new QTabWidget(this);
    tabEvents->setObjectName(QStringLiteral("tabEvents"));
    const QString captions[5] = {QStringLiteral("Event Type:"), QStringLiteral("Event Name:"), QStringLiteral("My Children:"),
                                 QStringLiteral("Event Name:"), QStringLiteral("Type of Event:")};
    for (int i = 0; i < 2; ++i) {
        szrBackGround[i] = new QWidget(tabEvents);
        szrBackGround[i]->setObjectName(QStringLiteral("szrBackGround(%1)").arg(i));
        cboEventType[i] = new QComboBox(szrBackGround[i]);
        cboEventType[i]->setObjectName(QStringLiteral("cboEventType(%1)").arg(i));
        cboEventType[i]->setEditable(false);
        txtPartyName[i] = new QLineEdit(szrBackGround[i]);
        txtPartyName[i]->setObjectName(QStringLiteral("txtPartyName(%1)").arg(i));
        TextLimits::limitToColumn(txtPartyName[i], QStringLiteral("Event Name"), QStringLiteral("Parties"), QStringLiteral("PartyName"));
    }
    for (int i = 0; i < 5; ++i) {
        lblCaption[i] = new QLabel(captions[i], szrBackGround[i == 3 || i == 4 ? 1 : 0]);
        lblCaption[i]->setObjectName(QStringLiteral("lblCaption(%1)").arg(i));
    }
    lstChildren = new QListWidget(szrBackGround[0]);
    lstChildren->setObjectName(QStringLiteral("lstChildren"));
    lblCaption[2]->setBuddy(lstChildren);
    lblCaption[0]->setBuddy(cboEventType[0]);
    lblCaption[1]->setBuddy(txtPartyName[0]);
    lblCaption[4]->setBuddy(cboEventType[1]);
    lblCaption[3]->setBuddy(txtPartyName[1]);

    auto *ceremony = new QVBoxLayout(szrBackGround[0]);
    ceremony->addWidget(lblCaption[2]);
    ceremony->addWidget(lstChildren, 1);
    ceremony->addWidget(lblCaption[0]);
    ceremony->addWidget(cboEventType[0]);
    ceremony->addWidget(lblCaption[1]);
    ceremony->addWidget(txtPartyName[0]);
    auto *other = new QVBoxLayout(szrBackGround[1]);
    other->addWidget(lblCaption[4]);
    other->addWidget(cboEventType[1]);
    other->addWidget(lblCaption[3]);
    other->addWidget(txtPartyName[1]);
    other->addStretch();
    tabEvents->addTab(szrBackGround[0], QStringLiteral("&Bar/Bat Mitzvah"));
    tabEvents->addTab(szrBackGround[1], QStringLiteral("&Other Events"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabEvents, 1);
    SmallDialog::addOkCancel(this, layout, cmdButton, SmallDialog::RowAlignment::Right);
    cmdButton[0]->setEnabled(false);
    resize(320, 300);

    connect(cboEventType[0], &QComboBox::activated, this, [this](int index) {
        ceremonyTypeChosen(index);
        updateOk();
    });
    connect(cboEventType[1], &QComboBox::activated, this, [this] { updateOk(); });
    for (QLineEdit *name : txtPartyName)
        connect(name, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(tabEvents, &QTabWidget::currentChanged, this, [this] { updateOk(); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
}

qint32 frmAddEvent::Add()
{
    frmAddEvent dialog(QApplication::activeWindow());
    if (!dialog.load())
        return 0;
    dialog.exec();
    return dialog.result();
}

bool frmAddEvent::load()
{
    m_result = 0;
    CurrentContext *context = CurrentContext::instance();
    try {
        CDBConnection db;
        Connection &c = db.DBConnection();
        const Recordset children = EventSeeding::familyChildren(c);
        const Recordset ceremonies = EventSeeding::ceremonyTypes(c);
        const Recordset others = EventSeeding::otherEventTypes(c, context ? context->HolidayCardEventTypeID() : 0);

        lstChildren->clear();
        for (const Recordset::Row row : children.records()) {
            auto *entry = new QListWidgetItem(row["ChildName"].toString(), lstChildren);
            entry->setData(Qt::UserRole, row["GuestID"].toInt());
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(Qt::Unchecked);
        }
        if (lstChildren->count() > 0)
            lstChildren->setCurrentRow(0);
        addEventFillTypes(cboEventType[0], ceremonies);
        cboEventType[0]->setCurrentIndex(0);
        addEventFillTypes(cboEventType[1], others);
        cboEventType[1]->setCurrentIndex(-1);
    } catch (const DbError &error) {
        Notices::tellFailure(EventErrors::description(error), Prompts::Icon::Critical);
        return false;
    }
    txtPartyName[0]->clear();
    txtPartyName[1]->clear();
    const bool hasChildren = lstChildren->count() > 0;
    if (!hasChildren) {
        Notices::inform(QStringLiteral("You have not added your children to your family.  You must have children "
                                       "added before you can start planning their Mitzvah!"));
        tabEvents->setCurrentIndex(1);
    } else {
        tabEvents->setCurrentIndex(0);
    }
    tabEvents->setTabEnabled(0, hasChildren);
    updateOk();
    return true;
}

void frmAddEvent::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QWidget *first = tabEvents->isTabEnabled(0) ? static_cast<QWidget *>(lstChildren) : cboEventType[1];
    QTimer::singleShot(0, first, [first] { first->setFocus(Qt::OtherFocusReason); });
}

int frmAddEvent::pageInFront() const
{
    return tabEvents->currentIndex() == 1 ? 1 : 0;
}

void frmAddEvent::updateOk()
{
    const int page = pageInFront();
    const bool typeChosen = cboEventType[page]->currentIndex() >= 0 && cboEventType[page]->currentData().toInt() != 0;
    cmdButton[0]->setEnabled(typeChosen && !txtPartyName[page]->text().trimmed().isEmpty());
}

void frmAddEvent::ceremonyTypeChosen(int index)
{
    if (cboEventType[0]->itemData(index).toInt() == 0) {
        txtPartyName[0]->clear();
        return;
    }
    if (!txtPartyName[0]->text().trimmed().isEmpty())
        return;
    QStringList ticked;
    for (int row = 0; row < lstChildren->count(); ++row) {
        if (lstChildren->item(row)->checkState() == Qt::Checked)
            ticked << lstChildren->item(row)->text();
    }
    const QString proposal = AddEvent::proposedName(ticked, cboEventType[0]->itemText(index));
    if (!proposal.isEmpty())
        txtPartyName[0]->setText(proposal);
}

void frmAddEvent::okClicked()
{
    const int page = pageInFront();
    EventSeeding::NewEvent event;
    event.eventTypeId = cboEventType[page]->currentData().toInt();
    event.name = txtPartyName[page]->text().trimmed();
    for (int row = 0; row < lstChildren->count(); ++row) {
        if (lstChildren->item(row)->checkState() == Qt::Checked)
            event.honourees << lstChildren->item(row)->data(Qt::UserRole).toInt();
    }
    try {
        BusyCursor busy;
        CurrentContext *context = CurrentContext::instance();
        if (context) {
            event.budgetBusinessId = context->BudgetBusinessID();
            event.actualBusinessId = context->ActualBusinessID();
        }
        CDBConnection db;
        m_result = EventSeeding::seed(db.DBConnection(), event);
    } catch (const DbError &error) {
        if (error.isDuplicateKey()) {
            Notices::inform(QStringLiteral("You already have an event named ") + event.name
                                + QStringLiteral(".  Please enter another name for this event."),
                            Prompts::Icon::Warning);
            txtPartyName[page]->clear();
            txtPartyName[page]->setFocus(Qt::OtherFocusReason);
        } else {
            Notices::tellFailure(EventErrors::description(error), Prompts::Icon::Critical);
        }
        return;
    }
    accept();
}
