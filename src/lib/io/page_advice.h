// Fresh memory costs a page fault for every 4 KB first written, and page
// faults are dear, in virtual machines above all. Large buffers written from
// start to end are cheaper in huge pages, with their pages made ready by one
// call for many instead of one fault each.
#pragma once

#include <cstddef>

namespace sn {

// Advises the kernel to back the whole pages inside [start, start + bytes)
// with huge pages when there are enough of them to be worth it.
void AdviseHugePages(const void* start, std::size_t bytes);

// Makes the whole pages inside [start, start + bytes) ready to be written,
// so that writing them takes no page fault.
void PrepareToWrite(void* start, std::size_t bytes);

// Both are only advice: nothing changes where the system offers neither.

}  // namespace sn
