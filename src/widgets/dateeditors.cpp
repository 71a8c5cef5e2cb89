/*
 * Provides the line edits and grid delegates through which dates, times and whole numbers are
 * typed. PatternValueField holds the key, focus and stored-text rules, while DateField and
 * TimeField supply the reading and writing of their patterns. The delegates convert between model
 * values and editor text. A text that names no value goes to a shared refusal, which marks the
 * view as pending at once and shows the message and reopens the cell from a zero timer. Code about
 * to leave a cell reads that mark through cellRefusalPending, so it must commit the editor before
 * it asks.
 */
#include "widgets/dateeditors.h"

#include "platform/datetext.h"
#include "platform/dbvalue.h"
#include "platform/module3.h"
#include "platform/money.h"
#include "platform/numbervalidator.h"
#include "platform/prompts.h"
#include "widgets/notices.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

// A dynamic property on the view itself, so the mark goes away with the view and no table of views
// is needed.
const char *const dateEditorsPendingRefusal = "cellRefusalPending";

// The view closes a cell's editor once its commit returns; a refused text opens it again on the same
// cell, with the typed text, as soon as the message has been read.
void dateEditorsRefuseLater(QWidget *editor, const QModelIndex &index, const QString &typed, const QString &message)
{
    // An item view makes its cell editors children of its viewport, so the view is two parents up.
    // For an editor placed anywhere else nothing is scheduled.
    QWidget *viewport = editor->parentWidget();
    QPointer<QAbstractItemView> view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    if (!view)
        return;
    // A plain index could point at another cell if rows move before the timer fires; the
    // persistent one follows its cell and turns invalid when the row is removed.
    const QPersistentModelIndex cell(index);
    // Set now and not in the timer, so code that runs straight after the commit already sees the
    // refusal.
    view->setProperty(dateEditorsPendingRefusal, true);
    // Zero delay still waits for the event loop, so the commit has returned by then. With the view
    // as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, view, [view, cell, typed, message] {
        if (!view)
            return;
        // Cleared before the visibility test, so a view hidden meanwhile does not stay marked.
        view->setProperty(dateEditorsPendingRefusal, false);
        if (!view->isVisible())
            return; // the window closed meanwhile
        Notices::inform(message, Prompts::Icon::Warning);
        // The view or the row can disappear while the message is up, so both are tested again.
        if (!view || !cell.isValid())
            return;
        view->setCurrentIndex(cell);
        // edit() fills the new editor from the model, so the typed text has to be put in after it.
        view->edit(cell);
        if (auto *reopened = qobject_cast<QLineEdit *>(view->indexWidget(cell)))
            reopened->setText(typed);
    });
}

} // namespace

void refuseCellTextLater(QWidget *editor, const QModelIndex &index, const QString &typed, const QString &message)
{
    dateEditorsRefuseLater(editor, index, typed, message);
}

std::optional<QString> wholeNumberCellText(QWidget *editor, const QModelIndex &index, const QString &typed, qint64 minimum,
                                           qint64 maximum)
{
    const QString trimmed = typed.trimmed();
    // A null text inside the optional means an emptied cell, while nullopt means refused, so
    // callers must test the optional before using the text.
    if (trimmed.isEmpty())
        return QString();
    // Under a locale that groups with commas, 1,250 comes back as 1250, provided it lies within
    // the bounds.
    if (const std::optional<qint64> number = parseQuantity(trimmed, QLocale(), minimum, maximum))
        return QString::number(*number);
    dateEditorsRefuseLater(editor, index, typed, numericValueRequiredText(NumberValidator::Kind::Quantity));
    return std::nullopt;
}

bool cellRefusalPending(const QAbstractItemView *view)
{
    // A view that was never marked has no such property, and the invalid QVariant it returns reads
    // as false.
    return view && view->property(dateEditorsPendingRefusal).toBool();
}

PatternValueField::PatternValueField(QWidget *parent) : QLineEdit(parent)
{
}

bool PatternValueField::isEmptyValue() const
{
    // A text of blanks alone counts as empty, and store() then clears it.
    return text().trimmed().isEmpty();
}

bool PatternValueField::hasValidText() const
{
    return isEmptyValue() || namesValue(text().trimmed());
}

void PatternValueField::showStored(const QString &text)
{
    setText(text);
    m_stored = text;
}

// The empty case comes first because namesValue() expects a non-empty text. A refused text returns
// before m_stored is touched, so Escape still has the earlier text to restore.
void PatternValueField::store()
{
    if (isEmptyValue())
        setText(QString());
    else if (namesValue(text().trimmed()))
        setText(formattedText(text().trimmed()));
    else if (m_refuses)
        return; // kept for the save step to refuse
    else
        setText(m_stored);
    // Read back from the field, so Escape later restores the rewritten text and not the one typed.
    m_stored = text();
}

// Whether the field is a grid's cell editor, whose delegate commits on Enter and ends on Escape.
static bool patternFieldEditsACell(const QWidget &field)
{
    const QWidget *viewport = field.parentWidget();
    const auto *view = viewport ? qobject_cast<const QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    // A field can also sit two levels below a view inside another of its children, such as a
    // header; comparing with the viewport rules that out.
    return view && view->viewport() == viewport;
}

void PatternValueField::keyPressEvent(QKeyEvent *event)
{
    // Outside a grid the keys go on once the field has done its part, as a line edit's do: Enter
    // to the dialog's default button, Escape with nothing to put back to close the dialog.
    switch (event->key()) {
    case Qt::Key_Escape:
        // In a grid the key is accepted even when the text is unchanged, so it does not travel on
        // to a surrounding dialog.
        if (text() == m_stored && !patternFieldEditsACell(*this)) {
            event->ignore();
            return;
        }
        setText(m_stored);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        store();
        // The signal follows in each case, a kept refused text included; hasValidText() tells them
        // apart.
        emit valueStored();
        if (patternFieldEditsACell(*this))
            event->accept();
        else
            event->ignore();
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void PatternValueField::focusInEvent(QFocusEvent *event)
{
    // A refused text that gets the focus back is not what Escape restores.
    if (!m_refuses || hasValidText())
        m_stored = text();
    QLineEdit::focusInEvent(event);
}

void PatternValueField::focusOutEvent(QFocusEvent *event)
{
    // Opening a context menu or switching windows also takes the focus, but the user is still
    // typing here, so the text is left alone. A valid text is not rewritten on leaving, as it is
    // on Enter.
    if (!m_refuses && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
        && !hasValidText())
        setText(m_stored);
    QLineEdit::focusOutEvent(event);
}

DateField::DateField(QWidget *parent) : PatternValueField(parent), m_pattern(DateText::defaultDatePattern())
{
    // Signal to signal: dateStored follows each valueStored under the same conditions.
    connect(this, &PatternValueField::valueStored, this, &DateField::dateStored);
}

void DateField::setDisplayFormat(const QString &pattern)
{
    // The date must be read before the pattern changes. 03/04/2000 shown as MM/dd/yyyy is 4 March,
    // but the same text under dd/MM/yyyy would be taken for 3 April. A text that is no date is
    // left as typed.
    const QDate shown = date();
    m_pattern = pattern.isEmpty() ? DateText::defaultDatePattern() : pattern;
    if (shown.isValid())
        setText(format(shown, m_pattern));
    // The minimum width depends on the pattern, so the layout has to ask for it again.
    updateGeometry();
}

QSize DateField::minimumSizeHint() const
{
    const QSize least = PatternValueField::minimumSizeHint();
    int widest = 0; // the 28th of each month: two-digit days, every month's name
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, fontMetrics().horizontalAdvance(format(QDate(2000, month, 28), m_pattern)));
    // As QLineEdit measures its text: two pixels of margin at either side, its text and contents
    // margins, and the frame the style draws.
    const QMargins text = textMargins();
    const QMargins contents = contentsMargins();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize inside(widest + 4 + text.left() + text.right() + contents.left() + contents.right(), least.height());
    // The style adds its frame to the measured text. QLineEdit's own minimum still holds when the
    // pattern is short, and the height is not changed.
    return QSize(std::max(least.width(), style()->sizeFromContents(QStyle::CT_LineEdit, &option, inside, this).width()), least.height());
}

QDate DateField::date() const
{
    // No date is kept beside the text: each call parses what the field shows, so the two cannot
    // drift apart.
    return parse(text(), m_pattern);
}

void DateField::setDate(const QDate &date)
{
    showStored(format(date, m_pattern));
}

bool DateField::namesValue(const QString &text) const
{
    return parse(text, m_pattern).isValid();
}

QString DateField::formattedText(const QString &text) const
{
    // store() calls this only after namesValue() has accepted the text, so the parse yields a date
    // to write out.
    return format(parse(text, m_pattern), m_pattern);
}

QString DateField::format(const QDate &date, const QString &pattern)
{
    return DateText::formatDate(date, pattern);
}

QDate DateField::parse(const QString &text, const QString &pattern)
{
    return DateText::parseDate(text, pattern);
}

QString DateField::refusalMessage(const QString &pattern)
{
    return DateText::dateRefusal(pattern);
}

TimeField::TimeField(QWidget *parent) : PatternValueField(parent), m_pattern(DateText::defaultTimePattern())
{
}

void TimeField::setDisplayFormat(const QString &pattern)
{
    // Read under the old pattern first, for the same reason as in DateField::setDisplayFormat.
    const QTime shown = time();
    m_pattern = pattern.isEmpty() ? DateText::defaultTimePattern() : pattern;
    if (shown.isValid())
        setText(format(shown, m_pattern));
}

QTime TimeField::time() const
{
    return parse(text(), m_pattern);
}

void TimeField::setTime(const QTime &time)
{
    showStored(format(time, m_pattern));
}

bool TimeField::namesValue(const QString &text) const
{
    return parse(text, m_pattern).isValid();
}

QString TimeField::formattedText(const QString &text) const
{
    return format(parse(text, m_pattern), m_pattern);
}

QString TimeField::format(const QTime &time, const QString &pattern)
{
    return DateText::formatTime(time, pattern);
}

QTime TimeField::parse(const QString &text, const QString &pattern)
{
    return DateText::parseTime(text, pattern);
}

QString TimeField::refusalMessage(const QString &pattern)
{
    return DateText::timeRefusal(pattern);
}

DateCellDelegate::DateCellDelegate(QObject *parent) : QStyledItemDelegate(parent), m_pattern(DateText::defaultDatePattern())
{
}

QString DateCellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // The stored type is tested, not whether the value converts: QVariant would also turn a string
    // in ISO form into a date. Other types keep the standard display.
    if (value.metaType().id() == QMetaType::QDate)
        return DateField::format(value.toDate(), m_pattern);
    if (value.metaType().id() == QMetaType::QDateTime)
        return DateField::format(value.toDateTime().date(), m_pattern);
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *DateCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *field = new DateField(parent);
    field->setObjectName(QStringLiteral("dateCellEditor"));
    field->setDisplayFormat(m_pattern);
    // Copied when the editor is created, so a later change of the delegate's setting reaches only
    // editors opened after it.
    field->setRefusesInvalidText(m_refuses); // Enter keeps a text that is no date, for the refusal
    field->setFrame(false);
    return field;
}

void DateCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *field = static_cast<DateField *>(editor);
    const QVariant value = index.data(Qt::EditRole);
    // A null QVariant gives a null date, which opens the editor empty.
    field->setDate(value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate());
}

void DateCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *field = static_cast<DateField *>(editor);
    // Emptiness is tested before validity, because date() is null both for an empty text and for
    // one that is no date, and only the first may clear the cell.
    if (field->isEmptyDate())
        model->setData(index, QVariant(), Qt::EditRole);
    else if (const QDate d = field->date(); d.isValid())
        model->setData(index, d, Qt::EditRole);
    else if (m_refuses) {
        emit textRefused(index);
        dateEditorsRefuseLater(editor, index, field->text(), DateField::refusalMessage(m_pattern));
    }
    // Otherwise a text that is no date leaves the cell as it was.
}

void DateCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

RefusingCellDelegate::RefusingCellDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QString RefusingCellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.isNull() || !value.isValid())
        return QString();
    const QString text = cellText(value);
    // A null text from cellText means a value of a type the delegate does not handle, such as a
    // string in a time column, and the base class shows it.
    return text.isNull() ? QStyledItemDelegate::displayText(value, locale) : text;
}

QWidget *RefusingCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // A plain line edit, not a PatternValueField: nothing restores or rewrites the text on Enter,
    // so setModelData gets it exactly as typed.
    auto *field = new QLineEdit(parent);
    field->setObjectName(editorName());
    field->setFrame(false);
    return field;
}

void RefusingCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    static_cast<QLineEdit *>(editor)->setText(value.isNull() || !value.isValid() ? QString() : editorText(value));
}

void RefusingCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Kept with its blanks, so a refused cell opens again with just what was typed; only the
    // parsing uses the trimmed text.
    const QString typed = static_cast<QLineEdit *>(editor)->text();
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    // Validity of the QVariant is the sole sign of success, so parsed() must never wrap an invalid
    // time or date in one.
    if (const QVariant value = parsed(text); value.isValid()) {
        model->setData(index, value, Qt::EditRole);
        return;
    }
    refuse(editor, index, typed);
}

void RefusingCellDelegate::refuse(QWidget *editor, const QModelIndex &index, const QString &typed) const
{
    // Sent before the refusal is scheduled, so directly connected slots run before the view is
    // marked.
    emit textRefused(index);
    if (!m_refuses)
        return; // the cell keeps its value
    dateEditorsRefuseLater(editor, index, typed, refusalMessage());
}

void RefusingCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

TimeCellDelegate::TimeCellDelegate(QObject *parent) : RefusingCellDelegate(parent), m_pattern(DateText::defaultTimePattern())
{
}

QString TimeCellDelegate::ownRefusalMessage() const
{
    return TimeField::refusalMessage(m_editPattern.isEmpty() ? m_pattern : m_editPattern);
}

namespace {

// A QDateTime gives up its date part. Any other type yields an invalid time, which cellText turns
// into a null text.
QTime timeCellValue(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QTime)
        return value.toTime();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().time();
    return QTime();
}

} // namespace

QString TimeCellDelegate::editorText(const QVariant &value) const
{
    return TimeField::format(timeCellValue(value), m_editPattern.isEmpty() ? m_pattern : m_editPattern);
}

QString TimeCellDelegate::cellText(const QVariant &value) const
{
    const QTime time = timeCellValue(value);
    return time.isValid() ? TimeField::format(time, m_pattern) : QString();
}

QVariant TimeCellDelegate::parsed(const QString &text) const
{
    // The edit pattern is tried first, so it decides when both patterns could read the text
    // differently.
    QTime time = TimeField::parse(text, m_editPattern.isEmpty() ? m_pattern : m_editPattern);
    if (!time.isValid())
        time = TimeField::parse(text, m_pattern);
    // A QVariant holding an invalid QTime is itself valid, and setModelData would store it, so
    // failure has to be an empty QVariant.
    return time.isValid() ? QVariant(time) : QVariant();
}

DateTimeCellDelegate::DateTimeCellDelegate(QObject *parent)
    : RefusingCellDelegate(parent), m_datePattern(DateText::defaultDatePattern()), m_timePattern(DateText::defaultTimePattern())
{
}

// Day 14 cannot be taken for a month and 18:30 shows which half of the day is meant: MM/dd/yyyy
// with h:nn AP gives 03/14/1978 6:30 PM.
QString DateTimeCellDelegate::refusalText(const QString &datePattern, const QString &timePattern)
{
    // The same moment the date and time refusals give as their examples.
    const QString example = DateField::format(QDate(1978, 3, 14), datePattern) + QLatin1Char(' ')
                            + TimeField::format(QTime(18, 30), timePattern);
    return QStringLiteral("Invalid date/time format.  Please enter a valid date and time.") + QLatin1Char('\n')
           + QStringLiteral("Type a date and time such as ") + example + QLatin1Char('.');
}

QDateTime DateTimeCellDelegate::parse(const QString &text, const QString &datePattern, const QString &timePattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    // The whole text is tried as a date and then as a time before any splitting, because either
    // can contain blanks itself, as 6:30 PM does.
    if (const QDate date = DateField::parse(t, datePattern); date.isValid())
        return DbValue::wallClock(date, QTime(0, 0));
    if (const QTime time = TimeField::parse(t, timePattern); time.isValid())
        return DbValue::wallClock(DbValue::dayZero, time);
    // A date and a time: the blank that parts them may be any of the text's blanks (a date pattern
    // can hold blanks too).
    for (qsizetype blank = t.indexOf(QLatin1Char(' ')); blank > 0; blank = t.indexOf(QLatin1Char(' '), blank + 1)) {
        // The first blank with a date before it and a time after it wins. 03/14/1978 6:30 PM parts
        // at its first blank; in 14 Mar 1978 18:30 the search moves on until the left part is a
        // whole date.
        const QDate date = DateField::parse(t.left(blank), datePattern);
        const QTime time = TimeField::parse(t.mid(blank + 1), timePattern);
        if (date.isValid() && time.isValid())
            return DbValue::wallClock(date, time);
    }
    return QDateTime();
}

namespace {

QDateTime dateTimeCellValue(const QVariant &value)
{
    // A time alone or a string is not converted, so RefusingCellDelegate::displayText falls back
    // to the standard display for it.
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return DbValue::toDateTime(value);
    return QDateTime();
}

} // namespace

QString DateTimeCellDelegate::editorText(const QVariant &value) const
{
    // Editor and cell share their patterns, so the cell opens with the text it showed.
    return cellText(value);
}

QString DateTimeCellDelegate::cellText(const QVariant &value) const
{
    const QDateTime at = dateTimeCellValue(value);
    if (!at.isValid())
        return QString();
    // The joining blank is what parse() looks for when it splits the text again.
    return DateField::format(at.date(), m_datePattern) + QLatin1Char(' ') + TimeField::format(at.time(), m_timePattern);
}

QVariant DateTimeCellDelegate::parsed(const QString &text) const
{
    const QDateTime at = parse(text, m_datePattern, m_timePattern);
    // As in TimeCellDelegate::parsed, an invalid moment must not be wrapped, or it would be stored
    // instead of refused.
    return at.isValid() ? QVariant(at) : QVariant();
}
