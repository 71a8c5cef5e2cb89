#include "page_setup/frmpagesetup.h"

#include "page_setup/frmlabeldimensions.h"
#include "page_setup/pagesetupfields.h"
#include "page_setup/pagesetupstore.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/textlimits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComboAssist;

namespace {

constexpr int customSize = PaperSizes::firstCustom; // 256: the generic "Custom" size

const char *const pageCaptions[4] = {"PaperSetup", "Address Position", "Label Setup", "Margins"};

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

qint32 intOf(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

Twips setupTwipsOf(const QVariant &value)
{
    return Twips(value.isNull() ? 0.0 : value.toDouble());
}

// A key of LabelManufacturers, or no value for none (the column refers to that table).
QVariant makerKey(qint32 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

QLabel *setupCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// ---- construction ---------------------------------------------------------------------------------

frmPageSetup::frmPageSetup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildUi();
}

frmPageSetup::~frmPageSetup() = default;

QLabel *frmPageSetup::unitLabel(int index)
{
    auto *label = new QLabel(QStringLiteral("in."), this);
    label->setObjectName(indexed("lblUnits", index));
    lblUnits[index] = label;
    return label;
}

void frmPageSetup::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Units of measure and several per page.
    auto *top = new QHBoxLayout;
    auto *units = new QGroupBox(QStringLiteral("Units Of Measure"), this);
    units->setObjectName(QStringLiteral("vseFormat(8)"));
    auto *unitsLayout = new QHBoxLayout(units);
    auto *unitsGroup = new QButtonGroup(this);
    const QString unitCaptions[2] = {QStringLiteral("inches"), QStringLiteral("millimeters")};
    for (int i = 0; i < 2; ++i) {
        optUnitsOfMeasure[i] = new QRadioButton(unitCaptions[i], units);
        optUnitsOfMeasure[i]->setObjectName(indexed("optUnitsOfMeasure", i));
        unitsGroup->addButton(optUnitsOfMeasure[i], i);
        unitsLayout->addWidget(optUnitsOfMeasure[i]);
        connect(optUnitsOfMeasure[i], &QRadioButton::clicked, this, [this, i] { unitChange(i); });
        onLeave(optUnitsOfMeasure[i], [this] {
            m_doc->setUnitsOfMeasure(optUnitsOfMeasure[0]->isChecked() ? 0 : 1);
            return true;
        });
    }
    top->addWidget(units);
    chkMultiple = new QCheckBox(QStringLiteral("Multiple Labels/Cards per page"), this);
    chkMultiple->setObjectName(QStringLiteral("chkMultiple"));
    connect(chkMultiple, &QCheckBox::clicked, this, [this] { multipleClick(); });
    top->addWidget(chkMultiple);
    top->addStretch();
    layout->addLayout(top);

    tabSetup = new QTabWidget(this);
    tabSetup->setObjectName(QStringLiteral("tabSetup"));
    QWidget *pages[4] = {buildPaperPage(), buildAddressPage(), buildLabelPage(), buildMarginsPage()};
    for (int i = 0; i < 4; ++i) {
        szrBackground[i] = pages[i];
        szrBackground[i]->setObjectName(indexed("szrBackground", i));
        tabSetup->addTab(pages[i], QString::fromLatin1(pageCaptions[i]));
    }
    layout->addWidget(tabSetup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString buttonCaptions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(buttonCaptions[i], this);
        cmdButton[i]->setObjectName(indexed("cmdButton", i));
        buttons->addWidget(cmdButton[i]);
    }
    cmdButton[0]->setDefault(true);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdButton[1], &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
}

QWidget *frmPageSetup::buildPaperPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);

    cboPrinters = new QComboBox(page);
    cboPrinters->setObjectName(QStringLiteral("cboPrinters"));
    cboPrinters->setMinimumWidth(260);
    layout->addWidget(setupCaption(QStringLiteral("Printer:"), page), 0, 0);
    layout->addWidget(cboPrinters, 0, 1, 1, 2);
    connect(cboPrinters, &QComboBox::activated, this, [this] { printerClick(); });
    onLeave(cboPrinters, [this] {
        m_doc->setPrinterName(cboPrinters->currentText());
        return true;
    });

    cboPaperBins = new QComboBox(page);
    cboPaperBins->setObjectName(QStringLiteral("cboPaperBins"));
    layout->addWidget(setupCaption(QStringLiteral("Paper Bin:"), page), 1, 0);
    layout->addWidget(cboPaperBins, 1, 1, 1, 2);
    onLeave(cboPaperBins, [this] {
        if (cboPaperBins->currentIndex() >= 0)
            m_doc->setPaperBin(itemId(cboPaperBins, cboPaperBins->currentIndex()));
        return true;
    });

    auto *dimensions = new QGroupBox(QStringLiteral("Paper Dimensions"), page);
    auto *dims = new QGridLayout(dimensions);
    cboEnvelopeSizes = new QComboBox(dimensions);
    cboEnvelopeSizes->setObjectName(QStringLiteral("cboEnvelopeSizes"));
    dims->addWidget(setupCaption(QStringLiteral("Paper Size:"), dimensions), 0, 0);
    dims->addWidget(cboEnvelopeSizes, 0, 1, 1, 2);
    connect(cboEnvelopeSizes, &QComboBox::activated, this, [this] {
        m_paperSizeChosen = true;
        paperSizeClick();
    });
    onLeave(cboEnvelopeSizes, [this] {
        if (cboEnvelopeSizes->currentIndex() >= 0)
            m_doc->setPaperSize(itemId(cboEnvelopeSizes, cboEnvelopeSizes->currentIndex()));
        return true;
    });
    sngHeight = new LengthField(QStringLiteral("sngHeight"), dimensions);
    dims->addWidget(setupCaption(QStringLiteral("Height:"), dimensions), 1, 0);
    dims->addWidget(sngHeight, 1, 1);
    dims->addWidget(unitLabel(0), 1, 2);
    onLeave(sngHeight, [this] {
        m_paperSizeTyped = m_paperSizeTyped || !(sngHeight->wholeLength(unit()) == m_doc->Height());
        m_doc->setHeight(sngHeight->wholeLength(unit()));
        return true;
    });
    sngWidth = new LengthField(QStringLiteral("sngWidth"), dimensions);
    dims->addWidget(setupCaption(QStringLiteral("Width:"), dimensions), 2, 0);
    dims->addWidget(sngWidth, 2, 1);
    dims->addWidget(unitLabel(1), 2, 2);
    onLeave(sngWidth, [this] {
        m_paperSizeTyped = m_paperSizeTyped || !(sngWidth->wholeLength(unit()) == m_doc->Width());
        m_doc->setWidth(sngWidth->wholeLength(unit()));
        return true;
    });
    layout->addWidget(dimensions, 2, 0, 1, 2);

    auto *orientation = new QGroupBox(QStringLiteral("Orientation"), page);
    auto *orientationLayout = new QVBoxLayout(orientation);
    auto *orientationGroup = new QButtonGroup(this);
    optOrientation[0] = nullptr;
    const QString orientationCaptions[3] = {QString(), QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    for (int i = 1; i <= 2; ++i) {
        optOrientation[i] = new QRadioButton(orientationCaptions[i], orientation);
        optOrientation[i]->setObjectName(indexed("optOrientation", i));
        orientationGroup->addButton(optOrientation[i], i);
        orientationLayout->addWidget(optOrientation[i]);
        // Taken on a mouse click and on a keyboard choice alike.
        connect(optOrientation[i], &QRadioButton::clicked, this, [this, i] {
            m_orientationChosen = true;
            orientationChoice(i);
        });
    }
    orientationLayout->addStretch();
    layout->addWidget(orientation, 2, 2);
    layout->setRowStretch(3, 1);
    return page;
}

QWidget *frmPageSetup::buildAddressPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *angleRow = new QHBoxLayout;
    cboTextAngle = new QComboBox(page);
    cboTextAngle->setObjectName(QStringLiteral("cboTextAngle"));
    cboTextAngle->addItem(QStringLiteral("0"));
    cboTextAngle->addItem(QStringLiteral("90"));
    angleRow->addWidget(new QLabel(QStringLiteral("Text Angle (Degrees):"), page));
    angleRow->addWidget(cboTextAngle);
    angleRow->addStretch();
    layout->addLayout(angleRow);
    onLeave(cboTextAngle, [this] {
        m_doc->setTextAngle(cboTextAngle->currentText().toInt());
        return true;
    });

    struct Pair
    {
        const char *frame;
        const char *option;
        QString automatic;
        QString custom;
        MouseUpRadioButton **options;
        LengthField **topField;
        LengthField **leftField;
        const char *topName;
        const char *leftName;
        int topUnit;
        int leftUnit;
        bool content;
    };
    const Pair pairs[2] = {
        {"Delivery Address", "optContentPosition", QStringLiteral("Auto Position (Centered)"), QStringLiteral("Custom"),
         optContentPosition, &sngContentTopMargin, &sngContentLeftMargin, "sngContentTopMargin", "sngContentLeftMargin", 3, 2,
         true},
        {"Return Address", "optReturnAddress", QStringLiteral("Auto Position (Top Left)"), QStringLiteral("Custom Position"),
         optReturnAddress, &sngReturnTopMargin, &sngReturnLeftMargin, "sngReturnTopMargin", "sngReturnLeftMargin", 5, 4,
         false},
    };
    for (const Pair &pair : pairs) {
        auto *frame = new QGroupBox(QString::fromLatin1(pair.frame), page);
        auto *grid = new QGridLayout(frame);
        auto *group = new QButtonGroup(this);
        const QString captions[2] = {pair.automatic, pair.custom};
        for (int i = 0; i < 2; ++i) {
            pair.options[i] = new MouseUpRadioButton(captions[i], frame);
            pair.options[i]->setObjectName(indexed(pair.option, i));
            group->addButton(pair.options[i], i);
            grid->addWidget(pair.options[i], i, 0, 1, 3);
            const bool content = pair.content;
            connect(pair.options[i], &MouseUpRadioButton::mouseUp, this, [this, content] { positionMouseUp(content); });
            // The code waits for OK with what the options show.
            connect(pair.options[i], &QRadioButton::toggled, this, [this, content] { positionLeave(content); });
            onLeave(pair.options[i], [this, content] {
                positionLeave(content);
                return true;
            });
        }
        *pair.topField = new LengthField(QString::fromLatin1(pair.topName), frame);
        *pair.leftField = new LengthField(QString::fromLatin1(pair.leftName), frame);
        grid->addWidget(setupCaption(QStringLiteral("From top edge of envelope:"), frame), 2, 0);
        grid->addWidget(*pair.topField, 2, 1);
        grid->addWidget(unitLabel(pair.topUnit), 2, 2);
        grid->addWidget(setupCaption(QStringLiteral("From left edge of envelope:"), frame), 3, 0);
        grid->addWidget(*pair.leftField, 3, 1);
        grid->addWidget(unitLabel(pair.leftUnit), 3, 2);
        layout->addWidget(frame);
    }
    onLeave(sngContentTopMargin, [this] {
        m_positions.contentTop = sngContentTopMargin->wholeLength(unit());
        return true;
    });
    onLeave(sngContentLeftMargin, [this] {
        m_positions.contentLeft = sngContentLeftMargin->wholeLength(unit());
        return true;
    });
    onLeave(sngReturnTopMargin, [this] {
        m_positions.returnTop = sngReturnTopMargin->wholeLength(unit());
        return true;
    });
    onLeave(sngReturnLeftMargin, [this] {
        m_positions.returnLeft = sngReturnLeftMargin->wholeLength(unit());
        return true;
    });
    layout->addStretch();
    return page;
}

QWidget *frmPageSetup::buildLabelPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);

    // The manufacturer and part-number lists, each with the box that can stand in its place.
    cboManufacturer = new QComboBox(page);
    cboManufacturer->setObjectName(QStringLiteral("cboManufacturer"));
    cboManufacturer->setEditable(true);
    cboManufacturer->setInsertPolicy(QComboBox::NoInsert);
    cboManufacturer->setCompleter(nullptr);
    txtManufacturer = new QLineEdit(page);
    txtManufacturer->setObjectName(QStringLiteral("txtManufacturer"));
    TextLimits::limit(txtManufacturer, 255);
    TextLimits::limit(cboManufacturer->lineEdit(), 255);
    txtManufacturer->setEnabled(false);
    layout->addWidget(setupCaption(QStringLiteral("Manufacturer:"), page), 0, 0);
    layout->addWidget(cboManufacturer, 0, 1, 1, 4);
    layout->addWidget(txtManufacturer, 0, 1, 1, 4);
    connect(cboManufacturer, &QComboBox::activated, this, [this] { manufacturerClick(); });
    cboManufacturer->installEventFilter(this);
    onLeave(cboManufacturer, [this] { return manufacturerLeave(); });

    cboPartNumbers = new QComboBox(page);
    cboPartNumbers->setObjectName(QStringLiteral("cboPartNumbers"));
    cboPartNumbers->setEditable(true);
    cboPartNumbers->setInsertPolicy(QComboBox::NoInsert);
    cboPartNumbers->setCompleter(nullptr);
    txtPartNumber = new QLineEdit(page);
    txtPartNumber->setObjectName(QStringLiteral("txtPartNumber"));
    TextLimits::limit(txtPartNumber, 255);
    TextLimits::limit(cboPartNumbers->lineEdit(), 255);
    layout->addWidget(setupCaption(QStringLiteral("Part Number:"), page), 1, 0);
    layout->addWidget(cboPartNumbers, 1, 1, 1, 4);
    layout->addWidget(txtPartNumber, 1, 1, 1, 4);
    connect(cboPartNumbers, &QComboBox::activated, this, [this] { partNumberPick(true); });
    connect(cboPartNumbers, &QComboBox::editTextChanged, this, [this] { partNumbersChange(); });
    onLeave(cboPartNumbers, [this] { return partNumbersLeave(); });
    connect(txtPartNumber, &QLineEdit::textChanged, this, [this](const QString &text) {
        cmdButton[0]->setEnabled(!text.trimmed().isEmpty());
        m_doc->setPartNumber(text);
    });

    txtDescription = new QLineEdit(page);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    TextLimits::limit(txtDescription, 255);
    layout->addWidget(setupCaption(QStringLiteral("Description:"), page), 2, 0);
    layout->addWidget(txtDescription, 2, 1, 1, 4);
    connect(txtDescription, &QLineEdit::textChanged, this, [this](const QString &text) { m_doc->setDescription(text); });

    // Lengths in two columns, counts below them.
    const QString dimCaptions[6] = {QStringLiteral("Label Height:"), QStringLiteral("Label Width:"), QStringLiteral("Top Margin:"),
                                    QStringLiteral("Left Margin:"), QStringLiteral("Horizontal Pitch:"),
                                    QStringLiteral("Vertical Pitch:")};
    const int dimUnits[6] = {13, 12, 9, 8, 11, 10};
    for (int i = 0; i < 6; ++i) {
        sngLabelDim[i] = new LengthField(indexed("sngLabelDim", i), page);
        const int row = 3 + i / 2;
        const int column = (i % 2) * 3;
        auto *label = setupCaption(dimCaptions[i], page);
        layout->addWidget(label, row, column == 0 ? 0 : 3);
        auto *cell = new QHBoxLayout;
        cell->addWidget(sngLabelDim[i]);
        cell->addWidget(unitLabel(dimUnits[i]));
        layout->addLayout(cell, row, column == 0 ? 1 : 4);
        onLeave(sngLabelDim[i], [this, i] { return labelDimLeave(i); });
    }
    const QString countCaptions[2] = {QStringLiteral("Number Across:"), QStringLiteral("Number Down:")};
    for (int i = 0; i < 2; ++i) {
        lngLabelDim[i] = new CountField(indexed("lngLabelDim", i), page);
        layout->addWidget(setupCaption(countCaptions[i], page), 6, i == 0 ? 0 : 3);
        layout->addWidget(lngLabelDim[i], 6, i == 0 ? 1 : 4, Qt::AlignLeft);
        onLeave(lngLabelDim[i], [this, i] {
            if (i == 0)
                m_doc->setNumberAcross(lngLabelDim[0]->count());
            else
                m_doc->setNumberDown(lngLabelDim[1]->count());
            return true;
        });
    }
    layout->setColumnMinimumWidth(2, 16);

    cmdLabelDimensions = new QPushButton(QStringLiteral("Show me what these dimensions mean"), page);
    cmdLabelDimensions->setObjectName(QStringLiteral("cmdLabelDimensions"));
    cmdLabelDimensions->setAutoDefault(false);
    layout->addWidget(cmdLabelDimensions, 7, 0, 1, 5, Qt::AlignHCenter);
    connect(cmdLabelDimensions, &QPushButton::clicked, this, [this] { showLabelDimensions(); });
    layout->setRowStretch(8, 1);
    return page;
}

QWidget *frmPageSetup::buildMarginsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QGridLayout(page);
    const QString captions[4] = {QStringLiteral("Top Margin:"), QStringLiteral("Bottom Margin:"), QStringLiteral("Left Margin:"),
                                 QStringLiteral("Right Margin:")};
    const int units[4] = {6, 7, 16, 17};
    for (int i = 0; i < 4; ++i) {
        sngMargin[i] = new LengthField(indexed("sngMargin", i), page);
        layout->addWidget(setupCaption(captions[i], page), i, 0);
        layout->addWidget(sngMargin[i], i, 1);
        layout->addWidget(unitLabel(units[i]), i, 2);
        connect(sngMargin[i], &QLineEdit::textChanged, this, [this, i] { marginChange(i); });
    }
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(4, 1);
    return page;
}

// ---- committing a control when the focus leaves it ------------------------------------------------

void frmPageSetup::onLeave(QWidget *control, std::function<bool()> handler)
{
    m_leaveHandlers.insert(control, std::move(handler));
    control->installEventFilter(this);
}

bool frmPageSetup::runLeave(QWidget *control)
{
    const auto handler = m_leaveHandlers.value(control);
    if (!handler)
        return true;
    if (!handler()) {
        m_refused = control;
        return false;
    }
    if (m_refused == control)
        m_refused = nullptr;
    return true;
}

bool frmPageSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (m_closing)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && m_leaveHandlers.contains(watched) && !m_refocusing) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *control = static_cast<QWidget *>(watched);
        // A list's popup, another window, the Cancel button or a page being hidden do not commit
        // the control.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
            && QApplication::focusWidget() != cmdButton[1] && control->isVisible()) {
            if (!runLeave(control)) {
                QTimer::singleShot(0, this, [this, control] {
                    m_refocusing = true;
                    control->setFocus(Qt::OtherFocusReason);
                    m_refocusing = false;
                });
            }
        }
    } else if (event->type() == QEvent::KeyPress && watched == cboPartNumbers) {
        m_partNumberBeforeKey = cboPartNumbers->currentText();
    } else if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A key that leaves the text as it was (a move, a shift) picks nothing and keeps what was
        // typed into the fields.
        if (watched == cboPartNumbers && cboPartNumbers->currentText() != m_partNumberBeforeKey)
            partNumberKeyUp(key);
        else if (watched == cboManufacturer && typeAhead(cboManufacturer, key) >= 0)
            manufacturerClick();
    }
    return QDialog::eventFilter(watched, event);
}

// OK commits the control that has the focus first; a refused value stops it.
bool frmPageSetup::commitFocusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    if (m_refused && !m_refused->isVisible())
        m_refused = nullptr; // its page has been hidden since
    if (m_refused && focus != m_refused) {
        m_refused->setFocus(Qt::OtherFocusReason); // its refusal has just been shown
        return false;
    }
    if (focus && m_leaveHandlers.contains(focus))
        return runLeave(focus);
    return true;
}

// ---- Setup_Paper and the loading -----------------------------------------------------------------

bool frmPageSetup::Setup_Paper(qint32 &PaperID, qint32 PartyID, QString &Description, qint32 PaperType,
                               CDocument *DocSetup)
{
    frmPageSetup dialog;
    if (dialog.begin(PaperID, PartyID, PaperType, DocSetup))
        dialog.exec();
    return dialog.finish(PaperID, Description);
}

bool frmPageSetup::begin(qint32 PaperID, qint32 PartyID, qint32 PaperType, CDocument *DocSetup)
{
    m_paperId = PaperID;
    m_partyId = PartyID;
    m_paperType = PaperType;
    m_accepted = false;
    m_summary.clear();
    if (DocSetup) {
        m_doc = DocSetup;
        m_callerDoc = DocSetup;
    } else {
        m_ownDoc = CDocument();
        m_ownDoc.setDocID(PaperID);
        m_doc = &m_ownDoc;
        m_callerDoc = nullptr;
    }
    m_saved = *m_doc;
    try {
        formLoad();
    } catch (const DbError &error) {
        Prompts::current().message(QStringLiteral("An unexpected error occurred while the page setup was loading.\n")
                                       + error.message(),
                                   Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return false;
    }
    return true;
}

bool frmPageSetup::finish(qint32 &PaperID, QString &Description)
{
    m_closing = true;
    Description = m_summary;
    // Nothing of a cancelled dialog reaches the database: the rows are written only by OK.
    m_labelSheet.clear();
    m_cardSheets.reset();
    m_cardSheet = -1;
    m_makers.clear();
    m_connection.reset();
    PaperID = m_doc->DocID();
    if (!m_accepted && m_callerDoc)
        *m_callerDoc = m_saved;
    return m_accepted;
}

void frmPageSetup::formLoad()
{
    BusyCursor busy;
    m_connection = std::make_unique<CDBConnection>();
    Connection &c = m_connection->DBConnection();
    m_labelSheet.clear();
    m_labelSheetId = 0;
    m_paperSizeChosen = false;
    m_paperSizeTyped = false;
    m_orientationChosen = false;

    // First pass: the pages of the paper type.
    switch (m_paperType) {
    case Envelope:
        chkMultiple->hide();
        setPageShown(2, false);
        setPageShown(3, false);
        break;
    case LabelSheet:
        chkMultiple->hide();
        setPageShown(1, false);
        setPageShown(3, false);
        loadLabelSheet(c);
        break;
    default:
        setPageShown(1, false);
        setPageShown(2, false);
        chkMultiple->show();
        chkMultiple->setChecked(m_doc->MultiplePerPage());
        if (m_doc->MultiplePerPage())
            multipleClick();
        break;
    }

    // Second pass: the set-up's values into the document and the fields.
    switch (m_paperType) {
    case Envelope:
        loadEnvelope(c);
        break;
    case LabelSheet: {
        const bool found = m_labelSheetId != 0;
        const auto column = [&](const char *name) { return m_labelSheet.value(QString::fromLatin1(name)); };
        m_doc->setManufacturerID(m_selectedManufacturerId);
        m_doc->setPartNumber(textOf(column("PartNumber")));
        m_doc->setDescription(textOf(column("Description")));
        m_doc->setPrinterName(textOf(column("PrinterName")));
        m_doc->setPaperSize(intOf(column("PaperSize")));
        m_doc->setPaperBin(intOf(column("PaperBin")));
        m_doc->setUnitsOfMeasure(intOf(column("UnitsOfMeasure")));
        m_doc->setOrientation(intOf(column("Orientation")));
        m_doc->setHeight(setupTwipsOf(column("Height")));
        m_doc->setWidth(setupTwipsOf(column("Width")));
        m_doc->setLabelID(found ? intOf(column("LabelID")) : 0); // a new sheet gets its key from OK
        m_doc->setLabelHeight(setupTwipsOf(column("LabelHeight")));
        m_doc->setLabelWidth(setupTwipsOf(column("LabelWidth")));
        m_doc->setTopMargin(setupTwipsOf(column("TopMargin")));
        m_doc->setLeftMargin(setupTwipsOf(column("LeftMargin")));
        m_doc->setNumberAcross(intOf(column("NumberAcross")));
        m_doc->setNumberDown(intOf(column("NumberDown")));
        m_doc->setHPitch(setupTwipsOf(column("HPitch")));
        m_doc->setVPitch(setupTwipsOf(column("VPitch")));
        selectUnits(m_doc->UnitsOfMeasure());
        selectOrientation(m_doc->Orientation());
        txtPartNumber->setText(m_doc->PartNumber());
        cmdButton[0]->setEnabled(!m_doc->PartNumber().trimmed().isEmpty()); // also for an unchanged text
        txtDescription->setText(m_doc->Description());
        break;
    }
    default:
        selectUnits(m_doc->UnitsOfMeasure());
        selectOrientation(m_doc->Orientation());
        chkMultiple->setChecked(m_doc->MultiplePerPage());
        break;
    }

    const bool custom = m_doc->PaperSize() >= customSize;
    sngHeight->setEnabled(custom);
    sngWidth->setEnabled(custom);
    listPrinters();
}

void frmPageSetup::loadEnvelope(Connection &c)
{
    const PageSetupStore::SetupRow row = PageSetupStore::envelopeSetup(c, m_paperId);
    m_doc->setPrinterName(textOf(row.value(QStringLiteral("PrinterName"))));
    m_doc->setPaperSize(intOf(row.value(QStringLiteral("PaperSize"))));
    m_doc->setPaperBin(intOf(row.value(QStringLiteral("PaperBin"))));
    m_doc->setUnitsOfMeasure(intOf(row.value(QStringLiteral("UnitsOfMeasure"))));
    m_doc->setOrientation(intOf(row.value(QStringLiteral("Orientation"))));
    m_doc->setHeight(setupTwipsOf(row.value(QStringLiteral("Height"))));
    m_doc->setWidth(setupTwipsOf(row.value(QStringLiteral("Width"))));
    m_doc->setTextAngle(intOf(row.value(QStringLiteral("TextAngle"))));
    m_positions.contentPosition = intOf(row.value(QStringLiteral("ContentPosition"))) == 0 ? 0 : 1;
    m_positions.returnPosition = intOf(row.value(QStringLiteral("ReturnAddressPosition"))) == 0 ? 0 : 1;
    m_positions.contentTop = setupTwipsOf(row.value(QStringLiteral("ContentTopMargin")));
    m_positions.contentLeft = setupTwipsOf(row.value(QStringLiteral("ContentLeftMargin")));
    m_positions.returnTop = setupTwipsOf(row.value(QStringLiteral("ReturnTopMargin")));
    m_positions.returnLeft = setupTwipsOf(row.value(QStringLiteral("ReturnLeftMargin")));

    selectOrientation(m_doc->Orientation());
    selectUnits(m_doc->UnitsOfMeasure());
    const int angle = cboTextAngle->findText(QString::number(m_doc->TextAngle()));
    cboTextAngle->setCurrentIndex(angle >= 0 ? angle : 0);
    optContentPosition[m_positions.contentPosition]->setChecked(true);
    optReturnAddress[m_positions.returnPosition]->setChecked(true);
    setPositionFieldsEnabled(true);
    setPositionFieldsEnabled(false);
}

void frmPageSetup::loadLabelSheet(Connection &c)
{
    m_selectedManufacturerId = PageSetupStore::sheetMakerId(c, m_paperId);
    openManufacturers();
    cboManufacturer->clear();
    int remembered = -1;
    for (const Maker &m : std::as_const(m_makers)) {
        cboManufacturer->addItem(m.name, m.id);
        if (m.id == m_selectedManufacturerId)
            remembered = cboManufacturer->count() - 1;
    }
    if (m_selectedManufacturerId != 0 && remembered >= 0) {
        // An existing sheet: its maker shows and cannot be changed.
        setCurrentQuietly(cboManufacturer, remembered);
        m_selectedManufacturerId = itemId(cboManufacturer, remembered);
        txtManufacturer->setText(cboManufacturer->currentText());
        txtManufacturer->show();
        cboManufacturer->hide();
    } else {
        // A new sheet: the user chooses the maker and types the part number.
        setCurrentQuietly(cboManufacturer, cboManufacturer->count() > 0 ? 0 : -1);
        m_selectedManufacturerId = itemId(cboManufacturer, 0);
        txtManufacturer->hide();
        cboManufacturer->show();
    }
    txtPartNumber->show();
    cboPartNumbers->hide();
    const std::optional<PageSetupStore::SetupRow> sheet = PageSetupStore::labelSheetRow(c, m_paperId);
    m_labelSheetId = sheet ? m_paperId : 0;
    m_labelSheet = sheet ? *sheet : PageSetupStore::newLabelSheet(c);
}

void frmPageSetup::listPrinters()
{
    const PrinterBackend &backend = PrinterBackend::current();
    // Where no printer is installed the PDF output is the printer.
    const QStringList names = backend.printerChoices();
    const QString defaultName = backend.defaultChoice();
    cboPrinters->clear();
    int remembered = -1;
    for (const QString &name : names) {
        cboPrinters->addItem(name);
        if (m_doc->PrinterName().isEmpty())
            m_doc->setPrinterName(defaultName);
        if (m_doc->PrinterName() == name)
            remembered = cboPrinters->count() - 1;
    }
    if (cboPrinters->count() > 0) {
        setCurrentQuietly(cboPrinters, remembered >= 0 ? remembered : 0);
        printerClick();
    } else {
        Prompts::current().message(
            QStringLiteral("You do not have any printers installed.  Please install a printer before proceeding."),
            Prompts::Buttons::Ok, Prompts::Icon::Warning);
        cboEnvelopeSizes->setEnabled(false);
    }
}

void frmPageSetup::openManufacturers()
{
    m_makers.clear();
    for (const PageSetupStore::LabelMaker &maker : PageSetupStore::labelMakers(m_connection->DBConnection()))
        m_makers.append(Maker{maker.id, maker.name});
}

// A code out of range (a new document holds 0 everywhere) chooses inches or portrait, and the
// document takes that choice.
void frmPageSetup::selectUnits(int index)
{
    const int code = index == 1 ? 1 : 0;
    optUnitsOfMeasure[code]->setChecked(true);
    unitChange(code);
}

void frmPageSetup::selectOrientation(int index)
{
    const int code = index == 2 ? 2 : 1;
    optOrientation[code]->setChecked(true);
    m_doc->setOrientation(code);
}

void frmPageSetup::setPageShown(int page, bool shown)
{
    tabSetup->setTabVisible(page, shown);
}

// ---- units of measure and positions --------------------------------------------------------------

int frmPageSetup::unit() const
{
    return optUnitsOfMeasure[0]->isChecked() ? Twips::Inches : Twips::Millimetres;
}

void frmPageSetup::unitChange(int index)
{
    const QString unitText = Units::unitCaption(index == 0 ? Twips::Inches : Twips::Millimetres);
    for (QLabel *label : lblUnits) {
        if (label)
            label->setText(unitText);
    }
    m_doc->setUnitsOfMeasure(optUnitsOfMeasure[0]->isChecked() ? 0 : 1);
    const int u = unit();
    sngWidth->showLength(m_doc->Width(), u);
    sngHeight->showLength(m_doc->Height(), u);
    switch (m_paperType) {
    case Envelope:
        showEnvelopePositions();
        break;
    case LabelSheet:
        showLabelGeometry();
        break;
    default:
        if (m_doc->MultiplePerPage()) {
            showLabelGeometry();
        } else {
            sngMargin[0]->showLength(m_doc->TopMargin(), u);
            sngMargin[1]->showLength(m_doc->BottomMargin(), u);
            sngMargin[2]->showLength(m_doc->LeftMargin(), u);
            sngMargin[3]->showLength(m_doc->RightMargin(), u);
        }
        break;
    }
}

void frmPageSetup::showLabelGeometry()
{
    const int u = unit();
    const Twips lengths[6] = {m_doc->LabelHeight(), m_doc->LabelWidth(), m_doc->TopMargin(),
                              m_doc->LeftMargin(),  m_doc->HPitch(),     m_doc->VPitch()};
    for (int i = 0; i < 6; ++i)
        sngLabelDim[i]->showLength(lengths[i], u);
    lngLabelDim[0]->showCount(m_doc->NumberAcross());
    lngLabelDim[1]->showCount(m_doc->NumberDown());
}

void frmPageSetup::showEnvelopePositions()
{
    const int u = unit();
    sngContentLeftMargin->showLength(m_positions.contentLeft, u);
    sngContentTopMargin->showLength(m_positions.contentTop, u);
    sngReturnLeftMargin->showLength(m_positions.returnLeft, u);
    sngReturnTopMargin->showLength(m_positions.returnTop, u);
}

void frmPageSetup::setPositionFieldsEnabled(bool content)
{
    if (content) {
        const bool custom = !optContentPosition[0]->isChecked();
        sngContentTopMargin->setEnabled(custom);
        sngContentLeftMargin->setEnabled(custom);
    } else {
        const bool custom = !optReturnAddress[0]->isChecked();
        sngReturnTopMargin->setEnabled(custom);
        sngReturnLeftMargin->setEnabled(custom);
    }
}

void frmPageSetup::positionMouseUp(bool content)
{
    setPositionFieldsEnabled(content);
}

void frmPageSetup::positionLeave(bool content)
{
    if (content)
        m_positions.contentPosition = optContentPosition[0]->isChecked() ? 0 : 1;
    else
        m_positions.returnPosition = optReturnAddress[0]->isChecked() ? 0 : 1;
}

void frmPageSetup::marginChange(int index)
{
    const Twips margin = sngMargin[index]->wholeLength(unit());
    switch (index) {
    case 0: m_doc->setTopMargin(margin); break;
    case 1: m_doc->setBottomMargin(margin); break;
    case 2: m_doc->setLeftMargin(margin); break;
    default: m_doc->setRightMargin(margin); break;
    }
}

// ---- printer, paper size and bin -----------------------------------------------------------------

void frmPageSetup::showPrinterError(const std::exception &error)
{
    int number = 0;
    QString description = QString::fromStdString(error.what());
    if (const auto *printerError = dynamic_cast<const PrinterError *>(&error)) {
        number = printerError->number();
        description = printerError->message();
    }
    Prompts::current().message(QStringLiteral("An unexpected error occurred.\n%1 : %2").arg(number).arg(description),
                               Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

void frmPageSetup::printerClick()
{
    try {
        {
            BusyCursor busy;
            ReportPrinter printer;
            printer.setDeviceName(cboPrinters->currentText());
            cboEnvelopeSizes->clear();
            int remembered = -1;
            bool printerHasCustom = false;
            for (const PaperSizeInfo &size : printer.paperSizes()) {
                cboEnvelopeSizes->addItem(size.name, size.id);
                if (size.id == m_doc->PaperSize())
                    remembered = cboEnvelopeSizes->count() - 1;
                if (size.id >= customSize)
                    printerHasCustom = true;
            }
            if (!printerHasCustom) {
                cboEnvelopeSizes->addItem(QStringLiteral("Custom"), customSize);
                if (m_doc->PaperSize() == customSize)
                    remembered = cboEnvelopeSizes->count() - 1;
            }
            setCurrentQuietly(cboEnvelopeSizes, remembered >= 0 ? remembered : 0);
            paperSizeClick();
            const bool custom = m_doc->PaperSize() >= customSize;
            sngHeight->setEnabled(custom);
            sngWidth->setEnabled(custom);

            cboPaperBins->clear();
            remembered = -1;
            for (const PaperBinInfo &bin : printer.paperBins()) {
                cboPaperBins->addItem(bin.name, bin.id);
                if (bin.id == m_doc->PaperBin())
                    remembered = cboPaperBins->count() - 1;
            }
            if (cboPaperBins->count() > 0)
                setCurrentQuietly(cboPaperBins, remembered >= 0 ? remembered : 0);
        }
        m_doc->setPrinterName(cboPrinters->currentText());
    } catch (const PrinterError &error) {
        if (error.number() == PrinterError::printerUnavailable) {
            Prompts::current().message(QStringLiteral("The printer that was previously selected is no longer available."),
                                       Prompts::Buttons::Ok, Prompts::Icon::Information);
            const QSignalBlocker quiet(cboPrinters);
            cboPrinters->removeItem(cboPrinters->currentIndex());
            cboPrinters->setCurrentIndex(-1);
        } else {
            showPrinterError(error);
        }
    } catch (const std::exception &error) {
        showPrinterError(error);
    }
}

void frmPageSetup::paperSizeClick()
{
    const int index = cboEnvelopeSizes->currentIndex();
    if (index < 0 || cboPrinters->currentIndex() < 0)
        return; // no printer, or one that failed: no size to take
    m_doc->setPaperSize(itemId(cboEnvelopeSizes, index));
    try {
        ReportPrinter printer;
        printer.setDeviceName(cboPrinters->currentText());
        printer.setOrientation(m_doc->Orientation());
        printer.setPaperSize(m_doc->PaperSize());
        if (m_doc->PaperSize() < customSize) {
            m_doc->setHeight(Twips(printer.paperHeight()));
            m_doc->setWidth(Twips(printer.paperWidth()));
            sngHeight->showLength(m_doc->Height(), unit(), 2);
            sngWidth->showLength(m_doc->Width(), unit(), 2);
        }
    } catch (const std::exception &error) {
        showPrinterError(error);
    }
    const bool custom = m_doc->PaperSize() >= customSize;
    sngHeight->setEnabled(custom);
    sngWidth->setEnabled(custom);
}

void frmPageSetup::orientationChoice(int index)
{
    m_doc->setOrientation(index == 1 ? 1 : 2);
    if (m_doc->PaperSize() <= customSize)
        paperSizeClick();
}

// ---- label sheet catalogue -----------------------------------------------------------------------

// Lists the chosen maker's card sheets; copies the document's own sheet into it when listed.
// Returns the position to choose: the document's sheet, else the first.
qint32 frmPageSetup::loadPartNumbers()
{
    m_cardSheets = PageSetupStore::cardSheets(m_connection->DBConnection(), m_doc->ManufacturerID());
    m_cardSheet = -1;
    m_listedManufacturerId = m_doc->ManufacturerID();
    cboPartNumbers->clear();
    qint32 remembered = 0;
    for (const QVariantMap &sheet : std::as_const(*m_cardSheets)) {
        const auto sheetValue = [&sheet](const QString &column) { return sheet.value(column); };
        const qint32 labelId = intOf(sheetValue(QStringLiteral("LabelID")));
        {
            const QSignalBlocker quiet(cboPartNumbers);
            cboPartNumbers->addItem(textOf(sheetValue(QStringLiteral("PartNumber"))), labelId);
        }
        if (labelId == m_doc->LabelID()) {
            remembered = cboPartNumbers->count() - 1;
            m_doc->setPartNumber(textOf(sheetValue(QStringLiteral("PartNumber"))));
            m_doc->setDescription(textOf(sheetValue(QStringLiteral("Description"))));
            m_doc->setNumberAcross(intOf(sheetValue(QStringLiteral("NumberAcross"))));
            m_doc->setNumberDown(intOf(sheetValue(QStringLiteral("NumberDown"))));
            m_doc->setUnitsOfMeasure(intOf(sheetValue(QStringLiteral("UnitsOfMeasure"))));
            m_doc->setLabelHeight(setupTwipsOf(sheetValue(QStringLiteral("LabelHeight"))));
            m_doc->setLabelWidth(setupTwipsOf(sheetValue(QStringLiteral("LabelWidth"))));
            m_doc->setVPitch(setupTwipsOf(sheetValue(QStringLiteral("VPitch"))));
            m_doc->setHPitch(setupTwipsOf(sheetValue(QStringLiteral("HPitch"))));
            m_doc->setTopMargin(setupTwipsOf(sheetValue(QStringLiteral("TopMargin"))));
            m_doc->setLeftMargin(setupTwipsOf(sheetValue(QStringLiteral("LeftMargin"))));
            m_doc->setLabelID(labelId);
        }
    }
    // The text shows the chosen entry once one is chosen; until then the box is empty.
    setCurrentQuietly(cboPartNumbers, -1);
    partNumbersChange();
    return remembered;
}

// A maker chosen in the list (stationery only: on a label sheet the maker counts when the box is
// left).
void frmPageSetup::manufacturerClick()
{
    if (m_paperType != Stationery)
        return;
    m_doc->setManufacturerID(itemId(cboManufacturer, cboManufacturer->currentIndex()));
    try {
        const qint32 position = loadPartNumbers();
        if (cboPartNumbers->count() > 0) {
            cboPartNumbers->setCurrentIndex(position);
            partNumberPick(true);
            m_doc->setLabelID(itemId(cboPartNumbers, position));
        }
    } catch (const DbError &error) {
        Prompts::current().message(error.message(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
}

// The maker confirmed when the box is left: a chosen maker, or a typed one that is stored at once.
bool frmPageSetup::manufacturerLeave()
{
    int index = chosenIndex(cboManufacturer);
    const QString typed = cboManufacturer->currentText();
    const QString name = typed.trimmed();
    if (index < 0) {
        // A typed name that an entry has (letter case aside) is that entry; a blank one stores
        // nothing and brings back the document's maker.
        for (int i = 0; i < cboManufacturer->count() && index < 0; ++i) {
            if (!name.isEmpty() && cboManufacturer->itemText(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0 && name.isEmpty()) {
            index = findItemId(cboManufacturer, m_doc->ManufacturerID());
            if (index < 0 && cboManufacturer->count() > 0)
                index = 0;
            if (index < 0)
                return true;
        }
        if (index >= 0)
            setCurrentQuietly(cboManufacturer, index);
    }
    try {
        if (index >= 0) {
            const qint32 m = itemId(cboManufacturer, index);
            m_doc->setManufacturerID(m);
            m_doc->setManufacturer(cboManufacturer->currentText().trimmed());
        } else {
            const qint32 id = PageSetupStore::addLabelMaker(m_connection->DBConnection(), name);
            m_makers.append(Maker{id, name});
            m_doc->setManufacturer(name);
            m_doc->setManufacturerID(id);
            // The new entry carries the new key, so leaving the box again finds it.
            const QSignalBlocker quiet(cboManufacturer);
            cboManufacturer->addItem(typed, id);
            cboManufacturer->setCurrentIndex(cboManufacturer->count() - 1);
        }
        // The maker whose sheets are listed already keeps the sheet chosen or typed.
        const bool listed = m_cardSheets && m_listedManufacturerId == m_doc->ManufacturerID()
                            && cboPartNumbers->count() > 0;
        if (m_paperType == Stationery && !listed) {
            const qint32 position = loadPartNumbers();
            if (cboPartNumbers->count() == 0) {
                m_doc->setLabelID(0);
                m_doc->setPartNumber(QString());
                m_doc->setDescription(QString());
                m_doc->setNumberAcross(1);
                m_doc->setNumberDown(1);
                m_doc->setUnitsOfMeasure(0);
                for (auto setter : {&CDocument::setLabelHeight, &CDocument::setLabelWidth, &CDocument::setVPitch,
                                    &CDocument::setHPitch, &CDocument::setTopMargin, &CDocument::setLeftMargin})
                    (m_doc->*setter)(Twips(0));
                clearSheetFields();
            } else {
                cboPartNumbers->setCurrentIndex(position);
                partNumberPick(true);
                m_doc->setLabelID(itemId(cboPartNumbers, position));
            }
        }
    } catch (const DbError &error) {
        Prompts::current().message(error.message(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }
    return true;
}

// OK needs a part number.
void frmPageSetup::partNumbersChange()
{
    cmdButton[0]->setEnabled(!cboPartNumbers->currentText().trimmed().isEmpty());
}

// A sheet chosen in the part-number list: its geometry into the document and the fields, and with
// paperToo its paper size and dimensions as well.
void frmPageSetup::partNumberPick(bool paperToo)
{
    const qint32 labelId = itemId(cboPartNumbers, cboPartNumbers->currentIndex());
    bool found = false;
    if (m_cardSheets && cboPartNumbers->currentIndex() >= 0) {
        m_cardSheet = -1;
        for (int i = 0; i < m_cardSheets->size() && m_cardSheet < 0; ++i) {
            if (intOf(m_cardSheets->at(i).value(QStringLiteral("LabelID"))) == labelId)
                m_cardSheet = i;
        }
        found = m_cardSheet >= 0;
    }
    if (found) {
        const QVariantMap &row = m_cardSheets->at(m_cardSheet);
        m_doc->setPartNumber(textOf(row.value(QStringLiteral("PartNumber"))));
        m_doc->setDescription(textOf(row.value(QStringLiteral("Description"))));
        m_doc->setPrinterName(textOf(row.value(QStringLiteral("PrinterName"))));
        m_doc->setPaperSize(intOf(row.value(QStringLiteral("PaperSize"))));
        m_doc->setUnitsOfMeasure(intOf(row.value(QStringLiteral("UnitsOfMeasure"))));
        m_doc->setOrientation(intOf(row.value(QStringLiteral("Orientation"))));
        m_doc->setHeight(setupTwipsOf(row.value(QStringLiteral("Height"))));
        m_doc->setWidth(setupTwipsOf(row.value(QStringLiteral("Width"))));
        m_doc->setLabelID(intOf(row.value(QStringLiteral("LabelID"))));
        m_doc->setLabelHeight(setupTwipsOf(row.value(QStringLiteral("LabelHeight"))));
        m_doc->setLabelWidth(setupTwipsOf(row.value(QStringLiteral("LabelWidth"))));
        m_doc->setTopMargin(setupTwipsOf(row.value(QStringLiteral("TopMargin"))));
        m_doc->setLeftMargin(setupTwipsOf(row.value(QStringLiteral("LeftMargin"))));
        m_doc->setNumberAcross(intOf(row.value(QStringLiteral("NumberAcross"))));
        m_doc->setNumberDown(intOf(row.value(QStringLiteral("NumberDown"))));
        m_doc->setHPitch(setupTwipsOf(row.value(QStringLiteral("HPitch"))));
        m_doc->setVPitch(setupTwipsOf(row.value(QStringLiteral("VPitch"))));
        selectUnits(m_doc->UnitsOfMeasure());
        selectOrientation(m_doc->Orientation());
    }
    txtDescription->setText(m_doc->Description());
    showLabelGeometry();
    if (!paperToo)
        return;
    const int size = findItemId(cboEnvelopeSizes, m_doc->PaperSize());
    if (size >= 0) {
        setCurrentQuietly(cboEnvelopeSizes, size);
        paperSizeClick();
    }
    sngHeight->showLength(m_doc->Height(), unit());
    sngWidth->showLength(m_doc->Width(), unit());
}

// Typing in the part-number box: type-ahead to a listed sheet, or empty fields for a new one.
void frmPageSetup::partNumberKeyUp(int key)
{
    if (typeAhead(cboPartNumbers, key) >= 0)
        partNumberPick(true);
    if (chosenIndex(cboPartNumbers) < 0)
        clearSheetFields();
    else
        partNumberPick(false);
}

void frmPageSetup::clearSheetFields()
{
    txtDescription->clear();
    for (LengthField *field : sngLabelDim)
        field->showLength(Twips(0), unit());
    for (CountField *field : lngLabelDim)
        field->showCount(0);
}

// The part-number box left: everything the fields show goes into the document; a typed part number
// that no entry has is a new sheet (LabelID -1) that OK stores.
bool frmPageSetup::partNumbersLeave()
{
    const int u = unit();
    m_doc->setPartNumber(cboPartNumbers->currentText());
    m_doc->setDescription(txtDescription->text());
    m_doc->setPrinterName(cboPrinters->currentText());
    if (cboEnvelopeSizes->currentIndex() >= 0)
        m_doc->setPaperSize(itemId(cboEnvelopeSizes, cboEnvelopeSizes->currentIndex()));
    m_doc->setUnitsOfMeasure(optUnitsOfMeasure[0]->isChecked() ? 0 : 1);
    m_doc->setOrientation(optOrientation[1]->isChecked() ? 1 : 2);
    m_doc->setHeight(sngHeight->wholeLength(u));
    m_doc->setWidth(sngWidth->wholeLength(u));
    const int chosen = chosenIndex(cboPartNumbers);
    m_doc->setLabelID(chosen >= 0 ? itemId(cboPartNumbers, chosen) : -1);
    m_doc->setLabelHeight(sngLabelDim[0]->wholeLength(u));
    m_doc->setLabelWidth(sngLabelDim[1]->wholeLength(u));
    m_doc->setTopMargin(sngLabelDim[2]->wholeLength(u));
    m_doc->setLeftMargin(sngLabelDim[3]->wholeLength(u));
    m_doc->setNumberAcross(lngLabelDim[0]->count());
    m_doc->setNumberDown(lngLabelDim[1]->count());
    m_doc->setHPitch(sngLabelDim[4]->wholeLength(u));
    m_doc->setVPitch(sngLabelDim[5]->wholeLength(u));
    return true;
}

void frmPageSetup::showLabelDimensions()
{
    frmLabelDimensions picture(this);
    picture.exec();
}

// ---- several per page and the sheet geometry -----------------------------------------------------

void frmPageSetup::multipleClick()
{
    const bool ticked = chkMultiple->isChecked();
    if (ticked) {
        const bool marginsCurrent = tabSetup->currentIndex() == 3;
        setPageShown(2, true);
        setPageShown(3, false);
        if (marginsCurrent)
            tabSetup->setCurrentIndex(2);
        txtPartNumber->hide();
        cboPartNumbers->show();
        try {
            openManufacturers();
        } catch (const DbError &error) {
            Prompts::current().message(error.message(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
        }
        {
            const QSignalBlocker quiet(cboManufacturer);
            cboManufacturer->clear();
        }
        int remembered = 0;
        for (const Maker &m : std::as_const(m_makers)) {
            const QSignalBlocker quiet(cboManufacturer);
            cboManufacturer->addItem(m.name, m.id);
            if (m.id == m_doc->ManufacturerID())
                remembered = cboManufacturer->count() - 1;
        }
        m_doc->setMultiplePerPage(true); // the sheet's lengths show from here on
        if (cboManufacturer->count() > 0) {
            setCurrentQuietly(cboManufacturer, remembered);
            manufacturerClick();
            m_doc->setManufacturerID(itemId(cboManufacturer, remembered));
        } else {
            m_doc->setManufacturerID(0);
        }
        txtManufacturer->hide();
        cboManufacturer->show();
    } else {
        const bool labelsCurrent = tabSetup->currentIndex() == 2;
        setPageShown(3, true);
        setPageShown(2, false);
        if (labelsCurrent)
            tabSetup->setCurrentIndex(3);
        m_doc->setManufacturerID(0);
        m_doc->setLabelID(0);
        m_doc->setMultiplePerPage(false);
        const int u = unit();
        sngMargin[0]->showLength(m_doc->TopMargin(), u);
        sngMargin[1]->showLength(m_doc->BottomMargin(), u);
        sngMargin[2]->showLength(m_doc->LeftMargin(), u);
        sngMargin[3]->showLength(m_doc->RightMargin(), u);
        // A page with margins needs no part number.
        cmdButton[0]->setEnabled(true);
    }
    m_doc->setMultiplePerPage(ticked);
}

// A sheet length confirmed when its field is left; a pitch may not be less than the label's size.
bool frmPageSetup::labelDimLeave(int index)
{
    if (index == 4 && sngLabelDim[4]->number() < sngLabelDim[1]->number()) {
        Prompts::current().message(QStringLiteral("The horizontal pitch cannot be less than the label width!"),
                                   Prompts::Buttons::Ok, Prompts::Icon::Information);
        return false;
    }
    if (index == 5 && sngLabelDim[5]->number() < sngLabelDim[0]->number()) {
        Prompts::current().message(QStringLiteral("The vertical pitch cannot be less than the label height!"),
                                   Prompts::Buttons::Ok, Prompts::Icon::Information);
        return false;
    }
    const Twips length = sngLabelDim[index]->length(unit()); // typed lengths stay unrounded
    switch (index) {
    case 0: m_doc->setLabelHeight(length); break;
    case 1: m_doc->setLabelWidth(length); break;
    case 2: m_doc->setTopMargin(length); break;
    case 3: m_doc->setLeftMargin(length); break;
    case 4: m_doc->setHPitch(length); break;
    default: m_doc->setVPitch(length); break;
    }
    return true;
}

// ---- OK and Cancel --------------------------------------------------------------------------------

void frmPageSetup::okClicked()
{
    if (!commitFocusedControl())
        return;
    try {
        switch (m_paperType) {
        case Envelope:
            writeEnvelope();
            m_summary = envelopeSummary();
            break;
        case LabelSheet:
            writeLabelSheet();
            m_summary = m_doc->PartNumber();
            m_doc->setDocID(m_doc->LabelID());
            break;
        default:
            if (m_doc->MultiplePerPage())
                writeCardSheet();
            break;
        }
    } catch (const DbError &error) {
        // Nothing was stored: the row waits for another OK or for Cancel.
        Prompts::current().message(error.message(), Prompts::Buttons::Ok, Prompts::Icon::None);
        return;
    }
    m_accepted = true;
    m_closing = true;
    QDialog::accept();
}

void frmPageSetup::reject()
{
    m_accepted = false;
    m_closing = true;
    QDialog::reject();
}

void frmPageSetup::writeEnvelope()
{
    PageSetupStore::SetupRow row;
    row.insert(QStringLiteral("PrinterName"), m_doc->PrinterName());
    row.insert(QStringLiteral("TextAngle"), m_doc->TextAngle());
    row.insert(QStringLiteral("PaperSize"), m_doc->PaperSize());
    row.insert(QStringLiteral("Height"), m_doc->Height().value());
    row.insert(QStringLiteral("Width"), m_doc->Width().value());
    row.insert(QStringLiteral("Orientation"), m_doc->Orientation());
    row.insert(QStringLiteral("PaperBin"), m_doc->PaperBin());
    row.insert(QStringLiteral("UnitsOfMeasure"), m_doc->UnitsOfMeasure());
    row.insert(QStringLiteral("ContentPosition"), m_positions.contentPosition);
    row.insert(QStringLiteral("ContentTopMargin"), m_positions.contentTop.value());
    row.insert(QStringLiteral("ContentLeftMargin"), m_positions.contentLeft.value());
    row.insert(QStringLiteral("ReturnAddressPosition"), m_positions.returnPosition);
    row.insert(QStringLiteral("ReturnTopMargin"), m_positions.returnTop.value());
    row.insert(QStringLiteral("ReturnLeftMargin"), m_positions.returnLeft.value());
    PageSetupStore::writeEnvelopeSetup(m_connection->DBConnection(), m_paperId, row);
}

void frmPageSetup::writeLabelSheet()
{
    PageSetupStore::SetupRow row;
    row.insert(QStringLiteral("ManufacturerID"), makerKey(m_doc->ManufacturerID()));
    row.insert(QStringLiteral("PrinterName"), m_doc->PrinterName());
    row.insert(QStringLiteral("PaperSize"), m_doc->PaperSize());
    row.insert(QStringLiteral("Height"), m_doc->Height().value());
    row.insert(QStringLiteral("Width"), m_doc->Width().value());
    row.insert(QStringLiteral("PartNumber"), m_doc->PartNumber());
    row.insert(QStringLiteral("Description"), m_doc->Description());
    writeSheetGeometry(row);
    // The sheet keeps the orientation and bin the dialog shows.
    row.insert(QStringLiteral("Orientation"), m_doc->Orientation());
    row.insert(QStringLiteral("PaperBin"), m_doc->PaperBin());
    m_labelSheetId = PageSetupStore::saveLabelSheet(m_connection->DBConnection(), m_labelSheetId, row);
    m_doc->setLabelID(m_labelSheetId);
}

void frmPageSetup::writeSheetGeometry(QVariantMap &row) const
{
    row.insert(QStringLiteral("NumberAcross"), m_doc->NumberAcross());
    row.insert(QStringLiteral("NumberDown"), m_doc->NumberDown());
    row.insert(QStringLiteral("UnitsOfMeasure"), m_doc->UnitsOfMeasure());
    row.insert(QStringLiteral("LabelHeight"), m_doc->LabelHeight().value());
    row.insert(QStringLiteral("LabelWidth"), m_doc->LabelWidth().value());
    row.insert(QStringLiteral("VPitch"), m_doc->VPitch().value());
    row.insert(QStringLiteral("HPitch"), m_doc->HPitch().value());
    row.insert(QStringLiteral("TopMargin"), m_doc->TopMargin().value());
    row.insert(QStringLiteral("LeftMargin"), m_doc->LeftMargin().value());
}

void frmPageSetup::writeCardSheet()
{
    if (!m_cardSheets)
        throw DbError(DbError::Kind::General, QStringLiteral("No card sheet has been chosen."));
    const bool adding = m_doc->LabelID() == -1;
    if (!adding && m_cardSheet < 0)
        throw DbError(DbError::Kind::General, QStringLiteral("No card sheet has been chosen."));
    if (!adding)
        keepCardSheetPaper(m_cardSheets->at(m_cardSheet));
    PageSetupStore::SetupRow row;
    row.insert(QStringLiteral("TentCard"), -1);
    row.insert(QStringLiteral("PaperSize"), m_doc->PaperSize());
    row.insert(QStringLiteral("ManufacturerID"), makerKey(m_doc->ManufacturerID()));
    row.insert(QStringLiteral("PartNumber"), m_doc->PartNumber());
    row.insert(QStringLiteral("Description"), m_doc->Description());
    writeSheetGeometry(row);
    row.insert(QStringLiteral("Height"), m_doc->Height().value());
    row.insert(QStringLiteral("Width"), m_doc->Width().value());
    row.insert(QStringLiteral("Orientation"), m_doc->Orientation());
    const qint32 stored = adding ? 0 : intOf(m_cardSheets->at(m_cardSheet).value(QStringLiteral("LabelID")));
    const qint32 labelId = PageSetupStore::saveLabelSheet(m_connection->DBConnection(), stored, row);
    row.insert(QStringLiteral("LabelID"), labelId);
    if (adding) {
        m_cardSheets->append(row);
        m_cardSheet = int(m_cardSheets->size()) - 1;
    } else {
        (*m_cardSheets)[m_cardSheet] = row;
    }
    m_doc->setLabelID(labelId);
}

// A printer whose size list lacks a shared card sheet's paper puts its own first size in the dialog;
// unless the user chose a size or typed one, the sheet keeps its stored paper (an orientation chosen
// alone turns it), and the document takes that paper too.
void frmPageSetup::keepCardSheetPaper(const QVariantMap &stored)
{
    if (m_paperSizeChosen || m_paperSizeTyped)
        return;
    Twips height = setupTwipsOf(stored.value(QStringLiteral("Height")));
    Twips width = setupTwipsOf(stored.value(QStringLiteral("Width")));
    if (m_orientationChosen && m_doc->Orientation() != intOf(stored.value(QStringLiteral("Orientation"))))
        std::swap(height, width);
    m_doc->setPaperSize(intOf(stored.value(QStringLiteral("PaperSize"))));
    m_doc->setHeight(height);
    m_doc->setWidth(width);
}

QString frmPageSetup::envelopeSummary() const
{
    const QString u = lblUnits[0]->text();
    QStringList lines;
    lines << QStringLiteral("Envelope Dimensions:");
    lines << QStringLiteral("   ") + sngHeight->text() + QLatin1Char(' ') + u + QStringLiteral("  x ") + sngWidth->text()
                 + QLatin1Char(' ') + u;
    lines << QStringLiteral("Label Postion:");
    if (m_positions.contentPosition == 0) {
        lines << QStringLiteral("   Auto Position (Centered)");
    } else {
        lines << QStringLiteral("   Top Margin: ") + sngContentTopMargin->text() + u;
        lines << QStringLiteral("   Left Margin: ") + sngContentLeftMargin->text() + u;
    }
    lines << QStringLiteral("Return Address Position:");
    if (m_positions.returnPosition == 0) {
        lines << QStringLiteral("   Auto Position (Top Left)");
    } else {
        lines << QStringLiteral("   Top Margin: ") + sngReturnTopMargin->text() + u;
        lines << QStringLiteral("   Left Margin: ") + sngReturnLeftMargin->text() + u;
    }
    lines << (m_doc->Orientation() == 1 ? QStringLiteral("Orientation: Portrait") : QStringLiteral("Orientation: Landscape"));
    return lines.join(QStringLiteral("\r\n"));
}
