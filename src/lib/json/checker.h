// The check that a document's tokens form one sound JSON value, and what it learns on the
// way for the printer. Part of JsonTokens, which alone includes this.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/faults.h"
#include "lib/json/name_filter.h"
#include "lib/json/numbers.h"
#include "lib/json/string_stops.h"
#include "lib/json/strings.h"
#include "lib/json/tokens.h"

namespace sn {

// Proves the tokens one sound JSON value, since nothing may be printed from a
// document that turns out broken further on. Read for printing, it also marks
// the scalars that print as they stand and plans the objects in which a name
// repeats; checked only, it plans the top-level object alone, which tells
// what list an answer holds. It walks as far as the tokens indexed so far
// allow and takes up from there when more are.
class JsonTokens::Checker {
 public:
  Checker(JsonTokens& tokens, JsonTopLevel accept, JsonReading reading)
      : tokens_(tokens), accept_(accept), reading_(reading) {}

  // Walks the tokens not walked yet. Unless whole, stops short of the last
  // few, whose ends and followers are not indexed yet. A fault, or none:
  // when whole, the document is one sound value.
  JsonFault Walk(bool whole) {
    const std::size_t n = tokens_.count_;
    // A step reads at most two tokens past its first and where the next one
    // starts; the whole index ends in a sentinel. Steps that start before
    // the last three tokens need not look for the end.
    const std::size_t inside = n > 3 ? n - 3 : 0;
    const std::size_t stop = whole ? n + 1 : inside;
    specials_.Grow(tokens_.text_.data(), tokens_.indexed_);
    if (i_ == 0 && i_ < stop && accept_ == JsonTopLevel::kObjectOrNull) {
      const char top = tokens_.Kind(0);
      if (top != '{' && top != 'n') return JsonFault::kNotObjectOrNull;
    }
    const bool plan = reading_ == JsonReading::kForPrinting;
    if (const JsonFault fault = plan ? Steps<false, true>(inside) : Steps<false, false>(inside);
        fault != JsonFault::kNone || !whole) {
      return fault;
    }
    return plan ? Steps<true, true>(stop) : Steps<true, false>(stop);
  }

 private:
  // Walks from token i_ while it is below stop; kNearEnd when a step may
  // reach the end of the tokens, kPlan when reading for printing. Checked
  // only, no scalar is marked (the mark is 0), and only the top-level
  // object's names are planned.
  template <bool kNearEnd, bool kPlan>
  JsonFault Steps(std::size_t stop) {
    const char* const text = tokens_.text_.data();
    std::uint32_t* const at = tokens_.at_;
    const std::uint32_t mark = tokens_.mark_;
    const std::size_t n = tokens_.count_;
    std::size_t i = i_;
    bool want_value = want_value_;
    bool in_object = !open_.empty() && open_.back().object;
    JsonFault error = JsonFault::kNone;
    while (i < stop) {
      if (want_value) {
        if (kNearEnd && i == n) {
          error = JsonFault::kIncomplete;
          break;
        }
        const std::uint32_t p = at[i];
        const char c = text[p];
        if (c == '"') {
          if ((error = String<kPlan>(text, at, mark, i)) != JsonFault::kNone) break;
          ++i;
          want_value = false;
        } else if (c == '{' || c == '[') {
          if (open_.size() == kMaxJsonDepth) {
            error = JsonFault::kTooDeep;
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
            if ((error = Names<kNearEnd, kPlan>(text, at, mark, n, stop, i, want_value)) !=
                JsonFault::kNone)
              break;
          }
        } else {
          if ((error = Atom<kPlan>(text, at, mark, i)) != JsonFault::kNone) break;
          ++i;
          want_value = false;
        }
        continue;
      }
      if (open_.empty()) {
        if (i != n) error = JsonFault::kTrailing;
        break;
      }
      if (kNearEnd && i == n) {
        error = JsonFault::kIncomplete;
        break;
      }
      const std::uint32_t p = at[i++];
      const char c = text[p];
      if (c == ',') {
        want_value = true;
        if (in_object && (error = Names<kNearEnd, kPlan>(text, at, mark, n, stop, i, want_value)) !=
                             JsonFault::kNone) {
          break;
        }
      } else if (c == (in_object ? '}' : ']')) {
        in_object = Close(i);
      } else {
        error = JsonFault::kStructure;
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
    json_walk::NameFilter names;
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
  template <bool kNearEnd, bool kPlan>
  [[gnu::always_inline]] JsonFault Names(const char* text, std::uint32_t* at, std::uint32_t mark,
                                         std::size_t n, std::size_t stop, std::size_t& i,
                                         bool& want_value) {
    if constexpr (kNearEnd) {
      return Member<true, kPlan>(text, at, mark, n, i);
    } else {
      for (;;) {
        if (const JsonFault error = Member<false, kPlan>(text, at, mark, n, i);
            error != JsonFault::kNone)
          return error;
        const char c = text[at[i]];
        if (c == '{' || c == '[') return JsonFault::kNone;
        if (const JsonFault error =
                c == '"' ? String<kPlan>(text, at, mark, i) : Atom<kPlan>(text, at, mark, i);
            error != JsonFault::kNone) {
          return error;
        }
        ++i;
        if (i + 1 >= stop || text[at[i]] != ',') {
          want_value = false;
          return JsonFault::kNone;
        }
        ++i;
      }
    }
  }

  // The string at token i. Control characters in strings are refused by the
  // first stage already, so only a string that holds a special byte needs a
  // closer look.
  template <bool kPlan>
  [[gnu::always_inline]] JsonFault String(const char* text, std::uint32_t* at, std::uint32_t mark,
                                          std::size_t i) {
    const std::uint32_t p = at[i];
    if (specials_.NoneIn(p + 1, at[i + 1])) {
      if constexpr (kPlan) at[i] = p | mark;
    } else if (!AreValidEscapes({text + p + 1, TokenEnd(text, at[i + 1]) - p - 2})) {
      return JsonFault::kString;
    }
    return JsonFault::kNone;
  }

  // A member's name and colon, from token i on.
  template <bool kNearEnd, bool kPlan>
  [[gnu::always_inline]] JsonFault Member(const char* text, std::uint32_t* at, std::uint32_t mark,
                                          std::size_t n, std::size_t& i) {
    if (kNearEnd && i == n) return JsonFault::kIncomplete;
    const std::uint32_t p = at[i];
    if (text[p] != '"') return JsonFault::kStructure;
    if (kNearEnd && i + 1 == n) return JsonFault::kIncomplete;
    const std::uint32_t colon = at[i + 1];
    if (text[colon] != ':') return JsonFault::kStructure;
    if (!kPlan && open_.size() > 1) {
      i += 2;
      return String<false>(text, at, mark, i - 2);
    }
    // The size of the name when no blanks stand before the colon, as in
    // nearly every answer, and else when that size differs from the shape's.
    // With blanks, the bytes compared take in the closing quote, which no
    // verbatim name holds.
    std::size_t size = colon - p - 2;
    Open& object = open_.back();
    if (object.shape_next != object.shape_end &&
        (object.shape_next->size == size ||
         (size = TokenEnd(text, colon) - p - 2) == object.shape_next->size) &&
        json_walk::SameBytes(text + object.shape_next->begin, text + p + 1, size)) {
      // The same bytes as a verbatim name distinct from those before it.
      ++object.shape_next;
      at[i] = p | mark;
    } else if (const JsonFault error = NewName(object, text, at, mark, i);
               error != JsonFault::kNone) {
      return error;
    }
    i += 2;
    return JsonFault::kNone;
  }

  // The name at token i, off the shape: hashed, filtered, and recorded in
  // the shape while the object's names make one.
  [[gnu::noinline]] JsonFault NewName(Open& object, const char* text, std::uint32_t* at,
                                      std::uint32_t mark, std::size_t i) {
    const std::uint32_t p = at[i];
    const std::uint32_t colon = at[i + 1];
    const std::string_view name(text + p + 1, TokenEnd(text, colon) - p - 2);
    if (object.following) LeaveShape(object, text, i);
    std::uint64_t hash;
    if (specials_.NoneIn(p + 1, colon)) {
      at[i] = p | mark;
      hash = json_walk::NameHash(name);
      if (object.recording) {
        shapes_[Depth(object)].push_back({p + 1, static_cast<std::uint32_t>(name.size())});
      }
    } else {
      if (object.recording) StopRecording(object);
      if (!SpecialNameHash(name, hash)) return JsonFault::kString;
    }
    if (object.names.Add(hash) || object.may_repeat) MayRepeat(object, hash, i);
    return JsonFault::kNone;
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
      if (object.names.Add(
              json_walk::NameHash(std::string_view(text + shape[k].begin, shape[k].size)))) {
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
    if (!AreValidEscapes(name)) return false;
    if (name.find('\\') != std::string_view::npos) name = Decoded(name.data(), scratch_);
    hash = json_walk::NameHash(name);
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
  template <bool kPlan>
  [[gnu::always_inline]] JsonFault Atom(const char* text, std::uint32_t* at, std::uint32_t mark,
                                        std::size_t i) {
    const std::uint32_t p = at[i];
    const std::string_view token(text + p, TokenEnd(text, at[i + 1]) - p);
    switch (token.front()) {
      case 't':
        return token == "true" ? JsonFault::kNone : JsonFault::kTrue;
      case 'f':
        return token == "false" ? JsonFault::kNone : JsonFault::kFalse;
      case 'n':
        return token == "null" ? JsonFault::kNone : JsonFault::kNull;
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
          if constexpr (kPlan) at[i] = p | mark;
          return JsonFault::kNone;
        }
        switch (ReadJsonNumber(token)) {
          case JsonNumber::kInvalid:
            return JsonFault::kNumber;
          case JsonNumber::kInteger:
            if constexpr (kPlan) at[i] = p | mark;
            break;
          case JsonNumber::kOther:
            break;
        }
        return JsonFault::kNone;
      default:
        return JsonFault::kStructure;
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
      names_.push_back({json_walk::NameHash(NameText(i, scratch_)), static_cast<std::uint32_t>(i)});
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
  const JsonReading reading_;
  std::size_t i_ = 0;  // the next token to walk
  bool want_value_ = true;
  json_walk::SpecialBytes specials_;
  std::vector<Open> open_;
  std::vector<Name> names_;  // of the open objects that may repeat one, innermost last
  // By depth, for every depth allowed.
  std::unique_ptr<std::vector<ShapeName>[]> shapes_ =
      std::make_unique<std::vector<ShapeName>[]>(kMaxJsonDepth);
  std::string scratch_, other_scratch_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> winner_;
};

}  // namespace sn
