#include "support/bridgekeycopies.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVORA_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVORA_LEAKS_CHECKED 1
#endif
#endif

#ifdef KELVORA_LEAKS_CHECKED

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include <sanitizer/lsan_interface.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

// The sanitizer allocator's interface (<sanitizer/allocator_interface.h>, which GCC does not ship).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, std::size_t),
                                              void (*freeHook)(const volatile void *));
int __sanitizer_get_ownership(const volatile void *block);
}

namespace {

// The blocks of a key event's size that the main thread allocates while the application's event
// filters take a key: the last few, for the bridge's copy is among the last the filters make (it
// takes the key once a copy is queued, and nothing runs after it).
std::atomic<bool> keyPassRecorded{false};
pthread_t keyPassThread; // the main thread's, set once before the hooks go in
std::array<const volatile void *, 16> keyPassBlocks{};
std::size_t keyPassBlockCount = 0;

void noteKeyPassAllocation(const volatile void *block, std::size_t size)
{
    if (size != sizeof(QKeyEvent) || !keyPassRecorded.load(std::memory_order_acquire) || !pthread_equal(pthread_self(), keyPassThread))
        return;
    keyPassBlocks[keyPassBlockCount++ % keyPassBlocks.size()] = block;
}

void noteKeyPassFree(const volatile void *) {}

bool keyPassHooksInstalled()
{
    static const bool installed = [] {
        keyPassThread = pthread_self();
        return __sanitizer_install_malloc_and_free_hooks(noteKeyPassAllocation, noteKeyPassFree) != 0;
    }();
    return installed;
}

const void *firstWordOf(const volatile void *block)
{
    const void *word = nullptr;
    std::memcpy(&word, const_cast<const void *>(block), sizeof word);
    return word;
}

// What a key event begins with: its class's table of virtual functions.
const void *keyEventBeginning()
{
    static const void *const beginning = [] {
        const QKeyEvent probe(QEvent::KeyPress, 0, Qt::NoModifier);
        return firstWordOf(&probe);
    }();
    return beginning;
}

void startKeyPass()
{
    keyPassBlockCount = 0;
    keyPassRecorded.store(true, std::memory_order_release);
}

// The key events of the pass just ended that are still allocated are the bridge's copies, waiting
// for the bus's answer (or a filter's key posted and not yet delivered, which its delivery frees):
// the leak checker is told that they are not leaked, freed or not later.
void endKeyPass()
{
    keyPassRecorded.store(false, std::memory_order_release);
    const std::size_t count = std::min(keyPassBlockCount, keyPassBlocks.size());
    for (std::size_t i = 0; i < count; ++i) {
        const volatile void *block = keyPassBlocks[i];
        if (__sanitizer_get_ownership(block) && firstWordOf(block) == keyEventBeginning())
            __lsan_ignore_object(const_cast<const void *>(block));
    }
    keyPassBlockCount = 0;
}

// In front of the application's event filters: a key as the window system sends it starts a pass
// through them, which ends with the next key, the next key's shortcut check (the work a shortcut
// does is the program's), another send or the end of the send.
class KeyPassWatch final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && event->spontaneous()) {
            endKeyPass();
            startKeyPass();
        } else if (type == QEvent::ShortcutOverride) {
            endKeyPass();
        }
        return false;
    }
};

QObject *keyPassWatch = nullptr;
int keySends = 0;

} // namespace

BridgeKeyCopies::BridgeKeyCopies()
{
    if (!QCoreApplication::instance() || !QAccessible::isActive() || !keyPassHooksInstalled())
        return;
    m_active = true;
    m_resumes = keyPassRecorded.load(std::memory_order_acquire); // a send within another's pass
    endKeyPass();
    if (!keyPassWatch)
        keyPassWatch = new KeyPassWatch;
    ++keySends;
    QCoreApplication::instance()->installEventFilter(keyPassWatch); // again in front
}

BridgeKeyCopies::~BridgeKeyCopies()
{
    if (!m_active)
        return;
    endKeyPass();
    if (m_resumes)
        startKeyPass();
    if (--keySends == 0) {
        delete keyPassWatch;
        keyPassWatch = nullptr;
    }
}

#else

BridgeKeyCopies::BridgeKeyCopies() = default;
BridgeKeyCopies::~BridgeKeyCopies() = default;

#endif

#undef KELVORA_LEAKS_CHECKED
