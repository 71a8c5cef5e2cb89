#pragma once

#include "platform/modelapi.h"

KELVORA_MODEL_API_BEGIN

// Long layouts (a report of thousands of pages held in memory while its PDF is written) make the C
// library's allocator hand freed memory back to the system and map it again at every page. This
// keeps freed memory for reuse instead: a larger top pad and trim threshold, and big blocks taken
// from the heap rather than mapped one by one. Safe to call more than once; does nothing where the
// allocator has no such settings.
namespace MemoryTuning {
void keepFreedMemoryForReuse();
} // namespace MemoryTuning

KELVORA_MODEL_API_END
