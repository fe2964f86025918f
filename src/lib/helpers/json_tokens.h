// A JSON document as the positions of its tokens, and the check that they
// form one sound JSON value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "lib/helpers/json_printer.h"

namespace simdjson::internal {
class dom_parser_implementation;
}

namespace sn {

// Deeper documents are refused: the printer recurses once per level of
// objects with repeated names.
inline constexpr std::size_t kMaxJsonDepth = 1024;

// simdjson's first stage finds the tokens (checking UTF-8, the ends of
// strings and the characters they may hold on the way); the rest of decoding
// is a walk over their positions. A token is a bracket, a colon, a comma, the
// opening quote of a string, or the first character of another scalar.
class JsonTokens {
 public:
  JsonTokens();
  JsonTokens(const JsonTokens&) = delete;
  JsonTokens& operator=(const JsonTokens&) = delete;
  ~JsonTokens();

  // Indexes and checks text, which must outlive this object and be followed
  // by simdjson::SIMDJSON_PADDING readable bytes. Returns nullptr when text
  // is one JSON value of a kind that accept takes, else the decoder's message.
  const char* Read(std::string_view text, JsonTopLevel accept);

  std::size_t size() const { return count_; }
  // The first character of token i.
  char Kind(std::size_t i) const { return text_[at_[i]]; }
  const char* Start(std::size_t i) const { return text_.data() + at_[i]; }
  // The text of a scalar token, blanks after it left out.
  std::string_view Scalar(std::size_t i) const;
  // The token just past the value that starts at token i.
  std::size_t SkipValue(std::size_t i) const;
  // Whether the object that opens at token i repeats a member name.
  bool RepeatsName(std::size_t i) const;

 private:
  std::unique_ptr<simdjson::internal::dom_parser_implementation> indexer_;
  std::string_view text_;
  const std::uint32_t* at_ = nullptr;
  std::size_t count_ = 0;
  std::vector<std::size_t> repeating_;  // opening tokens, ascending
};

}  // namespace sn
