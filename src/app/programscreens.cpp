#include "app/programscreens.h"

#include "contacts/contactsscreens.h"
#include "contacts/importscreen.h"
#include "mailing/mailingscreens.h"

void registerProgramScreens()
{
    registerContactsScreens();
    registerImportScreen();
    registerMailingScreens();
}
