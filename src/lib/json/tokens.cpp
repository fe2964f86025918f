#include "lib/json/tokens.h"

#include <simdjson.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "lib/io/page_advice.h"
#include "lib/json/byte_index.h"
#include "lib/json/numbers.h"
#include "lib/json/strings.h"

// The token reader works on simdjson's internal stage-1 interface (a
// dom_parser_implementation's stage1() and its structural index), which is
// outside simdjson's public API and free to change with a major version.
// Check that code against a new major version before raising this.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3,
              "json_tokens.cpp uses simdjson 3's internal stage-1 interface");

namespace sn {

using simdjson::error_code;

namespace {

// Eight bytes from p as a little-endian number.
[[gnu::always_inline]] inline std::uint64_t LoadWord(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// Member names are told apart by a hash of their first and last eight bytes
// (as a little-endian number, the bytes past a short name left out) and their
// length; only names with equal hashes are compared in full. The name must be
// followed by eight readable bytes.
[[gnu::always_inline]] inline std::uint64_t NameHash(std::string_view name) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  std::uint64_t key = LoadWord(name.data());
  if (name.size() >= 8) {
    key ^= std::rotl(LoadWord(name.data() + name.size() - 8), 29);
  } else {
    // The bytes past the name shifted out of the top, in two steps so that
    // an empty name shifts by no more than 63.
    key = key << 1 << (63 - 8 * name.size());
  }
  // Both halves of one wide product, folded: each bit of the key reaches
  // every bit of the hash.
  const unsigned __int128 product = static_cast<unsigned __int128>(key ^ name.size()) * kMix;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Whether the size bytes at a and at b are alike; both must be followed by
// eight readable bytes.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, std::size_t size) {
  // The low bytes of a word, by how many.
  static constexpr std::array<std::uint64_t, 8> kLow = [] {
    std::array<std::uint64_t, 8> low{};
    for (std::size_t k = 1; k < low.size(); ++k) low[k] = (low[k - 1] << 8) | 0xFF;
    return low;
  }();
  if (size < 8) return ((LoadWord(a) ^ LoadWord(b)) & kLow[size]) == 0;
  if (size <= 16) {
    return LoadWord(a) == LoadWord(b) && LoadWord(a + size - 8) == LoadWord(b + size - 8);
  }
  return std::memcmp(a, b, size) == 0;
}

}  // namespace

// The checker's parts; in a namespace of their own rather than an unnamed one
// because the checker, a member of JsonTokens, holds them.
namespace json_walk {

// A Bloom filter of one object's names (two bits of one of four words per
// name, from the top of its hash): an object whose names are all distinct,
// as nearly all are, is mostly known for one without comparing every pair of
// its names.
class NameFilter {
 public:
  // Adds a name; returns whether it may have been added before.
  [[gnu::always_inline]] bool Add(std::uint64_t hash) {
    std::uint64_t& word = words_[hash >> 62];
    const std::uint64_t bits =
        (std::uint64_t{1} << ((hash >> 56) & 63)) | (std::uint64_t{1} << ((hash >> 50) & 63));
    const bool seen = (word & bits) == bits;
    word |= bits;
    return seen;
  }

 private:
  std::array<std::uint64_t, 4> words_;  // zeros in NameFilter{}
};

// Finds, in document order, the bytes that keep a string from being written
// as it stands: a backslash (an escape), DEL, and the lead byte of a C1
// control. Most documents hold few or none, so looking for each with memchr
// spares scanning every string. It looks only below a limit, the end of what
// has been indexed, which grows as a document arrives.
class SpecialBytes {
 public:
  // The document is now text[0, limit), with a readable byte at limit.
  void Grow(const char* text, std::size_t limit) {
    text_ = text;
    if (limit <= limit_) return;
    const std::size_t old = limit_;
    limit_ = limit;
    // A byte not found below the old limit may stand past it.
    if (backslash_ >= old) backslash_ = Find('\\', old);
    if (del_ >= old) del_ = Find('\x7F', old);
    if (c1_ >= old) c1_ = FindC1(old);
    next_ = std::min({backslash_, del_, c1_});
  }

  // Whether text[begin, end) holds none; end <= limit. begin must not go
  // back between calls.
  [[gnu::always_inline]] bool NoneIn(std::size_t begin, std::size_t end) {
    if (next_ < begin) Advance(begin);
    return next_ >= end;
  }

 private:
  std::size_t Find(char c, std::size_t from) const {
    const void* at = std::memchr(text_ + from, c, limit_ - from);
    const auto* found = static_cast<const char*>(at);
    return found == nullptr ? limit_ : static_cast<std::size_t>(found - text_);
  }

  // 0xC2 also leads U+00A0-U+00BF, which are written as they stand.
  std::size_t FindC1(std::size_t from) const {
    std::size_t at = Find('\xC2', from);
    while (at < limit_ && static_cast<unsigned char>(text_[at + 1]) >= 0xA0) {
      at = Find('\xC2', at + 1);
    }
    return at;
  }

  void Advance(std::size_t from) {
    if (backslash_ < from) backslash_ = Find('\\', from);
    if (del_ < from) del_ = Find('\x7F', from);
    if (c1_ < from) c1_ = FindC1(from);
    next_ = std::min({backslash_, del_, c1_});
  }

  const char* text_ = nullptr;
  std::size_t limit_ = 0;
  std::size_t backslash_ = 0, del_ = 0, c1_ = 0, next_ = 0;
};

}  // namespace json_walk

namespace {

// A piece ends after a comma that a quote, a brace or a bracket follows,
// where a document nearly always stands outside its strings; the first stage
// says whether it did, and a piece that ended inside a string is indexed
// again, shorter. Past this many such misses a document is read whole.
constexpr int kMaxMisses = 4;

// The end of a piece within [low, high): just past the last comma there
// that a quote, brace or bracket follows; npos when there is none. The byte
// at high must be readable.
std::size_t FindCut(std::string_view text, std::size_t low, std::size_t high) {
  for (std::size_t end = high; end > low;) {
    const void* found = memrchr(text.data() + low, ',', end - low);
    if (found == nullptr) break;
    const auto comma = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    const char next = text[comma + 1];
    if (next == '"' || next == '{' || next == '[') return comma + 1;
    end = comma;
  }
  return std::string_view::npos;
}

// Copies count positions, each moved by offset, four at a time: the index of
// a large document holds millions.
void AppendShifted(const std::uint32_t* from, std::size_t count, std::uint32_t offset,
                   std::uint32_t* to) {
  using Four = std::uint32_t __attribute__((vector_size(16)));
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    Four four;
    std::memcpy(&four, from + k, sizeof four);
    four += offset;
    std::memcpy(to + k, &four, sizeof four);
  }
  for (; k < count; ++k) to[k] = from[k] + offset;
}

}  // namespace

using json_walk::NameFilter;
using json_walk::SpecialBytes;

// Proves the tokens one sound JSON value, since nothing may be printed from a
// document that turns out broken further on. On the way it marks the scalars
// that print as they stand and plans the objects in which a name repeats. It
// walks as far as the tokens indexed so far allow and takes up from there
// when more are.
class JsonTokens::Checker {
 public:
  Checker(JsonTokens& tokens, JsonTopLevel accept) : tokens_(tokens), accept_(accept) {}

  // Walks the tokens not walked yet. Unless whole, stops short of the last
  // few, whose ends and followers are not indexed yet. An error, or SUCCESS:
  // when whole, the document is one sound value.
  error_code Walk(bool whole) {
    const std::size_t n = tokens_.count_;
    // A step reads at most two tokens past its first and where the next one
    // starts; the whole index ends in a sentinel. Steps that start before
    // the last three tokens need not look for the end.
    const std::size_t inside = n > 3 ? n - 3 : 0;
    const std::size_t stop = whole ? n + 1 : inside;
    specials_.Grow(tokens_.text_.data(), tokens_.indexed_);
    if (i_ == 0 && i_ < stop && accept_ == JsonTopLevel::kObjectOrNull) {
      const char top = tokens_.Kind(0);
      if (top != '{' && top != 'n') return simdjson::INCORRECT_TYPE;
    }
    if (const error_code error = Steps<false>(inside); error || !whole) return error;
    return Steps<true>(stop);
  }

 private:
  // Walks from token i_ while it is below stop; kNearEnd when a step may
  // reach the end of the tokens.
  template <bool kNearEnd>
  error_code Steps(std::size_t stop) {
    const char* const text = tokens_.text_.data();
    std::uint32_t* const at = tokens_.at_;
    const std::uint32_t mark = tokens_.mark_;
    const std::size_t n = tokens_.count_;
    std::size_t i = i_;
    bool want_value = want_value_;
    bool in_object = !open_.empty() && open_.back().object;
    error_code error = simdjson::SUCCESS;
    while (i < stop) {
      if (want_value) {
        if (kNearEnd && i == n) {
          error = simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
          break;
        }
        const std::uint32_t p = at[i];
        const char c = text[p];
        if (c == '"') {
          if ((error = String(text, at, mark, i))) break;
          ++i;
          want_value = false;
        } else if (c == '{' || c == '[') {
          if (open_.size() == kMaxJsonDepth) {
            error = simdjson::DEPTH_ERROR;
            break;
          }
          in_object = c == '{';
          open_.emplace_back(in_object, i, shapes_[open_.size()]);
          ++i;
          // '}' and ']' follow '{' and '[' by two.
          if ((!kNearEnd || i < n) && text[at[i]] == c + 2) {
            in_object = Close(++i);
            want_value = false;
          } else if (in_object) {
            if ((error = Names<kNearEnd>(text, at, mark, n, stop, i, want_value))) break;
          }
        } else {
          if ((error = Atom(text, at, mark, i))) break;
          ++i;
          want_value = false;
        }
        continue;
      }
      if (open_.empty()) {
        if (i != n) error = simdjson::TRAILING_CONTENT;
        break;
      }
      if (kNearEnd && i == n) {
        error = simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
        break;
      }
      const std::uint32_t p = at[i++];
      const char c = text[p];
      if (c == ',') {
        want_value = true;
        if (in_object && (error = Names<kNearEnd>(text, at, mark, n, stop, i, want_value))) break;
      } else if (c == (in_object ? '}' : ']')) {
        in_object = Close(i);
      } else {
        error = simdjson::TAPE_ERROR;
        break;
      }
    }
    i_ = i;
    want_value_ = want_value;
    return error;
  }

  // A name of the last object closed at a depth whose names were all
  // verbatim and whose filter found none repeated: an object there that
  // starts with the same names is known to hold no repeat among them without
  // hashing them, as API answers hold lists of objects alike.
  struct ShapeName {
    std::uint32_t begin;  // of its text, in the document
    std::uint32_t size;
  };

  struct Open {
    // An object's names start on the shape at its depth; first_name and
    // the filter are made ready only once they are needed, when the names
    // leave the shape.
    Open(bool is_object, std::size_t at, const std::vector<ShapeName>& shape)
        : object(is_object),
          following(is_object),
          token(static_cast<std::uint32_t>(at)),
          shape_next(shape.data()),
          shape_end(shape.data() + (is_object ? shape.size() : 0)) {}

    bool object;
    bool may_repeat = false;  // a name's filter bits were all set before it
    // An object's names, as long as they are those of the shape at its
    // depth, only move shape_next on; then they are hashed, and recorded as
    // the new shape there while they are all verbatim.
    bool following;
    bool recording = false;
    std::uint32_t token;
    std::size_t first_name;  // in names_, once may_repeat
    const ShapeName* shape_next;
    const ShapeName* shape_end;
    NameFilter names;
  };
  // A name of an object that may repeat one; its text is read again from
  // the document only to tell apart names whose hashes agree.
  struct Name {
    std::uint64_t hash;
    std::uint32_t token;
  };

  // The members of the innermost object from the name at token i on, which
  // starts before stop: near the end of the tokens its name and colon alone,
  // a step of the walk. Elsewhere, as long as each value is a scalar and the
  // next name starts before stop, whole members, read in one go rather than
  // in steps of the walk (a member reads no further than the token after
  // its value, three past its name): it stops at a value that is an object
  // or a list (want_value), or at the comma or "}" after a value.
  template <bool kNearEnd>
  [[gnu::always_inline]] error_code Names(const char* text, std::uint32_t* at, std::uint32_t mark,
                                          std::size_t n, std::size_t stop, std::size_t& i,
                                          bool& want_value) {
    if constexpr (kNearEnd) {
      return Member<true>(text, at, mark, n, i);
    } else {
      for (;;) {
        if (const error_code error = Member<false>(text, at, mark, n, i)) return error;
        const char c = text[at[i]];
        if (c == '{' || c == '[') return simdjson::SUCCESS;
        if (const error_code error =
                c == '"' ? String(text, at, mark, i) : Atom(text, at, mark, i)) {
          return error;
        }
        ++i;
        if (i + 1 >= stop || text[at[i]] != ',') {
          want_value = false;
          return simdjson::SUCCESS;
        }
        ++i;
      }
    }
  }

  // The string at token i. Control characters in strings are refused by the
  // first stage already, so only a string that holds a special byte needs a
  // closer look.
  [[gnu::always_inline]] error_code String(const char* text, std::uint32_t* at, std::uint32_t mark,
                                           std::size_t i) {
    const std::uint32_t p = at[i];
    if (specials_.NoneIn(p + 1, at[i + 1])) {
      at[i] = p | mark;
    } else if (!IsValidJsonString(text + p + 1)) {
      return simdjson::STRING_ERROR;
    }
    return simdjson::SUCCESS;
  }

  // A member's name and colon, from token i on.
  template <bool kNearEnd>
  [[gnu::always_inline]] error_code Member(const char* text, std::uint32_t* at, std::uint32_t mark,
                                           std::size_t n, std::size_t& i) {
    if (kNearEnd && i == n) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
    const std::uint32_t p = at[i];
    if (text[p] != '"') return simdjson::TAPE_ERROR;
    if (kNearEnd && i + 1 == n) return simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
    const std::uint32_t colon = at[i + 1];
    if (text[colon] != ':') return simdjson::TAPE_ERROR;
    // The size of the name when no blanks stand before the colon, as in
    // nearly every answer, and else when that size differs from the shape's.
    // With blanks, the bytes compared take in the closing quote, which no
    // verbatim name holds.
    std::size_t size = colon - p - 2;
    Open& object = open_.back();
    if (object.shape_next != object.shape_end &&
        (object.shape_next->size == size ||
         (size = TokenEnd(text, colon) - p - 2) == object.shape_next->size) &&
        SameBytes(text + object.shape_next->begin, text + p + 1, size)) {
      // The same bytes as a verbatim name distinct from those before it.
      ++object.shape_next;
      at[i] = p | mark;
    } else if (const error_code error = NewName(object, text, at, mark, i)) {
      return error;
    }
    i += 2;
    return simdjson::SUCCESS;
  }

  // The name at token i, off the shape: hashed, filtered, and recorded in
  // the shape while the object's names make one.
  [[gnu::noinline]] error_code NewName(Open& object, const char* text, std::uint32_t* at,
                                       std::uint32_t mark, std::size_t i) {
    const std::uint32_t p = at[i];
    const std::uint32_t colon = at[i + 1];
    const std::string_view name(text + p + 1, TokenEnd(text, colon) - p - 2);
    if (object.following) LeaveShape(object, text, i);
    std::uint64_t hash;
    if (specials_.NoneIn(p + 1, colon)) {
      at[i] = p | mark;
      hash = NameHash(name);
      if (object.recording) {
        shapes_[Depth(object)].push_back({p + 1, static_cast<std::uint32_t>(name.size())});
      }
    } else {
      if (object.recording) StopRecording(object);
      if (!SpecialNameHash(name, hash)) return simdjson::STRING_ERROR;
    }
    if (object.names.Add(hash) || object.may_repeat) MayRepeat(object, hash, i);
    return simdjson::SUCCESS;
  }

  // How many containers hold object, one of those open.
  std::size_t Depth(const Open& object) const {
    return static_cast<std::size_t>(&object - open_.data());
  }

  // At the name at token i, the first that is not the shape's: the names
  // before it, those of the shape, go into the filter, and the object's
  // names become the shape from there.
  [[gnu::noinline]] void LeaveShape(Open& object, const char* text, std::size_t i) {
    std::vector<ShapeName>& shape = shapes_[Depth(object)];
    const auto matched = static_cast<std::size_t>(object.shape_next - shape.data());
    object.names = {};
    for (std::size_t k = 0; k < matched && !object.may_repeat; ++k) {
      if (object.names.Add(NameHash(std::string_view(text + shape[k].begin, shape[k].size)))) {
        StartRepeats(object, i);
      }
    }
    shape.resize(matched);
    object.following = false;
    object.recording = true;
    object.shape_next = object.shape_end = nullptr;
  }

  [[gnu::noinline]] void StopRecording(Open& object) {
    object.recording = false;
    shapes_[Depth(object)].clear();
  }

  // The hash of a name that holds an escape or a byte written escaped;
  // false when it is no valid string. Names are compared as decoded, so "a"
  // and "\u0061" are one name.
  [[gnu::noinline]] bool SpecialNameHash(std::string_view name, std::uint64_t& hash) {
    if (!IsValidJsonString(name.data())) return false;
    if (name.find('\\') != std::string_view::npos) name = Decoded(name.data(), scratch_);
    hash = NameHash(name);
    return true;
  }

  // Keeps the name at token i of object, once its names may repeat (the
  // names before it with it, when that is found at this name).
  [[gnu::noinline]] void MayRepeat(Open& object, std::uint64_t hash, std::size_t i) {
    if (!object.may_repeat) StartRepeats(object, i);
    names_.push_back({hash, static_cast<std::uint32_t>(i)});
  }

  // Keeps the names of object before token i, from where its names may
  // repeat on.
  void StartRepeats(Open& object, std::size_t i) {
    object.may_repeat = true;
    object.first_name = names_.size();
    KeepNamesBefore(object, i);
  }

  // A scalar other than a string, at token i.
  [[gnu::always_inline]] error_code Atom(const char* text, std::uint32_t* at, std::uint32_t mark,
                                         std::size_t i) {
    const std::uint32_t p = at[i];
    const std::string_view token(text + p, TokenEnd(text, at[i + 1]) - p);
    switch (token.front()) {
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
        if (IsShortInteger(token)) {
          at[i] = p | mark;
          return simdjson::SUCCESS;
        }
        switch (ReadJsonNumber(token)) {
          case JsonNumber::kInvalid:
            return simdjson::NUMBER_ERROR;
          case JsonNumber::kInteger:
            at[i] = p | mark;
            break;
          case JsonNumber::kOther:
            break;
        }
        return simdjson::SUCCESS;
      default:
        return simdjson::TAPE_ERROR;
    }
  }

  // The decoded text of the string whose body starts at body, held in
  // scratch and followed there by the eight bytes NameHash reads.
  static std::string_view Decoded(const char* body, std::string& scratch) {
    scratch = DecodeJsonString(body);
    const std::size_t size = scratch.size();
    scratch.append(8, '\0');
    return std::string_view(scratch).substr(0, size);
  }

  // The name at token i, decoded; it may live in scratch.
  std::string_view NameText(std::size_t i, std::string& scratch) const {
    const char* text = tokens_.text_.data();
    const std::size_t p = tokens_.Position(i);
    const std::string_view name(text + p + 1, TokenEnd(text, tokens_.Position(i + 1)) - p - 2);
    if (tokens_.Verbatim(i) || name.find('\\') == std::string_view::npos) return name;
    return Decoded(text + p + 1, scratch);
  }

  // The names of object before token end, which the walk passed before it
  // knew that they were needed.
  void KeepNamesBefore(const Open& object, std::size_t end) {
    for (std::size_t i = object.token + 1; i < end;) {
      names_.push_back({NameHash(NameText(i, scratch_)), static_cast<std::uint32_t>(i)});
      i += 2;  // the value
      if (const char c = tokens_.Kind(i); c == '{' || c == '[') {
        for (std::size_t depth = 1; depth > 0;) {
          const char inner = tokens_.Kind(++i);
          depth += inner == '{' || inner == '[';
          depth -= inner == '}' || inner == ']';
        }
      }
      i += 2;  // past the value and its comma
    }
  }

  // Closes the innermost container; end is the token after its bracket.
  // Whether the container around it is an object.
  [[gnu::always_inline]] bool Close(std::size_t end) {
    if (open_.back().may_repeat) PlanRepeats(end);
    open_.pop_back();
    return !open_.empty() && open_.back().object;
  }

  // For the innermost object, closing before token end, whose names may
  // repeat: the plan of its names if they do.
  [[gnu::noinline]] void PlanRepeats(std::size_t end) {
    Open& open = open_.back();
    // A shape holds names known distinct.
    if (open.recording) StopRecording(open);
    const std::span<const Name> names = std::span(names_).subspan(open.first_name);
    if (RepeatsName(names)) Plan(open.token, end, names);
    names_.resize(open.first_name);
  }

  bool Same(const Name& a, const Name& b) {
    return a.hash == b.hash && NameText(a.token, scratch_) == NameText(b.token, other_scratch_);
  }

  bool RepeatsName(std::span<const Name> names) {
    if (names.size() <= 16) {
      for (std::size_t i = 1; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (Same(names[i], names[j])) return true;
        }
      }
      return false;
    }
    Sort(names);
    for (std::size_t k = 1; k < order_.size(); ++k) {
      if (Same(names[order_[k - 1]], names[order_[k]])) return true;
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
      const int c =
          NameText(names[a].token, scratch_).compare(NameText(names[b].token, other_scratch_));
      if (c != 0) return c < 0;
      return a < b;
    });
  }

  // Each name once, at its first appearance, with the value of its last.
  void Plan(std::size_t open, std::size_t end, std::span<const Name> names) {
    Sort(names);
    winner_.assign(names.size(), 0);  // position + 1 of the value printed there
    for (std::size_t k = 0; k < order_.size();) {
      std::size_t last = k;
      while (last + 1 < order_.size() && Same(names[order_[k]], names[order_[last + 1]])) ++last;
      winner_[order_[k]] = order_[last] + 1;
      k = last + 1;
    }
    std::vector<JsonTokens::Member>& members = tokens_.members_;
    const std::size_t first = members.size();
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (winner_[k] != 0) members.push_back({names[k].token, names[winner_[k] - 1].token + 2});
    }
    tokens_.repeating_.push_back({open, end, first, members.size() - first});
  }

  JsonTokens& tokens_;
  const JsonTopLevel accept_;
  std::size_t i_ = 0;  // the next token to walk
  bool want_value_ = true;
  SpecialBytes specials_;
  std::vector<Open> open_;
  std::vector<Name> names_;  // of the open objects that may repeat one, innermost last
  // By depth, for every depth allowed.
  std::unique_ptr<std::vector<ShapeName>[]> shapes_ =
      std::make_unique<std::vector<ShapeName>[]>(kMaxJsonDepth);
  std::string scratch_, other_scratch_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> winner_;
};

const char* JsonFaultMessage(int code) {
  simdjson::get_active_implementation();  // fills the table of messages
  return simdjson::error_message(static_cast<error_code>(code));
}

JsonTokens::JsonTokens(std::size_t piece_bytes) : piece_(std::max<std::size_t>(piece_bytes, 2)) {}
JsonTokens::~JsonTokens() = default;

void JsonTokens::Start(JsonTopLevel accept, std::uint32_t mark) {
  ahead_ = Ahead::kNone;
  accept_ = accept;
  mark_ = mark;
  misses_ = 0;
  indexed_ = 0;
  count_ = 0;
  repeating_.clear();
  members_.clear();
  checker_ = std::make_unique<Checker>(*this, accept);
}

void JsonTokens::Begin(JsonTopLevel accept) {
  // An answer that arrives is far below the 2 GB up to which tokens are
  // marked; one that is not gives up reading ahead.
  Start(accept, kVerbatim);
  ahead_ = Ahead::kReading;
}

void JsonTokens::Arrived(std::string_view prefix, std::size_t expected_size) {
  if (ahead_ != Ahead::kReading) return;
  if (prefix.size() >= kVerbatim) {
    ahead_ = Ahead::kGaveUp;
    return;
  }
  text_ = prefix;
  at_ = index_.get();
  expected_size_ = expected_size;
  while (indexed_ + piece_ + simdjson::SIMDJSON_PADDING <= prefix.size()) {
    std::size_t end = indexed_ + piece_;
    error_code code;
    do {
      end = FindCut(prefix, indexed_ + piece_ / 2, end);
      code = end == std::string_view::npos ? simdjson::CAPACITY
                                           : static_cast<error_code>(IndexPiece(end));
    } while (code == simdjson::UNCLOSED_STRING && ++misses_ < kMaxMisses);
    // Whatever went wrong is found again, and reported, by the whole read.
    if (code || checker_->Walk(false)) {
      ahead_ = Ahead::kGaveUp;
      return;
    }
  }
}

Status JsonTokens::Read(std::string_view text, JsonTopLevel accept) {
  const std::uint32_t mark = text.size() < kVerbatim ? kVerbatim : 0;
  const bool resume =
      ahead_ == Ahead::kReading && accept == accept_ && mark == mark_ && text.size() >= indexed_;
  if (!resume) Start(accept, mark);
  ahead_ = Ahead::kNone;
  text_ = text;
  at_ = index_.get();
  expected_size_ = text.size();
  if (const int code = ReadRest()) {
    count_ = 0;
    return Error{.message = JsonFaultMessage(code),
                 .kind = code == simdjson::UTF8_ERROR ? ErrorKind::kInvalidUtf8 : ErrorKind::kRun};
  }
  checker_.reset();
  std::sort(repeating_.begin(), repeating_.end(),
            [](const Repeating& a, const Repeating& b) { return a.open < b.open; });
  return Success();
}

// A fault that the first stage finds is the one reported, wherever it lies,
// as when the whole document is indexed in one go.
int JsonTokens::ReadRest() {
  const std::size_t size = text_.size();
  for (;;) {
    std::size_t end = size;
    if (size - indexed_ > piece_ + simdjson::SIMDJSON_PADDING) {
      end = FindCut(text_, indexed_ + piece_ / 2, indexed_ + piece_);
      if (end == std::string_view::npos) end = size;
    }
    auto code = static_cast<error_code>(IndexPiece(end));
    if (code && end != size) code = static_cast<error_code>(IndexPiece(end = size));
    if (code) return code;
    if (const error_code walked = checker_->Walk(end == size)) {
      if (end != size) {
        if (const int later = IndexPiece(size)) return later;
      }
      return walked;
    }
    if (end == size) return simdjson::SUCCESS;
  }
}

// Indexes text_[indexed_, end) and appends its tokens to the index.
int JsonTokens::IndexPiece(std::size_t end) {
  const std::size_t length = end - indexed_;
  if (indexed_ == 0 && end == text_.size() && length <= kSmallBytes) {
    MakeRoom(length + 1);
    std::size_t found = 0;
    if (const int code = IndexByBytes(text_, index_.get(), found)) return code;
    count_ = found;
    index_[count_] = static_cast<std::uint32_t>(end);
    indexed_ = end;
    return simdjson::SUCCESS;
  }
  if (!indexer_ || length > indexer_->capacity()) {
    // Pieces of a large document are alike in size: room for the largest
    // spares making room again.
    const std::size_t capacity = std::max(length, expected_size_ > piece_ ? piece_ : 0);
    if (!indexer_) {
      if (const error_code code =
              simdjson::get_active_implementation()->create_dom_parser_implementation(
                  capacity, kMaxJsonDepth, indexer_)) {
        return code;
      }
    } else if (const error_code code = indexer_->set_capacity(capacity)) {
      return code;
    }
  }
  const auto* piece = reinterpret_cast<const std::uint8_t*>(text_.data() + indexed_);
  if (const error_code code = indexer_->stage1(piece, length, simdjson::stage1_mode::regular)) {
    return code;
  }
  const std::size_t found = indexer_->n_structural_indexes;
  MakeRoom(count_ + found + 1);
  AppendShifted(indexer_->structural_indexes.get(), found, static_cast<std::uint32_t>(indexed_),
                index_.get() + count_);
  count_ += found;
  // After the last token, where the next one starts: the end of the text
  // once the whole is indexed.
  index_[count_] = static_cast<std::uint32_t>(end);
  indexed_ = end;
  return simdjson::SUCCESS;
}

void JsonTokens::MakeRoom(std::size_t entries) {
  if (entries <= index_capacity_) return;
  // A document has at most a token per byte, and a sentinel. Each 4 KB of
  // the index first written costs a page fault. An answer of objects with
  // short names and values writes about 0.9 byte of index per byte (a token
  // every four or five bytes), so the first 7/8 byte per byte is made ready
  // at once, in huge pages: that much is written by such an answer anyway,
  // so memory only grows for answers with fewer tokens, and never past what
  // such an answer takes. The rest is left to fault in as written, in small
  // pages: a huge page there would hold on average a megabyte never written.
  constexpr std::size_t kReadyEighths = 7;
  const std::size_t capacity = std::max({entries, expected_size_ + 2, 2 * index_capacity_});
  auto index = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
  const std::size_t bytes = capacity * sizeof(std::uint32_t);
  const std::size_t ready = std::min(bytes, expected_size_ / 8 * kReadyEighths);
  AdviseHugePages(index.get(), ready);
  PrepareToWrite(index.get(), ready);
  std::copy_n(index_.get(), count_, index.get());
  index_ = std::move(index);
  index_capacity_ = capacity;
  at_ = index_.get();
}
const JsonTokens::Repeating* JsonTokens::Repeats(std::size_t i) const {
  if (repeating_.empty()) return nullptr;
  const auto found =
      std::lower_bound(repeating_.begin(), repeating_.end(), i,
                       [](const Repeating& r, std::size_t open) { return r.open < open; });
  return found != repeating_.end() && found->open == i ? &*found : nullptr;
}

}  // namespace sn
