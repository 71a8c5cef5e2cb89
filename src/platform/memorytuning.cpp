/*
 * Raises three glibc malloc limits once per process, whichever thread calls first; setting them
 * also stops glibc from adjusting its mmap threshold by itself.
 */
#include "platform/memorytuning.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTuning {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    static std::once_flag tuned;
    std::call_once(tuned, [] {
        constexpr int megabyte = 1024 * 1024;
        mallopt(M_TOP_PAD, 64 * megabyte);
        mallopt(M_TRIM_THRESHOLD, 256 * megabyte);
        mallopt(M_MMAP_THRESHOLD, 32 * megabyte);
    });
#endif
}

} // namespace MemoryTuning
