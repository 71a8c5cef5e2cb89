#include "contacts/importscreen.h"

#include "contacts/frmimport.h"

void registerImportScreen()
{
    ChildScreens::setFactory(QStringLiteral("frmImport"), [] { return new frmImport; });
}
