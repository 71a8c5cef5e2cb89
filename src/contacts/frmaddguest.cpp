/*
 * Asks for a new household: the head's name and category and, beside them, a significant other.
 * The constructor builds the boxes, limits their lengths and connects them, so that typing fills
 * in related names and decides whether OK and the partner group are enabled. The connection is
 * used only to fill the lists. The dialog stores nothing itself; values() hands the trimmed
 * entries to the caller.
 */
#include "contacts/frmaddguest.h"

#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "widgets/textlimits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using GuestsStore::trimBlanks;

namespace {

// Makes an editable box whose typed text is not added to its list. Qt's own completer is removed,
// as completion is attached later through Module1. The sorted flag is only noted as a property
// here; the items keep the order given. The text is cleared last because an editable box shows its
// first item once items are added.
QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items, bool sorted)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setProperty("sorted", sorted);
    box->addItems(items);
    box->setEditText(QString());
    return box;
}

QLineEdit *nameBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Entering a name box selects its text.
class SelectOnEntering final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // Selecting is put off until the current event has been handled, since the focus
            // change and a mouse click that caused it would otherwise undo the selection. With the
            // box as context, the call is dropped if the box is destroyed first.
            if (auto *line = qobject_cast<QLineEdit *>(watched))
                QTimer::singleShot(0, line, &QLineEdit::selectAll);
        }
        // The event is only watched; returning true would keep the box from receiving its focus.
        return false;
    }
};

} // namespace

frmAddGuest::frmAddGuest(Connection &connection, const QString &category, int categoryId, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddGuest"));
    setWindowTitle(QStringLiteral("Add  Family or Friend"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const QStringList suffixes{QStringLiteral("Jr."), QStringLiteral("Sr."), QStringLiteral("I"), QStringLiteral("II"),
                               QStringLiteral("III")};
    // The household's names beside its significant other's: the dialog fits a low screen in
    // large fonts, where the two one under the other were taller than the screen.
    auto *root = new QVBoxLayout(this);
    auto *names = new QHBoxLayout;
    root->addLayout(names);
    auto *head = new QGridLayout;
    names->addLayout(head);
    // Tab moves through the boxes in the order they are created, so this sequence follows the rows
    // on screen; creating a box elsewhere changes its place in the tab order.
    cboTitle[0] = combo(this, QStringLiteral("cboTitle(0)"),
                        {QStringLiteral("Mr."), QStringLiteral("Miss"), QStringLiteral("Ms."), QStringLiteral("Mrs."),
                         QStringLiteral("Dr.")},
                        false);
    cboTitle[0]->setEditText(QStringLiteral("Mr."));
    txtGFName = nameBox(this, QStringLiteral("txtGFName"));
    cboGLName = combo(this, QStringLiteral("cboGLName"), GuestsStore::headLastNames(connection), false);
    cboSuffix[0] = combo(this, QStringLiteral("cboSuffix(0)"), suffixes, false);
    txtGCName = nameBox(this, QStringLiteral("txtGCName"));
    cboCategory = combo(this, QStringLiteral("cboCategory"), {}, true);
    // With id 1 the user picks or types any category. With another id the box holds just the
    // category passed in and is disabled, yet values() reads it all the same.
    if (categoryId == 1) {
        // A null category name is entered as an empty item.
        for (const QString &value : GuestsStore::categories(connection))
            cboCategory->addItem(value.isNull() ? QString(QLatin1String("")) : value);
        // Adding the first item has put its text into the box, so it is cleared to start without a
        // category.
        cboCategory->setEditText(QString());
    } else {
        cboCategory->addItem(category);
        cboCategory->setCurrentIndex(0);
        cboCategory->setEnabled(false);
    }
    const QList<QPair<QString, QWidget *>> headRows{{QStringLiteral("Title:"), cboTitle[0]},
                                                     {QStringLiteral("First Name:"), txtGFName},
                                                     {QStringLiteral("Last Name:"), cboGLName},
                                                     {QStringLiteral("Suffix:"), cboSuffix[0]},
                                                     {QStringLiteral("Casual Name:"), txtGCName},
                                                     {QStringLiteral("Category:"), cboCategory}};
    for (int r = 0; r < headRows.size(); ++r) {
        auto *label = new QLabel(headRows.at(r).first, this);
        label->setBuddy(headRows.at(r).second);
        head->addWidget(label, r, 0);
        head->addWidget(headRows.at(r).second, r, 1);
    }

    auto *partnerBox = new QGroupBox(QStringLiteral("Significant Other"), this);
    szrSignificantOther = partnerBox;
    szrSignificantOther->setObjectName(QStringLiteral("szrSignificantOther"));
    auto *partner = new QGridLayout(partnerBox);
    cboTitle[1] = combo(partnerBox, QStringLiteral("cboTitle(1)"),
                        {QStringLiteral("Dr."), QStringLiteral("Miss"), QStringLiteral("Mr."), QStringLiteral("Mrs."),
                         QStringLiteral("Ms.")},
                        true);
    // The index decides the meaning: 0 is the first name, 1 the last name and 2 the casual name,
    // as the labels below and values() expect.
    for (int i = 0; i < 3; ++i)
        txtSOName[i] = nameBox(partnerBox, QStringLiteral("txtSOName(%1)").arg(i));
    cboSuffix[1] = combo(partnerBox, QStringLiteral("cboSuffix(1)"), suffixes, false);
    // Each box holds what its column holds, a cut paste told naming the field.
    const struct
    {
        // The combo boxes have a line edit to limit only because combo() made them editable. The
        // head and the partner share the columns of GuestNames, since each is a guest; only the
        // category belongs to GroupIDs.
        QLineEdit *box;
        const char *field, *table, *column;
    } stored[] = {{cboTitle[0]->lineEdit(), "Title", "GuestNames", "GTitle"},    {txtGFName, "First Name", "GuestNames", "GFName"},
                  {cboGLName->lineEdit(), "Last Name", "GuestNames", "GLName"},  {cboSuffix[0]->lineEdit(), "Suffix", "GuestNames", "GSuffix"},
                  {txtGCName, "Casual Name", "GuestNames", "GCName"},            {cboCategory->lineEdit(), "Category", "GroupIDs", "Category"},
                  {cboTitle[1]->lineEdit(), "Title", "GuestNames", "GTitle"},    {txtSOName[0], "First Name", "GuestNames", "GFName"},
                  {txtSOName[1], "Last Name", "GuestNames", "GLName"},           {cboSuffix[1]->lineEdit(), "Suffix", "GuestNames", "GSuffix"},
                  {txtSOName[2], "Casual Name", "GuestNames", "GCName"}};
    for (const auto &box : stored)
        TextLimits::limitToColumn(box.box, QString::fromLatin1(box.field), QString::fromLatin1(box.table), QString::fromLatin1(box.column));
    const QList<QPair<QString, QWidget *>> partnerRows{{QStringLiteral("Title:"), cboTitle[1]},
                                                        {QStringLiteral("First Name:"), txtSOName[0]},
                                                        {QStringLiteral("Last Name:"), txtSOName[1]},
                                                        {QStringLiteral("Suffix:"), cboSuffix[1]},
                                                        {QStringLiteral("Casual Name:"), txtSOName[2]}};
    for (int r = 0; r < partnerRows.size(); ++r) {
        auto *label = new QLabel(partnerRows.at(r).first, partnerBox);
        label->setBuddy(partnerRows.at(r).second);
        partner->addWidget(label, r, 0);
        partner->addWidget(partnerRows.at(r).second, r, 1);
    }
    names->addWidget(partnerBox, 0, Qt::AlignTop);
    root->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Matches the empty name boxes at the start; nameChanged takes over with the first change of a
    // name.
    cmdOK->setEnabled(false);
    QPushButton *cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    root->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (QComboBox *box : {cboCategory, cboGLName, cboTitle[0], cboTitle[1], cboSuffix[0], cboSuffix[1]})
        Module1::AutoCompleteWhileTyping(box);
    auto *selecting = new SelectOnEntering(this);
    // Only the plain text boxes select their text on entry; the combo boxes are left out of this
    // list.
    for (QLineEdit *box : {txtGFName, txtGCName, txtSOName[0], txtSOName[1], txtSOName[2]})
        box->installEventFilter(selecting);

    // nameChanged has to run first, because the partner group takes over the state it gives OK.
    // The group is switched only here: typing just the first name "Ann" enables OK but leaves the
    // group disabled until the last name changes. Clearing the last name afterwards keeps the
    // group enabled, as "Ann" still allows OK.
    connect(cboGLName, &QComboBox::currentTextChanged, this, [this] {
        nameChanged();
        EnableSignificantOther(cmdOK->isEnabled());
    });
    // The casual name follows each change of the first name, so one typed by hand lasts only until
    // the first name is changed again. Typing "Robert" gives "Robert"; a casual name "Bob" entered
    // after that stays.
    connect(txtGFName, &QLineEdit::textChanged, this, [this] {
        txtGCName->setText(trimBlanks(txtGFName->text()));
        nameChanged();
    });
    // The partner's casual name follows in the same way, here with its blanks, which values()
    // trims in the end. OK does not depend on the partner's names, so nameChanged is not called.
    connect(txtSOName[0], &QLineEdit::textChanged, this, [this] { txtSOName[2]->setText(txtSOName[0]->text()); });
    auto *leaving = new SaveOnLeaving(this);
    // Changing the partner's title to "Mrs." fills in the head's last name, but only where the
    // partner's last name is still empty, so a typed one is never overwritten. The text must match
    // exactly: "Mrs" without the full stop fills in nothing.
    leaving->watch(cboTitle[1], [this, leaving] {
        if (leaving->isChanged(cboTitle[1]) && cboTitle[1]->currentText() == QLatin1String("Mrs.")
            && txtSOName[1]->text().isEmpty())
            txtSOName[1]->setText(trimBlanks(cboGLName->currentText()));
        return true;
    });

    // No last name has been entered yet, so the group starts disabled; the last name's handler
    // above enables it.
    EnableSignificantOther(false);
}

void frmAddGuest::nameChanged()
{
    // One of the two names is enough, and blanks do not count: "  " with an empty last name keeps
    // OK disabled, while "Lee" alone enables it. Title, category and the partner's boxes have no
    // say.
    cmdOK->setEnabled(!trimBlanks(txtGFName->text()).isEmpty() || !trimBlanks(cboGLName->currentText()).isEmpty());
}

void frmAddGuest::EnableSignificantOther(bool enable)
{
    // Disabling the group disables the boxes in it but leaves their text as it is.
    szrSignificantOther->setEnabled(enable);
}

GuestsStore::NewHousehold frmAddGuest::values() const
{
    // Each entry is trimmed here, so the boxes may hold blanks while the user types. The partner's
    // boxes are read whether or not their group is enabled; a household without a partner shows as
    // empty partner fields.
    GuestsStore::NewHousehold h;
    h.category = trimBlanks(cboCategory->currentText());
    h.title = trimBlanks(cboTitle[0]->currentText());
    h.firstName = trimBlanks(txtGFName->text());
    h.lastName = trimBlanks(cboGLName->currentText());
    h.suffix = trimBlanks(cboSuffix[0]->currentText());
    h.casualName = trimBlanks(txtGCName->text());
    h.partnerTitle = trimBlanks(cboTitle[1]->currentText());
    h.partnerFirstName = trimBlanks(txtSOName[0]->text());
    h.partnerLastName = trimBlanks(txtSOName[1]->text());
    h.partnerSuffix = trimBlanks(cboSuffix[1]->currentText());
    h.partnerCasualName = trimBlanks(txtSOName[2]->text());
    return h;
}
