/*
 * Runs the registration function of each screen module in turn, so that one call from outside
 * covers them all. A module takes part through its include and its call here; nothing is returned
 * or checked on the way.
 */
#include "programscreens.h"

#include "app/utilityscreens.h"
#include "budget/frmmasterbudget.h"
#include "contacts/contactsscreens.h"
#include "contacts/importscreen.h"
#include "events/frmevents.h"
#include "gifts_cards/frmgifts.h"
#include "home/frmoverview.h"
#include "invitations/frminvite.h"
#include "mailing/mailingscreens.h"
#include "report_ui/frmreports.h"
#include "stationery/frmstationery.h"

void registerProgramScreens()
{
    registerUtilityScreens();
    registerContactsScreens();
    registerImportScreen();
    registerMailingScreens();
    registerEventsScreens();
    registerBudgetScreens();
    registerHomeScreens();
    registerInvitationScreens();
    registerGiftsCardsScreens();
    registerReportScreens();
    registerStationeryScreens();
}
