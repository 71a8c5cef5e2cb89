/*
 * Builds the editor's find and replace, paragraph and table attribute dialogs and shows them
 * through one replaceable function. The constructors fill the controls from the editor's
 * selection, caret or last search. The find dialog then acts on the editor at each button press
 * and stays open, while the other two write to the document when OK is pressed. Those two remember
 * what their boxes showed on opening and compare against that, so a value that was merely
 * displayed is not written back rounded. Lengths pass between twips and the ruler's unit by a
 * factor taken once in the constructor, so a later change of ruler unit does not affect an open
 * dialog.
 */
#include "stationery/richtextdialogs.h"

#include "platform/prompts.h"
#include "platform/twips.h"
#include "stationery/richtextcontrol.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextTable>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// Returns a reference to a function-local static, so the shower exists from the first call on,
// whatever the start-up order, and setRichTextDialogShow can assign through the same reference.
RichTextDialogShow &richTextDialogShow()
{
    static RichTextDialogShow show = [](QDialog &dialog) { dialog.exec(); };
    return show;
}

// Twips per unit of the editor's ruler: centimetres (unit 1, the exact 2.54 to the inch rather than
// the set-up tables' 567 twips) or inches.
double richDialogTwipsPerUnit(const RichTextControl &editor)
{
    // The ruler is held in a QPointer, which turns null when the widget is destroyed; inches apply
    // then. In centimetres the factor is 1440 / 2.54, about 566.93.
    return editor.ruler() && editor.ruler()->unit() == 1 ? Twips::perInch / 2.54 : Twips::perInch;
}

// Has to test the same condition as richDialogTwipsPerUnit, or the boxes would label a figure with
// the wrong unit.
QString richDialogUnitSuffix(const RichTextControl &editor)
{
    return editor.ruler() && editor.ruler()->unit() == 1 ? QStringLiteral(" cm") : QStringLiteral(" in");
}

// Makes a box without a parent; it gets its owner when the caller adds it to the dialog's layout.
// A value set outside the range is clamped, so callers read the initial value back from the box
// instead of keeping the one they passed in.
QDoubleSpinBox *richDialogLength(const QString &name, double minimum, double maximum, const QString &suffix)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(minimum, maximum);
    box->setSingleStep(0.1);
    box->setSuffix(suffix);
    box->setAccelerated(true);
    return box;
}

// The layout must already be installed, since it is used without a null check. Setting window
// flags hides a visible widget, so this belongs in construction, before the dialog is shown.
void richDialogFixSize(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The OK and Cancel buttons (btnOK, btnCancel) under a form dialog's rows, then its size fixed:
// OK applies the dialog's changes and closes it.
void richDialogAddButtons(QDialog &dialog, QFormLayout &layout, const std::function<void()> &apply)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    layout.addRow(buttons);
    // The function is captured by copy because the caller's argument is a temporary that is gone
    // long before OK is pressed. It runs before accept(), so the changes are in the document by
    // the time exec() returns.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, apply]() {
        apply();
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    richDialogFixSize(dialog);
}

// A spin box's value compared as it shows it (the two decimals it was set with).
bool richDialogChanged(const QDoubleSpinBox *box, double initial)
{
    // Rounding to whole hundredths avoids comparing doubles for equality: 0.35 and 0.3500001 both
    // give 35 and count as unchanged.
    return std::lround(box->value() * 100) != std::lround(initial * 100);
}

// Item data for a spacing that the list has no entry for; being negative, it cannot be taken for a
// percentage.
constexpr int richLineSpacingOther = -1;

} // namespace

// An empty function restores the default, a modal exec(), so the stored shower can always be
// called.
void setRichTextDialogShow(RichTextDialogShow show)
{
    richTextDialogShow() = show ? std::move(show) : [](QDialog &dialog) { dialog.exec(); };
}

// Raises the minimum width to an estimate of what the title bar needs and never lowers it. The
// title must be set first, as its text is measured here. With a title 100 pixels wide in bold and
// a bar 30 high, the result is 100 * 6 / 5 + 4 * 30 = 240 pixels.
void fitWidthToTitle(QDialog &dialog)
{
    // Title bars commonly write it in bold, often larger, beside a window icon and up to three buttons.
    QFont title = dialog.font();
    title.setBold(true);
    // Multiplying before dividing matters in integers: 6 / 5 on its own would be 1 and add
    // nothing.
    const int text = QFontMetrics(title).horizontalAdvance(dialog.windowTitle()) * 6 / 5;
    const int icons = 4 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), text + icons));
}

void showRichTextDialog(QDialog &dialog)
{
    richTextDialogShow()(dialog);
}

// Find and replace ---------------------------------------------------------------------------

RichTextFindDialog::RichTextFindDialog(RichTextControl &editor, int mode, QWidget *parent)
    : QDialog(parent), m_editor(editor)
{
    setObjectName(mode == ReplaceMode ? QStringLiteral("dlgReplace") : QStringLiteral("dlgFind"));
    setWindowTitle(mode == ReplaceMode ? QStringLiteral("Replace") : QStringLiteral("Find"));
    const RichTextDocument::Search &last = editor.lastSearch();
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QFormLayout;
    // A selection within one paragraph takes precedence over the last search text. One that spans
    // paragraphs is passed over, because the field holds a single line.
    m_find = new QLineEdit(editor.textCursor().hasSelection() && !editor.selectedText().contains(QChar::ParagraphSeparator)
                               ? editor.selectedText()
                               : last.text);
    m_find->setObjectName(QStringLiteral("txtFind"));
    fields->addRow(QStringLiteral("Fi&nd what:"), m_find);
    // The replacement field exists in replace mode alone; the other methods test m_with to tell
    // the modes apart.
    if (mode == ReplaceMode) {
        m_with = new QLineEdit(editor.lastReplacement());
        m_with->setObjectName(QStringLiteral("txtReplace"));
        fields->addRow(QStringLiteral("Re&place with:"), m_with);
    }
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"));
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    m_matchCase->setChecked(last.matchCase);
    m_wholeWords = new QCheckBox(QStringLiteral("Find &whole words only"));
    m_wholeWords->setObjectName(QStringLiteral("chkWholeWord"));
    m_wholeWords->setChecked(last.wholeWords);
    fields->addRow(m_matchCase);
    fields->addRow(m_wholeWords);
    layout->addLayout(fields);

    auto *buttons = new QVBoxLayout;
    auto addButton = [this, buttons](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption);
        button->setObjectName(name);
        // Push buttons in a dialog are auto-default, so the one with the focus would take the
        // Enter key. With that off, Enter in the text fields goes to Find Next, the default
        // button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton *next = addButton(QStringLiteral("btnFindNext"), QStringLiteral("&Find Next"));
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, [this]() { findNext(); });
    if (mode == ReplaceMode) {
        connect(addButton(QStringLiteral("btnReplace"), QStringLiteral("&Replace")), &QPushButton::clicked, this,
                [this]() { replace(); });
        connect(addButton(QStringLiteral("btnReplaceAll"), QStringLiteral("Replace &All")), &QPushButton::clicked, this,
                [this]() { replaceAll(); });
    }
    connect(addButton(QStringLiteral("btnClose"), QStringLiteral("Close")), &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    layout->addLayout(buttons);
    richDialogFixSize(*this);
}

// Reads the controls and, though const, also stores them in the editor as the last search. Every
// action starts here, so the next dialog opens with the latest settings, even after a search that
// found nothing.
RichTextDocument::Search RichTextFindDialog::search() const
{
    RichTextDocument::Search search;
    search.text = m_find->text();
    search.matchCase = m_matchCase->isChecked();
    search.wholeWords = m_wholeWords->isChecked();
    m_editor.lastSearch() = search;
    if (m_with)
        m_editor.lastReplacement() = m_with->text();
    return search;
}

// Searches from the editor's cursor and selects the match there, so repeated calls move on from
// the previous match. An empty text returns false without a message; a failed search tells the
// user and leaves the selection as it was.
bool RichTextFindDialog::findNext()
{
    const RichTextDocument::Search wanted = search();
    if (wanted.text.isEmpty())
        return false;
    const QTextCursor match = m_editor.document().find(m_editor.textCursor(), wanted);
    if (match.isNull()) {
        Notices::inform(QStringLiteral("The search text was not found."), Prompts::Icon::Information);
        return false;
    }
    m_editor.setTextCursor(match);
    return true;
}

// Replaces the selection only if it is itself a match, then looks for the next one. With nothing
// matching selected, the first press therefore just finds, and the second replaces. The result is
// that of the search, so it can be false although a replacement was made.
bool RichTextFindDialog::replace()
{
    const RichTextDocument::Search wanted = search();
    QTextCursor selection = m_editor.textCursor();
    if (m_with && m_editor.document().isMatch(selection, wanted) && m_editor.document().replaceMatch(selection, m_with->text()))
        m_editor.setTextCursor(selection);
    return findNext();
}

int RichTextFindDialog::replaceAll()
{
    const RichTextDocument::Search wanted = search();
    if (!m_with || wanted.text.isEmpty())
        return 0;
    // Works on the one QTextDocument the editor's cursor belongs to, so the position of the caret
    // decides which text is changed.
    const int count = m_editor.document().replaceAll(m_editor.textCursor().document(), wanted, m_with->text());
    const QString text = count == 0   ? QStringLiteral("The search text was not found.")
                         : count == 1 ? QStringLiteral("1 replacement was made.")
                                      : QStringLiteral("%1 replacements were made.").arg(count);
    Notices::inform(text, Prompts::Icon::Information);
    return count;
}

// Paragraph ----------------------------------------------------------------------------------

RichTextParagraphDialog::RichTextParagraphDialog(RichTextControl &editor, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_twipsPerUnit(richDialogTwipsPerUnit(editor))
{
    setObjectName(QStringLiteral("dlgParagraph"));
    setWindowTitle(QStringLiteral("Paragraph"));
    // Works on a copy of the cursor, so the editor's selection stays. When several paragraphs are
    // selected, the first one supplies the values shown.
    QTextCursor first = editor.textCursor();
    first.setPosition(first.selectionStart());
    m_initial = first.blockFormat();

    auto *layout = new QFormLayout(this);
    m_alignment = new QComboBox;
    m_alignment->setObjectName(QStringLiteral("cboAlignment"));
    m_alignment->addItem(QStringLiteral("Left"), int(Qt::AlignLeft));
    m_alignment->addItem(QStringLiteral("Centered"), int(Qt::AlignHCenter));
    m_alignment->addItem(QStringLiteral("Right"), int(Qt::AlignRight));
    m_alignment->addItem(QStringLiteral("Justified"), int(Qt::AlignJustify));
    const Qt::Alignment align = m_initial.alignment();
    // The indexes follow the order in which the items were added above; reordering the items means
    // changing them here too. An alignment with none of the three flags shows as Left.
    m_alignment->setCurrentIndex(align & Qt::AlignJustify ? 3 : align & Qt::AlignHCenter ? 1 : align & Qt::AlignRight ? 2 : 0);
    layout->addRow(QStringLiteral("&Alignment:"), m_alignment);

    const QString suffix = richDialogUnitSuffix(editor);
    const double toUnit = 1.0 / m_twipsPerUnit; // indents are held in twips
    // The limit is 22 inches in either unit: 31680 twips give 22 in, or 55.88 cm.
    const double largest = Twips::fromInches(22).value() / m_twipsPerUnit;
    m_left = richDialogLength(QStringLiteral("spnLeft"), 0, largest, suffix);
    m_left->setValue(m_initial.leftMargin() * toUnit);
    m_right = richDialogLength(QStringLiteral("spnRight"), 0, largest, suffix);
    m_right->setValue(m_initial.rightMargin() * toUnit);
    // Unlike the side indents this may be negative, which makes a hanging indent.
    m_firstLine = richDialogLength(QStringLiteral("spnFirstLine"), -largest, largest, suffix);
    m_firstLine->setValue(m_initial.textIndent() * toUnit);
    layout->addRow(QStringLiteral("Indent &left:"), m_left);
    layout->addRow(QStringLiteral("Indent &right:"), m_right);
    layout->addRow(QStringLiteral("&First line:"), m_firstLine);

    // Vertical spacing is held in format units, not in twips like the indents, so it needs a
    // factor of its own; 20 twips make a point. The maximum of 1584 pt is again 22 inches, at 72
    // points each.
    const double toPoints = ReportDoc::twipsPerFormatUnit / 20.0;
    m_before = richDialogLength(QStringLiteral("spnBefore"), 0, 1584, QStringLiteral(" pt"));
    m_before->setDecimals(1);
    m_before->setSingleStep(6);
    m_before->setValue(m_initial.topMargin() * toPoints);
    m_after = richDialogLength(QStringLiteral("spnAfter"), 0, 1584, QStringLiteral(" pt"));
    m_after->setDecimals(1);
    m_after->setSingleStep(6);
    m_after->setValue(m_initial.bottomMargin() * toPoints);
    layout->addRow(QStringLiteral("Spacing &before:"), m_before);
    layout->addRow(QStringLiteral("Spacing af&ter:"), m_after);

    m_lineSpacing = new QComboBox;
    m_lineSpacing->setObjectName(QStringLiteral("cboLineSpacing"));
    m_lineSpacing->addItem(QStringLiteral("Single"), 100);
    m_lineSpacing->addItem(QStringLiteral("1.5 lines"), 150);
    m_lineSpacing->addItem(QStringLiteral("Double"), 200);
    // Single spacing counts as 100 percent and proportional spacing as its rounded percentage.
    // Something like 120 percent, or a fixed or minimum height, has no entry, so "As it is" is
    // added and selected to avoid showing a wrong choice.
    const bool proportional = m_initial.lineHeightType() == QTextBlockFormat::SingleHeight
                              || m_initial.lineHeightType() == QTextBlockFormat::ProportionalHeight;
    const int percent = m_initial.lineHeightType() == QTextBlockFormat::ProportionalHeight ? int(std::lround(m_initial.lineHeight())) : 100;
    const int known = proportional ? m_lineSpacing->findData(percent) : -1;
    if (known < 0) {
        m_lineSpacing->addItem(QStringLiteral("As it is"), richLineSpacingOther);
        m_lineSpacing->setCurrentIndex(m_lineSpacing->count() - 1);
    } else {
        m_lineSpacing->setCurrentIndex(known);
    }
    m_lineSpacing->setProperty("initialIndex", m_lineSpacing->currentIndex());
    layout->addRow(QStringLiteral("Line &spacing:"), m_lineSpacing);

    richDialogAddButtons(*this, *layout, [this] { apply(); });
    // Taken from the boxes after they have rounded and clamped, not from m_initial. The order is a
    // contract with changes(), which reads the list by index.
    setProperty("initialValues", QVariantList{m_left->value(), m_right->value(), m_firstLine->value(), m_before->value(),
                                              m_after->value(), m_alignment->currentIndex()});
}

// Returns a format holding just the properties the user altered. An indent of 500 twips shows as
// 0.35 in; left alone it is omitted, where writing it back would make it 504. Changed to 0.50 in,
// it becomes 720 twips.
QTextBlockFormat RichTextParagraphDialog::changes() const
{
    const QVariantList initial = property("initialValues").toList();
    const double fromUnit = m_twipsPerUnit;
    const double fromPoints = 20.0 / ReportDoc::twipsPerFormatUnit;
    QTextBlockFormat format;
    if (m_alignment->currentIndex() != initial.at(5).toInt())
        format.setAlignment(Qt::Alignment(m_alignment->currentData().toInt()));
    if (richDialogChanged(m_left, initial.at(0).toDouble()))
        format.setLeftMargin(m_left->value() * fromUnit);
    if (richDialogChanged(m_right, initial.at(1).toDouble()))
        format.setRightMargin(m_right->value() * fromUnit);
    if (richDialogChanged(m_firstLine, initial.at(2).toDouble()))
        format.setTextIndent(m_firstLine->value() * fromUnit);
    if (richDialogChanged(m_before, initial.at(3).toDouble()))
        format.setTopMargin(m_before->value() * fromPoints);
    if (richDialogChanged(m_after, initial.at(4).toDouble()))
        format.setBottomMargin(m_after->value() * fromPoints);
    const int spacing = m_lineSpacing->currentData().toInt();
    // The marker -1 must not reach setLineHeight as a height. Single spacing is set as its own
    // type, the others as a percentage, such as 150 for one and a half lines.
    if (m_lineSpacing->currentIndex() != m_lineSpacing->property("initialIndex").toInt() && spacing != richLineSpacingOther)
        format.setLineHeight(spacing, spacing == 100 ? QTextBlockFormat::SingleHeight : QTextBlockFormat::ProportionalHeight);
    return format;
}

void RichTextParagraphDialog::apply()
{
    const QTextBlockFormat format = changes();
    // Pressing OK without a change leaves the document and the selection untouched.
    if (format.properties().isEmpty())
        return;
    QTextCursor selection = m_editor.textCursor();
    m_editor.document().setParagraphFormat(selection, format);
    m_editor.setTextCursor(selection);
}

// Table attributes ---------------------------------------------------------------------------

RichTextTableDialog::RichTextTableDialog(RichTextControl &editor, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_twipsPerUnit(richDialogTwipsPerUnit(editor))
{
    setObjectName(QStringLiteral("dlgTableAttributes"));
    setWindowTitle(QStringLiteral("Table Properties"));
    fitWidthToTitle(*this);
    // Outside a table there are no attributes, and default ones fill the dialog instead.
    m_initial = editor.document().tableAttributes(editor.textCursor()).value_or(RichTextDocument::TableAttributes{});
    auto *layout = new QFormLayout(this);
    m_borders = new QCheckBox(QStringLiteral("Print &borders around the cells"));
    m_borders->setObjectName(QStringLiteral("chkBorders"));
    m_borders->setChecked(m_initial.borders);
    layout->addRow(m_borders);
    m_width = richDialogLength(QStringLiteral("spnColumnWidth"), 0.1, Twips::fromInches(22).value() / m_twipsPerUnit, richDialogUnitSuffix(editor));
    m_width->setValue(m_initial.columnWidth / m_twipsPerUnit);
    // Read back from the box, so a width below the 0.1 minimum, which the box raises, does not
    // look like an edit by the user.
    m_width->setProperty("initialValue", m_width->value());
    layout->addRow(QStringLiteral("Column &width:"), m_width);
    richDialogAddButtons(*this, *layout, [this] { apply(); });
}

void RichTextTableDialog::apply()
{
    const bool widthChanged = richDialogChanged(m_width, m_width->property("initialValue").toDouble());
    if (m_borders->isChecked() == m_initial.borders && !widthChanged)
        return;
    RichTextDocument::TableAttributes attributes;
    attributes.borders = m_borders->isChecked();
    // An unchanged width is passed as 0, not as the box's figure, which is rounded to two decimals
    // and could differ from the real width when only the borders were switched.
    attributes.columnWidth = widthChanged ? m_width->value() * m_twipsPerUnit : 0;
    m_editor.document().setTableAttributes(m_editor.textCursor(), attributes);
}
