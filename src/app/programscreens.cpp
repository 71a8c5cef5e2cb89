#include "app/programscreens.h"

#include "mailing/mailingscreens.h"

void registerProgramScreens()
{
    registerMailingScreens();
}
