#include "widgets/qtprivatenames.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QToolBox>
#include <QToolButton>

namespace QtPrivateNames {

QList<QAbstractButton *> toolBoxPageHeadings(const QToolBox &pages)
{
    return pages.findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"), Qt::FindDirectChildrenOnly);
}

QToolButton *calendarYearButton(const QCalendarWidget &calendar)
{
    return calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
}

bool isComboBoxPopup(const QObject *object)
{
    return object && qstrcmp(object->metaObject()->className(), "QComboBoxPrivateContainer") == 0;
}

} // namespace QtPrivateNames
