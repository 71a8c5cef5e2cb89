#include "app/module1_lists.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "app/model/eventpicker.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dbvalue.h"
#include "platform/nameorder.h"
#include "platform/jetfunctions.h"
#include "platform/localetext.h"
#include "widgets/frmviewoptions.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <utility>

namespace {

bool startsCompletion(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period
           || key == Qt::Key_Apostrophe;
}

// The part of the text left of the caret, or of the selection.
QString prefixOf(const QLineEdit *edit)
{
    const int end = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return edit->text().left(end);
}

// Whether a key press typed a character that completes: a letter of any script, a digit of the main
// keyboard, "." or "'".
bool typesCompletingText(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.size() != 1 && !(text.size() == 2 && text.at(0).isHighSurrogate()))
        return false;
    const QChar c = text.at(0);
    return c.isLetterOrNumber() || c.isHighSurrogate() || c == QLatin1Char('.') || c == QLatin1Char('\'');
}


void selectInCombo(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

void selectInList(QListWidget *list, int row)
{
    list->setCurrentRow(row);
    if (QListWidgetItem *item = list->item(row))
        Q_EMIT list->itemClicked(item);
}

void clearListSelection(QListWidget *list)
{
    list->setCurrentRow(-1);
    list->clearSelection();
}

// The engine's general date form: the date alone at midnight, else the date and the time with
// seconds; the date in the user's short-date pattern.
QString generalDate(const QVariant &stored)
{
    const QDateTime at = DbValue::toDateTime(stored);
    if (!at.isValid())
        return stored.toString();
    const CurrentContext *context = CurrentContext::instance();
    const QString dateFormat = context && !context->DateFormat().isEmpty() ? context->DateFormat()
                                                                            : QStringLiteral("MM/DD/YYYY");
    const QString date = LocaleText::withLocaleDigits(Jet::format(at, dateFormat).toString());
    if (at.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + LocaleText::withLocaleDigits(Jet::format(at, QStringLiteral("h:nn:ss AM/PM")).toString());
}

// Completes the combo from the first item that begins with the letters typed (NameOrder::
// typedPrefixLength): its text, the caret after the part typed. Without such an item the text
// becomes the letters typed. Empty letters complete nothing. True when an item completed them.
bool completeComboFromTyped(QComboBox *combo, const QString &typed)
{
    QLineEdit *edit = combo->lineEdit();
    // Nothing typed left of the caret (the whole text selected): nothing to complete from.
    if (!edit || typed.isEmpty() || combo->count() == 0)
        return false;

    // No redrawing while the text is rewritten.
    combo->setUpdatesEnabled(false);
    bool matched = false;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (const qsizetype typedPart = NameOrder::typedPrefixLength(item, typed); typedPart >= 0) {
            selectInCombo(combo, i);
            combo->setEditText(item);
            edit->setCursorPosition(int(typedPart));
            edit->deselect();
            matched = true;
            break;
        }
    }
    if (!matched) {
        combo->setEditText(typed);
        edit->setCursorPosition(int(typed.size()));
    }
    combo->setUpdatesEnabled(true);
    return matched;
}

} // namespace

namespace {

// Completes its combo box on the key releases of the widget it watches.
class ComboTypeAhead final : public QObject
{
public:
    explicit ComboTypeAhead(QComboBox *combo) : QObject(combo), m_combo(combo) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only a key the box took as typed text completes, on its release: the release of a
        // shortcut's letter (Alt let go first) or of a key the box refused changes nothing.
        if (event->type() == QEvent::KeyPress) {
            const QLineEdit *edit = m_combo->lineEdit();
            m_typed = edit && typesCompletingText(static_cast<QKeyEvent *>(event));
            m_textBeforeTyping = edit ? edit->text() : QString();
            m_continuesCompletion = edit && !m_completedLetters.isEmpty() && edit->text() == m_completedText
                                    && !edit->hasSelectedText() && edit->cursorPosition() == m_completedLetters.size();
        } else if (event->type() == QEvent::KeyRelease) {
            dropCompletedRestTypedOver();
            const QLineEdit *edit = m_combo->lineEdit();
            const bool typed = std::exchange(m_typed, false) && edit && edit->text() != m_textBeforeTyping;
            if (typed && !edit->text().trimmed().isEmpty()) {
                const QString letters = typedLetters(prefixOf(edit));
                if (completeComboFromTyped(m_combo, letters))
                    rememberCompletion(letters);
                else
                    m_completedLetters.clear();
            }
        }
        return false;
    }

private:
    // The letters the user typed left of the caret: a completion wrote its item's letters over
    // them in the item's letter case; typing on at its caret keeps the user's own letters, so
    // that they come back as typed when no item completes them any more ("n" completed as
    // "Nadal", then "nu", completes nothing and stays "nu").
    QString typedLetters(const QString &prefix) const
    {
        if (m_continuesCompletion && prefix.startsWith(m_completedLetters))
            return m_typedLetters + prefix.mid(m_completedLetters.size());
        return prefix;
    }

    // Text typed at the caret after a completion goes before the completed rest; the rest goes,
    // so that what was typed stands alone (the key released may be one that completes nothing).
    void dropCompletedRestTypedOver()
    {
        QLineEdit *edit = m_combo->lineEdit();
        const QString rest = std::exchange(m_completedRest, QString());
        if (!edit || rest.isEmpty())
            return;
        const QString text = edit->text();
        const int caret = edit->cursorPosition();
        if (text != m_completedText && text.endsWith(rest) && caret == text.size() - rest.size()) {
            m_combo->setEditText(text.left(caret));
            edit->setCursorPosition(caret);
        }
    }
    void rememberCompletion(const QString &letters)
    {
        const QLineEdit *edit = m_combo->lineEdit();
        m_completedText = edit->text();
        m_completedRest = m_completedText.mid(edit->cursorPosition());
        m_completedLetters = m_completedText.left(edit->cursorPosition());
        m_typedLetters = letters;
    }

    QComboBox *m_combo;
    bool m_typed = false; // the last key pressed typed a character that completes
    QString m_textBeforeTyping;
    QString m_completedText;
    QString m_completedRest; // right of the caret: what the completion added
    QString m_completedLetters; // left of the caret: the item's letters written over the typed ones
    QString m_typedLetters;     // the letters the user typed in their place
    bool m_continuesCompletion = false; // the key pressed types on at the caret of the last completion
};

} // namespace

namespace Module1 {

void AutoCompleteWhileTyping(QComboBox *combo, QWidget *watched)
{
    (watched ? static_cast<QObject *>(watched) : combo)->installEventFilter(new ComboTypeAhead(combo));
}

bool AutoCompleteCombo(QComboBox *combo, int key, Qt::KeyboardModifiers modifiers)
{
    return startsCompletion(key, modifiers) && CompleteComboFromItems(combo);
}

bool CompleteComboFromItems(QComboBox *combo)
{
    QLineEdit *edit = combo->lineEdit();
    if (!edit || edit->text().trimmed().isEmpty())
        return false;
    return completeComboFromTyped(combo, prefixOf(edit));
}

void AutoCompleteListBox(QLineEdit *textBox, QListWidget *listBox, int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Backspace) {
        const QString whole = textBox->text();
        for (int i = 0; i < listBox->count(); ++i) {
            if (NameOrder::typedPrefixLength(listBox->item(i)->text(), whole) >= 0) {
                selectInList(listBox, i);
                return;
            }
        }
        clearListSelection(listBox);
        return;
    }
    if (!startsCompletion(key, modifiers))
        return;
    const QString prefix = prefixOf(textBox);
    for (int i = 0; i < listBox->count(); ++i) {
        const QString item = listBox->item(i)->text();
        if (const qsizetype typedPart = NameOrder::typedPrefixLength(item, prefix); typedPart >= 0) {
            selectInList(listBox, i);
            textBox->setText(item);
            textBox->setCursorPosition(int(typedPart));
            textBox->deselect();
            return;
        }
    }
    if (listBox->count() > 0) {
        textBox->setText(prefix);
        textBox->setCursorPosition(int(prefix.size()));
    }
    clearListSelection(listBox);
}

void AddComboItemIfMissing(QComboBox *combo, const QString &text)
{
    if (text.isEmpty())
        return;
    const int found = combo->findText(text, Qt::MatchFixedString); // letter case ignored
    if (found >= 0 && combo->itemText(found) == text)
        return;
    if (combo->property("sorted").toBool()) {
        int at = 0;
        while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
            ++at;
        combo->insertItem(at, text);
    } else {
        combo->addItem(text);
    }
}

void SelectComboMatch(QComboBox *combo, const QString &text)
{
    const BusyCursor hourglass;
    const int found = combo->findText(text, Qt::MatchFixedString);
    if (found >= 0)
        selectInCombo(combo, found);
}

void FillEventCombo(QComboBox *combo, ListKind kind, EventFilter filter)
{
    CurrentContext *context = CurrentContext::instance();
    if (!context)
        throw DbError(DbError::Kind::General, QStringLiteral("The main window is not loaded."));

    CDBConnection db;
    Connection &connection = db.DBConnection();

    EventPicker::Listing listing;
    listing.events = kind == ListKind::Events;
    listing.holidayCardType = context->HolidayCardEventTypeID();
    if (listing.events) {
        listing.familyAndFriendsType = context->FamilyAndFriendsEventTypeID();
        listing.greetingCardType = context->GreetingCardEventTypeID();
    }
    // The program's own local now, never the engine's.
    if (listing.events ? AppSettings::hidePastEvents() : AppSettings::hidePastHolidays())
        listing.from = Clock::current().now();
    if (filter == EventTracking::Invitations)
        listing.tracked = EventPicker::Tracked::Invitations;
    else if (filter == EventTracking::Budget)
        listing.tracked = EventPicker::Tracked::Budget;
    else if (filter == EventTracking::Gifts)
        listing.tracked = EventPicker::Tracked::Gifts;
    listing.byName = (listing.events ? AppSettings::sortEvents() : AppSettings::sortHolidays()) != 0;

    const Recordset rows = EventPicker::entries(connection, listing);

    combo->clear();
    int remembered = 0;
    for (int row = 0; row < rows.rows().size(); ++row) {
        const QVariant date = rows.at(row, QStringLiteral("Date"));
        const QString name = rows.at(row, QStringLiteral("PartyName")).toString() + QStringLiteral(" - ")
                             + (date.isNull() ? QStringLiteral("(No Date)") : generalDate(date));
        const qint32 partyId = rows.at(row, QStringLiteral("PartyID")).toInt();
        combo->addItem(name, partyId);
        if (combo->itemData(combo->count() - 1).toInt() == context->EventID())
            remembered = combo->count() - 1;
    }
    connection.close();

    if (combo->count() > 0)
        selectInCombo(combo, remembered);
}

bool ChangeEventViewOptions(QComboBox *picker, EventFilter filter, const std::function<void(const std::exception &)> &report)
{
    if (!frmViewOptions::SetOptions(ListKind::Events))
        return false;
    try {
        FillEventCombo(picker, ListKind::Events, filter);
    } catch (const std::exception &error) {
        report(error);
    }
    return true;
}

} // namespace Module1
