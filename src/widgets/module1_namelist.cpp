#include "widgets/module1_namelist.h"

#include "names/module1_names.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "widgets/notices.h"

#include <QListWidget>

namespace Module1 {

void GetAdultNames(QListWidget &list, Connection &connection, qint32 partyId, const QString &category, bool isMyFamily)
{
    Q_UNUSED(partyId)
    try {
        const QList<AdultName> names = AdultNames(connection, category, isMyFamily);
        list.clear();
        for (const AdultName &name : names) {
            auto *item = new QListWidgetItem(name.text);
            item->setData(Qt::UserRole, name.groupId);
            list.addItem(item);
        }
    } catch (const DbError &error) {
        Notices::tellFailure(QStringLiteral("An Unexpected Error has occurred at in GetAdultNames: \n") + error.numberedText(),
                             Prompts::Icon::Warning);
    }
}

} // namespace Module1
