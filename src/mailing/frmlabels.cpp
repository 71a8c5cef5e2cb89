/*
 * Runs the label screen: choosing a maker and a label sheet, setting the label font, printing, and
 * exporting the addresses to a text file. A choice of maker fills the sheet list, and selecting a
 * sheet there shows its sizes, limits the start position and saves the choice. Opening a set-up
 * goes through the same handlers, so m_loading is raised meanwhile to stop the stored sheet from
 * being overwritten. openScreen() has to fill the makers before a set-up can select its own. The
 * font is held in m_font, which is saved on each change and handed to the report.
 */
#include "mailing/frmlabels.h"

#include "mailing/mailingscreens.h"
#include "mailing/model/mailingstore.h"
#include "page_setup/model/cdocument.h"
#include "page_setup/frmpagesetup.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "platform/userfolders.h"
#include "widgets/gridcolumns.h"
#include "widgets/notices.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A failure of the export with its number.
struct ExportFailure
{
    // 0 means that there is no number, and the message then leaves it out.
    qint64 number;
    QString description;
};

// Resets the flag when the scope ends, whichever way.
class Flag
{
public:
    // The old value is kept before the flag goes up, so the scopes can nest: an inner one finds
    // true and puts true back, and only the outermost lowers the flag.
    explicit Flag(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~Flag() { m_flag = m_was; }
    Flag(const Flag &) = delete;
    Flag &operator=(const Flag &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

// Used at start-up and for a set-up without stored settings. LoadLabelSetup() falls back to the
// same name and size when a stored row has them blank or 0.
MailingText::MailingFont defaultLabelFont()
{
    MailingText::MailingFont font;
    font.name = QStringLiteral("Arial");
    font.size = 8;
    return font;
}

} // namespace

frmLabels::frmLabels() : MailingScreen(QStringLiteral("frmLabels"), Paper::Label)
{
    auto *layout = new QVBoxLayout(this);
    lblHeader = addHeader(layout, this, QStringLiteral("Labels for:"));
    lblExport = new QLabel(QStringLiteral("<a href=\"#\">Export addresses to tab delimted file</a>"), this);
    lblExport->setObjectName(QStringLiteral("lblExport"));
    connect(lblExport, &QLabel::linkActivated, this, [this] { lblExport_Click(); });
    layout->addWidget(lblExport);
    layout->addWidget(buildListBar());

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    tabLabel = new QTabWidget(this);
    tabLabel->setObjectName(QStringLiteral("tabLabel"));

    // "Label Selection"
    auto *selection = new QWidget(tabLabel);
    auto *selectionColumn = new QVBoxLayout(selection);
    auto *maker = new QFormLayout;
    cboLabelSetup = new QComboBox(selection);
    cboLabelSetup->setObjectName(QStringLiteral("cboLabelSetup"));
    // activated comes from the user's choice alone. Code that changes the index must call
    // cboLabelSetup_Click() itself, as LoadManufacturers() and LoadLabelSetup() do.
    connect(cboLabelSetup, &QComboBox::activated, this, [this] { MailingScreens::guarded([this] { cboLabelSetup_Click(); }); });
    maker->addRow(QStringLiteral("Manufacturer:"), cboLabelSetup);
    selectionColumn->addLayout(maker);
    lstLabels = new QListWidget(selection);
    lstLabels->setObjectName(QStringLiteral("lstLabels"));
    // Unlike the combo box signal above, this one also fires when code changes the row, which is
    // why LoadLabelDefinitions() blocks it while it rebuilds the list.
    connect(lstLabels, &QListWidget::currentRowChanged, this, [this] { lstLabels_Click(); });
    selectionColumn->addWidget(lstLabels, 1);
    auto *buttons = new QHBoxLayout;
    const char *captions[] = {"D&etails...", "&New Label...", "Delete &Label"};
    for (int i = 0; i < 3; ++i) {
        cmdEditLabels[i] = new QPushButton(QString::fromLatin1(captions[i]), selection);
        cmdEditLabels[i]->setObjectName(QStringLiteral("cmdEditLabels(%1)").arg(i));
        connect(cmdEditLabels[i], &QPushButton::clicked, this, [this, i] { cmdEditLabels_Click(i); });
        buttons->addWidget(cmdEditLabels[i]);
    }
    cmdEditLabels[2]->hide();
    selectionColumn->addLayout(buttons);
    auto *summary = new QFormLayout;
    const char *summaryCaptions[] = {"Label Height:", "Label Width:", "Page Size:"};
    for (int i = 0; i < 3; ++i) {
        txtLabel[i] = new QLineEdit(selection);
        txtLabel[i]->setObjectName(QStringLiteral("txtLabel(%1)").arg(i));
        txtLabel[i]->setReadOnly(true);
        summary->addRow(QString::fromLatin1(summaryCaptions[i]), txtLabel[i]);
    }
    selectionColumn->addLayout(summary);
    auto *start = new QGroupBox(QStringLiteral("Start Printing on:"), selection);
    auto *startRow = new QHBoxLayout(start);
    lngStartRow = new QSpinBox(start);
    lngStartRow->setObjectName(QStringLiteral("lngStartRow"));
    lngStartCol = new QSpinBox(start);
    lngStartCol->setObjectName(QStringLiteral("lngStartCol"));
    for (QSpinBox *field : {lngStartRow, lngStartCol}) {
        // Position 1 is the one choice until a sheet is selected; lstLabels_Click() then raises
        // the maximum to the sheet's rows and columns.
        field->setRange(1, 1);
        field->setValue(1);
    }
    startRow->addWidget(new QLabel(QStringLiteral("Row:"), start));
    startRow->addWidget(lngStartRow);
    startRow->addWidget(new QLabel(QStringLiteral("Column:"), start));
    startRow->addWidget(lngStartCol);
    selectionColumn->addWidget(start);
    tabLabel->addTab(selection, QStringLiteral("Label Selection"));

    // "Format"
    auto *format = new QWidget(tabLabel);
    auto *formatColumn = new QVBoxLayout(format);
    formatColumn->addWidget(buildJustification());
    // The fourth box is named txtFont(4), not txtFont(3) as on the envelope screen, so a lookup by
    // object name has to use 4. In the array it is still txtFont[3].
    formatColumn->addWidget(buildFontGroup(QStringLiteral("Font"), txtFont,
                                           {QStringLiteral("txtFont(0)"), QStringLiteral("txtFont(1)"), QStringLiteral("txtFont(2)"),
                                            QStringLiteral("txtFont(4)")},
                                           cmdFonts, QStringLiteral("cmdFonts"), QStringLiteral("&Fonts"), cmdColor,
                                           QStringLiteral("cmdColor")));
    formatColumn->addStretch();
    tabLabel->addTab(format, QStringLiteral("Format"));
    connect(cmdFonts, &QPushButton::clicked, this, [this] { cmdFonts_Click(); });
    connect(cmdColor, &QPushButton::clicked, this, [this] { cmdColor_Click(); });

    left->addWidget(tabLabel, 1);
    vseGrid = buildGridSettings();
    // Gives the shared grid settings panel the name it goes by on this screen.
    vseGrid->setObjectName(QStringLiteral("vseFormat(2)"));
    left->addWidget(vseGrid);
    body->addLayout(left);
    body->addWidget(buildGridPanel(), 1);
    layout->addLayout(body, 1);
    m_body << lblExport << tabLabel;
    m_font = defaultLabelFont();
}

void frmLabels::callMember(ScreenMember member)
{
    if (member == ScreenMember::PrintLabels)
        PrintLabels();
    else
        MailingScreen::callMember(member);
}

// Passing 0 asks for no particular maker, so the first one is selected along with its sheets.
void frmLabels::openScreen()
{
    LoadManufacturers(0);
}

void frmLabels::setSetupPanelsEnabled(bool enabled)
{
    tabLabel->setEnabled(enabled);
    vseGrid->setEnabled(enabled);
}

void frmLabels::onEmptyPartyList()
{
    lblViewOptions->setEnabled(false);
}

void frmLabels::closeEvent(QCloseEvent *event)
{
    MailingScreen::closeEvent(event);
    if (m_db)
        m_db->DBConnection().close();
}

// ---------------------------------------------------------------------------------------------
// The label sheet

void frmLabels::LoadManufacturers(qint32 ManufacturerID)
{
    // Column 0 of the result is the maker's id, kept as item data, and column 1 the name shown.
    const Recordset rows = MailingStore::labelMakers(m_db->DBConnection());
    cboLabelSetup->clear();
    // Stays 0 if no row has the wanted id, which selects the first maker.
    int remembered = 0;
    for (const QVariantList &row : rows.rows()) {
        cboLabelSetup->addItem(row.at(1).toString(), row.at(0).toInt());
        if (row.at(0).toInt() == ManufacturerID)
            remembered = cboLabelSetup->count() - 1;
    }
    if (cboLabelSetup->count() > 0) {
        // Setting the index from code does not raise activated, so the handler is called by hand
        // to load the sheets.
        cboLabelSetup->setCurrentIndex(remembered);
        cboLabelSetup_Click();
    }
}

// Lists the sheets of the selected maker, using id 0 when none is selected. The sheet id 0 passed
// on asks for no particular sheet, so the first in the list is chosen.
void frmLabels::cboLabelSetup_Click()
{
    const int row = cboLabelSetup->currentIndex();
    LoadLabelDefinitions(row < 0 ? 0 : cboLabelSetup->itemData(row).toInt(), 0);
    const bool any = lstLabels->count() > 0;
    lstLabels->setEnabled(any);
    cmdEditLabels[0]->setEnabled(any);
    cmdEditLabels[2]->setEnabled(any);
}

// Rebuilds the sheet list and selects the sheet with the given id, or the first if there is none.
// Signals are blocked during the rebuild and released for the final selection, so
// lstLabels_Click() runs once, on the finished list.
void frmLabels::LoadLabelDefinitions(qint32 ManufacturerID, qint32 LabelID)
{
    const Recordset rows = MailingStore::labelSheets(m_db->DBConnection(), ManufacturerID);
    {
        const QSignalBlocker quiet(lstLabels);
        lstLabels->clear();
    }
    int remembered = 0;
    for (const QVariantList &row : rows.rows()) {
        auto *item = new QListWidgetItem(row.at(1).toString());
        // The sheet's id travels with the item; the click handler, the saving and the set-up
        // loading all read it from this role.
        item->setData(Qt::UserRole, row.at(0).toInt());
        {
            const QSignalBlocker quiet(lstLabels);
            lstLabels->addItem(item);
        }
        if (row.at(0).toInt() == LabelID)
            remembered = lstLabels->count() - 1;
    }
    {
        const QSignalBlocker quiet(lstLabels);
        // With the current row at -1, the selection below is always a change and so raises the
        // signal, even for row 0.
        lstLabels->setCurrentRow(-1);
    }
    GridColumns::widenToEntries(lstLabels, 0, 420); // the grid beside keeps most of a small screen
    if (lstLabels->count() > 0)
        lstLabels->setCurrentRow(remembered);
}

// Shows the selected sheet and adapts the start position to it. Without a selected item, without a
// stored sheet or after an error it returns early, and the choice is not saved.
void frmLabels::lstLabels_Click()
{
    QListWidgetItem *item = lstLabels->currentItem();
    if (!item)
        return;
    try {
        const Recordset sheet = MailingStore::labelSheet(m_db->DBConnection(), item->data(Qt::UserRole).toInt());
        if (sheet.isEmpty())
            return;
        const qint32 units = sheet.value(QStringLiteral("UnitsOfMeasure")).toInt();
        // A null length is shown as an empty box rather than as a length of 0.
        auto length = [&](const char *field) {
            const QVariant v = sheet.value(QLatin1String(field));
            return v.isNull() ? QString() : MailingText::sheetLength(v.toDouble(), units);
        };
        txtLabel[0]->setText(length("LabelHeight"));
        txtLabel[1]->setText(length("LabelWidth"));
        const QVariant width = sheet.value(QStringLiteral("Width"));
        const QVariant height = sheet.value(QStringLiteral("Height"));
        txtLabel[2]->setText(width.isNull() || height.isNull() ? QString()
                                                               : MailingText::pageSizeText(width.toDouble(), height.toDouble(), units));
        const QPair<QSpinBox *, const char *> bounds[] = {{lngStartRow, "NumberDown"}, {lngStartCol, "NumberAcross"}};
        for (const auto &bound : bounds) {
            // A missing or zero count becomes 1, so the maximum cannot fall below the minimum of
            // 1.
            const int most = std::max(1, sheet.value(QLatin1String(bound.second)).toInt());
            // A start position that the new sheet lacks goes back to 1. With row 9 chosen and a
            // sheet of 6 rows, the field becomes 1; setMaximum() alone would have left it at 6.
            if (bound.first->value() > most)
                bound.first->setValue(1);
            bound.first->setMaximum(most);
        }
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
        return;
    }
    // While a set-up is loading, the selection comes from the database or is a passing first row,
    // so it must not be written back.
    if (!m_loading)
        saveLabelChoice();
}

// Without a selected row nothing is written, so the stored sheet stays.
void frmLabels::saveLabelChoice()
{
    if (QListWidgetItem *item = lstLabels->currentItem())
        writeSetup(QStringLiteral("LabelID"), item->data(Qt::UserRole));
}

void frmLabels::cmdEditLabels_Click(int index)
{
    try {
        QString description;
        if (index == 0) {
            QListWidgetItem *item = lstLabels->currentItem();
            if (!item)
                return;
            // The dialog gets a local copy of the id, so the item keeps its own.
            qint32 paperId = item->data(Qt::UserRole).toInt();
            frmPageSetup::Setup_Paper(paperId, m_partyId, description, frmPageSetup::LabelSheet);
            return;
        }
        if (index != 1)
            return;
        CDocument record;
        // Id 0 goes in for a new sheet; a different number afterwards is the id of the sheet to
        // select.
        qint32 paperId = 0;
        if (!frmPageSetup::Setup_Paper(paperId, m_partyId, description, frmPageSetup::LabelSheet, &record))
            return;
        if (paperId != 0) {
            // The maker has to be selected first, since the sheet list holds the sheets of one
            // maker at a time.
            LoadManufacturers(record.ManufacturerID());
            const QList<QListWidgetItem *> found = lstLabels->findItems(description, Qt::MatchStartsWith);
            if (!found.isEmpty())
                lstLabels->setCurrentItem(found.first());
        }
        // Loads the maker's sheets again and selects by id, so the final choice does not depend on
        // how the description matched above. Outside a loading set-up, the selection also saves
        // the sheet as the set-up's label.
        LoadLabelDefinitions(record.ManufacturerID(), paperId);
    } catch (const std::exception &error) {
        MailingScreens::reportUnexpected(error);
    }
}

// ---------------------------------------------------------------------------------------------
// Loading a set-up

void frmLabels::loadSetup()
{
    LoadLabelSetup();
}

// Loads the set-up of the chosen party and type: first the maker and its sheets, then the grid
// rows, then the stored settings. Without a party or a type it does nothing.
void frmLabels::LoadLabelSetup()
{
    const BusyCursor hourglass;
    if (m_partyId == 0 || m_setupType == 0)
        return;
    // Must be raised before the maker is chosen: that step selects the first sheet while m_setupId
    // still holds the previous set-up. It is lowered again when the method ends, by an exception
    // too.
    const Flag loading(m_loading);
    try {
        Connection &c = m_db->DBConnection();
        // A set-up whose sheet or maker is gone still loads; the first maker is then chosen.
        const Recordset setup = MailingStore::labelSetupWithMaker(c, m_partyId, m_setupType);
        if (setup.isEmpty())
            throw std::runtime_error("No current record.");
        // The comparison ignores case. A maker that is not in the list gives -1, which becomes
        // index 0 below.
        const int maker = cboLabelSetup->findText(setup.value(QStringLiteral("Manufacturer")).toString(), Qt::MatchFixedString);
        if (cboLabelSetup->count() > 0) {
            cboLabelSetup->setCurrentIndex(maker < 0 ? 0 : maker);
            cboLabelSetup_Click();
        }
        m_setupId = setup.value(QStringLiteral("LabelSetupID")).toInt();

        bindRows();

        const Recordset row = MailingStore::labelSetupSettings(c, m_setupId);
        if (!row.isEmpty()) {
            const qint32 labelId = row.value(QStringLiteral("LabelID")).toInt();
            // Choosing the maker has already selected its first sheet; that one stays if the
            // stored id is not in the list.
            for (int i = 0; i < lstLabels->count(); ++i) {
                if (lstLabels->item(i)->data(Qt::UserRole).toInt() == labelId) {
                    lstLabels->setCurrentRow(i);
                    break;
                }
            }
            optJust[row.value(QStringLiteral("ContentJustification")).toInt() == 1 ? 1 : 0]->setChecked(true);
            chkGridSettings[0]->setChecked(row.value(QStringLiteral("ApplySettingsToGrid")).toInt() != 0);
            chkGridSettings[1]->setChecked(row.value(QStringLiteral("ViewOneLine")).toInt() != 0);
            const QString name = row.value(QStringLiteral("FontName")).toString();
            const double size = row.value(QStringLiteral("FontSize")).toDouble();
            // A blank name or a size of 0 would give no usable font, so Arial and 8 stand in for
            // them. A name of spaces counts as blank.
            m_font.name = name.trimmed().isEmpty() ? QStringLiteral("Arial") : name;
            m_font.size = size == 0 ? 8 : size;
            m_font.bold = row.value(QStringLiteral("FontBold")).toInt() != 0;
            m_font.italic = row.value(QStringLiteral("FontItalic")).toInt() != 0;
            m_font.colour = row.value(QStringLiteral("FontColor")).toInt();
        } else {
            // A set-up without a settings row starts with the first justification, the grid
            // settings applied, whole addresses rather than one line, and the default font.
            optJust[0]->setChecked(true);
            chkGridSettings[0]->setChecked(true);
            chkGridSettings[1]->setChecked(false);
            m_font = defaultLabelFont();
        }
        // The display is refreshed last, once the font and both check boxes hold the new set-up's
        // values.
        ShowFontSettings();
        QApplication::processEvents();
        applyOrClearGridFormat();
        showFirstLineOnly();
        MailingScreens::setTool("btnPrint", gridHasRows());
        setCounts();
    } catch (const std::exception &error) {
        Notices::tellFailure(DbError::numberedTextOf(error), Prompts::Icon::None);
    }
}

// ---------------------------------------------------------------------------------------------
// The label font

void frmLabels::ShowFontSettings()
{
    // The fallback name goes into a copy, so showing the font does not alter m_font.
    MailingText::MailingFont shown = m_font;
    if (shown.name.trimmed().isEmpty())
        shown.name = QStringLiteral("Arial");
    showFont(txtFont, shown);
}

void frmLabels::cmdFonts_Click()
{
    // The dialog opens with the font shown in the boxes. The fields are copied one by one, which
    // leaves the colour in m_font alone.
    const MailingText::MailingFont chosen = askFont(presetFont(txtFont));
    m_font.name = chosen.name;
    m_font.size = chosen.size;
    m_font.bold = chosen.bold;
    m_font.italic = chosen.italic;
    writeSetup(QStringLiteral("FontName"), m_font.name);
    writeSetup(QStringLiteral("FontSize"), m_font.size);
    // On is stored as -1; LoadLabelSetup() takes any number but 0 as on.
    writeSetup(QStringLiteral("FontBold"), m_font.bold ? -1 : 0);
    writeSetup(QStringLiteral("FontItalic"), m_font.italic ? -1 : 0);
    ShowFontSettings();
    applyOrClearGridFormat();
    showFirstLineOnly();
}

void frmLabels::cmdColor_Click()
{
    m_font.colour = askColour(m_font.colour);
    ShowFontSettings();
    // Colour has its own column and is written here; cmdFonts_Click() saves the other parts of the
    // font.
    writeSetup(QStringLiteral("FontColor"), m_font.colour);
    applyOrClearGridFormat();
}

// ---------------------------------------------------------------------------------------------
// Printing and the export

void frmLabels::PrintLabels()
{
    // Runs before the query, so anything the validation stores is part of the row that gets
    // printed.
    validateFocused();
    try {
        Connection &c = m_db->DBConnection();
        const Recordset row = MailingStore::labelsForPrinting(c, m_partyId, m_setupType);
        if (row.isEmpty())
            throw std::runtime_error("No current record.");
        // An empty text means the sheet can be used. Otherwise the text itself is the warning, and
        // printing ends before a report is prepared.
        const QString problem = MailingText::sheetProblem(row.value(QStringLiteral("LabelHeight")), row.value(QStringLiteral("VPitch")),
                                                          row.value(QStringLiteral("NumberAcross")));
        if (!problem.isEmpty()) {
            Notices::inform(problem, Prompts::Icon::Warning);
            return;
        }
        // The start row and column come from the two spin boxes, which lstLabels_Click() keeps
        // within the selected sheet, and the font from m_font rather than from the boxes.
        printReport(MailingText::labelProperties(row, lngStartRow->value(), lngStartCol->value(), c.connectionString(), m_font), 0);
    } catch (const std::exception &error) {
        Notices::tellFailure(error, Prompts::Icon::None);
    }
}

// Asks for a file, reads the merged labels and writes them in one go. Database and file errors are
// both turned into ExportFailure, so one handler words the message for either.
void frmLabels::lblExport_Click()
{
    QString path = Prompts::current().saveFile(QStringLiteral("Export to Tab Delimted File"),
                                               documentsFolder() + QStringLiteral("/LabelsExported"),
                                               QStringLiteral("Tab Delimited (*.txt)"));
    path = withExtension(path, QStringLiteral("txt"));
    // With no path the export ends here, before the database is read.
    if (path.isEmpty())
        return;
    // Held in an optional so that it can be dropped early, before a message appears, and not just
    // at the end of the method.
    std::optional<BusyCursor> hourglass(std::in_place);
    try {
        QList<QVariant> labels;
        try {
            labels = MailingStore::mergedLabels(m_db->DBConnection(), m_setupId);
        } catch (const DbError &error) {
            // Carries the database's own error code over as the number shown in the message.
            throw ExportFailure{error.nativeCode(), error.message()};
        }
        // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed
        // export leaves an existing file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw ExportFailure{qint64(file.error()), file.errorString()};
        file.write(MailingText::exportFile(labels));
        // A failed write also shows up here, because commit() returns false after a write error;
        // that is why the result of write() is not tested.
        if (!file.commit())
            throw ExportFailure{qint64(file.error()), file.errorString()};
        hourglass.reset();
        Notices::inform(QStringLiteral("Labels have been exported to a tab delimted file located at : \r\n\r\n")
                            + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                        Prompts::Icon::Information);
    } catch (const ExportFailure &failure) {
        // The normal cursor has to be back before the message waits for the user.
        hourglass.reset();
        // The number only where the failure has one.
        Notices::tellFailure(
            QStringLiteral("An error has occurred: ") + failure.description
                + (failure.number != 0 ? QStringLiteral("\r\nError Number: ") + QString::number(failure.number) : QString()),
            Prompts::Icon::None);
    }
}
