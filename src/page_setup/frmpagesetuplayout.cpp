/*
 * Creates the dialog's controls, connects them to the handlers that act on them, and keeps the
 * window fitted to the page in front. buildUi assembles the whole tree once; the page builders it
 * calls fill the member pointers that the rest of the class reads. Values travel two ways: signals
 * run a handler at once, while functions registered through onLeave copy a control's value into
 * m_doc or m_positions later. For the size, PageSetupTabs reports a hint that depends on the
 * current page, sizeWithinScreen limits the dialog's hint to the work area, and showEvent and
 * fitPageInFront apply the result.
 */
#include "page_setup/frmpagesetup.h"

#include "page_setup/pagesetupfields.h"
#include "widgets/scrollingpage.h"
#include "widgets/textlimits.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

// The page set-up dialog's layout: its pages for the paper, the envelope's address positions, the
// label sheet and the margins, with the OK and Cancel buttons.

using ComboAssist::itemId;

namespace {

// In the order of the pages array in buildUi. The positions are used as numbers elsewhere:
// multipleClick shows and hides the label page as 2 and the margins as 3, so a page cannot be
// moved or inserted here alone.
const char *const pageSetupPageCaptions[4] = {"PaperSetup", "Address Position", "Label Setup", "Margins"};

// Makes an object name out of a control's name and its array position: "sngLabelDim" with 4 gives
// "sngLabelDim(4)".
QString pageSetupIndexedName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel *pageSetupCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The page set-up's tab control asks for the height of its page in front, where Qt's asks for
// that of its tallest shown page: the dialog, fitted to it whenever the page in front changes,
// leaves no page half empty below the rows it has. It asks for the width of the widest page shown,
// so that the dialog keeps its width from page to page.
class PageSetupTabs final : public QTabWidget
{
public:
    explicit PageSetupTabs(QWidget *parent) : QTabWidget(parent)
    {
        // The surrounding layout keeps the last hint it was given, so it has to be told that the
        // hint depends on the page. Being connected in the constructor, this runs before buildUi's
        // own connection to the same signal, and fitPageInFront then measures with the new hint.
        connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        // The base hint is the tallest visible page plus the tab bar and frame. Exchanging that
        // page's height for the front page's keeps the extra part: a hint of 400 with a tallest
        // page of 350 and a front page of 200 gives 400 - 350 + 200 = 250. The width is left as
        // the base class computed it.
        QSize hint = QTabWidget::sizeHint();
        const QWidget *front = currentWidget();
        if (!front)
            return hint;
        int tallest = 0;
        for (int i = 0; i < count(); ++i) {
            // A hidden tab does not count in the base hint's height either; counting it here would
            // subtract too much.
            if (isTabVisible(i))
                tallest = std::max(tallest, widget(i)->sizeHint().height());
        }
        hint.setHeight(hint.height() - tallest + front->sizeHint().height());
        return hint;
    }
};

} // namespace

// The dialog opens at its whole size where the screen has the room, else as high as the screen
// (the window's frame is taken off once it is framed), its pages scrolling.
void frmPageSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Resizing then would discard the size the user gave the dialog.
    if (event->spontaneous())
        return;
    resize(sizeWithinScreen());
}

// Computes the size without applying it, so that showEvent and fitPageInFront share one rule.
QSize frmPageSetup::sizeWithinScreen() const
{
    QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    if (const QScreen *shownOn = screen()) {
        // Until the window has a frame both rectangles are the same, and the frame computed from
        // them is 0 by 0.
        const QRect outside = frameGeometry();
        const QRect inside = geometry();
        // A frame read while the window manager reparents the window can be smaller than the window.
        const QSize frame(std::max(0, outside.width() - inside.width()), std::max(0, outside.height() - inside.height()));
        // With a wanted size of 700 by 900, a work area of 1366 by 728 and a frame of 16 by 39,
        // the limit is 1350 by 689 and the result 700 by 689. The minimum size is applied last and
        // so wins over the screen: on a very small screen the dialog may extend past the work
        // area.
        wanted = wanted.boundedTo(shownOn->availableGeometry().size() - frame).expandedTo(minimumSizeHint());
    }
    return wanted;
}

// The dialog fits the page in front whenever it changes (the user's choice of a page, or Label
// Setup shown in place of the margins once several per page is ticked): it takes the height that
// page needs, within the work area, and grows to the width of a wider page shown. Its top-left
// corner stays where it is, unless the dialog would reach below the work area: then it moves up as
// far as it must.
void frmPageSetup::fitPageInFront()
{
    // Page changes made while the dialog is still being loaded end here.
    if (!isVisible())
        return; // sized as it shows
    // Carries out any pending layout work now. A tab just shown or hidden would otherwise be
    // measured with the sizes from before the change.
    if (QLayout *whole = layout())
        whole->activate();
    const QSize wanted = sizeWithinScreen();
    // The width never shrinks here, but the height may: a dialog of 640 by 500 whose page wants
    // 600 by 420 becomes 640 by 420. A user's wider window therefore survives a change of page,
    // and a taller one does not.
    const QSize fitted(std::max(width(), wanted.width()), wanted.height());
    if (fitted == size())
        return;
    resize(fitted);
    if (const QScreen *shownOn = screen()) {
        const QRect available = shownOn->availableGeometry();
        // Read after the resize, so that it describes the new height. The frame is compared, not
        // the client area, because the title bar and borders must fit too.
        const QRect outside = frameGeometry();
        // If the frame ends at 1060 and the work area at 1039, the dialog is 21 too low and moves
        // up by 21, though not above the top of the work area. Both values come from
        // QRect::bottom(), so its off-by-one cancels out.
        const int below = outside.bottom() - available.bottom();
        if (below > 0)
            move(x(), std::max(available.top(), y() - below));
    }
}

// The index is the label's place in lblUnits, which has 18 entries, and must be used for one label
// only, since a second would replace the pointer to the first. The builders pass 0 to 13, 16 and
// 17; entries 14 and 15 stay null, so a loop over the array has to check for that.
QLabel *frmPageSetup::unitLabel(int index)
{
    auto *label = new QLabel(QStringLiteral("in."), this);
    label->setObjectName(pageSetupIndexedName("lblUnits", index));
    lblUnits[index] = label;
    return label;
}

// To be called once, before anything uses the controls. The page builders run before cmdButton is
// filled, yet the part-number handlers they connect use cmdButton[0]; no text may therefore be put
// into those boxes until this method has finished.
void frmPageSetup::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    // Units of measure and several per page.
    auto *top = new QHBoxLayout;
    auto *units = new QGroupBox(QStringLiteral("Units Of Measure"), this);
    units->setObjectName(QStringLiteral("vseFormat(8)"));
    auto *unitsLayout = new QHBoxLayout(units);
    auto *unitsGroup = new QButtonGroup(this);
    const QString unitCaptions[2] = {QStringLiteral("inches"), QStringLiteral("millimeters")};
    for (int i = 0; i < 2; ++i) {
        optUnitsOfMeasure[i] = new QRadioButton(unitCaptions[i], units);
        optUnitsOfMeasure[i]->setObjectName(pageSetupIndexedName("optUnitsOfMeasure", i));
        unitsGroup->addButton(optUnitsOfMeasure[i], i);
        unitsLayout->addWidget(optUnitsOfMeasure[i]);
        // QRadioButton::clicked comes from the user and not from setChecked, so code that selects
        // a unit does not start a conversion through this connection.
        connect(optUnitsOfMeasure[i], &QRadioButton::clicked, this, [this, i] { unitChange(i); });
        onLeave(optUnitsOfMeasure[i], [this] {
            // The document stores the unit as 0 for inches and 1 for millimeters, the same numbers
            // as the button positions.
            m_doc->setUnitsOfMeasure(optUnitsOfMeasure[0]->isChecked() ? 0 : 1);
            return true;
        });
    }
    top->addWidget(units);
    chkMultiple = new QCheckBox(QStringLiteral("Multiple Labels/Cards per page"), this);
    chkMultiple->setObjectName(QStringLiteral("chkMultiple"));
    // As with the units, clicked is used so that ticking the box from code does not run
    // multipleClick, which queries the catalogue and changes the document.
    connect(chkMultiple, &QCheckBox::clicked, this, [this] { multipleClick(); });
    top->addWidget(chkMultiple);
    top->addStretch();
    layout->addLayout(top);

    tabSetup = new PageSetupTabs(this);
    tabSetup->setObjectName(QStringLiteral("tabSetup"));
    // A braced list is evaluated from left to right, so the pages are built in tab order, which is
    // also the order in which their controls are created.
    QWidget *pages[4] = {buildPaperPage(), buildAddressPage(), buildLabelPage(), buildMarginsPage()};
    for (int i = 0; i < 4; ++i) {
        szrBackground[i] = pages[i];
        szrBackground[i]->setObjectName(pageSetupIndexedName("szrBackground", i));
        // The tab holds a scrolling wrapper and szrBackground the page inside it, so
        // tabSetup->widget(i) and szrBackground[i] are different widgets.
        tabSetup->addTab(new ScrollingPage(pages[i], tabSetup), QString::fromLatin1(pageSetupPageCaptions[i]));
    }
    layout->addWidget(tabSetup, 1);
    // Connected after the tabs are added, because adding the first one already changes the current
    // page.
    connect(tabSetup, &QTabWidget::currentChanged, this, [this] { fitPageInFront(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString buttonCaptions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(buttonCaptions[i], this);
        cmdButton[i]->setObjectName(pageSetupIndexedName("cmdButton", i));
        buttons->addWidget(cmdButton[i]);
    }
    // Enter presses OK from a field as well. The focus has not left that field then, which is why
    // OK has to commit it first.
    cmdButton[0]->setDefault(true);
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { okClicked(); });
    // Calls the same override that Esc and the close box reach, so there is one path for giving up
    // the changes.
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
    layout->addWidget(pageSetupCaption(QStringLiteral("Printer:"), page), 0, 0);
    layout->addWidget(cboPrinters, 0, 1, 1, 2);
    // QComboBox::activated is sent for a user's choice, even of the entry already shown, and not
    // for setCurrentIndex. Filling the list from code does not trigger the handler.
    connect(cboPrinters, &QComboBox::activated, this, [this] { printerClick(); });
    onLeave(cboPrinters, [this] {
        m_doc->setPrinterName(cboPrinters->currentText());
        return true;
    });

    cboPaperBins = new QComboBox(page);
    cboPaperBins->setObjectName(QStringLiteral("cboPaperBins"));
    layout->addWidget(pageSetupCaption(QStringLiteral("Paper Bin:"), page), 1, 0);
    layout->addWidget(cboPaperBins, 1, 1, 1, 2);
    connect(cboPaperBins, &QComboBox::activated, this, [this](int index) {
        // The printer's name is kept with the bin because a bin belongs to one printer. This call
        // comes first, as the next line reads m_binWanted.
        keepBinWanted(cboPrinters->currentText(), itemId(cboPaperBins, index));
        m_doc->setPaperBin(m_binWanted);
    });
    onLeave(cboPaperBins, [this] {
        // With no entry chosen, the document keeps the bin it has.
        if (cboPaperBins->currentIndex() >= 0)
            m_doc->setPaperBin(itemId(cboPaperBins, cboPaperBins->currentIndex()));
        return true;
    });

    auto *dimensions = new QGroupBox(QStringLiteral("Paper Dimensions"), page);
    auto *dims = new QGridLayout(dimensions);
    cboEnvelopeSizes = new QComboBox(dimensions);
    cboEnvelopeSizes->setObjectName(QStringLiteral("cboEnvelopeSizes"));
    dims->addWidget(pageSetupCaption(QStringLiteral("Paper Size:"), dimensions), 0, 0);
    dims->addWidget(cboEnvelopeSizes, 0, 1, 1, 2);
    connect(cboEnvelopeSizes, &QComboBox::activated, this, [this] {
        // Set here and not in paperSizeClick, because partNumberPick calls that method too: a size
        // that comes from a catalogue sheet must not count as the user's choice.
        m_paperSizeChosen = true;
        paperSizeClick();
    });
    onLeave(cboEnvelopeSizes, [this] {
        if (cboEnvelopeSizes->currentIndex() >= 0)
            m_doc->setPaperSize(itemId(cboEnvelopeSizes, cboEnvelopeSizes->currentIndex()));
        return true;
    });
    sngHeight = new LengthField(QStringLiteral("sngHeight"), dimensions);
    dims->addWidget(pageSetupCaption(QStringLiteral("Height:"), dimensions), 1, 0);
    dims->addWidget(sngHeight, 1, 1);
    dims->addWidget(unitLabel(0), 1, 2);
    onLeave(sngHeight, [this] {
        // The comparison has to precede setHeight, after which both lengths would be equal. Once
        // set, the flag stays set, and passing through the field without changing the length does
        // not set it.
        m_paperSizeTyped = m_paperSizeTyped || !(sngHeight->wholeLength(unit()) == m_doc->Height());
        m_doc->setHeight(sngHeight->wholeLength(unit()));
        return true;
    });
    sngWidth = new LengthField(QStringLiteral("sngWidth"), dimensions);
    dims->addWidget(pageSetupCaption(QStringLiteral("Width:"), dimensions), 2, 0);
    dims->addWidget(sngWidth, 2, 1);
    dims->addWidget(unitLabel(1), 2, 2);
    onLeave(sngWidth, [this] {
        // Height and width share one flag: a change to either marks the paper size as typed.
        m_paperSizeTyped = m_paperSizeTyped || !(sngWidth->wholeLength(unit()) == m_doc->Width());
        m_doc->setWidth(sngWidth->wholeLength(unit()));
        return true;
    });
    layout->addWidget(dimensions, 2, 0, 1, 2);

    auto *orientation = new QGroupBox(QStringLiteral("Orientation"), page);
    auto *orientationLayout = new QVBoxLayout(orientation);
    auto *orientationGroup = new QButtonGroup(this);
    // The button positions are the document's orientation values, 1 for portrait and 2 for
    // landscape. Entry 0 has no button, so loops over the array start at 1.
    optOrientation[0] = nullptr;
    const QString orientationCaptions[3] = {QString(), QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    for (int i = 1; i <= 2; ++i) {
        optOrientation[i] = new QRadioButton(orientationCaptions[i], orientation);
        optOrientation[i]->setObjectName(pageSetupIndexedName("optOrientation", i));
        orientationGroup->addButton(optOrientation[i], i);
        orientationLayout->addWidget(optOrientation[i]);
        // Taken on a mouse click and on a keyboard choice alike.
        connect(optOrientation[i], &QRadioButton::clicked, this, [this, i] {
            // Marks a choice made by the user; partNumberPick selects a sheet's orientation
            // without setting this.
            m_orientationChosen = true;
            orientationChoice(i);
        });
    }
    orientationLayout->addStretch();
    layout->addWidget(orientation, 2, 2);
    layout->setColumnStretch(1, 1); // a wider dialog widens the lists and the dimensions, not the captions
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
        // The number is read from the entry's text, so an added angle needs nothing but a plain
        // integer as its caption. With no entry chosen the text is empty and the angle becomes 0.
        m_doc->setTextAngle(cboTextAngle->currentText().toInt());
        return true;
    });

    // Describes one address frame, so that a single loop can build both. The pointers to pointers
    // refer to the dialog's own members, which the loop fills with the controls it creates.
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
    // The two addresses side by side: the page is no taller than the paper's, and the dialog
    // leaves no page half empty.
    auto *frames = new QHBoxLayout;
    // The grid of a frame has the two options in rows 0 and 1 across all three columns, then a row
    // each for the top and left distances with caption, field and unit.
    for (const Pair &pair : pairs) {
        auto *frame = new QGroupBox(QString::fromLatin1(pair.frame), page);
        auto *grid = new QGridLayout(frame);
        auto *group = new QButtonGroup(this);
        const QString captions[2] = {pair.automatic, pair.custom};
        for (int i = 0; i < 2; ++i) {
            pair.options[i] = new MouseUpRadioButton(captions[i], frame);
            pair.options[i]->setObjectName(pageSetupIndexedName(pair.option, i));
            group->addButton(pair.options[i], i);
            grid->addWidget(pair.options[i], i, 0, 1, 3);
            // Copied because the handlers outlive the pairs array, which is gone when this method
            // returns; a captured reference to pair would dangle.
            const bool content = pair.content;
            connect(pair.options[i], &MouseUpRadioButton::mouseUp, this, [this, content] { positionMouseUp(content); });
            // The code waits for OK with what the options show.
            connect(pair.options[i], &QRadioButton::toggled, this, [this, content] { positionLeave(content); });
            // toggled is sent by the button switched off as well as the one switched on, and this
            // handler adds another call when the focus leaves, so positionLeave has to give the
            // same result when repeated.
            onLeave(pair.options[i], [this, content] {
                positionLeave(content);
                return true;
            });
        }
        *pair.topField = new LengthField(QString::fromLatin1(pair.topName), frame);
        *pair.leftField = new LengthField(QString::fromLatin1(pair.leftName), frame);
        grid->addWidget(pageSetupCaption(QStringLiteral("From top edge of envelope:"), frame), 2, 0);
        grid->addWidget(*pair.topField, 2, 1);
        grid->addWidget(unitLabel(pair.topUnit), 2, 2);
        grid->addWidget(pageSetupCaption(QStringLiteral("From left edge of envelope:"), frame), 3, 0);
        grid->addWidget(*pair.leftField, 3, 1);
        grid->addWidget(unitLabel(pair.leftUnit), 3, 2);
        frames->addWidget(frame);
    }
    layout->addLayout(frames);
    // These registrations must follow the loop, which creates the four fields. The distances go
    // into m_positions and not into the document; OK writes them out.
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
    // Must come before lineEdit() is used below: a combo box that is not editable has no line edit
    // and returns null.
    cboManufacturer->setEditable(true);
    // Keeps Qt from adding typed text on Enter. manufacturerLeave adds a new maker itself, because
    // the entry has to carry the key of the stored row.
    cboManufacturer->setInsertPolicy(QComboBox::NoInsert);
    // Removes Qt's own completion, which would change the text while a new name is being typed.
    cboManufacturer->setCompleter(nullptr);
    txtManufacturer = new QLineEdit(page);
    txtManufacturer->setObjectName(QStringLiteral("txtManufacturer"));
    for (QLineEdit *box : {txtManufacturer, cboManufacturer->lineEdit()})
        TextLimits::limitToColumn(box, QStringLiteral("Manufacturer"), QStringLiteral("LabelManufacturers"), QStringLiteral("Manufacturer"));
    txtManufacturer->setEnabled(false);
    txtManufacturer->setAccessibleName(QStringLiteral("Manufacturer")); // in the cell of the list, whose caption it is
    layout->addWidget(pageSetupCaption(QStringLiteral("Manufacturer:"), page), 0, 0);
    layout->addWidget(cboManufacturer, 0, 1, 1, 4);
    // Shares its grid cell with the list above; multipleClick hides this box and shows the list
    // when several per page is ticked.
    layout->addWidget(txtManufacturer, 0, 1, 1, 4);
    connect(cboManufacturer, &QComboBox::activated, this, [this] { manufacturerClick(); });
    cboManufacturer->installEventFilter(this);
    onLeave(cboManufacturer, [this] { return manufacturerLeave(); });

    cboPartNumbers = new QComboBox(page);
    cboPartNumbers->setObjectName(QStringLiteral("cboPartNumbers"));
    cboPartNumbers->setEditable(true);
    cboPartNumbers->setInsertPolicy(QComboBox::NoInsert);
    // partNumberKeyUp does the type-ahead for this box, and a Qt completer would compete with it
    // for the typed text.
    cboPartNumbers->setCompleter(nullptr);
    txtPartNumber = new QLineEdit(page);
    txtPartNumber->setObjectName(QStringLiteral("txtPartNumber"));
    TextLimits::limitToColumn(txtPartNumber, QStringLiteral("Part Number"), QStringLiteral("LabelDefinitions"), QStringLiteral("PartNumber"));
    txtPartNumber->setAccessibleName(QStringLiteral("Part Number")); // in the cell of the list, whose caption it is
    TextLimits::limitToColumn(cboPartNumbers->lineEdit(), QStringLiteral("Part Number"), QStringLiteral("LabelDefinitions"),
                              QStringLiteral("PartNumber"));
    layout->addWidget(pageSetupCaption(QStringLiteral("Part Number:"), page), 1, 0);
    layout->addWidget(cboPartNumbers, 1, 1, 1, 4);
    layout->addWidget(txtPartNumber, 1, 1, 1, 4);
    // A choice from the list also takes over the sheet's paper size, unlike the
    // partNumberPick(false) that ends partNumberKeyUp.
    connect(cboPartNumbers, &QComboBox::activated, this, [this] { partNumberPick(true); });
    connect(cboPartNumbers, &QComboBox::editTextChanged, this, [this] { partNumbersChange(); });
    onLeave(cboPartNumbers, [this] { return partNumbersLeave(); });
    connect(txtPartNumber, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A part number of nothing but spaces disables OK, yet the document still receives the
        // text as typed, untrimmed.
        cmdButton[0]->setEnabled(!text.trimmed().isEmpty());
        m_doc->setPartNumber(text);
    });

    txtDescription = new QLineEdit(page);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    TextLimits::limitToColumn(txtDescription, QStringLiteral("Description"), QStringLiteral("LabelDefinitions"), QStringLiteral("Description"));
    layout->addWidget(pageSetupCaption(QStringLiteral("Description:"), page), 2, 0);
    layout->addWidget(txtDescription, 2, 1, 1, 4);
    // textChanged is sent for changes made by code too. clearSheetFields, by clearing this box,
    // therefore also empties the document's description.
    connect(txtDescription, &QLineEdit::textChanged, this, [this](const QString &text) { m_doc->setDescription(text); });

    // Lengths in two columns, counts below them.
    const QString dimCaptions[6] = {QStringLiteral("Label Height:"), QStringLiteral("Label Width:"), QStringLiteral("Top Margin:"),
                                    QStringLiteral("Left Margin:"), QStringLiteral("Horizontal Pitch:"),
                                    QStringLiteral("Vertical Pitch:")};
    // Positions in lblUnits, in the order of the captions: the label height's unit is
    // lblUnits(13), the vertical pitch's lblUnits(10). The field order itself is fixed by the
    // switch in labelDimLeave.
    const int dimUnits[6] = {13, 12, 9, 8, 11, 10};
    for (int i = 0; i < 6; ++i) {
        sngLabelDim[i] = new LengthField(pageSetupIndexedName("sngLabelDim", i), page);
        // Two fields share a row: i = 4 gives row 5 and column 0, i = 5 gives row 5 and column 3.
        // The field with its unit goes one column to the right of its caption.
        const int row = 3 + i / 2;
        const int column = (i % 2) * 3;
        auto *label = pageSetupCaption(dimCaptions[i], page);
        label->setBuddy(sngLabelDim[i]); // the field stands in a cell of its own with its unit
        layout->addWidget(label, row, column == 0 ? 0 : 3);
        auto *cell = new QHBoxLayout;
        cell->addWidget(sngLabelDim[i]);
        cell->addWidget(unitLabel(dimUnits[i]));
        layout->addLayout(cell, row, column == 0 ? 1 : 4);
        // The result matters here: labelDimLeave returns false for a pitch smaller than the label,
        // and the value is then refused.
        onLeave(sngLabelDim[i], [this, i] { return labelDimLeave(i); });
    }
    const QString countCaptions[2] = {QStringLiteral("Number Across:"), QStringLiteral("Number Down:")};
    for (int i = 0; i < 2; ++i) {
        lngLabelDim[i] = new CountField(pageSetupIndexedName("lngLabelDim", i), page);
        layout->addWidget(pageSetupCaption(countCaptions[i], page), 6, i == 0 ? 0 : 3);
        layout->addWidget(lngLabelDim[i], 6, i == 0 ? 1 : 4, Qt::AlignLeft);
        onLeave(lngLabelDim[i], [this, i] {
            if (i == 0)
                m_doc->setNumberAcross(lngLabelDim[0]->count());
            else
                m_doc->setNumberDown(lngLabelDim[1]->count());
            return true;
        });
    }
    // Column 2 holds no control; it is the gap between the left and right groups of fields.
    layout->setColumnMinimumWidth(2, 16);

    cmdLabelDimensions = new QPushButton(QStringLiteral("Show me what these dimensions mean"), page);
    cmdLabelDimensions->setObjectName(QStringLiteral("cmdLabelDimensions"));
    // Push buttons in a dialog are auto-default, so this one would take over Enter from OK while
    // it has the focus.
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
    // Top, bottom, left, right: multipleClick fills sngMargin in this order, which differs from
    // the top and left margins of sngLabelDim.
    const QString captions[4] = {QStringLiteral("Top Margin:"), QStringLiteral("Bottom Margin:"), QStringLiteral("Left Margin:"),
                                 QStringLiteral("Right Margin:")};
    const int units[4] = {6, 7, 16, 17};
    for (int i = 0; i < 4; ++i) {
        sngMargin[i] = new LengthField(pageSetupIndexedName("sngMargin", i), page);
        layout->addWidget(pageSetupCaption(captions[i], page), i, 0);
        layout->addWidget(sngMargin[i], i, 1);
        layout->addWidget(unitLabel(units[i]), i, 2);
        // The margins have no leave handler; marginChange runs on each change of the text instead,
        // including one made by code, as when multipleClick shows the document's margins again.
        connect(sngMargin[i], &QLineEdit::textChanged, this, [this, i] { marginChange(i); });
    }
    // Column 3 and row 4 are empty and take up the spare room, which keeps the fields together at
    // the top left.
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(4, 1);
    return page;
}
