#include "lib/json/document.h"

#include <simdjson.h>

#include <string_view>
#include <utility>

#include "lib/json/tokens.h"
#include "lib/text/utf8.h"

namespace sn {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The document in json, past a byte-order mark and without the padding.
std::string_view Document(const std::string& json) {
  std::string_view text(json);
  text.remove_suffix(simdjson::SIMDJSON_PADDING);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace

JsonReadAhead::JsonReadAhead() = default;
JsonReadAhead::~JsonReadAhead() = default;

void JsonReadAhead::Begin(JsonTopLevel accept, JsonReading reading) {
  if (!tokens_) tokens_ = std::make_unique<JsonTokens>();
  tokens_->Begin(accept, reading);
}

void JsonReadAhead::Arrived(const std::string& json) {
  if (!tokens_) return;
  std::string_view text(json);
  if (text.size() < kByteOrderMark.size()) return;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // The tokens read past what they index only within the padding, which is
  // kept free of what they need: the padding of a prefix is taken from its
  // own end.
  if (text.size() < simdjson::SIMDJSON_PADDING) return;
  text.remove_suffix(simdjson::SIMDJSON_PADDING);
  tokens_->Arrived(text, json.capacity());
}

JsonDocument::JsonDocument(std::string& json, std::unique_ptr<JsonTokens> tokens,
                           std::optional<std::string> mended_from)
    : json_(&json), tokens_(std::move(tokens)), mended_from_(std::move(mended_from)) {}

JsonDocument::JsonDocument(JsonDocument&& other) noexcept
    : json_(std::exchange(other.json_, nullptr)),
      tokens_(std::move(other.tokens_)),
      mended_from_(std::move(other.mended_from_)) {}

std::string_view JsonDocument::received() const {
  if (mended_from_) return *mended_from_;
  std::string_view text(*json_);
  text.remove_suffix(simdjson::SIMDJSON_PADDING);
  return text;
}

JsonDocument::~JsonDocument() {
  if (json_ != nullptr) json_->resize(json_->size() - simdjson::SIMDJSON_PADDING);
}

Result<JsonDocument> ReadJson(std::string& json, JsonTopLevel accept, JsonReadAhead* ahead,
                              JsonReading reading) {
  // The padding the decoder reads past the end, as blanks; usually within
  // the capacity the caller reserved.
  json.append(simdjson::SIMDJSON_PADDING, ' ');
  std::unique_ptr<JsonTokens> tokens = ahead != nullptr && ahead->tokens_
                                           ? std::move(ahead->tokens_)
                                           : std::make_unique<JsonTokens>();
  Status read = tokens->Read(Document(json), accept, reading);
  std::optional<std::string> mended_from;
  if (!read && read.error().kind == ErrorKind::kInvalidUtf8) {
    // The decoder refuses invalid UTF-8 anywhere; answers that hold some
    // still print, with U+FFFD in its place. Rare, so looked at only then;
    // the bytes received are kept aside for those who print them as they
    // came.
    json.resize(json.size() - simdjson::SIMDJSON_PADDING);
    mended_from = std::move(json);
    json = ReplaceInvalidUtf8(*mended_from);
    json.append(simdjson::SIMDJSON_PADDING, ' ');
    read = tokens->Read(Document(json), accept, reading);
  }
  if (!read) {
    json.resize(json.size() - simdjson::SIMDJSON_PADDING);
    return read.error();
  }
  return JsonDocument(json, std::move(tokens), std::move(mended_from));
}

}  // namespace sn
