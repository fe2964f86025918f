// The coloured, indented JSON printer through which every answer reaches the user.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "base/result.h"

namespace sn {

class JsonTokens;

// Decided once per process: off when NO_COLOR is set and not empty, TERM is
// "dumb", or standard output is not a terminal.
bool ColorEnabled();

// What a caller accepts at the top level of a document.
enum class JsonTopLevel { kAnyValue, kObjectOrNull };

// A document proven to be one JSON value of a kind the reader accepts,
// indexed for printing. It borrows the text it was read from, padded in
// place, and gives that text back as it was when it goes.
class JsonDocument {
 public:
  JsonDocument(JsonDocument&& other) noexcept;
  JsonDocument& operator=(JsonDocument&&) = delete;
  ~JsonDocument();

 private:
  friend Result<JsonDocument> ReadJson(std::string& json, JsonTopLevel accept);
  friend Status WriteJson(const JsonDocument& document, std::ostream& out, bool color);

  JsonDocument(std::string& json, std::unique_ptr<JsonTokens> tokens);

  std::string* json_;  // none once moved from
  std::unique_ptr<JsonTokens> tokens_;
};

// Decodes json whole, so that nothing is ever printed of a document that
// turns out broken further on. An Error with the decoder's message when json
// is not one JSON value, or its top level is of a kind accept refuses. A
// UTF-8 byte-order mark at the start is skipped; invalid UTF-8 is replaced by
// U+FFFD in place. json is also padded in place (capacity grown when short)
// so that the decoder needs no copy; the padding goes with the document, and
// json must not change while the document lives.
[[nodiscard]] Result<JsonDocument> ReadJson(std::string& json, JsonTopLevel accept);

// Writes document to out indented by two blanks per level, each piece in its
// colour when color is set, then a line break. Output goes out in large
// blocks with out.write, and out is flushed at the end. When the output
// refuses a write, what came before it stands and the rest is dropped; the
// Error holds the errno of that write (0 when the stream set none) and the
// system's text for it, or a general text. The printer only reports: the
// caller decides what to say and which exit status follows.
[[nodiscard]] Status WriteJson(const JsonDocument& document, std::ostream& out, bool color);

}  // namespace sn
