/*
 * Rounds each range inward to whole pages and hands it to madvise: huge pages for ranges of at
 * least 4 MB, early population for writing; where a constant is not defined, the call does
 * nothing.
 */
#include "lib/io/page_advice.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace sn {
namespace {

// Calls advise over the whole pages inside [start, start + bytes), if any.
[[maybe_unused]] void AdvisePages(const void* start, std::size_t bytes, int advice) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, start 4097 and 10000 bytes give begin 8192 and end 12288, which is one
  // page.
  const auto begin = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

}  // namespace

void AdviseHugePages(const void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::size_t kWorthIt = std::size_t{4} << 20;
  if (bytes >= kWorthIt) AdvisePages(start, bytes, MADV_HUGEPAGE);
#else
  (void)start;
  (void)bytes;
#endif
}

void PrepareToWrite(void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  AdvisePages(start, bytes, MADV_POPULATE_WRITE);
#else
  (void)start;
  (void)bytes;
#endif
}

}  // namespace sn
