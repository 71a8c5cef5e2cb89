#include "app/model/programend.h"

#include <cstdio>
#include <cstdlib>

namespace ProgramEnd {

namespace {

Handler &installedEndHandler()
{
    static Handler handler;
    return handler;
}

} // namespace

void now(int exitCode)
{
    if (installedEndHandler()) {
        installedEndHandler()(exitCode);
        return;
    }
    // The database commits each change as it is made and the settings store writes each value at
    // once, so ending here loses nothing the user finished; a lock file left behind is recognised
    // as stale at the next start.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void install(Handler handler)
{
    installedEndHandler() = std::move(handler);
}

} // namespace ProgramEnd
