/*
 * Registers one object as the program-wide context and answers its questions from memory, the
 * settings store or the database. Construction publishes the object to three places, and
 * destruction withdraws it from those that still point to it. Database reads run through two
 * helpers: one fails when there is no row, the other leaves a zero id so that a later call asks
 * again. The conversion helpers turn a field into a number or text and throw DbError for Null.
 */
#include "app/model/currentcontext.h"

#include "app/model/appsettings.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"

#include <limits>

namespace {

CurrentContext *theInstance = nullptr;

[[noreturn]] void invalidUseOfNull()
{
    throw DbError(DbError::Kind::General, QStringLiteral("Invalid use of Null"));
}

// Text that reads as a number is accepted: "12" gives 12, while "abc" is a type mismatch.
qint32 contextInt32(const QVariant &value)
{
    if (value.isNull())
        invalidUseOfNull();
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok)
        throw DbError(DbError::Kind::General, QStringLiteral("Type mismatch"));
    // The range is checked in 64 bits before narrowing: 2147483647 passes, 2147483648 throws
    // instead of wrapping to a negative id.
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        throw DbError(DbError::Kind::General, QStringLiteral("Overflow"));
    return qint32(number);
}

QString toText(const QVariant &value)
{
    if (value.isNull())
        invalidUseOfNull();
    return value.toString();
}

} // namespace

CurrentContext::CurrentContext()
{
    theInstance = this;
    NamesContext::install(this);
    // The provider holds this object and not a path, so a folder set later is what it returns from
    // then on. The destructor has to take it away before the object is gone.
    CDBConnection::setDataFolderProvider([this] { return AppDataPath(); });
}

CurrentContext::~CurrentContext()
{
    // If a newer context has registered itself meanwhile, destroying this one must not clear the
    // newer one's registrations. The names context is compared separately because it can be
    // installed on its own.
    if (theInstance == this) {
        theInstance = nullptr;
        CDBConnection::setDataFolderProvider({});
    }
    if (NamesContext::current() == this) {
        NamesContext::install(nullptr);
    }
}

CurrentContext *CurrentContext::instance()
{
    return theInstance;
}

QString CurrentContext::AppDataPath()
{
    if (m_appDataPath.isEmpty())
        m_appDataPath = AppSettings::dataFolder();
    return m_appDataPath;
}

Settings::Saved CurrentContext::setAppDataPath(const QString &Value)
{
    // The member changes first, so the new folder is in use for this run whatever the result of
    // writing the setting.
    m_appDataPath = Value;
    return Settings::setText(Settings::Keys::dataPath, Value);
}

QString CurrentContext::databaseFilePath()
{
    // The held folder may or may not end in a separator; dropping it first gives one slash either
    // way.
    return AppSettings::withoutTrailingSeparator(AppDataPath()) + QLatin1Char('/')
           + QLatin1String(CDBConnection::databaseFileName);
}

void CurrentContext::initialiseAtLoad(const QString &programFolder)
{
    m_helpFileName = AppSettings::withoutTrailingSeparator(programFolder) + QStringLiteral("/Kelvora.chm");
    m_dbName = QStringLiteral("KelvoraDB.MDB");
    m_eventTypeEnum = ListKind::Events;
    m_groupLabelConfig = 0;
    m_groupSeparator.clear();
    m_groupShowChildNameAs.clear();
}

QVariant CurrentContext::firstValue(const QString &sql, const QVariantList &params)
{
    CDBConnection db;
    const Recordset rows = db.DBConnection().query(sql, params);
    return rows.value(0); // no row: the no-current-row error
}

qint32 CurrentContext::lookUpOnce(qint32 &member, const QString &sql, const QVariantList &params)
{
    // Zero means not found yet, so a found id is returned without opening a connection.
    if (member != 0)
        return member;
    CDBConnection db;
    const Recordset rows = db.DBConnection().query(sql, params);
    // No row leaves the member at zero without an error, but a Null id in a found row throws.
    if (!rows.isEmpty())
        member = contextInt32(rows.at(0, 0));
    return member;
}

qint32 CurrentContext::BudgetBusinessID()
{
    // Flags are matched as -1, the stored form of true; a row holding 1 would not be found.
    return lookUpOnce(m_budgetBusinessId, QStringLiteral("SELECT BusinessID FROM Businesses WHERE IsBudget = -1"));
}

qint32 CurrentContext::ActualBusinessID()
{
    return lookUpOnce(m_actualBusinessId, QStringLiteral("SELECT BusinessID FROM Businesses WHERE IsActual = -1"));
}

qint32 CurrentContext::GreetingCardEventTypeID()
{
    return lookUpOnce(m_greetingCardEventTypeId,
                      QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE IsGreetingCard = -1"));
}

qint32 CurrentContext::GreetingCardPartyID()
{
    // Checked here as well as in lookUpOnce, so that a known party id does not cost a lookup of
    // the event type.
    if (m_greetingCardPartyId != 0)
        return m_greetingCardPartyId;
    const qint32 eventType = GreetingCardEventTypeID();
    return lookUpOnce(m_greetingCardPartyId, QStringLiteral("SELECT PartyID FROM Parties WHERE EventTypeID = ?"),
                      {eventType});
}

qint32 CurrentContext::HolidayCardEventTypeID()
{
    return lookUpOnce(m_holidayCardEventTypeId,
                      QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE IsHolidayCard = -1"));
}

qint32 CurrentContext::FamilyAndFriendsEventTypeID()
{
    return lookUpOnce(m_familyAndFriendsEventTypeId,
                      QStringLiteral("SELECT EventTypeID FROM EventTypes WHERE IsFamilyAndFriends = -1"));
}

qint32 CurrentContext::FamilyAndFriendsPartyID()
{
    if (m_familyAndFriendsPartyId != 0)
        return m_familyAndFriendsPartyId;
    const qint32 eventType = FamilyAndFriendsEventTypeID();
    return lookUpOnce(m_familyAndFriendsPartyId, QStringLiteral("SELECT PartyID FROM Parties WHERE EventTypeID = ?"),
                      {eventType});
}

qint32 CurrentContext::GetEventTypeIDForPartyID(qint32 PartyID)
{
    return contextInt32(firstValue(QStringLiteral("SELECT EventTypeID FROM Parties WHERE PartyID = ?"), {PartyID}));
}

qint32 CurrentContext::GroupLabelConfig()
{
    // The member is assigned only after the read and conversion succeed, so a failure keeps the
    // last good value.
    m_groupLabelConfig = contextInt32(firstValue(QStringLiteral("SELECT LabelConfig FROM DBInfo")));
    return m_groupLabelConfig;
}

QString CurrentContext::GroupSeparator()
{
    m_groupSeparator = toText(firstValue(QStringLiteral("SELECT Separator FROM DBInfo")));
    return m_groupSeparator;
}

QString CurrentContext::GroupShowChildNameAs()
{
    m_groupShowChildNameAs = toText(firstValue(QStringLiteral("SELECT ShowChildNamesAs FROM DBInfo")));
    return m_groupShowChildNameAs;
}
