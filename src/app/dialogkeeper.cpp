#include "app/dialogkeeper.h"

#include "app/model/windowplacement.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Keeps each dialog within the available area of its screen, for a moment as it first shows and
// again whenever it changes size: a window manager may centre a tall dialog on its window so that
// its title bar lies above the screen (without moving the dialog's inside, so that no event tells
// it), a dialog made larger than the screen is made as small as its contents allow, and a dialog
// that grows (Qt's print dialog showing its options) is pulled back within the screen. Between
// those moments the user places it.
class KeeperFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isVisible())
            return false;
        // A move is the user's to make, but for one that takes the title bar above the work area,
        // where nobody can reach it: on a busy machine the manager may place a dialog again after
        // it was kept, once the watch is over. Such moves are followed only as long as the dialog
        // is watched at all, so that a manager that keeps placing it so is not fought for ever.
        if (type == QEvent::Move) {
            if (titleBarAboveWorkArea(*dialog))
                watchAgain(*dialog);
            return false;
        }
        watch(*dialog);
        return false;
    }

private:
    enum class Placing { Unframed, Stale, Moved, InPlace };
    enum class FrameReading { AsTold, Assumed };

    // A dialog's watch for the moment the window manager takes to place and frame it.
    class Watch final : public QTimer
    {
    public:
        using QTimer::QTimer;
        QDeadlineTimer until;
        QDeadlineTimer givenUp; // a manager that frames nothing, or keeps placing it outside, within it never will
        int staleReadings = 0;  // readings in a row whose frame did not hold the dialog
    };

    static void watch(QDialog &dialog)
    {
        auto *watching = dialog.findChild<Watch *>(QString(), Qt::FindDirectChildrenOnly);
        if (!watching) {
            watching = new Watch(&dialog);
            watching->setInterval(50);
            connect(watching, &QTimer::timeout, &dialog, [&dialog, watching] {
                // On a busy machine the manager may frame the dialog late, or place it again after
                // it was kept: the moment counts from the last time it was found in place.
                // Qt may keep a frame read while the manager reparented the dialog (narrower than the
                // dialog) until the dialog next moves: after a while the frame a manager usually
                // draws stands in for it, and the move the keeping makes gets the real one read.
                Placing placing = keepWithinScreen(dialog, FrameReading::AsTold);
                watching->staleReadings = placing == Placing::Stale ? watching->staleReadings + 1 : 0;
                if (watching->staleReadings > staleReadingsTrusted)
                    placing = keepWithinScreen(dialog, FrameReading::Assumed);
                if (placing != Placing::InPlace) {
                    if (!watching->givenUp.hasExpired())
                        watching->until = QDeadlineTimer(placingTime);
                } else {
                    regainRoundedOffPixel(dialog);
                }
                if (watching->until.hasExpired() || !dialog.isVisible())
                    watching->stop();
            });
        }
        watching->until = QDeadlineTimer(placingTime);
        watching->givenUp = QDeadlineTimer(givingUpTime);
        if (!watching->isActive())
            watching->start();
        if (keepWithinScreen(dialog, FrameReading::AsTold) == Placing::InPlace)
            regainRoundedOffPixel(dialog);
    }

    static bool titleBarAboveWorkArea(const QDialog &dialog)
    {
        if (!dialog.screen() || dialog.windowFlags().testFlag(Qt::FramelessWindowHint))
            return false;
        QMargins frame = DialogKeeper::frameOf(dialog);
        if (frame.isNull())
            frame = DialogKeeper::assumedFrame(dialog);
        return dialog.geometry().top() - frame.top() < dialog.screen()->availableGeometry().top();
    }

    // Starts the watch again for the moment a manager takes, within the time the dialog is watched.
    static void watchAgain(QDialog &dialog)
    {
        auto *watching = dialog.findChild<Watch *>(QString(), Qt::FindDirectChildrenOnly);
        if (!watching || watching->givenUp.hasExpired())
            return;
        watching->until = QDeadlineTimer(placingTime);
        if (!watching->isActive())
            watching->start();
    }

    // The least size the dialog's contents are laid out for.
    static QSize leastSize(const QDialog &dialog)
    {
        QSize least = dialog.minimumSize();
        if (const QLayout *layout = dialog.layout(); layout && layout->sizeConstraint() != QLayout::SetNoConstraint)
            least = least.expandedTo(layout->totalMinimumSize());
        return least;
    }

    // At a scale that is not whole, Qt turns a window's size into the screen's pixels from its
    // corners but reads it back from the count of pixels: a dialog asked for 225 at 2.5 gets 561 of
    // the screen's pixels and reads 224, a pixel less than its contents are laid out for, and the
    // last letter of its widest caption is cut. Asked for a pixel more it comes back at its size.
    static void regainRoundedOffPixel(QDialog &dialog)
    {
        const qreal scale = dialog.devicePixelRatioF();
        if (scale == std::floor(scale))
            return;
        const QSize least = leastSize(dialog);
        const QRect inside = dialog.geometry();
        const int narrower = least.width() - inside.width();
        const int lower = least.height() - inside.height();
        // More than a pixel short is not the rounding's (the keeper made it smaller to fit the screen).
        if (std::max(narrower, lower) != 1)
            return;
        const QSize asked = inside.size() + QSize(narrower == 1 ? 2 : 0, lower == 1 ? 2 : 0);
        const QRect grown(inside.topLeft(), asked);
        const QMargins frame = DialogKeeper::frameOf(dialog);
        if (WindowPlacement::keptWithin(dialog.screen()->availableGeometry(), frame, grown, scale) != grown)
            return;
        dialog.setMaximumSize(dialog.maximumSize().expandedTo(asked));
        dialog.resize(asked);
    }

    static Placing keepWithinScreen(QDialog &dialog, FrameReading reading)
    {
        if (!dialog.isVisible() || !dialog.screen())
            return Placing::InPlace;
        const QRect inside = dialog.geometry();
        const QMargins frame =
            reading == FrameReading::Assumed ? DialogKeeper::assumedFrame(dialog) : DialogKeeper::frameOf(dialog);
        if (frame.isNull() && QGuiApplication::platformName() != QLatin1String("offscreen")
            && !dialog.windowFlags().testFlag(Qt::FramelessWindowHint))
            return dialog.frameGeometry() != inside ? Placing::Stale : Placing::Unframed;
        const QRect kept = WindowPlacement::keptWithin(dialog.screen()->availableGeometry(), frame, inside, dialog.devicePixelRatioF());
        if (kept == inside)
            return Placing::InPlace;
        dialog.setGeometry(kept);
        // A dialog that cannot be made smaller than it is stays as it is: nothing more can be done.
        return dialog.geometry() == inside ? Placing::InPlace : Placing::Moved;
    }

    static constexpr int placingTime = 1500; // milliseconds in which the window manager places a dialog
    static constexpr int givingUpTime = 30000; // milliseconds after which a dialog is left as it is
    static constexpr int staleReadingsTrusted = 20; // a second of readings: the manager may still be framing it
};

} // namespace

namespace DialogKeeper {

void keepDialogsOnScreen(QObject &owner)
{
    qApp->installEventFilter(new KeeperFilter(&owner));
}

QMargins frameOf(const QWidget &window)
{
    const QRect outside = window.frameGeometry();
    const QRect inside = window.geometry();
    // Read while the manager reparents the window, or just after it was resized, the frame may not
    // hold the inside yet: it is not known then.
    if (!outside.contains(inside))
        return {};
    return {inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
            outside.bottom() - inside.bottom()};
}

QMargins assumedFrame(const QWidget &window)
{
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {border, title + border, border, border};
}

} // namespace DialogKeeper
