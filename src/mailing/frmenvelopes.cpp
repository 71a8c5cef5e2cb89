/*
 * Runs the envelope screen: it loads the set-up for the chosen party, shows its fonts, return
 * address and grid options, saves changes and starts printing. loadSetup() takes the party from
 * the list and calls LoadEnvelope(), which finds the set-up's id, binds the grid rows and fills
 * the controls from the stored row. Fonts live in m_fonts, index 0 for the content and 1 for the
 * return address; a change goes there first, then to the database, then to the controls. Line ends
 * differ between the database and the text box, so the return address is converted on the way in
 * and out. Printing fetches the row afresh but takes the return address from the screen.
 */
#include "mailing/frmenvelopes.h"

#include "mailing/mailingscreens.h"
#include "mailing/model/mailingstore.h"
#include "page_setup/frmpagesetup.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString envelopeCrlf = QStringLiteral("\r\n");

// Turns the text box's line ends into stored ones: "A\nB" becomes "A\r\nB". The input must have
// plain \n ends, as toPlainText() returns them; a text that already holds \r\n would come out with
// \r\r\n.
QString storedLines(const QString &shown)
{
    QString text = shown;
    return text.replace(QLatin1Char('\n'), envelopeCrlf);
}

// The reverse of storedLines(): "A\r\nB" becomes "A\nB". A lone \n stays as it is.
QString shownLines(const QString &stored)
{
    QString text = stored;
    return text.replace(envelopeCrlf, QStringLiteral("\n"));
}

// The prefix selects the set of columns: an empty one reads FontName, "Return" reads
// ReturnFontName, and so on. A null column gives an empty name, size 0, colour 0 or a style that
// is off.
MailingText::MailingFont fontOf(const Recordset &row, const QString &prefix)
{
    MailingText::MailingFont font;
    font.name = row.value(prefix + QStringLiteral("FontName")).toString();
    font.size = row.value(prefix + QStringLiteral("FontSize")).toDouble();
    // Any non-zero number counts as on, which fits the -1 that writeFont() stores.
    font.bold = row.value(prefix + QStringLiteral("FontBold")).toInt() != 0;
    font.italic = row.value(prefix + QStringLiteral("FontItalic")).toInt() != 0;
    font.colour = row.value(prefix + QStringLiteral("FontColor")).toInt();
    return font;
}

const QString noEnvelopes = QStringLiteral("No envelopes exist.  To add an envelope, select the add button on the tool bar.");

} // namespace

// Creates every panel up front. The pointers have no initial value in the class, and
// setSetupPanelsEnabled() walks all six vseFormat entries and vseReturn, so each of them must be
// assigned here.
frmEnvelopes::frmEnvelopes() : MailingScreen(QStringLiteral("frmEnvelopes"), Paper::Envelope)
{
    auto *layout = new QVBoxLayout(this);
    lblHeader = addHeader(layout, this, QStringLiteral("Print Envelopes for:"));
    layout->addWidget(buildListBar());

    auto *body = new QHBoxLayout;
    tabOptions = new QTabWidget(this);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));

    // "Address Format"
    auto *address = new QWidget(tabOptions);
    auto *addressColumn = new QVBoxLayout(address);
    auto *describe = new QGroupBox(QStringLiteral("Envelope"), address);
    auto *describeColumn = new QVBoxLayout(describe);
    txtEnvelopeDescription = new QPlainTextEdit(describe);
    txtEnvelopeDescription->setObjectName(QStringLiteral("txtEnvelopeDescription"));
    txtEnvelopeDescription->setReadOnly(true);
    cmdSetup = new QPushButton(QStringLiteral("&Edit"), describe);
    cmdSetup->setObjectName(QStringLiteral("cmdSetup"));
    connect(cmdSetup, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
    describeColumn->addWidget(txtEnvelopeDescription);
    describeColumn->addWidget(cmdSetup, 0, Qt::AlignRight);
    vseFormat[0] = describe;
    vseFormat[1] = buildJustification();
    vseFormat[2] = buildFontGroup(QStringLiteral("Font"), txtFont,
                                  {QStringLiteral("txtFont(0)"), QStringLiteral("txtFont(1)"), QStringLiteral("txtFont(2)"),
                                   QStringLiteral("txtFont(3)")},
                                  cmdFonts[0], QStringLiteral("cmdFonts(0)"), QStringLiteral("Fonts"), cmdColor[0],
                                  QStringLiteral("cmdColor(0)"));
    vseFormat[3] = buildGridSettings();
    for (int i = 0; i < 4; ++i)
        addressColumn->addWidget(vseFormat[i]);
    addressColumn->addStretch();
    tabOptions->addTab(address, QStringLiteral("Address Format"));

    // "Return Address Format"
    auto *returnPage = new QWidget(tabOptions);
    auto *returnColumn = new QVBoxLayout(returnPage);
    auto *returnBox = new QGroupBox(QStringLiteral("Return Address"), returnPage);
    auto *returnBoxColumn = new QVBoxLayout(returnBox);
    txtReturn = new QPlainTextEdit(returnBox);
    txtReturn->setObjectName(QStringLiteral("txtReturn"));
    txtReturn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReturn->setTabChangesFocus(true);
    returnBoxColumn->addWidget(txtReturn);
    vseReturn = returnBox;
    vseFormat[4] = buildFontGroup(QStringLiteral("Font"), txtReturnFont,
                                  {QStringLiteral("txtReturnFont(0)"), QStringLiteral("txtReturnFont(1)"),
                                   QStringLiteral("txtReturnFont(2)"), QStringLiteral("txtReturnFont(3)")},
                                  cmdFonts[1], QStringLiteral("cmdFonts(1)"), QStringLiteral("Fonts"), cmdColor[1],
                                  QStringLiteral("cmdColor(1)"));
    auto *returnJust = new QGroupBox(QStringLiteral("Justification"), returnPage);
    auto *returnJustRow = new QHBoxLayout(returnJust);
    const char *captions[] = {"Left", "Centered"};
    for (int i = 0; i < 2; ++i) {
        optReturnJust[i] = new QRadioButton(QString::fromLatin1(captions[i]), returnJust);
        optReturnJust[i]->setObjectName(QStringLiteral("optReturnJust(%1)").arg(i));
        returnJustRow->addWidget(optReturnJust[i]);
    }
    optReturnJust[0]->setChecked(true);
    vseFormat[5] = returnJust;
    returnColumn->addWidget(vseReturn, 1);
    returnColumn->addWidget(vseFormat[4]);
    returnColumn->addWidget(vseFormat[5]);
    tabOptions->addTab(returnPage, QStringLiteral("Return Address Format"));

    body->addWidget(tabOptions);
    body->addWidget(buildGridPanel(), 1);
    layout->addLayout(body, 1);
    m_body << tabOptions << vseFormat[0] << vseFormat[2] << vseFormat[4] << vseFormat[5] << vseReturn;

    // The buttons exist only once both buildFontGroup() calls have run, so they are connected down
    // here. The index is captured by value, which gives each button its own number.
    for (int i = 0; i < 2; ++i) {
        connect(cmdFonts[i], &QPushButton::clicked, this, [this, i] { cmdFonts_Click(i); });
        connect(cmdColor[i], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
    }
    // Saves the return address when the box is validated, with the line ends the database keeps.
    onValidate(txtReturn, [this] { writeSetup(QStringLiteral("ReturnAddress"), storedLines(txtReturn->toPlainText())); });
}

void frmEnvelopes::callMember(ScreenMember member)
{
    if (member == ScreenMember::PrintEnvelope)
        PrintEnvelope();
    else
        MailingScreen::callMember(member);
}

// Disabling also replaces the description with the hint on adding an envelope. Enabling does not
// bring the old text back; LoadEnvelope() fills it in.
void frmEnvelopes::setSetupPanelsEnabled(bool enabled)
{
    for (QWidget *panel : vseFormat)
        panel->setEnabled(enabled);
    vseReturn->setEnabled(enabled);
    if (!enabled)
        txtEnvelopeDescription->setPlainText(noEnvelopes);
}

void frmEnvelopes::onEmptyPartyList()
{
    txtReturn->clear();
}

void frmEnvelopes::loadSetup()
{
    const int party = cboParties->currentIndex();
    // No selection gives index -1 and so party 0, for which LoadEnvelope() returns without reading
    // anything.
    m_partyId = party < 0 ? 0 : cboParties->itemData(party).toInt();
    // The formatting of the previous set-up is taken off before the new rows arrive, and goes on
    // again below only if the loaded set-up asks for it.
    clearGridFormat();
    LoadEnvelope();
    if (chkGridSettings[0]->isChecked())
        applyGridFormat();
    showFirstLineOnly();
}

// Loads one set-up in dependent steps: id, grid rows, stored row, controls. A missing id or row is
// thrown as an exception, so it ends in the same report as a database error and the remaining
// steps are skipped.
void frmEnvelopes::LoadEnvelope()
{
    const BusyCursor hourglass;
    if (m_partyId == 0 || m_setupType == 0)
        return;
    try {
        Connection &c = m_db->DBConnection();
        const std::optional<qint32> id = MailingStore::envelopeSetupId(c, m_partyId, m_setupType);
        if (!id)
            throw std::runtime_error("No current record.");
        // Must be set before the steps below, as the stored row is read by this id.
        m_setupId = *id;
        bindRows();
        // The tools depend on whether the grid has rows, so they are set after bindRows().
        MailingScreens::setTool("btnInviteAll", gridHasRows());
        MailingScreens::setTool("btnUnInviteAll", gridHasRows());

        const Recordset row = MailingStore::envelopeShown(c, m_setupId);
        if (row.isEmpty())
            throw std::runtime_error("No current record.");
        txtEnvelopeDescription->setPlainText(row.value(QStringLiteral("Description")).toString());
        txtReturn->setPlainText(shownLines(row.value(QStringLiteral("ReturnAddress")).toString()));
        // Only the value 1 selects the second option; 0, null or any other number falls back to
        // the first.
        optJust[row.value(QStringLiteral("ContentJustification")).toInt() == 1 ? 1 : 0]->setChecked(true);
        // Both fonts are taken over before the grid is formatted, because contentFont() hands out
        // m_fonts[0] and would still return the previous set-up's font.
        m_fonts[0] = fontOf(row, QString());
        m_fonts[1] = fontOf(row, QStringLiteral("Return"));
        chkGridSettings[0]->setChecked(row.value(QStringLiteral("ApplySettingsToGrid")).toInt() != 0);
        applyOrClearGridFormat();
        chkGridSettings[1]->setChecked(row.value(QStringLiteral("ViewOneLine")).toInt() != 0);
        showFirstLineOnly();
        ShowFontSettings(0);
        ShowFontSettings(1);
        txtEnvelopeDescription->setPlainText(MailingText::envelopeSummary(row));
        MailingScreens::setTool("btnPrint", gridHasRows());
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

// Index 0 fills the content font boxes and reformats the grid if that option is ticked. Index 1
// fills the return font boxes and shows the font and colour on the return address itself.
void frmEnvelopes::ShowFontSettings(int index)
{
    if (index == 0) {
        showFont(txtFont, m_fonts[0]);
        if (chkGridSettings[0]->isChecked())
            applyGridFormat();
        return;
    }
    showFont(txtReturnFont, m_fonts[1]);
    txtReturn->setFont(MailingText::qtFont(m_fonts[1]));
    // Works on a copy of the palette so that the box keeps its other colours; only the text colour
    // changes.
    QPalette colours = txtReturn->palette();
    colours.setColor(QPalette::Text, MailingText::colourOf(m_fonts[1].colour));
    txtReturn->setPalette(colours);
}

// Stores name, size and the two styles from m_fonts, so the new font must be there first. The
// colour is left out: cmdColor_Click() writes it.
void frmEnvelopes::writeFont(int index)
{
    const QString prefix = index == 0 ? QString() : QStringLiteral("Return");
    const MailingText::MailingFont &font = m_fonts[index];
    writeSetup(prefix + QStringLiteral("FontName"), font.name);
    writeSetup(prefix + QStringLiteral("FontSize"), font.size);
    writeSetup(prefix + QStringLiteral("FontBold"), font.bold ? -1 : 0);
    writeSetup(prefix + QStringLiteral("FontItalic"), font.italic ? -1 : 0);
}

void frmEnvelopes::cmdFonts_Click(int index)
{
    QLineEdit **boxes = index == 0 ? txtFont : txtReturnFont;
    // The dialog starts from what the boxes show. Its answer is copied field by field to keep the
    // colour already in m_fonts.
    const MailingText::MailingFont chosen = askFont(presetFont(boxes));
    m_fonts[index].name = chosen.name;
    m_fonts[index].size = chosen.size;
    m_fonts[index].bold = chosen.bold;
    m_fonts[index].italic = chosen.italic;
    writeFont(index);
    ShowFontSettings(index);
    // Only the content font affects the grid. ShowFontSettings() has formatted it already if the
    // option is ticked, so just the unticked case is left to handle.
    if (index == 0) {
        if (!chkGridSettings[0]->isChecked())
            clearGridFormat();
        showFirstLineOnly();
    }
}

void frmEnvelopes::cmdColor_Click(int index)
{
    QLineEdit **boxes = index == 0 ? txtFont : txtReturnFont;
    // The starting colour is the background of the fourth font box, not the number in m_fonts.
    m_fonts[index].colour = askColour(MailingText::colourNumber(boxes[3]->palette().color(QPalette::Base)));
    writeSetup(index == 0 ? QStringLiteral("FontColor") : QStringLiteral("ReturnFontColor"), m_fonts[index].colour);
    ShowFontSettings(index);
}

void frmEnvelopes::cmdSetup_Click()
{
    try {
        // The dialog gets a copy, so the screen's own m_setupId stays unchanged whatever comes
        // back.
        qint32 paperId = m_setupId;
        QString description;
        // A false result leaves the description as it was.
        if (!frmPageSetup::Setup_Paper(paperId, m_partyId, description, frmPageSetup::Envelope))
            return;
        txtEnvelopeDescription->setPlainText(description);
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

void frmEnvelopes::PrintEnvelope()
{
    // Comes before the query, so that a value stored by the validation is already in the row read
    // below.
    validateFocused();
    try {
        Connection &c = m_db->DBConnection();
        const Recordset row = MailingStore::envelopeForPrinting(c, m_partyId, m_setupType);
        if (row.isEmpty())
            throw std::runtime_error("No current record.");
        // The return address is passed from the text box, converted to stored line ends, rather
        // than taken from the row.
        const MailingText::Properties properties =
            MailingText::envelopeProperties(row, m_setupId, c.connectionString(), PrinterBackend::current().defaultPrinterName(),
                                            storedLines(txtReturn->toPlainText()));
        printReport(properties, m_setupId);
    } catch (const std::exception &error) {
        Notices::tellFailure(error, Prompts::Icon::None);
    }
}
