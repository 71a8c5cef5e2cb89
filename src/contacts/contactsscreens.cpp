/*
 * Registers a factory that makes a new frmGuests per call.
 */
#include "contacts/contactsscreens.h"

#include "contacts/frmguests.h"

void registerContactsScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmGuests"), [] { return new frmGuests; });
}
