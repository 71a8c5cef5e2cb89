#include "widgets/dateeditors.h"

#include "platform/dbvalue.h"
#include "platform/module3.h"
#include "platform/prompts.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString dateEditorsDatePattern = QStringLiteral("MM/dd/yyyy");
const QString dateEditorsTimePattern = QStringLiteral("h:nn AP");

QString dateEditorsQtFormat(const QString &pattern)
{
    return Module3::toQtFormat(pattern.isEmpty() ? dateEditorsDatePattern : pattern);
}

const char *const dateEditorsPendingRefusal = "cellRefusalPending";

// The view closes a cell's editor once its commit returns; a refused text opens it again on the same
// cell, with the typed text, as soon as the message has been read.
void dateEditorsRefuseLater(QWidget *editor, const QModelIndex &index, const QString &typed, const QString &message)
{
    QWidget *viewport = editor->parentWidget();
    QPointer<QAbstractItemView> view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    if (!view)
        return;
    const QPersistentModelIndex cell(index);
    view->setProperty(dateEditorsPendingRefusal, true);
    QTimer::singleShot(0, view, [view, cell, typed, message] {
        if (!view)
            return;
        view->setProperty(dateEditorsPendingRefusal, false);
        if (!view->isVisible())
            return; // the window closed meanwhile
        Prompts::current().message(message, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        if (!view || !cell.isValid())
            return;
        view->setCurrentIndex(cell);
        view->edit(cell);
        if (auto *reopened = qobject_cast<QLineEdit *>(view->indexWidget(cell)))
            reopened->setText(typed);
    });
}

} // namespace

bool cellRefusalPending(const QAbstractItemView *view)
{
    return view && view->property(dateEditorsPendingRefusal).toBool();
}

PatternValueField::PatternValueField(QWidget *parent) : QLineEdit(parent)
{
}

bool PatternValueField::isEmptyValue() const
{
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
    m_stored = text();
}

void PatternValueField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(m_stored);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        store();
        emit valueStored();
        event->accept();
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
    if (!m_refuses && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
        && !hasValidText())
        setText(m_stored);
    QLineEdit::focusOutEvent(event);
}

DateField::DateField(QWidget *parent) : PatternValueField(parent), m_pattern(dateEditorsDatePattern)
{
    connect(this, &PatternValueField::valueStored, this, &DateField::dateStored);
}

void DateField::setDisplayFormat(const QString &pattern)
{
    const QDate shown = date();
    m_pattern = pattern.isEmpty() ? dateEditorsDatePattern : pattern;
    if (shown.isValid())
        setText(format(shown, m_pattern));
}

QDate DateField::date() const
{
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
    return format(parse(text, m_pattern), m_pattern);
}

QString DateField::format(const QDate &date, const QString &pattern)
{
    return date.isValid() ? date.toString(dateEditorsQtFormat(pattern)) : QString();
}

namespace {

// A year typed with two digits: from 30 on the last century, below 30 this one.
int dateEditorsFullYear(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The order in which a Qt date format names the day, the month and the year ('d', 'M', 'y'); empty
// when it lacks one of them. Quoted text and weekday names ("ddd", "dddd") do not count.
QString dateEditorsFieldOrder(const QString &qtFormat)
{
    QString order;
    bool quoted = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')))
            continue;
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat.at(i + run) == c)
            ++run;
        i += run - 1;
        if (c == QLatin1Char('d') && run > 2)
            continue; // a weekday name
        if (!order.contains(c))
            order += c;
    }
    return order.size() == 3 ? order : QString();
}

// A date typed as three numbers in the pattern's order of day, month and year, whatever the
// pattern writes the month as: "14/03/1978", "14-3-78" or "14.03.1978" for "dd MMM yyyy".
QDate dateEditorsNumericDate(const QString &text, const QString &qtFormat)
{
    const QString order = dateEditorsFieldOrder(qtFormat);
    static const QRegularExpression numbers(QStringLiteral("^(\\d{1,4})[/.\\- ]+(\\d{1,4})[/.\\- ]+(\\d{1,4})$"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (order.isEmpty() || !match.hasMatch())
        return QDate();
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = match.captured(i + 1);
        const QChar field = order.at(i);
        if (field == QLatin1Char('y')) {
            if (part.size() == 3)
                return QDate();
            year = dateEditorsFullYear(part.toInt(), part.size());
        } else if (part.size() > 2) {
            return QDate();
        } else if (field == QLatin1Char('d')) {
            day = part.toInt();
        } else {
            month = part.toInt();
        }
    }
    return QDate(year, month, day);
}

} // namespace

QDate DateField::parse(const QString &text, const QString &pattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    const QString full = dateEditorsQtFormat(pattern);
    if (const QDate d = parseInPattern(t, full); d.isValid())
        return d;
    if (const QDate d = QDate::fromString(t, Qt::ISODate); d.isValid())
        return d;
    return dateEditorsNumericDate(t, full);
}

QString DateField::refusalMessage(const QString &pattern)
{
    const QDate example(1978, 3, 14);
    QStringList forms{format(example, pattern)};
    // The numbers alone in the pattern's order, as short as they may be typed.
    const QString order = dateEditorsFieldOrder(dateEditorsQtFormat(pattern));
    if (!order.isEmpty()) {
        static const QRegularExpression separators(QStringLiteral("[/.\\-]"));
        const QRegularExpressionMatch separator = separators.match(pattern);
        QStringList numbers;
        for (const QChar field : order)
            numbers << (field == QLatin1Char('d')   ? QString::number(example.day())
                        : field == QLatin1Char('M') ? QString::number(example.month())
                                                    : QString::number(example.year() % 100));
        const QString numeric = numbers.join(separator.hasMatch() ? separator.captured(0) : QStringLiteral("/"));
        if (!forms.contains(numeric))
            forms << numeric;
    }
    return QStringLiteral("You did not enter a valid date.  Please re-enter a valid date.") + QLatin1Char('\n')
           + QStringLiteral("Type a date such as ") + forms.join(QStringLiteral(" or ")) + QLatin1Char('.');
}

QDate DateField::parseInPattern(const QString &t, const QString &full)
{
    QDate d = QDate::fromString(t, full);
    if (d.isValid())
        return d;
    QString loose = full;
    // Single digits for a numeric month and day; a month or weekday name stays as it is.
    static const QRegularExpression twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
    static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)"));
    loose.replace(twoDigitMonth, QStringLiteral("M")).replace(twoDigitDay, QStringLiteral("d"));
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

TimeField::TimeField(QWidget *parent) : PatternValueField(parent), m_pattern(dateEditorsTimePattern)
{
}

void TimeField::setDisplayFormat(const QString &pattern)
{
    const QTime shown = time();
    m_pattern = pattern.isEmpty() ? dateEditorsTimePattern : pattern;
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
    return time.isValid() ? time.toString(Module3::toQtFormat(pattern.isEmpty() ? dateEditorsTimePattern : pattern))
                          : QString();
}

QTime TimeField::parse(const QString &text, const QString &pattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QTime();
    const QString full = Module3::toQtFormat(pattern.isEmpty() ? dateEditorsTimePattern : pattern);
    QString loose = full;
    loose.replace(QLatin1String("hh"), QLatin1String("h")).replace(QLatin1String("HH"), QLatin1String("H"));
    for (const QString &candidate : {full, loose, QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
        const QTime time = QTime::fromString(t, candidate);
        if (time.isValid())
            return time;
    }
    // The 12-hour form, whatever the pattern: the hour, optional minutes and seconds, then AM or PM
    // with or without a blank before it.
    static const QRegularExpression twelveHour(QStringLiteral("^(\\d{1,2})(?::(\\d{2}))?(?::(\\d{2}))?\\s*([AaPp])\\.?[Mm]\\.?$"));
    const QRegularExpressionMatch match = twelveHour.match(t);
    if (!match.hasMatch())
        return QTime();
    const int hour = match.captured(1).toInt();
    if (hour < 1 || hour > 12)
        return QTime();
    const bool pm = match.captured(4).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
    return QTime(hour % 12 + (pm ? 12 : 0), match.captured(2).toInt(), match.captured(3).toInt());
}

QString TimeField::refusalMessage(const QString &pattern)
{
    const QTime example(18, 30);
    QStringList forms{format(example, pattern)};
    for (const QString &form : {QStringLiteral("6:30 PM"), QStringLiteral("18:30")})
        if (!forms.contains(form))
            forms << form;
    return QStringLiteral("You did not enter a valid time.  Please re-enter a valid time.") + QLatin1Char('\n')
           + QStringLiteral("Type a time such as ") + forms.join(QStringLiteral(" or ")) + QLatin1Char('.');
}

DateCellDelegate::DateCellDelegate(QObject *parent) : QStyledItemDelegate(parent), m_pattern(dateEditorsDatePattern)
{
}

QString DateCellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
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
    field->setRefusesInvalidText(m_refuses); // Enter keeps a text that is no date, for the refusal
    field->setFrame(false);
    return field;
}

void DateCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *field = static_cast<DateField *>(editor);
    const QVariant value = index.data(Qt::EditRole);
    field->setDate(value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate());
}

void DateCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *field = static_cast<DateField *>(editor);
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
    return text.isNull() ? QStyledItemDelegate::displayText(value, locale) : text;
}

QWidget *RefusingCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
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
    const QString typed = static_cast<QLineEdit *>(editor)->text();
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    if (const QVariant value = parsed(text); value.isValid()) {
        model->setData(index, value, Qt::EditRole);
        return;
    }
    refuse(editor, index, typed);
}

void RefusingCellDelegate::refuse(QWidget *editor, const QModelIndex &index, const QString &typed) const
{
    emit textRefused(index);
    if (!m_refuses)
        return; // the cell keeps its value
    dateEditorsRefuseLater(editor, index, typed, m_message);
}

void RefusingCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

TimeCellDelegate::TimeCellDelegate(QObject *parent) : RefusingCellDelegate(parent), m_pattern(dateEditorsTimePattern)
{
    setRefusalMessage(QStringLiteral("You did not enter a valid time.  Please re-enter a valid time."));
}

namespace {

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
    QTime time = TimeField::parse(text, m_editPattern.isEmpty() ? m_pattern : m_editPattern);
    if (!time.isValid())
        time = TimeField::parse(text, m_pattern);
    return time.isValid() ? QVariant(time) : QVariant();
}

DateTimeCellDelegate::DateTimeCellDelegate(QObject *parent)
    : RefusingCellDelegate(parent), m_datePattern(dateEditorsDatePattern), m_timePattern(dateEditorsTimePattern)
{
    setRefusalMessage(QStringLiteral("Invalid date/time format.  Please enter a valid date and time."));
}

QDateTime DateTimeCellDelegate::parse(const QString &text, const QString &datePattern, const QString &timePattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    if (const QDate date = DateField::parse(t, datePattern); date.isValid())
        return DbValue::wallClock(date, QTime(0, 0));
    if (const QTime time = TimeField::parse(t, timePattern); time.isValid())
        return DbValue::wallClock(DbValue::dayZero, time);
    // A date and a time: the blank that parts them may be any of the text's blanks (a date pattern
    // can hold blanks too).
    for (qsizetype blank = t.indexOf(QLatin1Char(' ')); blank > 0; blank = t.indexOf(QLatin1Char(' '), blank + 1)) {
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
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return DbValue::toDateTime(value);
    return QDateTime();
}

} // namespace

QString DateTimeCellDelegate::editorText(const QVariant &value) const
{
    return cellText(value);
}

QString DateTimeCellDelegate::cellText(const QVariant &value) const
{
    const QDateTime at = dateTimeCellValue(value);
    if (!at.isValid())
        return QString();
    return DateField::format(at.date(), m_datePattern) + QLatin1Char(' ') + TimeField::format(at.time(), m_timePattern);
}

QVariant DateTimeCellDelegate::parsed(const QString &text) const
{
    const QDateTime at = parse(text, m_datePattern, m_timePattern);
    return at.isValid() ? QVariant(at) : QVariant();
}
