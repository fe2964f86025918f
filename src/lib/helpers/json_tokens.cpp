/*
 * Reads a document into token positions with simdjson's first stage, then checks them in one walk
 * that switches between wanting a value and wanting a comma or closing bracket. Open containers
 * sit on a stack, and the names of each open object sit on a shared list that is cut back when
 * that object closes, which is when repeated names are looked for. Kind, Scalar and SkipValue
 * assume tokens that this walk has accepted.
 */
#include "lib/helpers/json_tokens.h"

#include <simdjson.h>

#include <algorithm>
#include <deque>
#include <span>
#include <string>

#include "lib/helpers/json_text.h"

namespace sn {
namespace {

using simdjson::error_code;

// Proves the tokens one sound JSON value, since nothing may be printed from a
// document that turns out broken further on, and notes the objects in which
// a member name repeats.
class Checker {
 public:
  Checker(const JsonTokens& tokens, std::vector<std::size_t>& repeating)
      : tokens_(tokens), repeating_(repeating) {}

  error_code Run(JsonTopLevel accept) {
    const std::size_t n = tokens_.size();
    // Only the first character is looked at here, so a token such as "nul" passes and fails later
    // in Scalar with N_ATOM_ERROR.
    if (accept == JsonTopLevel::kObjectOrNull && tokens_.Kind(0) != '{' && tokens_.Kind(0) != 'n') {
      return simdjson::INCORRECT_TYPE;
    }
    std::size_t i = 0;
    bool want_value = true;
    for (;;) {
      if (want_value) {
        if (i == n) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
        const char c = tokens_.Kind(i);
        if (c != '{' && c != '[') {
          if (auto error = Scalar(i)) return error;
          ++i;
          want_value = false;
          continue;
        }
        if (open_.size() == kMaxJsonDepth) return simdjson::DEPTH_ERROR;
        open_.push_back({c == '{', i, names_.size()});
        ++i;
        // An empty container closes at once, so Member is never asked for a name that is not
        // there: for "{}" the walk goes straight on to wanting a comma or closing bracket.
        if (i < n && tokens_.Kind(i) == (c == '{' ? '}' : ']')) {
          ++i;
          Close();
          want_value = false;
        } else if (c == '{') {
          if (auto error = Member(i)) return error;
        }
        continue;
      }
      // With nothing open, the top-level value is complete, and any token left over, as in "1 2",
      // is trailing content.
      if (open_.empty()) return i == n ? simdjson::SUCCESS : simdjson::TRAILING_CONTENT;
      if (i == n) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
      const char c = tokens_.Kind(i++);
      const bool object = open_.back().object;
      if (c == ',') {
        want_value = true;
        if (object) {
          if (auto error = Member(i)) return error;
        }
      } else if (c == (object ? '}' : ']')) {
        Close();
      } else {
        return simdjson::TAPE_ERROR;
      }
    }
  }

 private:
  struct Open {
    bool object;
    std::size_t token;
    std::size_t first_name;  // in names_
  };

  // A member's name and colon, from token i on.
  error_code Member(std::size_t& i) {
    for (const char expected : {'"', ':'}) {
      // The name is token i and its colon is token i+1. For {"a"} the ':' check finds '}' at i+1
      // and returns TAPE_ERROR.
      if (i + (expected == ':') == tokens_.size()) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
      if (tokens_.Kind(i + (expected == ':')) != expected) return simdjson::TAPE_ERROR;
    }
    const char* body = tokens_.Start(i) + 1;
    const char* end = SkipJsonString(body);
    if (end == nullptr) return simdjson::STRING_ERROR;
    const std::string_view raw(body, static_cast<std::size_t>(end - 1 - body));
    // Names are compared as decoded, so "a" and "\u0061" are one name.
    if (std::find(raw.begin(), raw.end(), '\\') == raw.end()) {
      names_.push_back(raw);
    } else {
      // emplace_back on a deque never moves earlier elements, so the views already taken of
      // decoded names stay valid.
      names_.push_back(decoded_.emplace_back(DecodeJsonString(body)));
    }
    i += 2;
    return simdjson::SUCCESS;
  }

  error_code Scalar(std::size_t i) const {
    const std::string_view token = tokens_.Scalar(i);
    switch (token.front()) {
      case '"':
        return SkipJsonString(token.data() + 1) != nullptr ? simdjson::SUCCESS : simdjson::STRING_ERROR;
      case 't':
        return token == "true" ? simdjson::SUCCESS : simdjson::T_ATOM_ERROR;
      case 'f':
        return token == "false" ? simdjson::SUCCESS : simdjson::F_ATOM_ERROR;
      case 'n':
        return token == "null" ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
      case '-':
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        return IsJsonNumber(token) ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
      default:
        return simdjson::TAPE_ERROR;
    }
  }

  void Close() {
    const Open& open = open_.back();
    if (open.object) {
      // The names past first_name are only this object's own, because each nested object cut its
      // names off when it closed. Inner objects close first, so repeating_ fills out of order, and
      // Read sorts it for the binary search.
      if (RepeatsName(std::span(names_).subspan(open.first_name))) repeating_.push_back(open.token);
      names_.resize(open.first_name);
    }
    open_.pop_back();
  }

  bool RepeatsName(std::span<const std::string_view> names) {
    // Up to 16 names, a pairwise scan costs less than copying and sorting. Comparing sizes first
    // turns most pairs away without reading their bytes.
    if (names.size() <= 16) {
      for (std::size_t i = 1; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (names[i].size() == names[j].size() && names[i] == names[j]) return true;
        }
      }
      return false;
    }
    sorted_.assign(names.begin(), names.end());
    std::sort(sorted_.begin(), sorted_.end());
    return std::adjacent_find(sorted_.begin(), sorted_.end()) != sorted_.end();
  }

  const JsonTokens& tokens_;
  std::vector<std::size_t>& repeating_;
  std::vector<Open> open_;
  std::vector<std::string_view> names_;  // of the open objects, innermost last
  std::deque<std::string> decoded_;      // names that held escapes; a deque keeps them in place
  std::vector<std::string_view> sorted_;
};

}  // namespace

JsonTokens::JsonTokens() = default;
JsonTokens::~JsonTokens() = default;

const char* JsonTokens::Read(std::string_view text, JsonTopLevel accept) {
  text_ = text;
  count_ = 0;
  repeating_.clear();
  // simdjson's own walkers cost either a tape larger than the document (DOM)
  // or, for this walk, three times what a plain loop over the index does
  // (On-Demand); its first stage alone gives all that the printer needs.
  auto code = simdjson::get_active_implementation()->create_dom_parser_implementation(
      text.size(), kMaxJsonDepth, indexer_);
  if (!code) {
    code = indexer_->stage1(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                            simdjson::stage1_mode::regular);
  }
  if (!code) {
    // at_ holds each token's byte offset in text. It is storage of indexer_ and is rebuilt by each
    // Read.
    at_ = indexer_->structural_indexes.get();
    count_ = indexer_->n_structural_indexes;
    code = Checker(*this, repeating_).Run(accept);
  }
  if (code) return simdjson::error_message(code);
  std::sort(repeating_.begin(), repeating_.end());
  return nullptr;
}

std::string_view JsonTokens::Scalar(std::size_t i) const {
  // A scalar runs up to the next token, or to the end of text, without its trailing blanks. In
  // "[12 ,3]" token 1 starts at 1 and the comma is at 4, so the view is "12".
  std::size_t end = i + 1 < count_ ? at_[i + 1] : text_.size();
  while (end > at_[i] && (text_[end - 1] == ' ' || text_[end - 1] == '\n' || text_[end - 1] == '\r' ||
                          text_[end - 1] == '\t')) {
    --end;
  }
  return text_.substr(at_[i], end - at_[i]);
}

std::size_t JsonTokens::SkipValue(std::size_t i) const {
  std::size_t depth = 0;
  // The checked brackets balance, and a string is a single token, so brackets inside strings are
  // never counted. A scalar leaves depth at 0 after one step, so i + 1 is returned.
  do {
    const char c = Kind(i++);
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
  } while (depth > 0);
  return i;
}

bool JsonTokens::RepeatsName(std::size_t i) const {
  return !repeating_.empty() && std::binary_search(repeating_.begin(), repeating_.end(), i);
}

}  // namespace sn
