#pragma once

#include "platform/modelapi.h"

#include <functional>

KELVORA_MODEL_API_BEGIN

// Ends the whole program at once: no window's closing steps run and nothing is saved on the way
// out. Tests install a handler that records the request instead; the caller then simply returns.
namespace ProgramEnd {

using Handler = std::function<void(int exitCode)>;

// Ends the program with the exit code. Returns only when a test handler is installed.
void now(int exitCode);
// Installs a handler (an empty one restores the real ending).
void install(Handler handler);

} // namespace ProgramEnd

KELVORA_MODEL_API_END
