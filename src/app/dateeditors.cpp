/*
 * Lets dates be typed, shown and stored in a configurable pattern, in a line edit of its own and
 * as the editor of grid cells. The field holds text, not a date: date() parses the text anew at
 * each call, and setDate writes it. A second text is kept beside it as the one to fall back on.
 * The delegate builds on this field, with the view calling createEditor, then setEditorData, and
 * setModelData when the edit is committed.
 */
#include "app/dateeditors.h"

#include "app/module3.h"

#include <QKeyEvent>

namespace {

const QString defaultPattern = QStringLiteral("MM/dd/yyyy");

QString qtFormat(const QString &pattern)
{
    // The static format and parse accept a pattern from any caller, and the delegate keeps an
    // empty one as given, so the default is applied here too.
    return Module3::toQtFormat(pattern.isEmpty() ? defaultPattern : pattern);
}

} // namespace

DateField::DateField(QWidget *parent) : QLineEdit(parent), m_pattern(defaultPattern)
{
}

void DateField::setDisplayFormat(const QString &pattern)
{
    // Read before the pattern changes, because date() parses the text with the current pattern. A
    // text that is no date is left as typed.
    const QDate shown = date();
    m_pattern = pattern.isEmpty() ? defaultPattern : pattern;
    if (shown.isValid())
        setText(format(shown, m_pattern));
}

QDate DateField::date() const
{
    return parse(text(), m_pattern);
}

void DateField::setDate(const QDate &date)
{
    setText(format(date, m_pattern));
    m_stored = text();
}

bool DateField::isEmptyDate() const
{
    return text().trimmed().isEmpty();
}

bool DateField::hasValidText() const
{
    return isEmptyDate() || date().isValid();
}

QString DateField::format(const QDate &date, const QString &pattern)
{
    return date.isValid() ? date.toString(qtFormat(pattern)) : QString();
}

// Tries the strict pattern first and looser ones after it. With the Qt pattern MM/dd/yyyy,
// "3/5/24" fails there and as M/d/yyyy, then matches M/d/yy as 1924, which becomes 2024. A typed
// "3/5/1925" already matches M/d/yyyy and so keeps its century.
QDate DateField::parse(const QString &text, const QString &pattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    const QString full = qtFormat(pattern);
    QDate d = QDate::fromString(t, full);
    if (d.isValid())
        return d;
    QString loose = full;
    loose.replace(QLatin1String("MM"), QLatin1String("M")).replace(QLatin1String("dd"), QLatin1String("d"));
    d = QDate::fromString(t, loose);
    if (d.isValid())
        return d;
    if (loose.contains(QLatin1String("yyyy"))) {
        // A two-digit year: from 30 on the last century, below 30 this one.
        loose.replace(QLatin1String("yyyy"), QLatin1String("yy"));
        d = QDate::fromString(t, loose);
        if (d.isValid() && d.year() < 1930)
            d = d.addYears(100);
    }
    return d;
}

void DateField::store()
{
    const QDate d = date();
    if (isEmptyDate())
        setText(QString());
    else if (d.isValid())
        setText(format(d, m_pattern));
    else
        setText(m_stored);
    // Taken from the field after the rewrite, so Escape then restores the normalised text.
    m_stored = text();
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(m_stored);
        // Escape and Enter end here without reaching QLineEdit, so its returnPressed is not
        // emitted for Enter. Listeners use dateStored, which comes after store() and so finds the
        // final text.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        store();
        emit dateStored();
        event->accept();
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void DateField::focusInEvent(QFocusEvent *event)
{
    m_stored = text();
    QLineEdit::focusInEvent(event);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    // Opening a popup such as the context menu, or switching windows, does not count as leaving,
    // so a half-typed date survives it. A valid date is left as typed and is not rewritten here.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && !hasValidText())
        setText(m_stored);
    QLineEdit::focusOutEvent(event);
}

DateCellDelegate::DateCellDelegate(QObject *parent) : QStyledItemDelegate(parent), m_pattern(defaultPattern)
{
}

QString DateCellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // The type is tested, not convertibility, so a text or number that could be read as a date is
    // still shown by the base class.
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
    // The pattern is set before the view fills the field, so setEditorData writes the date in it.
    field->setDisplayFormat(m_pattern);
    field->setFrame(false);
    return field;
}

void DateCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The cast relies on createEditor, which makes nothing but a DateField.
    auto *field = static_cast<DateField *>(editor);
    const QVariant value = index.data(Qt::EditRole);
    // Of a date with time, just the date is shown. A null value gives a null date and so an empty
    // field.
    field->setDate(value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate());
}

void DateCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *field = static_cast<DateField *>(editor);
    // Emptiness is tested first, because date() is null both for an empty field and for a text
    // that is no date, and the two must end differently: one clears the cell, the other leaves it
    // alone.
    if (field->isEmptyDate())
        model->setData(index, QVariant(), Qt::EditRole);
    else if (const QDate d = field->date(); d.isValid())
        model->setData(index, d, Qt::EditRole);
    // A text that is no date leaves the cell as it was.
}

void DateCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The editor covers the whole cell, so the old text does not show beside it.
    editor->setGeometry(option.rect);
}
