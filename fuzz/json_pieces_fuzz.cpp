// The JSON reader on arbitrary bytes cut into small pieces, and read ahead
// as the bytes arrive in steps: whatever the pieces and the steps, the
// outcome must be the one of reading the bytes in one go, the decoder's
// message or every token with its marks, and the plans of objects whose
// names repeat.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lib/json/tokens.h"

namespace {

// All that a reading tells, as text.
std::string Outcome(sn::JsonTokens& tokens, sn::Status read) {
  if (!read) return "error: " + read.error().message;
  std::string seen;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    seen += std::to_string(tokens.Start(i) - tokens.text().data());
    if (tokens.Kind(i) == '"' || tokens.Kind(i) == '-' ||
        (tokens.Kind(i) >= '0' && tokens.Kind(i) <= '9')) {
      seen += tokens.Verbatim(i) ? "v" : "e";
      seen += tokens.Scalar(i);
    }
    if (const sn::JsonTokens::Repeating* object = tokens.Repeats(i)) {
      seen += "{repeats " + std::to_string(object->end);
      for (const sn::JsonTokens::Member& member : tokens.Members(*object)) {
        seen += " " + std::to_string(member.name) + ":" + std::to_string(member.value);
      }
      seen += "}";
    }
    seen += ' ';
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the size of the pieces and of the steps.
  const std::size_t piece = 16 + data[0] % 128;
  const std::size_t step = 1 + data[1] % 200;
  const auto accept =
      data[0] & 0x80 ? sn::JsonTopLevel::kObjectOrNull : sn::JsonTopLevel::kAnyValue;
  std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  input.append(simdjson::SIMDJSON_PADDING, ' ');
  const std::string_view text = std::string_view(input).substr(0, size - 2);

  sn::JsonTokens whole;
  const std::string expected = Outcome(whole, whole.Read(text, accept));

  sn::JsonTokens pieces(piece);
  if (Outcome(pieces, pieces.Read(text, accept)) != expected) std::abort();

  // Arriving: each prefix in a buffer of its own, so that it moves, with
  // padding that must not matter.
  sn::JsonTokens ahead(piece);
  ahead.Begin(accept);
  for (std::size_t end = step; end < text.size(); end += step) {
    std::string prefix(text.substr(0, end));
    prefix.append(simdjson::SIMDJSON_PADDING, '"');
    ahead.Arrived(std::string_view(prefix).substr(0, end), text.size());
  }
  if (Outcome(ahead, ahead.Read(text, accept)) != expected) std::abort();
  return 0;
}
