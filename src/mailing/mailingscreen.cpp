/*
 * Carries what envelope and label screens share: the bar of list kind, party and set-up name, the
 * recipients grid with its counts, and the writing of a set-up's settings. Choices cascade: the
 * kind refills the parties, the chosen party refills the paper names, and the chosen paper name
 * sets the type before the concrete screen's loadSetup runs. m_listKind, m_partyId, m_setupType
 * and m_setupId hold where that cascade stands and are passed to the store, 0 in m_setupId meaning
 * that no set-up is current. The build functions must run before cboEventTypes_Click, because the
 * cascade uses the widgets they create. Edits in registered controls are validated on focus loss,
 * and again before a tool, a change of set-up or closing takes effect.
 */
#include "mailing/mailingscreen.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "app/module1_lists.h"
#include "mailing/mailingscreens.h"
#include "mailing/model/mailingstore.h"
#include "mailing/mergegrid.h"
#include "names/czeffunctions.h"
#include "page_setup/frmaddpapername.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "report_ui/frmpreview.h"
#include "report_ui/model/reportmaker.h"
#include "reportdoc/reportinterface.h"
#include "widgets/elidingcombo.h"
#include "widgets/frmconfigurenames2.h"
#include "widgets/frmviewoptions.h"
#include "widgets/notices.h"
#include "widgets/readernames.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

MailingScreen::MailingScreen(const QString &screenName, Paper paper) : ChildScreen(screenName), m_paper(paper)
{
    // The grid is made here, not in buildGridPanel, so m_model is there for the handlers from the
    // start. isEnvelopes reads m_paper, which the initialiser list has already set.
    vsfContents = new RecipientsGrid(isEnvelopes() ? MergeTextModel::Owner::Envelope : MergeTextModel::Owner::Label,
                                     QStringLiteral("vsfContents"), this);
    m_model = vsfContents->recipients();
    connect(m_model, &MergeTextModel::printEdited, this, &MailingScreen::grid_afterEdit);
}

MailingScreen::~MailingScreen() = default;

QWidget *MailingScreen::buildListBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    cboEventTypes = new QComboBox(bar);
    cboEventTypes->setObjectName(QStringLiteral("cboEventTypes"));
    // Form_Load selects by these positions (0, 1, 2) and cboEventTypes_Click compares these texts,
    // so a change of order or wording must be made there too.
    cboEventTypes->addItems({QStringLiteral("Family and Friends"), QStringLiteral("Holiday Cards"), QStringLiteral("Parties")});
    cboEventTypes->setProperty("sorted", true);
    ReaderNames::giveHiddenCaption(cboEventTypes, QStringLiteral("List"));
    // activated comes only from the user's own choice, not from setCurrentIndex. Code that changes
    // a combo therefore calls the click handler itself, and filling a list does not start the
    // cascade.
    connect(cboEventTypes, &QComboBox::activated, this, [this] { cboEventTypes_Click(); });

    lblEventName = new QLabel(QStringLiteral("Party Name:"), bar);
    lblEventName->setObjectName(QStringLiteral("lblEventName"));
    cboParties = new ElidingComboBox(bar);
    cboParties->setObjectName(QStringLiteral("cboParties"));
    cboParties->setMinimumContentsLength(24);
    // Every party's name and date whole: on a small screen the screen scrolls instead.
    cboParties->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The minimum width is worked out again whenever rows come or go, so it follows each refill.
    // With cboParties as the context object, the connections end with the combo.
    const auto fitParties = [this] { cboParties->setMinimumWidth(cboParties->sizeHint().width()); };
    connect(cboParties->model(), &QAbstractItemModel::rowsInserted, cboParties, fitParties);
    connect(cboParties->model(), &QAbstractItemModel::rowsRemoved, cboParties, fitParties);
    connect(cboParties->model(), &QAbstractItemModel::modelReset, cboParties, fitParties);
    // cboParties_Click lets exceptions out. The user's path needs this wrapper because an
    // exception must not travel through Qt's event loop; the program's path is covered by the
    // catch in choosePartyRow.
    connect(cboParties, &QComboBox::activated, this, [this] { MailingScreens::guarded([this] { cboParties_Click(); }); });

    lblPaperName = new QLabel(isEnvelopes() ? QStringLiteral("Envelope Name:") : QStringLiteral("Label Name:"), bar);
    lblPaperName->setObjectName(QStringLiteral("lblPaperName"));
    cboPaperNames = new QComboBox(bar);
    cboPaperNames->setObjectName(QStringLiteral("cboPaperNames"));
    cboPaperNames->setMinimumContentsLength(16);
    connect(cboPaperNames, &QComboBox::activated, this, [this] { cboPaperNames_Click(); });

    lblViewOptions = ViewOptions::newLink(bar);
    connect(lblViewOptions, &QLabel::linkActivated, this, [this] { lblViewOptions_Click(); });

    row->addWidget(cboEventTypes);
    row->addWidget(lblEventName);
    row->addWidget(cboParties, 1);
    row->addWidget(lblPaperName);
    row->addWidget(cboPaperNames, 1);
    row->addWidget(lblViewOptions);
    // m_body gathers what is switched off when the party list is empty. The kind combo and the
    // view options link stay out of it, so the user can still get to a list that has rows.
    m_body << lblEventName << cboParties << lblPaperName << cboPaperNames;
    return bar;
}

QWidget *MailingScreen::buildGridPanel()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto *counts = new QHBoxLayout;
    const QString noun = isEnvelopes() ? QStringLiteral("Envelopes") : QStringLiteral("Labels");
    // Index 0 is the number of rows and index 1 the number of ticked rows. The second label is
    // also where selectedCount reads its number from, so its text must stay a plain count.
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(i == 0 ? QStringLiteral("# %1:").arg(noun) : QStringLiteral("# %1 Selected:").arg(noun), panel);
        caption->setObjectName(QStringLiteral("lblCountCaption(%1)").arg(i));
        lblCount[i] = new QLabel(QStringLiteral("0"), panel);
        lblCount[i]->setObjectName(QStringLiteral("lblCount(%1)").arg(i));
        counts->addWidget(caption);
        counts->addWidget(lblCount[i]);
        counts->addSpacing(16);
        m_body << caption << lblCount[i];
    }
    counts->addStretch();
    column->addLayout(counts);

    vsfContents->setWordWrap(false);
    column->addWidget(vsfContents, 1);
    m_body << vsfContents;
    return panel;
}

QGroupBox *MailingScreen::buildGridSettings()
{
    auto *box = new QGroupBox(this);
    auto *column = new QVBoxLayout(box);
    const char *captions[] = {"Apply Justification and Font to grid", "Show only first line of label"};
    for (int i = 0; i < 2; ++i) {
        chkGridSettings[i] = new QCheckBox(QString::fromLatin1(captions[i]), box);
        chkGridSettings[i]->setObjectName(QStringLiteral("chkGridSettings(%1)").arg(i));
        // clicked is sent for the user's click but not for setChecked, so setting the box from a
        // stored set-up does not write the value straight back.
        connect(chkGridSettings[i], &QCheckBox::clicked, this, [this, i] { chkGridSettings_MouseUp(i); });
        column->addWidget(chkGridSettings[i]);
    }
    cmdConfigure = new QPushButton(QStringLiteral("Configure N&ames"), box);
    cmdConfigure->setObjectName(QStringLiteral("cmdConfigure"));
    connect(cmdConfigure, &QPushButton::clicked, this, [this] { cmdConfigure_Click(); });
    column->addWidget(cmdConfigure);
    m_body << box;
    return box;
}

QGroupBox *MailingScreen::buildJustification()
{
    auto *box = new QGroupBox(QStringLiteral("Justification"), this);
    auto *row = new QHBoxLayout(box);
    const char *captions[] = {"Left", "Centered"};
    for (int i = 0; i < 2; ++i) {
        // The index is also the stored value: optJust_Click writes 0 for Left and 1 for Centered
        // to ContentJustification, so the order of the captions must stay.
        optJust[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
        optJust[i]->setObjectName(QStringLiteral("optJust(%1)").arg(i));
        connect(optJust[i], &QRadioButton::clicked, this, [this, i] { optJust_Click(i); });
        row->addWidget(optJust[i]);
    }
    optJust[0]->setChecked(true);
    m_body << box;
    return box;
}

// Fills the caller's array and both button pointers but connects nothing and leaves m_body alone;
// the caller does both as needed. boxNames must hold at least four names, in the order name,
// style, size, colour.
QGroupBox *MailingScreen::buildFontGroup(const QString &title, QLineEdit *boxes[4], const QStringList &boxNames,
                                         QPushButton *&fonts, const QString &fontsName, const QString &fontsCaption,
                                         QPushButton *&colour, const QString &colourName)
{
    auto *box = new QGroupBox(title, this);
    auto *grid = new QGridLayout(box);
    const char *captions[] = {"Name:", "Style:", "Size:", "Color:"};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QLineEdit(box);
        boxes[i]->setObjectName(boxNames.at(i));
        boxes[i]->setReadOnly(true);
        boxes[i]->setFocusPolicy(Qt::NoFocus);
        // The fourth box keeps its own background, because that background is the colour sample
        // which showFont paints and presetFont reads.
        if (i < 3) {
            QPalette grey = boxes[i]->palette();
            grey.setColor(QPalette::Base, grey.color(QPalette::Window));
            boxes[i]->setPalette(grey);
        }
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), box), i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    fonts = new QPushButton(fontsCaption, box);
    fonts->setObjectName(fontsName);
    colour = new QPushButton(QStringLiteral("..."), box);
    colour->setObjectName(colourName);
    colour->setAccessibleName(QStringLiteral("Choose Color")); // "..." says nothing to a reader
    colour->setMaximumWidth(32);
    grid->addWidget(fonts, 0, 2);
    grid->addWidget(colour, 3, 2);
    return box;
}

// Works as a pair with presetFont: what is shown here can be read back there. The colour has no
// text, only the Base colour of the fourth box, so restyling that box would change the font's
// colour.
void MailingScreen::showFont(QLineEdit *boxes[4], const MailingText::MailingFont &font)
{
    boxes[0]->setText(font.name);
    boxes[1]->setText(MailingText::styleText(font.bold, font.italic));
    boxes[2]->setText(QString::number(font.size));
    QPalette colour = boxes[3]->palette();
    colour.setColor(QPalette::Base, MailingText::colourOf(font.colour));
    boxes[3]->setPalette(colour);
}

MailingText::MailingFont MailingScreen::presetFont(QLineEdit *boxes[4])
{
    MailingText::MailingFont font;
    font.name = boxes[0]->text();
    MailingText::styleFlags(boxes[1]->text(), font.bold, font.italic);
    // An empty size counts as 8 points. Otherwise the text is read with a decimal point, as
    // QString::number wrote it in showFont: 10.5 is shown as "10.5" and comes back as 10.5.
    font.size = boxes[2]->text().trimmed().isEmpty() ? 8.0 : boxes[2]->text().toDouble();
    font.colour = MailingText::colourNumber(boxes[3]->palette().color(QPalette::Base));
    return font;
}

MailingText::MailingFont MailingScreen::askFont(const MailingText::MailingFont &preset)
{
    // Starting from the preset means a cancelled dialog returns it unchanged, and the colour is
    // kept in either case since the dialog's answer does not supply one.
    MailingText::MailingFont chosen = preset;
    if (const std::optional<QFont> font = Prompts::current().chooseFont(MailingText::qtFont(preset))) {
        chosen.name = font->family();
        // pointSizeF is -1 for a font sized in pixels; the preset's size is kept then.
        if (font->pointSizeF() > 0)
            chosen.size = font->pointSizeF();
        chosen.bold = font->bold();
        chosen.italic = font->italic();
    }
    return chosen;
}

qint32 MailingScreen::askColour(qint32 colour)
{
    const std::optional<QColor> chosen = Prompts::current().chooseColor(MailingText::colourOf(colour));
    // A cancelled or invalid choice gives back the number passed in, so the caller can use the
    // result without asking whether the user chose.
    return chosen && chosen->isValid() ? MailingText::colourNumber(*chosen) : colour;
}

// ---------------------------------------------------------------------------------------------
// Opening, the kind, the party and the set-up

void MailingScreen::Form_Load()
{
    // The connection must exist before openScreen and the first cascade, since readPartyList and
    // the set-up code go through m_db.
    m_db = std::make_unique<CDBConnection>();
    openScreen();
    const qint32 kind = MailingScreens::context().EventTypeEnum();
    // A kind other than the first two selects "Parties". setCurrentIndex does not send activated,
    // so the handler is called by hand to load the first list.
    cboEventTypes->setCurrentIndex(kind == ListKind::FamilyAndFriends ? 0 : kind == ListKind::HolidayCards ? 1 : 2);
    cboEventTypes_Click();
}

bool MailingScreen::isEnvelopes() const
{
    return m_paper == Paper::Envelope;
}

void MailingScreen::readPartyList(Connection &c)
{
    CurrentContext &ctx = MailingScreens::context();
    MailingStore::PartyListQuery query;
    query.listKind = m_listKind;
    query.paper = storePaper();
    query.familyEventType = ctx.FamilyAndFriendsEventTypeID();
    query.holidayEventType = ctx.HolidayCardEventTypeID();
    query.greetingEventType = ctx.GreetingCardEventTypeID();
    query.hidePastHolidays = AppSettings::hidePastHolidays();
    query.holidaysByName = AppSettings::sortHolidays() != 0;
    query.now = Clock::current().now();
    const Recordset rows = MailingStore::parties(c, query);
    const QString noDate = isEnvelopes() ? QStringLiteral("(NoDate)") : QStringLiteral("(No Date)");
    // The old rows go only once the query has succeeded. Column 0 becomes the item data, which
    // choosePartyRow compares and cboParties_Click takes as m_partyId.
    cboParties->clear();
    for (const QVariantList &row : rows.rows())
        cboParties->addItem(MailingText::partyRowText(row.at(1), row.at(2), noDate), row.at(0).toInt());
}

void MailingScreen::cboEventTypes_Click()
{
    const QString kindText = cboEventTypes->currentText();
    m_listKind = kindText == QLatin1String("Family and Friends") ? ListKind::FamilyAndFriends
                 : kindText == QLatin1String("Holiday Cards")    ? ListKind::HolidayCards
                                                                 : ListKind::Events;
    // A failed read is reported and leaves the combo empty, so the code below treats it like a
    // list without parties and no row of the former kind remains selectable.
    try {
        readPartyList(m_db->DBConnection());
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
        cboParties->clear();
    }
    lblViewOptions->setEnabled(m_listKind != ListKind::FamilyAndFriends);

    if (cboParties->count() == 0) {
        applyEmptyPartyList();
    } else {
        // Everything is enabled before a party is chosen, because that choice may end in
        // enterNoSetupState, which switches the panels off again. In the reverse order this loop
        // would undo it.
        for (QWidget *control : std::as_const(m_body))
            control->setEnabled(true);
        choosePartyRow(false);
        if (isEnvelopes())
            MailingScreens::setTool("btnAdd", true);
    }
    // For family and friends the party combo is only hidden: its selected row still supplies
    // m_partyId. For the other kinds the caption is the kind's text with a colon, such as "Holiday
    // Cards:".
    const bool family = m_listKind == ListKind::FamilyAndFriends;
    lblEventName->setVisible(!family);
    cboParties->setVisible(!family);
    if (!family)
        lblEventName->setText(kindText + QLatin1Char(':'));
}

// Puts the screen in its state for a list without parties. The ids are zeroed before the controls
// are disabled, so a writeSetup call made while they lose the focus does nothing. Unlike
// enterNoSetupState it also turns Add off, as there is no party to add a set-up to.
void MailingScreen::applyEmptyPartyList()
{
    unbindGrid();
    m_partyId = 0;
    m_setupType = 0;
    m_setupId = 0;
    cboPaperNames->clear();
    for (QWidget *control : std::as_const(m_body))
        control->setEnabled(false);
    setSetupPanelsEnabled(false);
    cmdConfigure->setEnabled(false);
    // The concrete screen's hook runs after the shared controls are off and before the tools, so
    // the tool states set below are the final ones.
    onEmptyPartyList();
    for (const char *tool : {"btnAdd", "btnDelete", "btnInviteAll", "btnUnInviteAll", "btnPrint"})
        MailingScreens::setTool(tool, false);
}

void MailingScreen::choosePartyRow(bool viaOptions)
{
    Q_UNUSED(viaOptions)
    CurrentContext &ctx = MailingScreens::context();
    int chosen = -1;
    // The loop does not stop at a match, so the last one wins: with matches at rows 1 and 4, row 4
    // is chosen. Without a match row 0 is taken.
    for (int i = 0; i < cboParties->count(); ++i) {
        const qint32 id = cboParties->itemData(i).toInt();
        bool match = (m_listKind == ListKind::Events && id == ctx.EventID())
                     || (m_listKind == ListKind::HolidayCards && id == ctx.CurrentHolidayCardID());
        // Envelopes also accept the party text that cboParties_Click stored in the context,
        // whatever the kind. This can override an id match found in an earlier row.
        if (isEnvelopes() && cboParties->itemText(i) == ctx.CurrentParty())
            match = true;
        if (match)
            chosen = i;
    }
    cboParties->setCurrentIndex(chosen < 0 ? 0 : chosen);
    try {
        cboParties_Click();
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

void MailingScreen::fillPaperNames()
{
    // Uses a connection of its own, which lasts for this call only. The names are those of
    // m_partyId, so that must be set first.
    CDBConnection db;
    const QList<MailingStore::PaperName> names = MailingStore::paperNames(db.DBConnection(), storePaper(), m_partyId);
    cboPaperNames->clear();
    for (const MailingStore::PaperName &name : names)
        cboPaperNames->addItem(name.description, name.typeId);
}

void MailingScreen::cboParties_Click()
{
    const int row = cboParties->currentIndex();
    // No current row gives party 0 and an empty name in the context. The name is kept there so
    // that an envelope screen can find the same party again in choosePartyRow.
    m_partyId = row < 0 ? 0 : cboParties->itemData(row).toInt();
    MailingScreens::context().setCurrentParty(row < 0 ? QString() : cboParties->itemText(row));

    fillPaperNames();
    if (!isEnvelopes())
        MailingScreens::setTool("btnAdd", true);
    if (cboPaperNames->count() == 0) {
        enterNoSetupState();
        return;
    }
    MailingScreens::setTool("btnAdd", true);
    MailingScreens::setTool("btnDelete", true);
    setSetupPanelsEnabled(true);
    cmdConfigure->setEnabled(true);
    MailingScreens::setTool("btnInviteAll", true);
    MailingScreens::setTool("btnUnInviteAll", true);
    // Loading comes last, so whatever loadSetup decides about tools and panels is not overwritten
    // by the general enabling above.
    selectPaperName(0);
}

void MailingScreen::selectPaperName(int index)
{
    cboPaperNames->setCurrentIndex(index);
    cboPaperNames_Click();
}

void MailingScreen::cboPaperNames_Click()
{
    // Must come before the type changes: m_setupId still names the set-up being left, so a pending
    // edit is written to that one and not to the newly chosen one.
    validateFocused();
    const int row = cboPaperNames->currentIndex();
    m_setupType = row < 0 ? 0 : cboPaperNames->itemData(row).toInt();
    loadSetup();
}

// The state for a party that has no set-up yet. The party stays chosen and Add stays on, since
// adding is the way out; what needs a set-up is switched off.
void MailingScreen::enterNoSetupState()
{
    unbindGrid();
    m_setupType = 0;
    m_setupId = 0;
    setSetupPanelsEnabled(false);
    cmdConfigure->setEnabled(false);
    MailingScreens::setTool("btnAdd", true);
    for (const char *tool : {"btnDelete", "btnInviteAll", "btnUnInviteAll", "btnPrint"})
        MailingScreens::setTool(tool, false);
}

void MailingScreen::lblViewOptions_Click()
{
    // Moving the focus sends FocusOut to the control that had it, so its registered validation
    // runs before the options dialog opens.
    cboEventTypes->setFocus();
    if (!frmViewOptions::SetOptions(m_listKind))
        return;
    // The refill may bring rows to a screen that had none: enable it before the chosen row loads.
    for (QWidget *control : std::as_const(m_body))
        control->setEnabled(true);
    try {
        Module1::FillEventCombo(cboParties, m_listKind, Module1::EventTracking::AnyEvent);
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
        cboParties->clear();
    }
    if (cboParties->count() == 0)
        applyEmptyPartyList();
}

namespace {

// Rebuilds a set-up's merge rows; false, once the failure has been shown, when they keep the old ones.
bool mergeRowsRebuilt(qint32 partyId, qint32 setupId, NameOwner owner, qint32 listKind)
{
    // The cursor object lives inside the try block, so it is gone before the warning is shown.
    // Only DbError is handled here; other exceptions pass on to the caller.
    try {
        const BusyCursor hourglass;
        CZefFunctions().GetMergeNames(partyId, setupId, owner, listKind);
        return true;
    } catch (const DbError &error) {
        Notices::warn(error);
        return false;
    }
}

} // namespace

void MailingScreen::cmdConfigure_Click()
{
    try {
        QString description;
        if (!frmConfigureNames2::Edit(m_setupId, description, MailingStore::nameOwner(m_paper)))
            return;
        // A rebuild that failed left the stored rows as they were, which the grid shows already:
        // the failure is shown (without the busy cursor) and the grid is left alone.
        if (!mergeRowsRebuilt(m_partyId, m_setupId, MailingStore::nameOwner(m_paper), m_listKind))
            return;
        const BusyCursor hourglass;
        m_model->load(m_db->DBConnection(), m_setupId);
        QApplication::processEvents();
        applyOrClearGridFormat();
        showFirstLineOnly();
        setCounts();
        // The tools follow the rows just loaded, as a new name configuration can leave the grid
        // empty. For labels the two tick-all tools are left as they are.
        if (isEnvelopes()) {
            MailingScreens::setTool("btnInviteAll", gridHasRows());
            MailingScreens::setTool("btnUnInviteAll", gridHasRows());
        }
        MailingScreens::setTool("btnPrint", gridHasRows());
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

// ---------------------------------------------------------------------------------------------
// Adding and deleting set-ups

void MailingScreen::Add()
{
    try {
        const QString name = frmAddPaperName::Add(m_partyId, qint32(m_paper), 0, QString());
        if (name.isEmpty())
            return;
        fillPaperNames();
        // Finds the new set-up by its text in the refilled list, the last one if the name occurs
        // twice: with A, B, B and a new B the index is 2. If the name is not there, the first row
        // is used.
        int remembered = 0;
        for (int i = 0; i < cboPaperNames->count(); ++i) {
            if (cboPaperNames->itemText(i) == name)
                remembered = i;
        }
        if (cboPaperNames->count() == 0)
            return;
        // The new set-up may be the party's first, in which case enterNoSetupState had switched
        // all of these off.
        MailingScreens::setTool("btnDelete", true);
        setSetupPanelsEnabled(true);
        MailingScreens::setTool("btnInviteAll", true);
        MailingScreens::setTool("btnUnInviteAll", true);
        cmdConfigure->setEnabled(true);
        selectPaperName(remembered);
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

void MailingScreen::Delete()
{
    const int row = cboPaperNames->currentIndex();
    if (row < 0)
        return;
    const QString name = cboPaperNames->itemText(row);
    const qint32 typeId = cboPaperNames->itemData(row).toInt();
    const QString question = (isEnvelopes() ? QStringLiteral("Are you sure that you want to delete the envelope named ")
                                            : QStringLiteral("Are you sure that you want to delete the label named "))
                             + name + QLatin1Char('?');
    if (Notices::message(question, Prompts::Buttons::YesNo, Prompts::Icon::Question) != Prompts::Answer::Yes)
        return;
    // The row leaves the combo only after the store has deleted the set-up; on failure the list
    // and the current set-up stay as they were.
    try {
        MailingStore::deleteSetup(m_db->DBConnection(), storePaper(), m_partyId, typeId);
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
        return;
    }
    cboPaperNames->removeItem(row);
    // Cleared before the next selection, because cboPaperNames_Click first validates the focused
    // control and writeSetup would otherwise address the deleted set-up.
    m_setupId = 0;
    if (cboPaperNames->count() > 0)
        selectPaperName(0);
    else
        enterNoSetupState();
}

// ---------------------------------------------------------------------------------------------
// The grid

void MailingScreen::SelectAll()
{
    Notices::showAny(m_model->setAllPrinted(true));
    // The count is taken from the model again, not assumed to be all rows, so it matches what was
    // really ticked if the change did not fully succeed.
    setSelectedCount(m_model->tickedCount());
}

void MailingScreen::UnSelectAll()
{
    Notices::showAny(m_model->setAllPrinted(false));
    setSelectedCount(m_model->tickedCount());
}

// Handles a single tick by stepping the shown count, without going through the rows: from 12 a
// tick gives 13, and removing it gives 12 again. This is right only while bulk changes and loads
// set the count themselves.
void MailingScreen::grid_afterEdit(bool ticked)
{
    setSelectedCount(selectedCount() + (ticked ? 1 : -1));
}

int MailingScreen::selectedCount() const
{
    // The label shows the number in the locale's digits, which toInt cannot read unless they are
    // Latin, hence the conversion. Text that is not a number gives 0.
    return LocaleText::latinDigits(lblCount[1]->text()).toInt();
}

void MailingScreen::setSelectedCount(int count)
{
    lblCount[1]->setText(LocaleText::number(count));
}

void MailingScreen::setCounts()
{
    lblCount[0]->setText(LocaleText::number(m_model->rowCount()));
    setSelectedCount(m_model->tickedCount());
}

bool MailingScreen::gridHasRows() const
{
    return m_model->rowCount() > 0;
}

// Detaching the rows and refreshing both counts belong together; otherwise the labels would go on
// showing the numbers of the former set-up.
void MailingScreen::unbindGrid()
{
    m_model->unbind();
    setCounts();
}

void MailingScreen::bindRows()
{
    // The grid lets go of its rows before they are rebuilt in the database, then loads them anew.
    // m_setupId, m_partyId and m_listKind must already be those of the set-up to show. Errors
    // while loading are left to the caller.
    unbindGrid();
    // A failed rebuild keeps the set-up's stored rows, which the grid then shows.
    mergeRowsRebuilt(m_partyId, m_setupId, MailingStore::nameOwner(m_paper), m_listKind);
    vsfContents->reload([this](MergeTextModel &rows) { rows.load(m_db->DBConnection(), m_setupId); });
    setCounts();
}

void MailingScreen::applyGridFormat()
{
    // contentFont is supplied by the concrete screen; frmLabels returns the font it holds.
    // Everything other than Left counts as centred.
    const MailingText::MailingFont font = contentFont();
    MergeTextModel::TextFormat format;
    format.font = MailingText::qtFont(font);
    format.colour = MailingText::colourOf(font.colour);
    format.centred = !optJust[0]->isChecked();
    m_model->setTextFormat(format);
}

void MailingScreen::clearGridFormat()
{
    m_model->setTextFormat(std::nullopt);
}

void MailingScreen::applyOrClearGridFormat()
{
    // The first box decides between the set-up's look and the plain grid, so code that changes the
    // font or reloads the rows can call this without checking the box itself.
    if (chkGridSettings[0]->isChecked())
        applyGridFormat();
    else
        clearGridFormat();
}

void MailingScreen::showFirstLineOnly()
{
    fitMergeGrid(vsfContents, m_model, chkGridSettings[1]->isChecked());
}

void MailingScreen::chkGridSettings_MouseUp(int index)
{
    if (index == 0)
        applyOrClearGridFormat();
    // Envelopes fit the rows again for either box, labels only when the first-line box changes.
    if (isEnvelopes() || index == 1)
        showFirstLineOnly();
    // A ticked box is stored as -1 and a cleared one as 0, so ticking the second box writes -1 to
    // ViewOneLine.
    writeSetup(index == 0 ? QStringLiteral("ApplySettingsToGrid") : QStringLiteral("ViewOneLine"),
               chkGridSettings[index]->isChecked() ? -1 : 0);
}

void MailingScreen::optJust_Click(int index)
{
    // The grid changes only if it has rows and shows the set-up's formatting; the choice itself is
    // stored in both cases.
    if (gridHasRows() && chkGridSettings[0]->isChecked())
        m_model->setAlignment(index == 1);
    writeSetup(QStringLiteral("ContentJustification"), index);
}

// ---------------------------------------------------------------------------------------------
// Writing the set-up, validations, tools, messages, closing

void MailingScreen::writeSetup(const QString &column, const QVariant &value)
{
    // With no current set-up there is no row to write to. Database errors are reported here and
    // not thrown, so the control handlers need no catch of their own.
    if (m_setupId == 0)
        return;
    try {
        MailingStore::writeSetupColumn(m_db->DBConnection(), storePaper(), m_setupId, column, value);
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

// Registers a check to run when the control loses the focus or validateFocused is called. Several
// checks for one control run in the order they were added.
void MailingScreen::onValidate(QWidget *control, std::function<void()> validate)
{
    control->installEventFilter(this);
    m_validations.append({control, std::move(validate)});
}

bool MailingScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event always goes on to the base class, so the control still handles its
    // focus loss as usual. Here the control itself must match, while validateFocused also accepts
    // a widget inside it.
    if (event->type() == QEvent::FocusOut) {
        for (const auto &validation : std::as_const(m_validations)) {
            if (validation.first == watched)
                validation.second();
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

void MailingScreen::validateFocused()
{
    // The control of this screen that has (or last had) the focus.
    QWidget *focus = focusWidget();
    if (!focus)
        return;
    // Choosing a tool need not move the focus, so no FocusOut would come and the edit would be
    // missed. The same check can run again when the focus does leave, so a validation must bear
    // being repeated.
    for (const auto &validation : std::as_const(m_validations)) {
        if (validation.first && (validation.first == focus || validation.first->isAncestorOf(focus)))
            validation.second();
    }
}

void MailingScreen::callMember(ScreenMember member)
{
    // Pending edits are settled first, so the tool works on the values the user sees. Members not
    // listed here do nothing at this level; an overriding screen handles its own.
    validateFocused();
    switch (member) {
    case ScreenMember::Add: Add(); break;
    case ScreenMember::Delete: Delete(); break;
    case ScreenMember::SelectAll: SelectAll(); break;
    case ScreenMember::UnSelectAll: UnSelectAll(); break;
    default: break;
    }
}

void MailingScreen::closeEvent(QCloseEvent *event)
{
    validateFocused();
    // The context can already be gone when the screen closes, hence the check for null. The kind
    // is stored because Form_Load reads it to choose the list it opens with.
    if (CurrentContext *ctx = CurrentContext::instance())
        ctx->setEventTypeEnum(m_listKind);
    m_model->unbind();
    event->accept();
}

void MailingScreen::printReport(const MailingText::Properties &properties, qint32 paperId)
{
    std::unique_ptr<IReportObject> report = ReportMaker::newReport(QStringLiteral("rptLabels"));
    // Each property is copied, so putting in another printer name affects this report and not the
    // caller's list.
    for (auto property : properties) {
        // A set-up's printer that is gone: the user hears so, with the printer used instead (the
        // default printer, else the PDF output), and the set-up forgets it, so it is told once.
        if (property.first == QLatin1String("PrinterName") && !property.second.toString().isEmpty()) {
            // Setting the name on a temporary printer is the test: PrinterError means it cannot be
            // used. An empty name is not tested and goes to the report as it is. With paperId 0
            // there is no stored set-up to update.
            try {
                ReportPrinter(PrinterBackend::current()).setDeviceName(property.second.toString());
            } catch (const PrinterError &) {
                const QString used = PrinterBackend::current().defaultChoice();
                Notices::inform(gonePrinterText(property.second.toString(), used), Prompts::Icon::None);
                property.second = used;
                if (paperId != 0 && m_db)
                    MailingStore::forgetEnvelopePrinter(m_db->DBConnection(), paperId);
            }
        }
        // A name the report does not know stops the printing with an exception, so a misspelt
        // property is noticed. Callers must be ready to catch this and the run error below.
        if (!report->setProperty(property.first, property.second))
            throw std::runtime_error(QStringLiteral("The report has no property %1.").arg(property.first).toStdString());
    }
    const bool ran = report->run();
    // The notes are shown before the outcome is judged, so the user sees them even when the run's
    // error is then thrown.
    Notices::showAll(report->notes());
    if (!ran && !report->errorText().isEmpty())
        throw std::runtime_error(report->errorText().toStdString());
    // The preview works on the report by reference and exec blocks until it is closed. The report
    // is declared first and therefore outlives the preview; keep that order.
    frmPreview preview(window());
    preview.RunReport(*report, paperId);
    preview.exec();
}
