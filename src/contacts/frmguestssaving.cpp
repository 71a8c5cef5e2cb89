/*
 * Writes the household screen's editors to the database, mostly one column per step, and mirrors
 * person data in m_head, m_partner and m_members so that later steps compare and derive from
 * current values. A step returns true when the editor may be left, which includes nothing to save;
 * false means the value was refused, the user declined, or a date could not be stored. The partner
 * is the state most steps share: m_partner is empty, a "Guest Of" placeholder named after the head
 * (GuestOf set), or a real person. Changes to the head's title, names or suffix therefore flow on
 * into a placeholder, and typing a partner's name turns it into a real person.
 */
#include "contacts/frmguests.h"

#include "app/module1_lists.h"
#include "app/saveonleaving.h"
#include "contacts/model/childrenmodel.h"
#include "contacts/model/guestsstore.h"
#include "contacts/model/householdlistmodel.h"
#include "contacts/model/nextoccurrence.h"
#include "platform/cdbconnection.h"
#include "platform/clock.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/localetext.h"
#include "platform/prompts.h"
#include "platform/transaction.h"
#include "widgets/dateeditors.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

// The family-and-friends screen's save steps: each editor of the household writes its value when it
// is left, and a birthday or anniversary is stored with its coming occurrence.

using GuestsStore::HouseholdColumn;
using GuestsStore::PersonColumn;
using GuestsStore::trimBlanks;

namespace {

// Expects bare line feeds, which is what toPlainText() delivers: "a\nb" becomes "a\r\nb". Text
// that already held "\r\n" would end up with a second carriage return, so apply this once, on the
// way from editor to database.
QString guestNotesForStorage(const QString &editorText)
{
    QString text = editorText;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// An invalid QDate means no birthday and is handed on as nullopt. A nullopt result means something
// else: storing failed and the error has been reported. A stored birthday without an age still
// comes back as a value, so callers must test the result before its age.
std::optional<NextOccurrence::StoredBirthday> frmGuests::saveNextBirthday(qint32 guestId, const QDate &birthday)
{
    try {
        return NextOccurrence::storeBirthday(m_db->DBConnection(), guestId,
                                             birthday.isValid() ? std::optional<QDate>(birthday) : std::nullopt);
    } catch (const std::exception &error) {
        reportError(error);
        return std::nullopt;
    }
}

// Works like saveNextBirthday, but is keyed by the household's group instead of a guest. The error
// is reported here, so a caller that gets nullopt has only to stop and keep its old date.
std::optional<NextOccurrence::StoredAnniversary> frmGuests::saveNextAnniversary(qint32 groupId, const QDate &anniversary)
{
    try {
        return NextOccurrence::storeAnniversary(m_db->DBConnection(), groupId,
                                                anniversary.isValid() ? std::optional<QDate>(anniversary) : std::nullopt);
    } catch (const std::exception &error) {
        reportError(error);
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// Save steps.

Households::Person frmGuests::placeholderFromScreen() const
{
    // Reads the head's editors rather than m_head, so the placeholder follows what is on screen
    // even where m_head has not caught up.
    return GuestsStore::placeholder(m_currentGroupId, cboTitle[0]->currentText(), txtGName[0]->text(), txtGName[1]->text(),
                                    cboSuffix[0]->currentText());
}

void frmGuests::refreshPlaceholder()
{
    // A real partner keeps their own names; only a row still marked GuestOf follows the head.
    // Database errors are not caught here but pass to the calling save step, which lets
    // saveHeadName abandon its transaction.
    if (!m_partner || !m_partner->GuestOf)
        return;
    const Households::Person names = placeholderFromScreen();
    GuestsStore::setPlaceholderNames(m_db->DBConnection(), m_partner->GuestID, names);
    m_partner->GFName = names.GFName;
    m_partner->GLName = names.GLName;
}

void frmGuests::addPartnerRowIfMissing()
{
    // After this returns normally m_partner holds a person, so callers may dereference it without
    // a test.
    if (m_partner)
        return;
    Households::Person p;
    p.GroupID = m_currentGroupId;
    p.Type = Households::SignificantOther;
    p.GuestID = GuestsStore::insertPerson(m_db->DBConnection(), p);
    // Assigned last, once the insert has supplied the GuestID. If the insert throws, m_partner
    // stays empty and no later step writes to a row that does not exist.
    m_partner = p;
}

// Index 0 is GFName, 2 is GCName and any other value GLName. GFName and GCName touch one row,
// while the last name spreads to relatives and needs a transaction. False is returned only when
// first and last name are both blank.
bool frmGuests::saveHeadName(int index)
{
    if (m_households->rowCount() == 0)
        return true;
    // Only a name the user changed is refused: leaving a field as it was (the empty names of a new
    // family) never traps the focus in it.
    if (!txtGName[index]->isEnabled() || !m_save->isChanged(txtGName[index]) || !m_head)
        return true;
    // One of the two names is enough: "Ann" with a blank last name passes, two fields of spaces do
    // not. GCName does not count, so editing it cannot make up for missing names.
    if (trimBlanks(txtGName[0]->text()).isEmpty() && trimBlanks(txtGName[1]->text()).isEmpty()) {
        Notices::inform(QStringLiteral("A person must have at least a first name or a last name!"), Prompts::Icon::Information);
        return false;
    }
    try {
        Connection &c = m_db->DBConnection();
        const QString value = trimBlanks(txtGName[index]->text());
        if (index == 0) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GFName, value);
            m_head->GFName = value;
        } else if (index == 2) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GCName, value);
            m_head->GCName = value;
        } else {
            // Taken before m_head is overwritten, because the partner and the children are matched
            // against the previous last name.
            const QString old = m_head->GLName;
            // Head, partner, placeholder and children change together or not at all in the
            // database; an exception before commit() leaves the block without committing.
            Transaction transaction(c);
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GLName, value);
            // Only a partner who shares the old name is renamed. Going from "Smith" to "Jones", a
            // partner "Smith" becomes "Jones" and a partner "Brown" stays. Two empty names also
            // match, so a nameless partner takes over the first last name given to the head.
            if (m_partner && m_partner->GLName == old) {
                GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GLName, value);
                m_partner->GLName = value;
                txtAGName[1]->setText(value);
            }
            m_head->GLName = value;
            refreshPlaceholder();
            GuestsStore::renameChildren(c, m_currentGroupId, old, value);
            transaction.commit();
        }
        refillList(m_currentGroupId);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// Restores from m_head without a database read. This works because saveHeadName puts a name into
// m_head only when saving it, so a refused entry has left the old value there.
void frmGuests::revertHeadName(int index)
{
    if (!m_head)
        return;
    const QString stored = index == 0 ? m_head->GFName : index == 1 ? m_head->GLName : m_head->GCName;
    txtGName[index]->setText(stored);
}

// The first and last name boxes together decide the outcome. With either filled, the partner
// becomes or stays a real person. With both blank, a missing partner gets a placeholder row, a
// real one is replaced by a placeholder, and an existing placeholder is left alone.
bool frmGuests::savePartnerName(int index)
{
    if (!m_save->isChanged(txtAGName[index]) || !m_head || m_currentGroupId == 0)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        // Captures whether a real partner exists and under which names, with a placeholder
        // counting as no names at all. Comparing it before and after limits the list refill to
        // real changes, so "before" has to be taken ahead of the first edit to m_partner.
        const auto listed = [this] {
            const bool real = m_partner && !m_partner->GuestOf;
            return std::make_tuple(real, real ? m_partner->GFName : QString(), real ? m_partner->GLName : QString());
        };
        const auto before = listed();
        const QString first = trimBlanks(txtAGName[0]->text());
        const QString last = trimBlanks(txtAGName[1]->text());
        if (!first.isEmpty() || !last.isEmpty()) {
            addPartnerRowIfMissing();
            Households::Person &p = *m_partner;
            const QString value = trimBlanks(txtAGName[index]->text());
            if (index == 0) {
                p.GFName = value;
                // An empty GCName box is filled from the first name: typing "Eve" puts "Eve" in
                // both. A GCName already entered is kept.
                if (trimBlanks(txtAGName[2]->text()).isEmpty()) {
                    txtAGName[2]->setText(value);
                    p.GCName = value;
                }
            } else if (index == 1) {
                p.GLName = value;
                // A placeholder's names were built from the head's. They are dropped here so that
                // the new person does not inherit them: entering "Lee" as last name leaves GFName
                // and GCName empty.
                if (p.GuestOf)
                    p.GFName = p.GCName = QString();
            } else {
                p.GCName = value;
                if (p.GuestOf)
                    p.GFName = p.GLName = QString();
            }
            // Cleared only after the branches above, which still need to know whether the row was
            // a placeholder.
            p.GuestOf = false;
            GuestsStore::makePlaceholderReal(c, p);
        } else if (!m_partner) {
            Households::Person guest = placeholderFromScreen();
            guest.GuestID = GuestsStore::insertPerson(c, guest);
            m_partner = guest;
        } else if (!m_partner->GuestOf) {
            // The question appears only if there are invitations to lose. Declining returns false
            // before anything has been written, so the stored partner is untouched.
            if (GuestsStore::invitationCount(c, m_partner->GuestID) > 0) {
                const QString question = QStringLiteral("A person requires at least a first name or a last name.  ")
                    + QStringLiteral("This person has been invited to some of your parties.  You will lose ")
                    + QStringLiteral("all RSVP and gift information about this person.  Do you want to continue?");
                if (Notices::message(question, Prompts::Buttons::YesNo, Prompts::Icon::Information) != Prompts::Answer::Yes)
                    return false;
            }
            Households::Person guest = placeholderFromScreen();
            // The placeholder takes the id returned here, and m_partner is replaced as a whole so
            // that later steps no longer address the removed person. The title, GCName and suffix
            // editors are then blanked, since they still show that person's values; the other two
            // name boxes are already blank.
            guest.GuestID = GuestsStore::replaceByPlaceholder(c, m_partner->GuestID, guest);
            m_partner = guest;
            cboTitle[1]->setEditText(QString());
            txtAGName[2]->clear();
            cboSuffix[1]->setEditText(QString());
        }
        // Only a real significant other has a birthday to edit.
        const bool real = m_partner && !m_partner->GuestOf;
        dtmBirthday[1]->setEnabled(real);
        // This clears the display only. saveBirthday skips a placeholder, so the emptied field is
        // not written back as a birthday.
        if (!real) {
            dtmBirthday[1]->setDate(QDate());
            lngAge[1]->clear();
        }
        if (listed() != before)
            refillList(m_currentGroupId);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveTitle(int index)
{
    if (!m_save->isChanged(cboTitle[index]) || !m_head)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        const QString title = trimBlanks(cboTitle[index]->currentText());
        if (index == 0) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GTitle, title);
            m_head->GTitle = title;
            // The placeholder is built from the head's title as well as the names, so a new title
            // has to be carried over.
            refreshPlaceholder();
            return true;
        }
        // A title alone is enough to create the partner's row, even before a name is typed.
        addPartnerRowIfMissing();
        GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GTitle, title);
        m_partner->GTitle = title;
        // Choosing "Mrs." with no last name entered takes the head's: for a head named "Smith" the
        // partner is stored as "Smith" with gender "F". If the last name box already has text,
        // both last name and gender stay as they are.
        if (txtAGName[1]->text().isEmpty() && cboTitle[1]->currentText() == QLatin1String("Mrs.")) {
            const QString last = trimBlanks(txtGName[1]->text());
            txtAGName[1]->setText(last);
            GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GLName, last);
            GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::Gender, QStringLiteral("F"));
            m_partner->GLName = last;
            m_partner->Gender = QStringLiteral("F");
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// A partner's suffix is stored only when a partner row exists; unlike a title or gender, it does
// not create one. The head's suffix is part of the placeholder, hence the refresh.
bool frmGuests::saveSuffix(int index)
{
    if (!m_save->isChanged(cboSuffix[index]) || !m_head)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        const QString suffix = trimBlanks(cboSuffix[index]->currentText());
        if (index == 0) {
            GuestsStore::setPersonColumn(c, m_head->GuestID, PersonColumn::GSuffix, suffix);
            m_head->GSuffix = suffix;
            refreshPlaceholder();
        } else if (m_partner) {
            GuestsStore::setPersonColumn(c, m_partner->GuestID, PersonColumn::GSuffix, suffix);
            m_partner->GSuffix = suffix;
        }
        refillList(m_currentGroupId);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// No placeholder refresh follows a change of the head's gender, because placeholderFromScreen uses
// only title, names and suffix.
bool frmGuests::saveGender(int index)
{
    if (!m_save->isChanged(cboGender[index]) || !m_head)
        return true;
    try {
        const QString gender = trimBlanks(cboGender[index]->currentText());
        if (index == 0) {
            GuestsStore::setPersonColumn(m_db->DBConnection(), m_head->GuestID, PersonColumn::Gender, gender);
            m_head->Gender = gender;
        } else {
            addPartnerRowIfMissing();
            GuestsStore::setPersonColumn(m_db->DBConnection(), m_partner->GuestID, PersonColumn::Gender, gender);
            m_partner->Gender = gender;
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveCity()
{
    if (!m_save->isChanged(cboCity) || !m_head)
        return true;
    try {
        const QString typed = cboCity->currentText();
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::City, trimBlanks(typed));
        // Comes after the write, so a city that could not be stored is not added to the choices.
        Module1::AddComboItemIfMissing(cboCity, typed);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// Does not ask m_save for a change: with a head loaded, each call writes the current text, exactly
// as it stands in the box.
bool frmGuests::saveState()
{
    if (!m_head)
        return true;
    try {
        const QString typed = cboState->currentText();
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::State, typed);
        Module1::AddComboItemIfMissing(cboState, typed);
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveOutOfTown()
{
    if (!m_head)
        return true;
    try {
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::OutOfTown,
                                        chkOutOfTown->isChecked());
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

bool frmGuests::saveCategory()
{
    if (!m_save->isChanged(cboCategory) || !m_head)
        return true;
    try {
        const QString category = trimBlanks(cboCategory->currentText());
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::Category, category);
        Module1::AddComboItemIfMissing(cboCategory, category);
        // The match is exact and case-sensitive, so "Work" and "work" count as two categories in
        // the filter box.
        if (cboShowCtgry->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            // Adding an item to a combo box can change its current index, for instance when it was
            // empty. Blocking signals until the end of this block keeps that from looking like a
            // choice made by the user.
            const QSignalBlocker quiet(cboShowCtgry);
            Module1::AddComboItemIfMissing(cboShowCtgry, category);
            // The position is looked up with the same flags as the test above, so the data lands
            // on the new entry and not on one differing only in case.
            cboShowCtgry->setItemData(cboShowCtgry->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// Index 0 is the multi-line street, 1 the postal code, and any other value the country. The street
// lives in its own widget, txtStreet, so txtGAddress[0] is not used here, and its text goes
// through streetForStorage instead of being trimmed.
bool frmGuests::saveStreet(int index)
{
    QWidget *box = index == 0 ? static_cast<QWidget *>(txtStreet) : txtGAddress[index];
    if (!m_save->isChanged(box) || !m_head)
        return true;
    try {
        Connection &c = m_db->DBConnection();
        if (index == 0)
            GuestsStore::setHouseholdColumn(c, m_currentGroupId, HouseholdColumn::Address,
                                            GuestsStore::streetForStorage(txtStreet->toPlainText()));
        else
            GuestsStore::setHouseholdColumn(c, m_currentGroupId,
                                            index == 1 ? HouseholdColumn::PostalCode : HouseholdColumn::Country,
                                            trimBlanks(txtGAddress[index]->text()));
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// Writes on each call while a head is loaded, without a change test. A blank box stores an empty
// text, which is how a number is removed.
bool frmGuests::saveHomePhone()
{
    if (!m_head)
        return true;
    try {
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::HPhone,
                                        trimBlanks(txtHPhone->text()));
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// Without a partner row the partner's Hebrew name is not stored, and none is created for it. The
// reference below is const, so the person is selected a second time for the assignment after the
// write.
bool frmGuests::saveHebrewName(int index)
{
    const std::optional<Households::Person> &person = index == 0 ? m_head : m_partner;
    if (!person)
        return true;
    try {
        const QString value = trimBlanks((index == 0 ? txtPHebrewName : txtSOHebrewName)->text());
        GuestsStore::setPersonColumn(m_db->DBConnection(), person->GuestID, PersonColumn::HebrewName, value);
        (index == 0 ? m_head : m_partner)->HebrewName = value;
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// Notes are not trimmed: blank lines at either end are kept, and only the line ends are converted.
bool frmGuests::saveNotes()
{
    if (!m_save->isChanged(txtGNotes) || !m_head)
        return true;
    try {
        GuestsStore::setHouseholdColumn(m_db->DBConnection(), m_currentGroupId, HouseholdColumn::Notes,
                                        guestNotesForStorage(txtGNotes->toPlainText()));
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// The box must be a QLineEdit, as the cast is unchecked, and column must be the integer value of a
// PersonColumn. A member id of 0 means there is no row to write to.
bool frmGuests::saveMemberField(QWidget *box, int column)
{
    if (!m_save->isChanged(box) || m_currentMemberId == 0)
        return true;
    try {
        const QString value = trimBlanks(static_cast<QLineEdit *>(box)->text());
        const auto col = PersonColumn(column);
        GuestsStore::setPersonColumn(m_db->DBConnection(), m_currentMemberId, col, value);
        // Brings the loaded copy of the member in line with the row just written. A column outside
        // these six is still stored but not mirrored, so a new member field needs its own case
        // here.
        for (Households::Person &p : m_members) {
            if (p.GuestID != m_currentMemberId)
                continue;
            switch (col) {
            case PersonColumn::WPhone: p.WPhone = value; break;
            case PersonColumn::BMPhone: p.BMPhone = value; break;
            case PersonColumn::PMPhone: p.PMPhone = value; break;
            case PersonColumn::FPhone: p.FPhone = value; break;
            case PersonColumn::PersonalEMail: p.PersonalEMail = value; break;
            case PersonColumn::BusinessEMail: p.BusinessEMail = value; break;
            default: break;
            }
        }
    } catch (const std::exception &error) {
        reportError(error);
    }
    return true;
}

// Checks run in a fixed order: readable text, then not in the future, then storing. Unlike the
// steps that write plain columns, a database failure here also returns false.
bool frmGuests::saveBirthday(int index)
{
    std::optional<Households::Person> &person = index == 0 ? m_head : m_partner;
    // The "Guest Of" placeholder has no birthday: its field stays empty and disabled.
    if (!person || m_currentGroupId == 0 || (index == 1 && person->GuestOf))
        return true;
    DateField *field = dtmBirthday[index];
    if (!field->hasValidText())
        return refuseInvalidDate(field);
    const QDate typed = field->date();
    if (refuseFutureDate(NextOccurrence::YearlyKind::Birthday, typed))
        return false;
    // An unchanged date causes no write. Birthday is updated only after storing has succeeded, so
    // after a failure the dates still differ and the next call tries again.
    if (typed != person->Birthday) {
        const std::optional<NextOccurrence::StoredBirthday> stored = saveNextBirthday(person->GuestID, typed);
        if (!stored)
            return false;
        person->Birthday = typed;
        // The age comes from the stored result, and the box is emptied when there is none.
        lngAge[index]->setText(stored->age ? LocaleText::number(*stored->age) : QString());
    }
    // The date as the screen writes dates, whatever form it was typed in.
    if (field->text() != DateField::format(typed, field->displayFormat()))
        field->setDate(typed);
    return true;
}

// A typed text that names no date stays in its field, for the user to mend.
bool frmGuests::refuseInvalidDate(const DateField *field)
{
    // Always false, so that a save step can return this call's result directly.
    Notices::inform(field->refusalMessage(), Prompts::Icon::Warning);
    return false;
}

// A birthday or an anniversary still to come is told and stays in its field, for the user to mend.
bool frmGuests::refuseFutureDate(NextOccurrence::YearlyKind kind, const QDate &date)
{
    // Here true means refused, the opposite of the save steps' results, so callers answer it with
    // false. Today's date is taken from Clock, not directly from the system.
    const std::optional<QString> refusal = NextOccurrence::futureDateRefusal(kind, date, Clock::current().today());
    if (refusal)
        Notices::inform(*refusal, Prompts::Icon::Warning);
    return refusal.has_value();
}

// Follows the order of saveBirthday, but the date belongs to the household: it is compared with
// m_anniversary, stored under the group id, and has no age to show.
bool frmGuests::saveAnniversary()
{
    if (!m_head || m_currentGroupId == 0)
        return true;
    if (!dtmAnniversary->hasValidText())
        return refuseInvalidDate(dtmAnniversary);
    const QDate typed = dtmAnniversary->date();
    if (refuseFutureDate(NextOccurrence::YearlyKind::Anniversary, typed))
        return false;
    if (typed != m_anniversary) {
        // Only success or failure matters here. Returning early leaves m_anniversary at the old
        // date, so the next call attempts the write again.
        if (!saveNextAnniversary(m_currentGroupId, typed))
            return false;
        m_anniversary = typed;
    }
    // Runs for an unchanged date too, since the same day may have been retyped in another form.
    // The comparison avoids setting a field that already reads correctly.
    if (dtmAnniversary->text() != DateField::format(typed, dtmAnniversary->displayFormat()))
        dtmAnniversary->setDate(typed);
    return true;
}
