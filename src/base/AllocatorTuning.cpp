#include "base/AllocatorTuning.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cw::base {

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Setting either value also stops glibc from moving the mapping threshold by itself.
    constexpr int kMappedAbove = 4 * 1024 * 1024;
    constexpr int kReturnedAbove = 16 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMappedAbove);
    mallopt(M_TRIM_THRESHOLD, kReturnedAbove);
#endif
}

}  // namespace cw::base
