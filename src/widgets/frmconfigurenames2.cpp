/*
 * Lets the user choose how name labels are built for one owner of settings, and stores the choice
 * as an integer of option bits plus two texts, the separator and the children format. Edit runs
 * the dialog: load reads the stored row, formLoad hides what the owner's kind has no use for, and
 * ShowConfiguration spreads the bits over the controls. While it is open, signal handlers keep
 * dependent controls in step. OK gathers the controls back into bits through configuration and
 * writes the row over the connection load opened. ShowConfiguration and configuration mirror each
 * other, so a change to a bit or to the order of the controls has to be made in both.
 */
#include "widgets/frmconfigurenames2.h"

#include "names/namebuilder.h"
#include "names/nameconfig.h"
#include "names/nameowners.h"
#include "platform/cdbconnection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"
#include "widgets/readernames.h"
#include "widgets/scrollingpage.h"
#include "widgets/textlimits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The base class runs first because it flips the check mark; the slots on mouseUp read isChecked
// and need the new state. A setChecked call from code does not come through here, so filling the
// dialog or one rule ticking another box does not set off further rules.
void MouseUpCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    QCheckBox::mouseReleaseEvent(event);
    emit mouseUp();
}

namespace {

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// An indented row for a control that depends on the one above it.
QHBoxLayout *indented(QWidget *first, QWidget *second = nullptr)
{
    auto *row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(first);
    if (second)
        row->addWidget(second);
    // The stretch takes the spare width, so the controls stay together at the left.
    row->addStretch();
    return row;
}

} // namespace

// The order matters: layOutPanels and connectRules use the widgets made by the four build methods,
// and the rules are connected last so that the starting check marks and texts set while building
// do not trigger them.
frmConfigureNames2::frmConfigureNames2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfigureNames2"));
    setWindowTitle(QStringLiteral("Configure Names"));
    // With CustomizeWindowHint the window gets just the title bar parts named here, the title and
    // the close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    optGenerate[0] = new QRadioButton(QStringLiteral("Generate a label for each family"), this);
    optGenerate[1] = new QRadioButton(QStringLiteral("Generate a label for each individual"), this);
    m_generateGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optGenerate[i]->setObjectName(QStringLiteral("optGenerate(%1)").arg(i));
        m_generateGroup->addButton(optGenerate[i], i);
    }
    buildAdultsPanel();
    buildAddressPanel();
    buildChildrenPanel();
    buildButtons();
    layOutPanels();
    connectRules();
    // It opens at its own size, and is made smaller only where the screen is.
    resize(sizeHint().expandedTo(QSize(691, 393)));
}

// Left panel: the adults' names.
void frmConfigureNames2::buildAdultsPanel()
{
    szrNames[0] = panel(QStringLiteral("szrNames(0)"), this);
    // The order is tied to the stored value: box i stands for bit 16 << i, so "First Names:" (1)
    // is 32 and "Exclude Guests of Invitees" (6) is 1024. The rules in connectRules and
    // adultMouseUp also address the boxes by these indexes, so a new caption cannot simply be put
    // in between.
    const char *adultCaptions[7] = {"Titles",
                                    "First Names:",
                                    "Exclude first name of significant other if last names are the same",
                                    "Last Names",
                                    "Suffixes",
                                    "If last names are different, print them on separate lines",
                                    "Exclude Guests of Invitees"};
    for (int i = 0; i < 7; ++i) {
        chkAdult[i] = new MouseUpCheckBox(QString::fromLatin1(adultCaptions[i]), szrNames[0]);
        chkAdult[i]->setObjectName(QStringLiteral("chkAdult(%1)").arg(i));
        chkAdult[i]->setChecked(true);
    }
    cboNameFormat = new QComboBox(szrNames[0]);
    cboNameFormat->setObjectName(QStringLiteral("cboNameFormat"));
    cboNameFormat->setEditable(false);
    // The position in the list is what counts: ShowConfiguration and configuration take index 0 as
    // formal and index 1 as casual.
    cboNameFormat->addItem(QStringLiteral("Formal Names"), 0);
    cboNameFormat->addItem(QStringLiteral("Casual names"), 1);
    lblAdult1 = new QLabel(QStringLiteral("Separate names with:"), szrNames[0]);
    lblAdult1->setObjectName(QStringLiteral("lblAdult(1)"));
    // This text is a starting value; load replaces it with the owner's stored separator.
    txtSeperator = new QLineEdit(QStringLiteral("and"), szrNames[0]);
    txtSeperator->setObjectName(QStringLiteral("txtSeperator"));
    // Every owner's separator and children format (the family list, an event, a mailing set-up)
    // hold as many characters as the database's defaults.
    TextLimits::limitToColumn(txtSeperator, QStringLiteral("Separate names with"), QStringLiteral("DBInfo"), QStringLiteral("Separator"));

    auto *adults = new QVBoxLayout(szrNames[0]);
    adults->addWidget(chkAdult[0]);
    auto *firstNamesRow = new QHBoxLayout;
    firstNamesRow->addWidget(chkAdult[1]);
    firstNamesRow->addWidget(cboNameFormat);
    ReaderNames::giveHiddenCaption(cboNameFormat, chkAdult[1]->text()); // the box's sentence goes on in the list
    firstNamesRow->addStretch();
    adults->addLayout(firstNamesRow);
    adults->addLayout(indented(chkAdult[2]));
    adults->addWidget(chkAdult[3]);
    adults->addWidget(chkAdult[4]);
    auto *separatorRow = new QHBoxLayout;
    separatorRow->addWidget(lblAdult1);
    separatorRow->addWidget(txtSeperator);
    separatorRow->addStretch();
    adults->addLayout(separatorRow);
    adults->addWidget(chkAdult[5]);
    adults->addWidget(chkAdult[6]);
    adults->addStretch();
}

// Right upper panel: the address.
void frmConfigureNames2::buildAddressPanel()
{
    szrNames[1] = panel(QStringLiteral("szrNames(1)"), this);
    chkAddress[0] = new QCheckBox(QStringLiteral("Include Address"), szrNames[1]);
    chkAddress[1] = new QCheckBox(QStringLiteral("If a country is entered include it."), szrNames[1]);
    for (int i = 0; i < 2; ++i)
        chkAddress[i]->setObjectName(QStringLiteral("chkAddress(%1)").arg(i));
    auto *address = new QVBoxLayout(szrNames[1]);
    address->addWidget(chkAddress[0]);
    address->addLayout(indented(chkAddress[1]));
}

// Right lower panel: the children.
void frmConfigureNames2::buildChildrenPanel()
{
    szrChildren = panel(QStringLiteral("szrChildren"), this);
    chkChildren[0] = new MouseUpCheckBox(QStringLiteral("Include Children"), szrChildren);
    chkChildren[1] = new MouseUpCheckBox(QStringLiteral("Put children on a separate line"), szrChildren);
    for (int i = 0; i < 2; ++i) {
        chkChildren[i]->setObjectName(QStringLiteral("chkChildren(%1)").arg(i));
        chkChildren[i]->setChecked(true);
    }
    optChildren[0] = new QRadioButton(QStringLiteral("Use children's names"), szrChildren);
    optChildren[1] = new QRadioButton(QStringLiteral("For all children, use the Children Format below."), szrChildren);
    optChildren[2] = new QRadioButton(QStringLiteral("For families with children, address to \"The <Last Name> Family\""),
                                      szrChildren);
    m_childrenGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optChildren[i]->setObjectName(QStringLiteral("optChildren(%1)").arg(i));
        m_childrenGroup->addButton(optChildren[i], i);
    }
    // This choice stays when the stored options name none of the three forms, since
    // ShowConfiguration then checks none of them.
    optChildren[0]->setChecked(true);
    lblChildFormat = new QLabel(QStringLiteral("Children Format:"), szrChildren);
    lblChildFormat->setObjectName(QStringLiteral("lblChildFormat"));
    txtChildren = new QLineEdit(QStringLiteral("Family"), szrChildren);
    txtChildren->setObjectName(QStringLiteral("txtChildren"));
    TextLimits::limitToColumn(txtChildren, QStringLiteral("Children Format"), QStringLiteral("DBInfo"), QStringLiteral("ShowChildNamesAs"));
    auto *children = new QVBoxLayout(szrChildren);
    children->addWidget(chkChildren[0]);
    children->addLayout(indented(chkChildren[1]));
    children->addLayout(indented(optChildren[0]));
    children->addLayout(indented(optChildren[1]));
    auto *formatRow = new QHBoxLayout;
    formatRow->addSpacing(40);
    formatRow->addWidget(lblChildFormat);
    formatRow->addWidget(txtChildren);
    formatRow->addStretch();
    children->addLayout(formatRow);
    children->addLayout(indented(optChildren[2]));
    children->addStretch();
}

// OK and Cancel, neither of them the default button.
void frmConfigureNames2::buildButtons()
{
    cmdButton[0] = new QPushButton(QStringLiteral("&OK"), this);
    cmdButton[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton(%1)").arg(i));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter would then
        // press it.
        cmdButton[i]->setAutoDefault(false);
        cmdButton[i]->setDefault(false);
    }
}

// The generate choice across the top, the panels side by side, the buttons below.
void frmConfigureNames2::layOutPanels()
{
    auto *top = new QHBoxLayout;
    top->addWidget(optGenerate[0]);
    top->addWidget(optGenerate[1]);
    top->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(szrNames[1]);
    right->addWidget(szrChildren, 1);
    // The panels scroll where the screen is smaller than they are (large fonts): their long
    // captions do not break.
    auto *panelsPage = new QWidget(this);
    auto *panels = new QHBoxLayout(panelsPage);
    panels->setContentsMargins(0, 0, 0, 0);
    // The layout makes panelsPage the parent of the frames, which were created as children of the
    // dialog. That is why they scroll with the page while the generate choice and the buttons stay
    // in place.
    panels->addWidget(szrNames[0], 1);
    panels->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdButton[0]);
    buttons->addWidget(cmdButton[1]);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(new ScrollingPage(panelsPage, this, ScrollingPage::Scrolls::BothWays), 1);
    main->addLayout(buttons);
}

// The rules while the dialog is open.
void frmConfigureNames2::connectRules()
{
    // Switching between the two choices makes both buttons emit toggled; the handler of the one
    // going off returns at once. Going back to families makes boxes 2 and 5 available again but
    // leaves them clear, as the other handler left them.
    connect(optGenerate[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        chkAdult[2]->setEnabled(true);
        chkAdult[5]->setEnabled(true);
    });
    connect(optGenerate[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        // A label for one person has no partner, so the option on a significant other's first name
        // and the one on differing last names are cleared as well as disabled. Clearing is needed
        // because configuration reads the check mark of a disabled box too.
        for (int i : {2, 5}) {
            chkAdult[i]->setChecked(false);
            chkAdult[i]->setEnabled(false);
        }
    });
    for (int i = 0; i < 7; ++i)
        connect(chkAdult[i], &MouseUpCheckBox::mouseUp, this, [this, i] { adultMouseUp(i); });
    for (int i = 0; i < 2; ++i)
        connect(chkChildren[i], &MouseUpCheckBox::mouseUp, this, [this, i] { childrenMouseUp(i); });
    // The country box keeps its mark while disabled, so it comes back as it was when the address
    // is ticked again; configuration leaves it out in the meantime.
    connect(chkAddress[0], &QCheckBox::toggled, this, [this](bool on) { chkAddress[1]->setEnabled(on); });
    // OK is available only while something is left of the separator after trimming. This also
    // covers a stored separator that is empty, because load sets the text after this connection is
    // made.
    connect(txtSeperator, &QLineEdit::textChanged, this,
            [this](const QString &text) { cmdButton[0]->setEnabled(!NameBuilder::trimBlanks(text).isEmpty()); });
    connect(cmdButton[0], &QPushButton::clicked, this, &frmConfigureNames2::okClicked);
    connect(cmdButton[1], &QPushButton::clicked, this, [this] {
        m_result = false;
        reject();
    });
}

// Defined here, where CDBConnection is a complete type, as destroying m_db requires.
frmConfigureNames2::~frmConfigureNames2() = default;

// Blocks until the dialog closes and returns true once OK has written the row, false after Cancel.
// Description is neither read nor changed.
bool frmConfigureNames2::Edit(qint32 PaperID, QString &Description, NameOwner PaperType, PartyNameForms::PartyNameForm FormalCasual)
{
    Q_UNUSED(Description)
    frmConfigureNames2 dialog(QApplication::activeWindow());
    dialog.load(PaperID, PaperType, FormalCasual);
    dialog.exec();
    // The connection opened in load is held while the dialog is up, so that OK can write over it,
    // and is given up here.
    dialog.m_db.reset();
    return dialog.result();
}

// The owner's kind, form and id are kept because okClicked writes back to the same row.
// m_paperType must be set before formLoad, which decides by it what to show.
void frmConfigureNames2::load(qint32 PaperID, NameOwner PaperType, PartyNameForms::PartyNameForm FormalCasual)
{
    m_paperId = PaperID;
    m_paperType = PaperType;
    m_formalCasual = FormalCasual;
    m_db = std::make_unique<CDBConnection>();
    const NameOwners::Stored stored = NameOwners::read(m_db->DBConnection(), PaperType, FormalCasual, PaperID);
    formLoad();
    txtSeperator->setText(stored.separator);
    txtChildren->setText(stored.childrenFormat);
    ShowConfiguration(stored.options);
}

// Hidden controls still take part: ShowConfiguration sets them and configuration reads them, so
// the guests bit of a Database owner, for example, is carried through a save although its box is
// not seen.
void frmConfigureNames2::formLoad()
{
    const bool generate = m_paperType != NameOwner::Party && m_paperType != NameOwner::Database;
    optGenerate[0]->setVisible(generate);
    optGenerate[1]->setVisible(generate);
    chkAdult[6]->setVisible(m_paperType != NameOwner::Database);
}

// The generate choice is set first because its toggled rule clears boxes 2 and 5; the loop over
// the adult boxes comes later, so the stored bits decide what they show.
void frmConfigureNames2::ShowConfiguration(qint32 options)
{
    // The two texts are left empty because load has already put them in their fields.
    const NameConfiguration c{options, QString(), QString()};
    if (c.has(NameOption::PerHousehold))
        optGenerate[0]->setChecked(true);
    if (c.has(NameOption::PerPerson))
        optGenerate[1]->setChecked(true);
    // Options without the formal bit show as casual, and are then saved with the casual bit.
    cboNameFormat->setCurrentIndex(c.has(NameOption::FormalFirstNames) ? 0 : 1);
    // For example, options holding 176 (16 + 32 + 128) tick boxes 0, 1 and 3: titles, first names
    // and last names.
    for (int i = 0; i < 7; ++i)
        chkAdult[i]->setChecked((options & (16 << i)) != 0);
    const bool withChildren = c.has(NameOption::IncludeChildren);
    chkChildren[0]->setChecked(withChildren);
    // Called directly because setChecked emits no mouseUp, so childrenMouseUp does not run here.
    setChildrenControlsEnabled(withChildren);
    chkChildren[1]->setChecked(c.has(NameOption::ChildrenOwnLine));
    // The three buttons exclude each other, so if several of these bits are set the last one
    // tested wins: the family form over the format, the format over the names.
    if (c.has(NameOption::ChildrenByName))
        optChildren[0]->setChecked(true);
    if (c.has(NameOption::ChildrenAsFormat))
        optChildren[1]->setChecked(true);
    if (c.has(NameOption::FamilyForm))
        optChildren[2]->setChecked(true);
    chkAddress[0]->setChecked(c.has(NameOption::Address));
    // Set explicitly, since toggled is not emitted when the address box was already clear and
    // stays so.
    chkAddress[1]->setEnabled(c.has(NameOption::Address));
    chkAddress[1]->setChecked(c.has(NameOption::Country));
}

// Each control adds a different power of two, so the sums never carry into one another. A label
// for each family (1), formal names (4), boxes 0, 1 and 3 (176), children included (2048) and by
// name (8192) give 10421. Check marks count whether or not the control is enabled or visible.
qint32 frmConfigureNames2::configuration() const
{
    qint32 bits = 0;
    if (optGenerate[0]->isChecked())
        bits += 1;
    if (optGenerate[1]->isChecked())
        bits += 2;
    bits += cboNameFormat->currentIndex() == 0 ? 4 : 8;
    for (int i = 0; i < 7; ++i)
        if (chkAdult[i]->isChecked())
            bits += 16 << i;
    if (chkChildren[0]->isChecked())
        bits += 2048;
    if (chkChildren[1]->isChecked())
        bits += 4096;
    if (optChildren[0]->isChecked())
        bits += 8192;
    if (optChildren[1]->isChecked())
        bits += 16384;
    // This bit does not follow on from 8192 and 16384: the next two, 32768 and 65536, belong to
    // the address.
    if (optChildren[2]->isChecked())
        bits += 131072;
    if (chkAddress[0]->isChecked()) {
        bits += 32768;
        // The country counts only with the address, so a mark left on the disabled box is not
        // saved.
        if (chkAddress[1]->isChecked())
            bits += 65536;
    }
    return bits;
}

// Saves first and closes after: m_result becomes true and the dialog is accepted only when the
// write has gone through.
void frmConfigureNames2::okClicked()
{
    const NameOwners::Stored stored{configuration(), NameBuilder::trimBlanks(txtSeperator->text()),
                                    NameBuilder::trimBlanks(txtChildren->text())};
    try {
        // Opening a connection is inside the try block as well, so a DbError from it is reported
        // in the same way as one from the write.
        if (!m_db)
            m_db = std::make_unique<CDBConnection>();
        NameOwners::write(m_db->DBConnection(), m_paperType, m_formalCasual, m_paperId, stored);
    } catch (const DbError &error) {
        // The row keeps its previous values; the user may try again or cancel.
        Notices::tellFailure(error.numberedText(), Prompts::Icon::Warning);
        // The dialog stays open with the user's entries as they were.
        return;
    }
    m_result = true;
    accept();
}

// Runs after the click has changed the box, so isChecked gives the new state. Boxes ticked here
// emit no mouseUp, so one case does not lead into another.
void frmConfigureNames2::adultMouseUp(int index)
{
    switch (index) {
    case 0: // Titles: without them the first names are needed
        if (!chkAdult[0]->isChecked()) {
            // First names are ticked and locked, so the user cannot remove them while titles are
            // off; the option to leave out the partner's first name would contradict that and is
            // cleared and locked too.
            chkAdult[1]->setChecked(true);
            chkAdult[2]->setChecked(false);
            chkAdult[1]->setEnabled(false);
            chkAdult[2]->setEnabled(false);
        } else {
            chkAdult[1]->setEnabled(true);
            chkAdult[2]->setEnabled(true);
        }
        break;
    case 1: // without first names the last names are needed
        if (!chkAdult[1]->isChecked() && !chkAdult[3]->isChecked())
            chkAdult[3]->setChecked(true);
        break;
    case 2: // the short couple form needs the last names
        if (chkAdult[2]->isChecked() && !chkAdult[3]->isChecked())
            chkAdult[3]->setChecked(true);
        break;
    default:
        break;
    }
}

// Including the children again starts from their names, not from the form chosen before they were
// left out.
void frmConfigureNames2::childrenMouseUp(int index)
{
    if (index != 0)
        return;
    if (chkChildren[0]->isChecked()) {
        setChildrenControlsEnabled(true);
        optChildren[0]->setChecked(true);
    } else {
        // The children format bit is stored while the children are left out.
        optChildren[1]->setChecked(true);
        setChildrenControlsEnabled(false);
    }
}

// The "Include Children" box is left alone, as it is the way to turn the others back on. Disabling
// keeps the values: okClicked still saves the children format text.
void frmConfigureNames2::setChildrenControlsEnabled(bool enabled)
{
    chkChildren[1]->setEnabled(enabled);
    for (QRadioButton *option : optChildren)
        option->setEnabled(enabled);
    lblChildFormat->setEnabled(enabled);
    txtChildren->setEnabled(enabled);
}

void frmConfigureNames2::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels as the Cancel button does; Enter presses nothing, the dialog has no default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button runs its handler, which sets m_result to false; QDialog's own
        // handling of Esc would call reject without it.
        cmdButton[1]->click();
        return;
    }
    // Returning here keeps the key from QDialog, which would look for a default button to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
