#include "lib/json/tokens.h"

#include <simdjson.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <string>

#include "lib/io/page_advice.h"
#include "lib/json/numbers.h"
#include "lib/json/strings.h"

// The token reader works on simdjson's internal stage-1 interface (a
// dom_parser_implementation's stage1() and its structural index), which is
// outside simdjson's public API and free to change with a major version.
// Check that code against a new major version before raising this.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3,
              "json_tokens.cpp uses simdjson 3's internal stage-1 interface");

namespace sn {
namespace {

using simdjson::error_code;

// Member names are told apart by a hash of their first and last eight bytes
// (as a little-endian number, the bytes past a short name left out) and their
// length; only names with equal hashes are compared in full. The name must be
// followed by eight readable bytes.
std::uint64_t NameHash(std::string_view name) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  const auto word = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
  };
  std::uint64_t head = word(name.data()), tail = 0;
  if (name.size() >= 8) {
    tail = word(name.data() + name.size() - 8);
  } else {
    head &= (std::uint64_t{1} << (8 * name.size())) - 1;
  }
  return (head * kMix) ^ std::rotl(tail * kMix, 29) ^ (name.size() * 0xBF58476D1CE4E5B9ULL);
}

// A Bloom filter of one object's names (two bits of 256 per name, from the
// top of its hash): an object whose names are all distinct, as nearly all
// are, is mostly known for one without comparing every pair of its names.
class NameFilter {
 public:
  // Adds a name; returns whether it may have been added before.
  bool Add(std::uint64_t hash) {
    const unsigned first = hash >> 56, second = (hash >> 48) & 0xFF;
    const bool seen = Has(first) && Has(second);
    Set(first);
    Set(second);
    return seen;
  }

 private:
  bool Has(unsigned bit) const { return (words_[bit / 64] >> (bit % 64)) & 1; }
  void Set(unsigned bit) { words_[bit / 64] |= std::uint64_t{1} << (bit % 64); }
  std::array<std::uint64_t, 4> words_{};
};

// Finds, in document order, the bytes that keep a string from being written
// as it stands: a backslash (an escape), DEL, and the lead byte of a C1
// control. Most documents hold few or none, so looking for each with memchr
// spares scanning every string.
class SpecialBytes {
 public:
  explicit SpecialBytes(std::string_view text) : text_(text) {}

  // Whether text[begin, end) holds none. begin must not go back between calls.
  bool NoneIn(std::size_t begin, std::size_t end) {
    if (next_ < begin) Advance(begin);
    return next_ >= end;
  }

 private:
  std::size_t Find(char c, std::size_t from) const {
    const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
    const auto* found = static_cast<const char*>(at);
    return found == nullptr ? text_.size() : static_cast<std::size_t>(found - text_.data());
  }

  void Advance(std::size_t from) {
    if (backslash_ < from) backslash_ = Find('\\', from);
    if (del_ < from) del_ = Find('\x7F', from);
    // 0xC2 also leads U+00A0-U+00BF, which are written as they stand. The
    // byte after the document's last is padding, so reading it is safe.
    if (c1_ < from) {
      std::size_t at = Find('\xC2', from);
      while (at < text_.size() && static_cast<unsigned char>(text_.data()[at + 1]) >= 0xA0) {
        at = Find('\xC2', at + 1);
      }
      c1_ = at;
    }
    next_ = std::min({backslash_, del_, c1_});
  }

  std::string_view text_;
  std::size_t backslash_ = 0, del_ = 0, c1_ = 0, next_ = 0;
};

// Proves the tokens one sound JSON value, since nothing may be printed from a
// document that turns out broken further on. On the way it marks the scalars
// that print as they stand and plans the objects in which a name repeats.
class Checker {
 public:
  // Marks verbatim tokens with mark in their entries of index, unless mark
  // is 0.
  Checker(const JsonTokens& tokens, std::uint32_t* index, std::uint32_t mark,
          std::vector<JsonTokens::Repeating>& repeating, std::vector<JsonTokens::Member>& members,
          std::vector<JsonTokens::Split>& splits)
      : tokens_(tokens),
        index_(index),
        mark_(mark),
        repeating_(repeating),
        members_(members),
        splits_(splits),
        document_(tokens.text().data()),
        specials_(tokens.text()) {}

  error_code Run(JsonTopLevel accept) {
    const std::size_t n = tokens_.size();
    const char top = tokens_.Kind(0);
    if (accept == JsonTopLevel::kObjectOrNull && top != '{' && top != 'n') {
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
        open_.push_back({c == '{', i, names_.size(), decoded_.size()});
        ++i;
        if (i < n && tokens_.Kind(i) == (c == '{' ? '}' : ']')) {
          Close(++i);
          want_value = false;
        } else if (c == '{') {
          if (auto error = Member(i)) return error;
        }
        continue;
      }
      if (open_.empty()) return i == n ? simdjson::SUCCESS : simdjson::TRAILING_CONTENT;
      if (i == n) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
      const char c = tokens_.Kind(i++);
      const bool object = open_.back().object;
      if (c == ',') {
        if (index_[i - 1] >= next_split_) MaySplit(i - 1);
        want_value = true;
        if (object) {
          if (auto error = Member(i)) return error;
        }
      } else if (c == (object ? '}' : ']')) {
        Close(i);
      } else {
        return simdjson::TAPE_ERROR;
      }
    }
  }

 private:
  struct Open {
    bool object;
    std::size_t token;
    std::size_t first_name;     // in names_
    std::size_t first_decoded;  // in decoded_
    NameFilter names = {};
    bool may_repeat = false;  // a name's filter bits were all set before it
  };
  struct Name {
    std::uint64_t hash;
    std::string_view text;  // decoded
    std::uint32_t token;
  };

  void MarkVerbatim(std::size_t i) { index_[i] |= mark_; }

  // Offers the comma at token i as a split. Its index entry is not marked,
  // so it is its position.
  void MaySplit(std::size_t i) {
    if (open_.size() > 64) return;
    std::uint64_t objects = 0;
    for (std::size_t k = 0; k < open_.size(); ++k) {
      objects |= std::uint64_t{open_[k].object} << k;
    }
    splits_.push_back(
        {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(open_.size()), objects});
    next_split_ = index_[i] + JsonTokens::kSplitBytes;
  }

  // A member's name and colon, from token i on.
  error_code Member(std::size_t& i) {
    if (i == tokens_.size()) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
    if (tokens_.Kind(i) != '"') return simdjson::TAPE_ERROR;
    if (i + 1 == tokens_.size()) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
    if (tokens_.Kind(i + 1) != ':') return simdjson::TAPE_ERROR;
    const std::string_view token = tokens_.Scalar(i);
    if (auto error = String(i, token)) return error;
    std::string_view text = token.substr(1, token.size() - 2);
    // Names are compared as decoded, so "a" and "\u0061" are one name.
    if (!tokens_.Verbatim(i) && text.find('\\') != std::string_view::npos) {
      std::string& decoded = decoded_.emplace_back(DecodeJsonString(token.data() + 1));
      const std::size_t size = decoded.size();
      decoded.append(8, '\0');  // read by NameHash, outside the name
      text = std::string_view(decoded).substr(0, size);
    }
    const std::uint64_t hash = NameHash(text);
    Open& object = open_.back();
    if (object.names.Add(hash)) object.may_repeat = true;
    names_.push_back({hash, text, static_cast<std::uint32_t>(i)});
    i += 2;
    return simdjson::SUCCESS;
  }

  // The string token i, quotes included. Control characters in strings are
  // refused by simdjson's first stage already, so only a string that holds
  // a special byte needs a closer look.
  error_code String(std::size_t i, std::string_view token) {
    const auto begin = static_cast<std::size_t>(token.data() + 1 - document_);
    if (!specials_.NoneIn(begin, begin + token.size() - 2)) return CheckEscapes(token);
    MarkVerbatim(i);
    return simdjson::SUCCESS;
  }

  static error_code CheckEscapes(std::string_view token) {
    return IsValidJsonString(token.data() + 1) ? simdjson::SUCCESS : simdjson::STRING_ERROR;
  }

  error_code Scalar(std::size_t i) {
    const std::string_view token = tokens_.Scalar(i);
    switch (token.front()) {
      case '"':
        return String(i, token);
      case 't':
        return token == "true" ? simdjson::SUCCESS : simdjson::T_ATOM_ERROR;
      case 'f':
        return token == "false" ? simdjson::SUCCESS : simdjson::F_ATOM_ERROR;
      case 'n':
        return token == "null" ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        switch (ReadJsonNumber(token)) {
          case JsonNumber::kInvalid:
            return simdjson::NUMBER_ERROR;
          case JsonNumber::kInteger:
            MarkVerbatim(i);
            break;
          case JsonNumber::kOther:
            break;
        }
        return simdjson::SUCCESS;
      default:
        return simdjson::TAPE_ERROR;
    }
  }

  // Closes the innermost container; end is the token after its bracket.
  void Close(std::size_t end) {
    const Open& open = open_.back();
    if (open.object) {
      const std::span<const Name> names = std::span(names_).subspan(open.first_name);
      if (open.may_repeat && RepeatsName(names)) Plan(open.token, end, names);
      names_.resize(open.first_name);
      decoded_.resize(open.first_decoded);
    }
    open_.pop_back();
  }

  bool RepeatsName(std::span<const Name> names) {
    if (names.size() <= 16) {
      for (std::size_t i = 1; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (names[i].hash == names[j].hash && names[i].text == names[j].text) return true;
        }
      }
      return false;
    }
    Sort(names);
    for (std::size_t k = 1; k < order_.size(); ++k) {
      if (Same(names, order_[k - 1], order_[k])) return true;
    }
    return false;
  }

  // order_ becomes the positions of names sorted by hash, then text, then
  // position, so equal names lie together, first appearance first.
  void Sort(std::span<const Name> names) {
    order_.resize(names.size());
    for (std::uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (names[a].hash != names[b].hash) return names[a].hash < names[b].hash;
      if (const int c = names[a].text.compare(names[b].text)) return c < 0;
      return a < b;
    });
  }

  static bool Same(std::span<const Name> names, std::uint32_t a, std::uint32_t b) {
    return names[a].hash == names[b].hash && names[a].text == names[b].text;
  }

  // Each name once, at its first appearance, with the value of its last.
  void Plan(std::size_t open, std::size_t end, std::span<const Name> names) {
    Sort(names);
    winner_.assign(names.size(), 0);  // position + 1 of the value printed there
    for (std::size_t k = 0; k < order_.size();) {
      std::size_t last = k;
      while (last + 1 < order_.size() && Same(names, order_[k], order_[last + 1])) ++last;
      winner_[order_[k]] = order_[last] + 1;
      k = last + 1;
    }
    const std::size_t first = members_.size();
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (winner_[k] != 0) members_.push_back({names[k].token, names[winner_[k] - 1].token + 2});
    }
    repeating_.push_back({open, end, first, members_.size() - first});
  }

  const JsonTokens& tokens_;
  std::uint32_t* index_;
  const std::uint32_t mark_;
  std::vector<JsonTokens::Repeating>& repeating_;
  std::vector<JsonTokens::Member>& members_;
  std::vector<JsonTokens::Split>& splits_;
  std::uint32_t next_split_ = JsonTokens::kSplitBytes;
  const char* document_;
  SpecialBytes specials_;
  std::vector<Open> open_;
  std::vector<Name> names_;          // of the open objects, innermost last
  std::deque<std::string> decoded_;  // names that held escapes; a deque keeps them in place
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> winner_;
};

}  // namespace

JsonTokens::JsonTokens() = default;
JsonTokens::~JsonTokens() = default;

Status JsonTokens::Read(std::string_view text, JsonTopLevel accept) {
  text_ = text;
  count_ = 0;
  mark_ = 0;
  repeating_.clear();
  members_.clear();
  splits_.clear();
  // simdjson's own walkers cost either a tape larger than the document (DOM)
  // or, for this walk, three times what a plain loop over the index does
  // (On-Demand); its first stage alone gives all that the printer needs.
  auto code = simdjson::get_active_implementation()->create_dom_parser_implementation(
      text.size(), kMaxJsonDepth, indexer_);
  if (!code) {
    // The structural index has room for four bytes per byte of document, and
    // each 4 KB of it first written costs a page fault. An answer of objects
    // with short names and values writes about 0.9 byte of index per byte (a
    // token every four or five bytes), so the first 7/8 byte per byte is made
    // ready at once, in huge pages: that much is written by such an answer
    // anyway, so memory only grows for answers with fewer tokens, and never
    // past what such an answer takes. The rest is left to fault in as written.
    constexpr std::size_t kReadyEighths = 7;
    std::uint32_t* const index = indexer_->structural_indexes.get();
    const std::size_t ready = text.size() / 8 * kReadyEighths;
    AdviseHugePages(index, ready);
    PrepareToWrite(index, ready);
    code = indexer_->stage1(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                            simdjson::stage1_mode::regular);
  }
  if (!code) {
    at_ = indexer_->structural_indexes.get();
    count_ = indexer_->n_structural_indexes;
    // The index has room past its last entry (at least len + 2 entries).
    indexer_->structural_indexes[count_] = static_cast<std::uint32_t>(text.size());
    mark_ = text.size() < kVerbatim ? kVerbatim : 0;
    code = Checker(*this, at_, mark_, repeating_, members_, splits_).Run(accept);
  }
  if (code) return Error{simdjson::error_message(code)};
  std::sort(repeating_.begin(), repeating_.end(),
            [](const Repeating& a, const Repeating& b) { return a.open < b.open; });
  DropSplitsInRepeating();
  return Success();
}

// An object with a repeated name prints its members in another order than
// they stand, so no split may lie inside one.
void JsonTokens::DropSplitsInRepeating() {
  // Both lists ascend, so one sweep keeps the furthest end of the objects
  // that open before each split.
  std::size_t next = 0, furthest = 0;
  std::erase_if(splits_, [&](const Split& split) {
    for (; next < repeating_.size() && repeating_[next].open < split.comma; ++next) {
      furthest = std::max(furthest, repeating_[next].end);
    }
    return split.comma < furthest;
  });
}

const JsonTokens::Repeating* JsonTokens::Repeats(std::size_t i) const {
  if (repeating_.empty()) return nullptr;
  const auto found =
      std::lower_bound(repeating_.begin(), repeating_.end(), i,
                       [](const Repeating& r, std::size_t open) { return r.open < open; });
  return found != repeating_.end() && found->open == i ? &*found : nullptr;
}

}  // namespace sn
