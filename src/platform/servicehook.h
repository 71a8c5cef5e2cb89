#pragma once

#include "platform/modelapi.h"

#include <QtGlobal>

KELVORA_MODEL_API_BEGIN

// The hook behind a replaceable service's current() and install() (the clock, the prompts, the
// shell, the printers, ...): the service in use is the one a test installed, else the program's
// own, built in or registered by a higher layer as it loads. A service keeps its hook in its own
// source file, so one hook serves however many libraries call it; the hook is constant-initialised,
// so a library that registers as it loads finds it ready.
template <typename Service>
class ServiceHook
{
public:
    constexpr ServiceHook() = default;
    constexpr explicit ServiceHook(Service &own) : m_own(&own) {}

    Service &current() const
    {
        if (m_installed)
            return *m_installed;
        Q_ASSERT_X(m_own, "ServiceHook::current", "the program's own service is not registered");
        return *m_own;
    }
    void install(Service *service) { m_installed = service; } // not owned; nullptr restores the own
    void setOwn(Service *own) { m_own = own; }                 // not owned

private:
    Service *m_installed = nullptr;
    Service *m_own = nullptr;
};

KELVORA_MODEL_API_END
