#include "app/utilityscreens.h"

#include "app/frmbackupandrestore.h"
#include "app/frmoptions.h"

void registerUtilityScreens()
{
    ChildScreens::setFactory(QStringLiteral("frmBackupAndRestore"), [] { return new frmBackupAndRestore; });
    ChildScreens::setFactory(QStringLiteral("frmOptions"), [] { return new frmOptions; });
}
