// The JSON reader on arbitrary bytes cut into small pieces, and read ahead
// as the bytes arrive in steps: whatever the pieces and the steps, the
// outcome must be the one of reading the bytes in one go, the decoder's
// message or every token with its marks, and the plans of objects whose
// names repeat. A reading that only checks must refuse the same documents
// with the same message, and find the same tokens and the same plan of the
// top-level object.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lib/json/tokens.h"

namespace {

// All that a reading tells, as text; checked only, no marks and the plan of
// the top-level object alone.
std::string Outcome(sn::JsonTokens& tokens, sn::Status read,
                    sn::JsonReading reading = sn::JsonReading::kForPrinting) {
  if (!read) return "error: " + read.error().message;
  const bool printing = reading == sn::JsonReading::kForPrinting;
  std::string seen;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    seen += std::to_string(tokens.Start(i) - tokens.text().data());
    if (tokens.Kind(i) == '"' || tokens.Kind(i) == '-' ||
        (tokens.Kind(i) >= '0' && tokens.Kind(i) <= '9')) {
      if (printing) seen += tokens.Verbatim(i) ? "v" : "e";
      seen += tokens.Scalar(i);
    }
    if (const sn::JsonTokens::Repeating* object =
            printing || i == 0 ? tokens.Repeats(i) : nullptr) {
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

  const sn::JsonReading check = sn::JsonReading::kCheckOnly;
  const std::string expected_checked =
      expected.starts_with("error: ") ? expected : Outcome(whole, sn::Success(), check);
  sn::JsonTokens checked(piece);
  if (Outcome(checked, checked.Read(text, accept, check), check) != expected_checked) {
    std::abort();
  }
  for (std::size_t i = 0; i < checked.size(); ++i) {
    // Checked only, nothing is marked, and nothing but the top-level object planned.
    if (checked.Verbatim(i) || (i != 0 && checked.Repeats(i) != nullptr)) std::abort();
  }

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

  // Checked only while arriving, as the client reads an answer for raw, say.
  sn::JsonTokens checked_ahead(piece);
  checked_ahead.Begin(accept, check);
  for (std::size_t end = step; end < text.size(); end += step) {
    std::string prefix(text.substr(0, end));
    prefix.append(simdjson::SIMDJSON_PADDING, '"');
    checked_ahead.Arrived(std::string_view(prefix).substr(0, end), text.size());
  }
  if (Outcome(checked_ahead, checked_ahead.Read(text, accept, check), check) != expected_checked) {
    std::abort();
  }
  return 0;
}
