// Small documents are indexed one byte at a time instead of by simdjson's
// first stage: on arbitrary bytes the two must give the same outcome, and on
// success the same token positions.
#include <simdjson.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "lib/json/byte_index.h"
#include "lib/json/tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > sn::JsonTokens::kSmallBytes) return 0;
  // simdjson reads past the end, into padding.
  std::vector<std::uint8_t> padded(size + simdjson::SIMDJSON_PADDING, ' ');
  if (size != 0) std::memcpy(padded.data(), data, size);

  std::unique_ptr<simdjson::internal::dom_parser_implementation> library;
  if (simdjson::get_active_implementation()->create_dom_parser_implementation(
          std::max<std::size_t>(size, 64), sn::kMaxJsonDepth, library)) {
    std::abort();
  }
  const sn::JsonFault expected =
      sn::JsonFaultOf(library->stage1(padded.data(), size, simdjson::stage1_mode::regular));

  std::vector<std::uint32_t> positions(size);
  std::size_t count = 0;
  const sn::JsonFault got =
      sn::IndexByBytes(std::string_view(reinterpret_cast<const char*>(padded.data()), size),
                       positions.data(), count);
  if (got != expected) std::abort();
  if (got != sn::JsonFault::kNone) return 0;
  if (count != library->n_structural_indexes) std::abort();
  if (count != 0 && std::memcmp(positions.data(), library->structural_indexes.get(),
                                count * sizeof(std::uint32_t)) != 0) {
    std::abort();
  }
  return 0;
}
