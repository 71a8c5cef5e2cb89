/*
 * Builds and fills the occasions list for the screens that show it. A screen calls addTo once
 * while laying itself out, then passes the returned list to fill whenever it must be read again.
 * The current occasion comes from CurrentContext, while filter and order come from AppSettings.
 */
#include "gifts_cards/occasionslist.h"

#include "app/model/appsettings.h"
#include "app/model/currentcontext.h"
#include "gifts_cards/model/cardsstore.h"
#include "platform/clock.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

namespace OccasionsList {

QListWidget *addTo(QBoxLayout *layout, QWidget *parent)
{
    // Both widgets get the parent as owner, so the caller must not delete the returned list.
    auto *caption = new QLabel(QStringLiteral("Holiday Card Occasions:"), parent);
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("lstOccasions"));
    caption->setBuddy(list);
    layout->addWidget(caption);
    layout->addWidget(list, 1);
    return list;
}

bool fill(QListWidget *list, Connection &c, const std::function<void(const std::exception &)> &report)
{
    CurrentContext *context = CurrentContext::instance();
    QList<CardsStore::Occasion> occasions;
    try {
        occasions = CardsStore::occasions(c, context ? context->HolidayCardEventTypeID() : 0, AppSettings::hidePastHolidays(),
                                          AppSettings::sortHolidays(), Clock::current().now());
    } catch (const std::exception &error) {
        // The handler runs while the old entries still stand. Afterwards occasions is empty, so
        // the list is cleared and false returned.
        report(error);
    }
    const qint32 current = context ? context->CurrentHolidayCardID() : 0;
    const QSignalBlocker blocker(list);
    list->clear();
    int noted = 0;
    for (const CardsStore::Occasion &occasion : occasions) {
        auto *item = new QListWidgetItem(occasion.text);
        item->setData(Qt::UserRole, occasion.partyId);
        list->addItem(item);
        if (occasion.partyId == current)
            noted = list->count() - 1;
    }
    // The list stays within the keyboard's reach when it is empty, and says so to a screen reader.
    list->setAccessibleName(occasions.isEmpty() ? QStringLiteral("Holiday Card Occasions: none") : QStringLiteral("Holiday Card Occasions"));
    if (occasions.isEmpty())
        return false;
    list->setCurrentRow(noted);
    return true;
}

} // namespace OccasionsList
