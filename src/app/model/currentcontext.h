#pragma once

#include "names/namescontext.h"
#include "platform/listkind.h"
#include "platform/modelapi.h"
#include "platform/settings.h"
#include "platform/module3.h"

#include <QString>
#include <QVariant>

KELVORA_MODEL_API_BEGIN

// The program's current context, kept by the main window: the event, event type and holiday-card
// list the user works on, the kind of list the envelope and label screens open on, the data
// folder, the display formats, the ids of the special rows that the database marks by flags, and
// the household label settings of DBInfo. The main window holds (or derives from) one; screens
// reach it through instance(). Nothing here is saved: every start begins afresh.
//
// Database reads open a connection of their own and let any DbError pass to the caller.
class CurrentContext : public NamesContext
{
public:
    // Becomes instance(), the names builders' context and the data-folder provider of every
    // CDBConnection.
    CurrentContext();
    ~CurrentContext() override;
    CurrentContext(const CurrentContext &) = delete;
    CurrentContext &operator=(const CurrentContext &) = delete;

    // The context of the running program (null before the main window exists).
    static CurrentContext *instance();

    // The data folder: the settings store's "Options/DataPath" with one trailing separator dropped,
    // read on first use and again while it is empty.
    QString AppDataPath();
    // Holds the folder unchanged (a trailing separator stays) and writes it to the settings store.
    Settings::Saved setAppDataPath(const QString &Value);
    // The database file in the data folder, named by the file's own name (not by DBName).
    QString databaseFilePath();

    // Set once by the main window's load.
    const QString &HelpFileName() const { return m_helpFileName; }
    const QString &DBName() const { return m_dbName; }
    void setHelpFileName(const QString &value) { m_helpFileName = value; }
    void setDBName(const QString &value) { m_dbName = value; }
    // What the main window's load sets before anything else: the help file in the program's folder,
    // DBName "KelvoraDB.MDB", the events list kind and empty household label settings.
    void initialiseAtLoad(const QString &programFolder);

    // Values that screens set and read; setters store the value unchanged.
    qint32 EventID() const { return m_eventId; }
    void setEventID(qint32 Value) { m_eventId = Value; }
    const QString &CurrentParty() const { return m_currentParty; }
    void setCurrentParty(const QString &Value) { m_currentParty = Value; }
    qint32 EventTypeID() const { return m_eventTypeId; }
    void setEventTypeID(qint32 EventTypeID) { m_eventTypeId = EventTypeID; }
    // The kind of list last chosen (a ListKind; 0 before the main window's load).
    qint32 EventTypeEnum() const { return m_eventTypeEnum; }
    void setEventTypeEnum(qint32 Value) { m_eventTypeEnum = Value; }
    qint32 CurrentHolidayCardID() const { return m_currentHolidayCardId; }
    void setCurrentHolidayCardID(qint32 Value) { m_currentHolidayCardId = Value; }

    // Display formats, derived once when the main window loads.
    const QString &DateFormat() const { return m_formats.dateFormat; }
    const QString &TimeFormat() const { return m_formats.timeFormat; }
    const QString &GridTimeFormat() const { return m_formats.gridTimeFormat; }
    void setFormats(const Module3::DateTimeFormats &formats) { m_formats = formats; }

    // Ids of the special rows, found by their flags on first use and then kept; 0 while no row
    // matches (the database is asked again at the next request).
    qint32 BudgetBusinessID();
    qint32 ActualBusinessID();
    qint32 GreetingCardEventTypeID();
    qint32 GreetingCardPartyID();
    qint32 HolidayCardEventTypeID();
    qint32 FamilyAndFriendsEventTypeID();
    qint32 FamilyAndFriendsPartyID() override;

    // The event type of a party, read at every call. A party that does not exist raises the
    // database's no-current-row error.
    qint32 GetEventTypeIDForPartyID(qint32 PartyID);

    // Household label settings, read from DBInfo at every call; the last value read is kept.
    qint32 GroupLabelConfig() override;
    QString GroupSeparator() override;
    QString GroupShowChildNameAs() override;

private:
    qint32 lookUpOnce(qint32 &member, const QString &sql, const QVariantList &params = {});
    QVariant firstValue(const QString &sql, const QVariantList &params = {});

    QString m_appDataPath;
    QString m_helpFileName;
    QString m_dbName;
    qint32 m_eventId = 0;
    QString m_currentParty;
    qint32 m_eventTypeId = 0;
    qint32 m_eventTypeEnum = 0;
    qint32 m_currentHolidayCardId = 0;
    Module3::DateTimeFormats m_formats;
    qint32 m_budgetBusinessId = 0;
    qint32 m_actualBusinessId = 0;
    qint32 m_greetingCardEventTypeId = 0;
    qint32 m_greetingCardPartyId = 0;
    qint32 m_holidayCardEventTypeId = 0;
    qint32 m_familyAndFriendsEventTypeId = 0;
    qint32 m_familyAndFriendsPartyId = 0;
    qint32 m_groupLabelConfig = 0;
    QString m_groupSeparator;
    QString m_groupShowChildNameAs;
};

KELVORA_MODEL_API_END
