#pragma once

namespace cw::base {

// Makes the C library's allocator keep freed memory for the next allocation instead of handing
// it back to the system at once. Packing a bank allocates and frees the same few hundred
// kilobytes for every item (libFLAC's encoder among them); given back after each item, they
// return as fresh pages that the kernel must fault in and zero, which cost a pack of many short
// samples about a sixth of its time. What is kept is bounded: blocks above a few megabytes are
// still mapped and unmapped on their own, and a thread's free memory beyond a limit is returned.
// Call once, early in main (cratewright-cli does); does nothing with an allocator it does not
// know.
void keepFreedMemoryForReuse();

}  // namespace cw::base
