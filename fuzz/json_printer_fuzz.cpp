// The JSON printer on arbitrary bytes. It must accept exactly the documents
// that are JSON (judged by a reader of our own), and what it prints without
// colour must be JSON again with the same content, print the same a second
// time, print the same behind a byte-order mark, and equal the coloured
// output with its colour codes taken out.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "json_check.h"
#include "lib/json/printer.h"
#include "lib/json/tokens.h"

namespace {

struct Printed {
  bool ok = false;
  std::string text;
};

Printed Print(std::string input, sn::JsonTopLevel accept, bool color) {
  const sn::Result<sn::JsonDocument> document = sn::ReadJson(input, accept);
  if (!document) {
    if (document.error().message.empty()) std::abort();  // an error comes with its message
    return {};
  }
  std::ostringstream out;
  if (!sn::WriteJson(*document, out, color)) std::abort();  // a string stream
  return {true, out.str()};
}

// Colour is "ESC [ digits m" around pieces, and nothing else differs.
std::string WithoutColour(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && text.compare(i + 1, 1, "[") == 0) {
      const std::size_t end = text.find('m', i);
      if (end == std::string::npos) std::abort();
      i = end;
      continue;
    }
    plain.push_back(text[i]);
  }
  return plain;
}

bool IsObjectOrNull(const fuzzcheck::Value& value) {
  using Kind = fuzzcheck::Value::Kind;
  return value.kind == Kind::kObject || value.kind == Kind::kNull;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  const std::string_view unmarked = std::string_view(input).starts_with(kMark)
                                        ? std::string_view(input).substr(kMark.size())
                                        : std::string_view(input);
  const auto expected = fuzzcheck::Parse(unmarked, sn::kMaxJsonDepth);

  const Printed any = Print(input, sn::JsonTopLevel::kAnyValue, false);
  if (any.ok != expected.has_value()) std::abort();
  const Printed object = Print(input, sn::JsonTopLevel::kObjectOrNull, false);
  if (object.ok != (expected && IsObjectOrNull(*expected))) std::abort();
  if (object.ok && object.text != any.text) std::abort();
  if (!any.ok) return 0;

  if (any.text.empty() || any.text.back() != '\n') std::abort();
  const auto printed = fuzzcheck::Parse(any.text, sn::kMaxJsonDepth);
  if (!printed) std::abort();
  // Invalid UTF-8 comes out as U+FFFD, so only valid input can be compared.
  const bool valid_utf8 = simdjson::validate_utf8(input.data(), input.size());
  if (valid_utf8 && !fuzzcheck::SameContent(*expected, *printed)) {
    std::abort();
  }
  if (Print(any.text, sn::JsonTopLevel::kAnyValue, false).text != any.text) std::abort();
  if (unmarked.size() == input.size() &&
      Print(std::string(kMark) + input, sn::JsonTopLevel::kAnyValue, false).text != any.text) {
    std::abort();
  }

  const Printed coloured = Print(input, sn::JsonTopLevel::kAnyValue, true);
  if (!coloured.ok || WithoutColour(coloured.text) != any.text) std::abort();
  return 0;
}
