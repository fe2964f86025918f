// A JSON answer read whole and proven sound before any of it is printed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace sn {

class JsonDocument;
class JsonReadAhead;
class JsonTokens;

// What a caller accepts at the top level of a document.
enum class JsonTopLevel { kAnyValue, kObjectOrNull };

// What a reading learns beyond proving the document sound. Either way a
// broken document is refused with the same message.
enum class JsonReading {
  // All that the pretty printer needs: the scalars it writes as they stand
  // (JsonTokens::Verbatim), and each object in which a member name repeats
  // (JsonTokens::Repeats).
  kForPrinting,
  // Of the repeated names, only those of the top-level object, which decide
  // what list an answer holds; no scalar is marked verbatim. For the writers
  // that copy the answer's own bytes, at a fraction of the cost.
  kCheckOnly,
};

// Reads a document ahead while it arrives, so that once its last byte is in
// little of the reading is left: give it to ReadJson with the whole.
class JsonReadAhead {
 public:
  JsonReadAhead();
  JsonReadAhead(const JsonReadAhead&) = delete;
  JsonReadAhead& operator=(const JsonReadAhead&) = delete;
  ~JsonReadAhead();

  // Starts a new document, forgetting what was read of any other.
  void Begin(JsonTopLevel accept, JsonReading reading = JsonReading::kForPrinting);
  // json holds what has arrived of the document so far, the bytes of the
  // last call and more; it may have moved since. Its capacity is taken for
  // the size the whole will likely have. Reads nothing past the end of json.
  void Arrived(const std::string& json);

 private:
  friend Result<JsonDocument> ReadJson(std::string& json, JsonTopLevel accept, JsonReadAhead* ahead,
                                       JsonReading reading);
  std::unique_ptr<JsonTokens> tokens_;
};

// A document proven to be one JSON value of a kind the reader accepts,
// indexed for printing. It borrows the text it was read from, padded in
// place, and gives that text back as it was when it goes.
class JsonDocument {
 public:
  JsonDocument(JsonDocument&& other) noexcept;
  JsonDocument& operator=(JsonDocument&&) = delete;
  ~JsonDocument();

  const JsonTokens& tokens() const { return *tokens_; }
  // The bytes of the answer as they arrived, a byte-order mark and invalid
  // UTF-8 included: the text read unless reading mended it.
  std::string_view received() const;

 private:
  friend Result<JsonDocument> ReadJson(std::string& json, JsonTopLevel accept, JsonReadAhead* ahead,
                                       JsonReading reading);

  JsonDocument(std::string& json, std::unique_ptr<JsonTokens> tokens,
               std::optional<std::string> mended_from);

  std::string* json_;  // none once moved from
  std::unique_ptr<JsonTokens> tokens_;
  std::optional<std::string> mended_from_;  // the bytes received, when they were mended
};

// Decodes json whole, so that nothing is ever printed of a document that
// turns out broken further on. An Error with the decoder's message when json
// is not one JSON value, or its top level is of a kind accept refuses. A
// UTF-8 byte-order mark at the start is skipped; invalid UTF-8 is replaced by
// U+FFFD in place. json is also padded in place (capacity grown when short)
// so that the decoder needs no copy; the padding goes with the document, and
// json must not change while the document lives. When ahead read json while
// it arrived (begun with the same accept and reading), only the rest is read
// now; the outcome is the same either way.
[[nodiscard]] Result<JsonDocument> ReadJson(std::string& json, JsonTopLevel accept,
                                            JsonReadAhead* ahead = nullptr,
                                            JsonReading reading = JsonReading::kForPrinting);

}  // namespace sn
