// The invitation grid and the RSVP list order households as the user's language sorts names.

#include "events/eventsfixture.h"

#include "invitations/invitationstore.h"
#include "invitations/rsvpstore.h"
#include "support/languageorder.h"

#include <QTest>

class InvitationOrderTest : public QObject
{
    Q_OBJECT
private slots:
    void householdsInTheLanguagesOrder_data()
    {
        addLanguageOrderRows("lastNames");
    }
    // Whatever order the households were entered in.
    void householdsInTheLanguagesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, lastNames);
        const DefaultLocale language(locale);
        EventsDb db;
        const qint32 partyId = db.party(QStringLiteral("Bar Mitzvah"));
        for (auto name = lastNames.crbegin(); name != lastNames.crend(); ++name)
            db.invite(partyId, db.person(db.household(), 0, QString(), QStringLiteral("Ann"), *name), true);

        QStringList rsvpTexts;
        for (const RsvpStore::HouseholdEntry &entry : RsvpStore::households(db.c, partyId, QString()))
            rsvpTexts << entry.text;
        QStringList expected;
        for (const QString &name : std::as_const(lastNames))
            expected << name + QStringLiteral(", Ann");
        QCOMPARE(rsvpTexts, expected);

        QStringList gridNames;
        for (const InvitationStore::Household &household : InvitationStore::households(db.c, partyId, InvitationStore::allCategories()))
            gridNames << household.lastName;
        QCOMPARE(gridNames, lastNames);
    }
};

QObject *createInvitationOrderTest()
{
    return new InvitationOrderTest;
}

#include "tst_invitationorder.moc"
