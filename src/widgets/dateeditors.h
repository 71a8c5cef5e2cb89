#pragma once

#include "widgets/screensapi.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <optional>

KELVORA_SCREENS_API_BEGIN

// A one-line entry whose text is a value in a display pattern, or empty. Escape puts back the text
// it had when it took the focus (or when it was last stored); Enter stores the text: a value is
// written out again in the display pattern and an empty text stays empty.
//
// What happens to a text that is no value depends on the mode. By default Enter and leaving the
// field put the stored text back, so the field never holds anything but a value or nothing. A field
// that refuses invalid text keeps what was typed instead: the screen's save step (SaveOnLeaving)
// sees it (hasValidText() false), gives its message and refuses, and the focus comes back; Escape
// still restores the stored text.
class PatternValueField : public QLineEdit
{
    Q_OBJECT
public:
    explicit PatternValueField(QWidget *parent = nullptr);

    void setRefusesInvalidText(bool refuses) { m_refuses = refuses; }
    bool refusesInvalidText() const { return m_refuses; }

    bool isEmptyValue() const;
    // Whether the text is empty or a value.
    bool hasValidText() const;

signals:
    // Enter stored the text.
    void valueStored();

protected:
    // Whether the trimmed, non-empty text names a value, and that value in the display pattern.
    virtual bool namesValue(const QString &text) const = 0;
    virtual QString formattedText(const QString &text) const = 0;
    // Shows a text as the stored one (the text Escape restores).
    void showStored(const QString &text);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void store();

    QString m_stored; // the text Escape restores
    bool m_refuses = false;
};

// Date entry that can hold no date: its text is a date in the display pattern, or empty.
class DateField : public PatternValueField
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The display pattern in the program's letters (Module3: "MM/dd/yyyy"); empty: "MM/dd/yyyy".
    void setDisplayFormat(const QString &pattern);
    const QString &displayFormat() const { return m_pattern; }

    // The date shown; a null date when the field is empty or its text is no date.
    QDate date() const;
    // Shows the date (a null date empties the field) and makes it the text that Escape restores.
    void setDate(const QDate &date);
    bool isEmptyDate() const { return isEmptyValue(); }

    // DateText::formatDate, parseDate and dateRefusal.
    static QString format(const QDate &date, const QString &pattern);
    static QDate parse(const QString &text, const QString &pattern);
    static QString refusalMessage(const QString &pattern);
    QString refusalMessage() const { return refusalMessage(m_pattern); }

    // Never narrower than a whole date in the pattern shown, whatever the font.
    QSize minimumSizeHint() const override;

signals:
    // Enter stored the text.
    void dateStored();

protected:
    bool namesValue(const QString &text) const override;
    QString formattedText(const QString &text) const override;

private:
    QString m_pattern;
};

// Time entry that can hold no time: its text is a time in the display pattern (the screen's
// TimeFormat, e.g. "h:nn AP"), or empty. Its value is a time alone, which the database keeps on day
// zero.
class TimeField : public PatternValueField
{
    Q_OBJECT
public:
    explicit TimeField(QWidget *parent = nullptr);

    // The display pattern in the program's letters; empty: "h:nn AP".
    void setDisplayFormat(const QString &pattern);
    const QString &displayFormat() const { return m_pattern; }

    // The time shown; a null time when the field is empty or its text is no time.
    QTime time() const;
    // Shows the time (a null time empties the field) and makes it the text that Escape restores.
    void setTime(const QTime &time);

    // DateText::formatTime, parseTime and timeRefusal.
    static QString format(const QTime &time, const QString &pattern);
    static QTime parse(const QString &text, const QString &pattern);
    static QString refusalMessage(const QString &pattern);
    QString refusalMessage() const { return refusalMessage(m_pattern); }

protected:
    bool namesValue(const QString &text) const override;
    QString formattedText(const QString &text) const override;

private:
    QString m_pattern;
};

// Grid cell editor for date columns. The model's edit value is a QDate, or a null QVariant for no
// date; the cell shows the date in the display pattern. Escape leaves the cell as it was, Enter
// stores; an emptied cell stores no date (a null QVariant). A text that is no date is refused as
// RefusingCellDelegate refuses: the message "You did not enter a valid date.  Please re-enter a valid
// date.", with the forms the pattern takes, shows and the cell opens again with the typed text, its
// value unchanged. With the refusal turned off such a text leaves the cell as it was, without a word.
class DateCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DateCellDelegate(QObject *parent = nullptr);

    void setDisplayFormat(const QString &pattern) { m_pattern = pattern; }
    const QString &displayFormat() const { return m_pattern; }
    void setRefusesInvalidText(bool refuses) { m_refuses = refuses; }
    bool refusesInvalidText() const { return m_refuses; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    // A text that is no date was refused (the message is about to show).
    void textRefused(const QModelIndex &index) const;

private:
    QString m_pattern;
    bool m_refuses = true;
};

// Grid cell editor for a typed value that can be empty (a time, a date and time). An emptied cell
// stores no value (a null QVariant); Escape leaves the cell as it was. A text that is no value is
// refused: the caller's message shows and the cell stays in edit with the typed text (after a
// key, a click elsewhere or a commit asked by the program alike). With the refusal turned off, such
// a text leaves the cell as it was, without a word.
class RefusingCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RefusingCellDelegate(QObject *parent = nullptr);

    void setRefusesInvalidText(bool refuses) { m_refuses = refuses; }
    bool refusesInvalidText() const { return m_refuses; }
    // The warning a refused text gives: the delegate's own (with an example in its patterns) unless
    // one is set.
    void setRefusalMessage(const QString &message) { m_message = message; }
    QString refusalMessage() const { return m_message.isEmpty() ? ownRefusalMessage() : m_message; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    // A text that is no value was refused (the message is about to show).
    void textRefused(const QModelIndex &index) const;

protected:
    // The value's text in the editor; empty for no value.
    virtual QString editorText(const QVariant &value) const = 0;
    // The value's text in the cell; empty for no value.
    virtual QString cellText(const QVariant &value) const = 0;
    // The value a trimmed, non-empty text names; an invalid QVariant when it names none.
    virtual QVariant parsed(const QString &text) const = 0;
    virtual QString editorName() const = 0;
    virtual QString ownRefusalMessage() const = 0;

private:
    void refuse(QWidget *editor, const QModelIndex &index, const QString &typed) const;

    bool m_refuses = true;
    QString m_message;
};

// Grid cell editor for time columns: the model's edit value is a QTime (a time of day, kept on day
// zero in the database) or a null QVariant. The cell shows the time in its display pattern and the
// editor in the edit pattern (the display pattern unless set); either is accepted when typed, and
// so is a 24-hour time.
class TimeCellDelegate : public RefusingCellDelegate
{
    Q_OBJECT
public:
    explicit TimeCellDelegate(QObject *parent = nullptr);

    void setDisplayFormat(const QString &pattern) { m_pattern = pattern; }
    const QString &displayFormat() const { return m_pattern; }
    void setEditFormat(const QString &pattern) { m_editPattern = pattern; }

protected:
    QString editorText(const QVariant &value) const override;
    QString cellText(const QVariant &value) const override;
    QVariant parsed(const QString &text) const override;
    QString editorName() const override { return QStringLiteral("timeCellEditor"); }
    // The time refusal, its example in the pattern the editor shows.
    QString ownRefusalMessage() const override;

private:
    QString m_pattern;
    QString m_editPattern;
};

// Grid cell editor for date-and-time columns: the model's edit value is a QDateTime or a null
// QVariant. The cell and the editor show the date and the time in their patterns, separated by a
// blank. A date and time, a date alone (midnight) or a time alone (on day zero) is accepted.
class DateTimeCellDelegate : public RefusingCellDelegate
{
    Q_OBJECT
public:
    explicit DateTimeCellDelegate(QObject *parent = nullptr);

    void setDateFormat(const QString &pattern) { m_datePattern = pattern; }
    void setTimeFormat(const QString &pattern) { m_timePattern = pattern; }

    // The value a text names in the patterns; an invalid QDateTime when it names none.
    static QDateTime parse(const QString &text, const QString &datePattern, const QString &timePattern);
    // The warning for a text that is no date and time, with an example in the patterns.
    static QString refusalText(const QString &datePattern, const QString &timePattern);

protected:
    QString editorText(const QVariant &value) const override;
    QString cellText(const QVariant &value) const override;
    QVariant parsed(const QString &text) const override;
    QString editorName() const override { return QStringLiteral("dateTimeCellEditor"); }
    QString ownRefusalMessage() const override { return refusalText(m_datePattern, m_timePattern); }

private:
    QString m_datePattern;
    QString m_timePattern;
};

class QAbstractItemView;

// Whether a cell of the view has just refused its typed text: the message and the cell's editor,
// opened again with that text, are on their way. What was about to leave the cell (a button, a page
// or record switch, OK) stops instead.
bool cellRefusalPending(const QAbstractItemView *view);
// Refuses a cell's typed text as the cell editors here do: once the editor has closed, the message
// shows and the cell opens again holding the text, for correction.
void refuseCellTextLater(QWidget *editor, const QModelIndex &index, const QString &typed, const QString &message);
// A whole-number cell's typed text as its model takes it: empty for an emptied cell, the number in
// plain digits when the text is a whole number in the user's locale (its grouping read) within the
// bounds. Otherwise nullopt: the text is refused as above, with the program's message for a number.
std::optional<QString> wholeNumberCellText(QWidget *editor, const QModelIndex &index, const QString &typed, qint64 minimum,
                                           qint64 maximum);

KELVORA_SCREENS_API_END
