#include "lib/json/token_printer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lib/json/numbers.h"
#include "lib/json/strings.h"

namespace sn {
namespace {

constexpr std::string_view kRed = "\x1b[31m";      // null
constexpr std::string_view kMagenta = "\x1b[35m";  // true, false
constexpr std::string_view kYellow = "\x1b[33m";   // numbers
constexpr std::string_view kGreen = "\x1b[32m";    // strings
constexpr std::string_view kWhite = "\x1b[37m";    // brackets and member names
constexpr std::string_view kReset = "\x1b[0m";

// The deepest indentation: the members of the innermost object.
constexpr std::size_t kMaxIndent = 2 * (kMaxJsonDepth + 1);
constexpr auto kBlanks = [] {
  std::array<char, kMaxIndent + TextSink::kOverread> blanks{};
  blanks.fill(' ');
  return blanks;
}();
// Without colour, the comma and line break before a member after the first
// and the indentation of any member, copied as one text.
constexpr auto kCommaBlanks = [] {
  std::array<char, 2 + kMaxIndent + TextSink::kOverread> blanks{};
  blanks.fill(' ');
  blanks[0] = ',';
  blanks[1] = '\n';
  return blanks;
}();

// Whether each container open in a walk is an object, innermost last.
class OpenContainers {
 public:
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  bool back() const { return (bits_[(size_ - 1) / 64] >> ((size_ - 1) % 64)) & 1; }
  void push_back(bool object) {
    const std::uint64_t bit = std::uint64_t{1} << (size_ % 64);
    std::uint64_t& word = bits_[size_ / 64];
    word = object ? word | bit : word & ~bit;
    ++size_;
  }
  void pop_back() { --size_; }
  // Whether the container around the innermost is a list.
  bool OuterIsList() const {
    return size_ >= 2 && ((bits_[(size_ - 2) / 64] >> ((size_ - 2) % 64)) & 1) == 0;
  }

 private:
  std::array<std::uint64_t, kMaxJsonDepth / 64 + 1> bits_;
  std::size_t size_ = 0;
};

// Where a walk writes, held in locals: a byte written through a char pointer
// might, for all the compiler knows, change any member of the sink or of the
// tokens, so a position kept there is loaded again after every byte.
struct Cursor {
  char* out;
  char* limit;
  bool stopped;  // the sink has failed
};

// The walk's helpers are forced inline, but not under AddressSanitizer: it
// gives each local of an inlined helper a guarded slot of its own in the
// walk's frame (12 KB of them), and the walk recurses once per level of
// objects with repeated names, up to the deepest document read.
#if defined(__SANITIZE_ADDRESS__)
#define SN_INLINE inline
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SN_INLINE inline
#endif
#endif
#ifndef SN_INLINE
#define SN_INLINE [[gnu::always_inline]] inline
#endif

// What the walk needs of a scalar token, read before anything is written so
// that the index is looked up once for all of it.
struct ScalarToken {
  std::string_view text;  // blanks after it left out; a string with its quotes
  bool verbatim;          // as JsonTokens::Verbatim
  char next;              // the first character of the token after it
};

// The tokens as the walk reads them, copied out of JsonTokens so that they
// stay in registers while bytes are written.
struct TokenIndex {
  explicit TokenIndex(const JsonTokens& tokens)
      : text(tokens.text().data()), at(tokens.index()), mark(tokens.verbatim_mark()) {}

  SN_INLINE const char* Start(std::size_t i) const { return text + (at[i] & ~mark); }
  SN_INLINE char Kind(std::size_t i) const { return *Start(i); }

  SN_INLINE ScalarToken Scalar(std::size_t i) const {
    const char* begin = Start(i);
    const char* end = Start(i + 1);  // a sentinel follows the last token
    const char next = *end;
    // Only blanks lie between a scalar and the next token, and a scalar ends
    // in a quote, a digit or a letter.
    while (static_cast<unsigned char>(end[-1]) <= ' ') --end;
    return {{begin, static_cast<std::size_t>(end - begin)}, (at[i] & mark) != 0, next};
  }

  const char* text;
  const std::uint32_t* at;
  std::uint32_t mark;
};

SN_INLINE char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// As TextSink::AppendPadded: a short text followed by kOverread readable
// bytes is copied as a block of fixed size, which takes no call.
SN_INLINE char* PutPadded(char* out, std::string_view text) {
  if (text.size() > TextSink::kOverread) return Put(out, text);
  std::memcpy(out, text.data(), TextSink::kOverread);
  return out + text.size();
}

// Writes a checked document straight from its tokens. Strings and numbers
// are copied from the input, re-escaped where needed, so integers of any
// size keep every digit. Colour is a parameter of the type so that neither
// walk tests it at every piece.
template <bool kColour>
class Printer {
 public:
  Printer(const JsonTokens& tokens, TextSink& sink) : tokens_(tokens), sink_(sink) {}

  // Writes the value that starts at token i, nested depth levels deep.
  // Loops rather than recursing, so only objects with repeated names cost
  // stack.
  void Value(std::size_t i, int depth) {
    const TokenIndex tokens(tokens_);
    Cursor c = Load();
    OpenContainers open;
    const bool any_repeats = tokens_.AnyRepeats();
    char next;  // the first character of token i, once a value is done
    // The last element of a list that Items left to the walk.
    std::size_t long_element = 0;
    for (;;) {
      const int level = depth + static_cast<int>(open.size());
      const char kind = tokens.Kind(i);
      if (kind == '{') {
        const bool empty = tokens.Kind(i + 1) == '}';
        Room(c, kPiece);
        Open(c, kWhite);
        *c.out++ = '{';
        Close(c);
        *c.out++ = '\n';
        if (const JsonTokens::Repeating* object = any_repeats ? tokens_.Repeats(i) : nullptr) {
          sink_.Seek(c.out);
          MembersOnce(*object, level);
          c = Load();
          i = object->end;
          EndObject(c, level);
        } else if (empty) {
          i += 2;
          EndObject(c, level);
        } else {
          open.push_back(true);
          const Run run = Members(c, tokens, i + 1, level, false);
          i = run.i;
          if (run.stuck) {
            Name(c, tokens.Scalar(i), level, run.wrote ? ",\n" : "");
            i += 2;
            continue;
          }
        }
        next = tokens.Kind(i);
      } else if (kind == '[') {
        const bool empty = tokens.Kind(i + 1) == ']';
        Room(c, kPiece);
        Open(c, kWhite);
        c.out = Put(c.out, "[\n");
        Indent(c, level + 1);
        Close(c);
        if (!empty) {
          open.push_back(false);
          ++i;
          continue;
        }
        i += 2;
        EndList(c, level, true);
        next = tokens.Kind(i);
      } else if (open.empty() || open.back() || i == long_element) {
        const ScalarToken scalar = tokens.Scalar(i++);
        Scalar(c, scalar, kind);
        next = scalar.next;
      } else {
        // An element of a list: it and the short scalars after it, and the
        // lists of such after the list in a list. A string with escapes is
        // never short.
        if (kind == '"' && (tokens.at[i] & tokens.mark) == 0) {
          long_element = i;
          continue;
        }
        Run run;
        if (open.OuterIsList()) {
          const ItemsRun lists = ShortLists(c, tokens, i, level - 1);
          c = lists.c;
          run = {lists.i, lists.stuck, true};
        } else {
          run = Items(c, tokens, i, level - 1);
        }
        if (run.stuck) {
          // At an element to be written the long way: where it is a scalar,
          // Items is not tried on it again.
          long_element = i = run.i;
          continue;
        }
        i = run.i;
        next = ']';
      }
      // A value is done: the comma before the next one, or the ends of the
      // containers it completes.
      for (;;) {
        if (open.empty()) return sink_.Seek(c.out);
        const int outer = depth + static_cast<int>(open.size()) - 1;
        ++i;
        if (next == ',') {
          if (open.back()) {
            const Run run = Members(c, tokens, i, outer, true);
            i = run.i;
            if (!run.stuck) {
              next = '}';
              continue;
            }
            Name(c, tokens.Scalar(i), outer, ",\n");
            i += 2;
          } else {
            Room(c, kPiece);
            c.out = Put(c.out, ",\n");
            Indent(c, outer + 1);
          }
          break;
        }
        if (open.back()) {
          EndObject(c, outer);
        } else {
          EndList(c, outer, false);
        }
        open.pop_back();
        next = tokens.Kind(i);
      }
      if (c.stopped) return sink_.Seek(c.out);
    }
  }

 private:
  // The room that a bracket or separator takes with its indentation and
  // colours; and the longest scalar written in one block with it.
  static constexpr std::size_t kPiece = kMaxIndent + 32;
  static constexpr std::size_t kShortScalar = TextSink::kMaxRoom - kPiece;
  // The room of a member that Members writes: a piece, its name and its
  // value (each at most kOverread), the colon and a decimal's zeros.
  static constexpr std::size_t kMemberRoom = kPiece + 2 * TextSink::kOverread + 16;
  // The room of what ShortLists writes between two lists (a list's end, a
  // comma, the next one's start: three pieces), and how much of it is
  // copied as a block of fixed size, which takes no call.
  static constexpr std::size_t kJoinRoom = 3 * kPiece;
  static constexpr std::size_t kJoinCopy = 64;

  // Where Members or Items stopped: at a member or an element it left to
  // the walk (stuck), or at the bracket after the last.
  struct Run {
    std::size_t i;
    bool stuck;
    bool wrote;  // any member
  };

  // A scalar that the runs below write in one block: at most kOverread
  // bytes, printed as it stands or with zeros after it.
  struct ShortScalar {
    std::string_view text;
    int zeros;
  };

  // Whether the scalar from value to after (the token after it) is short;
  // marked: its entry in the index bears the verbatim mark.
  SN_INLINE static bool IsShort(const char* value, const char* after, bool marked,
                                ShortScalar& scalar) {
    const char kind = *value;
    while (static_cast<unsigned char>(after[-1]) <= ' ') --after;
    scalar = {{value, static_cast<std::size_t>(after - value)}, 0};
    if (scalar.text.size() > TextSink::kOverread) return false;
    // Marked, or true, false or null.
    if (marked || (kind >= 'a' && kind <= 'z')) return kind != '"' || AsItStands(scalar.text);
    return kind != '"' && kind != '{' && kind != '[' &&
           (scalar.zeros = FixedFormPadding(scalar.text)) >= 0;
  }

  SN_INLINE static void PutShort(Cursor& c, const ShortScalar& scalar) {
    OpenScalar(c, scalar.text.front());
    c.out = PutPadded(c.out, scalar.text);
    std::memcpy(c.out, "00000000", 8);  // at most six are kept
    c.out += scalar.zeros;
    Close(c);
  }

  // Writes the members of an object at level from the name at token i on,
  // as long as each is a short verbatim name and a short scalar, as nearly
  // every member of an answer is: a loop of its own, which keeps little
  // more than the positions of the tokens and of the output in registers.
  // It reads the tokens itself rather than through Scalar, as it knows more
  // of them: a colon is never marked, and the start of the token after a
  // value is its end (bench/README.md gives what that saves). after_comma:
  // whether a comma comes before the first.
  SN_INLINE Run Members(Cursor& c, const TokenIndex& tokens, std::size_t i, int level,
                        bool after_comma) {
    const char* const text = tokens.text;
    const std::uint32_t mark = tokens.mark;
    const std::uint32_t* const at = tokens.at;
    const std::size_t indent = 2 * static_cast<std::size_t>(level + 1);
    std::string_view before = after_comma ? ",\n" : "";
    bool wrote = false;
    for (;; i += 4) {
      const std::uint32_t name_at = at[i];
      const std::uint32_t value_at = at[i + 2];
      const char* const name = text + (name_at & ~mark);
      const char* const value = text + (value_at & ~mark);
      // A colon is never marked; what follows a value may be, when that is
      // an object or a list.
      const char* name_end = text + at[i + 1];
      const char* const after = text + (at[i + 3] & ~mark);
      const char* value_end = after;
      while (static_cast<unsigned char>(name_end[-1]) <= ' ') --name_end;
      while (static_cast<unsigned char>(value_end[-1]) <= ' ') --value_end;
      const auto name_size = static_cast<std::size_t>(name_end - name);
      const auto value_size = static_cast<std::size_t>(value_end - value);
      const char kind = *value;
      if ((name_at & mark) == 0 || name_size > TextSink::kOverread ||
          value_size > TextSink::kOverread || !AsItStands({name, name_size}) ||
          (kind == '"' && !AsItStands({value, value_size}))) {
        break;
      }
      int zeros = 0;
      // Marked, or true, false or null.
      const bool verbatim = (value_at & mark) != 0 || (kind >= 'a' && kind <= 'z');
      if (!verbatim && (kind == '"' || kind == '{' || kind == '[' ||
                        (zeros = FixedFormPadding({value, value_size})) < 0)) {
        break;
      }
      Room(c, kMemberRoom);
      if constexpr (kColour) {
        c.out = Put(c.out, before);
        Open(c, kWhite);
        Indent(c, level + 1);
      } else {
        c.out = PutPadded(c.out, std::string_view(kCommaBlanks.data() + 2 - before.size(),
                                                  before.size() + indent));
      }
      c.out = PutPadded(c.out, {name, name_size});
      c.out = Put(c.out, ": ");
      Close(c);
      OpenScalar(c, kind);
      c.out = PutPadded(c.out, {value, value_size});
      std::memcpy(c.out, "00000000", 8);  // at most six are kept
      c.out += zeros;
      Close(c);
      wrote = true;
      before = ",\n";
      if (*after != ',') return {i + 3, false, true};
    }
    return {i, true, wrote};
  }

  // Writes the elements of a list at level from token i on, as long as each
  // is a short scalar, as Members writes members: the line break and
  // indentation before the first are written already, and those before each
  // element after it are written with the comma, also where that element is
  // left to the walk. The walk tries it on an element that is a scalar, so
  // that a list of objects costs it nothing.
  SN_INLINE Run Items(Cursor& c, const TokenIndex& tokens, std::size_t i, int level) {
    const char* const text = tokens.text;
    const std::uint32_t mark = tokens.mark;
    const std::uint32_t* const at = tokens.at;
    const std::string_view separator(kCommaBlanks.data(),
                                     2 + 2 * static_cast<std::size_t>(level + 1));
    for (;; i += 2) {
      const std::uint32_t value_at = at[i];
      const char* const start = text + (value_at & ~mark);
      // What follows an element that is an object or a list may be marked.
      const char* const after = text + (at[i + 1] & ~mark);
      ShortScalar value;
      if (!IsShort(start, after, (value_at & mark) != 0, value)) return {i, true, false};
      Room(c, kMemberRoom);
      PutShort(c, value);
      if (*after != ',') return {i + 1, false, true};
      c.out = PutPadded(c.out, separator);
    }
  }

  // Where ShortLists stopped, as Items, with the cursor.
  struct ItemsRun {
    Cursor c;
    std::size_t i;
    bool stuck;
  };

  // Writes the elements of a list at level, itself an element of a list,
  // from token i on as Items does, and when the list ends, the lists after
  // it, as long as Items writes their elements: the points of a series, the
  // rows of a table, without a round through the walk for each one's
  // brackets and separators. Stops at the closing bracket of the last list
  // it wrote, or at an element left to the walk. Out of line, so that the
  // walk's own loops keep their registers; it takes and gives back the
  // cursor by value, as a cursor whose address a call had taken would be
  // loaded again after every byte.
  [[gnu::noinline]] ItemsRun ShortLists(Cursor c, const TokenIndex tokens, std::size_t i,
                                        int level) {
    Run run = Items(c, tokens, i, level);
    if (run.stuck) return {c, run.i, true};
    // What comes between two such lists is the same text at every join:
    // the end of one, the comma and the start of the next.
    std::array<char, kJoinRoom + kJoinCopy> join;
    Cursor j{join.data(), join.data() + join.size(), false};
    EndListText(j, level, false);
    j.out = Put(j.out, ",\n");
    Indent(j, level);
    OpenListText(j, level);
    const std::string_view between(join.data(), static_cast<std::size_t>(j.out - join.data()));
    for (;;) {
      i = run.i;  // the closing bracket
      // An empty list is not written as a join; a list whose first element
      // Items leaves to the walk stops it there, inside a list at the level
      // of the walk's own.
      if (tokens.Kind(i + 1) != ',' || tokens.Kind(i + 2) != '[' || tokens.Kind(i + 3) == ']') {
        return {c, i, false};
      }
      Room(c, kJoinRoom);
      if (between.size() <= kJoinCopy) {
        std::memcpy(c.out, between.data(), kJoinCopy);
        c.out += between.size();
      } else {
        c.out = Put(c.out, between);
      }
      run = Items(c, tokens, i + 3, level);
      if (run.stuck) return {c, run.i, true};
    }
  }

  Cursor Load() const { return {sink_.cursor(), sink_.limit(), sink_.failed()}; }

  SN_INLINE void Room(Cursor& c, std::size_t n) {
    if (static_cast<std::size_t>(c.limit - c.out) < n) {
      sink_.Seek(c.out);
      sink_.Flush();
      c = Load();
    }
  }

  // Hands the sink back to the checked appends for a long or escaped text,
  // then makes room for what follows it.
  template <typename Write>
  SN_INLINE void Slow(Cursor& c, Write write) {
    sink_.Seek(c.out);
    write();
    sink_.Reserve(kPiece);
    c = Load();
  }

  void MembersOnce(const JsonTokens::Repeating& object, int depth) {
    bool first = true;
    for (const JsonTokens::Member& member : tokens_.Members(object)) {
      if (!first) sink_.Put(",\n");
      first = false;
      Cursor c = Load();
      Name(c, TokenIndex(tokens_).Scalar(member.name), depth);
      sink_.Seek(c.out);
      Value(member.value, depth + 1);
    }
  }

  // Writes a member's name, after before (a comma and line break, or none).
  SN_INLINE void Name(Cursor& c, const ScalarToken& name, int depth, std::string_view before = "") {
    if (name.verbatim && name.text.size() <= kShortScalar && AsItStands(name.text)) {
      Room(c, kPiece + name.text.size());
      c.out = Put(c.out, before);
      Open(c, kWhite);
      Indent(c, depth + 1);
      c.out = PutPadded(c.out, name.text);
    } else {
      Room(c, kPiece);
      c.out = Put(c.out, before);
      Open(c, kWhite);
      Indent(c, depth + 1);
      Slow(c, [this, name] { Escaped(name, '"'); });
    }
    c.out = Put(c.out, ": ");
    Close(c);
  }

  SN_INLINE void Scalar(Cursor& c, const ScalarToken& scalar, char kind) {
    // true, false and null: the other scalars start with a quote, a minus or a digit.
    const bool verbatim = static_cast<unsigned char>(kind) >= 'a';
    if ((verbatim || (scalar.verbatim && (kind != '"' || AsItStands(scalar.text)))) &&
        scalar.text.size() <= kShortScalar) {
      Room(c, kPiece + scalar.text.size());
      OpenScalar(c, kind);
      c.out = PutPadded(c.out, scalar.text);
    } else if (int zeros; kind != '"' && scalar.text.size() <= TextSink::kOverread &&
                          (zeros = FixedFormPadding(scalar.text)) >= 0) {
      Room(c, kPiece);
      OpenScalar(c, kind);
      c.out = PutPadded(c.out, scalar.text);
      std::memcpy(c.out, "00000000", 8);  // at most six are kept
      c.out += zeros;
    } else {
      Room(c, kPiece);
      OpenScalar(c, kind);
      Slow(c, [this, scalar, kind] { Escaped(scalar, kind); });
    }
    Close(c);
  }

  // A string, or a number that is not an integer, written the long way.
  void Escaped(const ScalarToken& scalar, char kind) {
    if (kind != '"') return WriteJsonNumber(sink_, scalar.text);
    if (scalar.verbatim && AsItStands(scalar.text)) return sink_.Put(scalar.text);
    sink_.Put('"');
    WriteJsonString(sink_, scalar.text.data() + 1, kColour);
    sink_.Put('"');
  }

  SN_INLINE void EndObject(Cursor& c, int depth) {
    Room(c, kPiece);
    Open(c, kWhite);
    *c.out++ = '\n';
    Indent(c, depth);
    *c.out++ = '}';
    Close(c);
  }

  SN_INLINE void EndList(Cursor& c, int depth, bool empty) {
    Room(c, kPiece);
    EndListText(c, depth, empty);
  }
  SN_INLINE static void EndListText(Cursor& c, int depth, bool empty) {
    if (!empty) *c.out++ = '\n';
    Open(c, kWhite);
    Indent(c, depth);
    *c.out++ = ']';
    Close(c);
  }

  // The bracket that opens a list, and the line break and indentation
  // before its first element.
  SN_INLINE static void OpenListText(Cursor& c, int depth) {
    Open(c, kWhite);
    c.out = Put(c.out, "[\n");
    Indent(c, depth + 1);
    Close(c);
  }

  // Whether a verbatim string may be copied as it stands: on a terminal, not when it holds a
  // character that would reorder what the terminal shows.
  SN_INLINE static bool AsItStands(std::string_view string) {
    if constexpr (kColour) return !HoldsReorderingChar(string);
    return true;
  }

  // Needs room for the indentation; reads past it within kBlanks.
  SN_INLINE static void Indent(Cursor& c, int depth) {
    c.out = PutPadded(c.out, std::string_view(kBlanks.data(), 2 * static_cast<std::size_t>(depth)));
  }

  SN_INLINE static void Open(Cursor& c, std::string_view colour) {
    if constexpr (kColour) c.out = Put(c.out, colour);
  }
  SN_INLINE static void OpenScalar(Cursor& c, char first) {
    if constexpr (kColour) {
      switch (first) {
        case '"':
          c.out = Put(c.out, kGreen);
          break;
        case 't':
        case 'f':
          c.out = Put(c.out, kMagenta);
          break;
        case 'n':
          c.out = Put(c.out, kRed);
          break;
        default:
          c.out = Put(c.out, kYellow);
      }
    }
  }
  SN_INLINE static void Close(Cursor& c) {
    if constexpr (kColour) c.out = Put(c.out, kReset);
  }

  const JsonTokens& tokens_;
  TextSink& sink_;
};

#undef SN_INLINE

}  // namespace

void PrintTokens(const JsonTokens& tokens, bool color, TextSink& sink) {
  if (color) {
    Printer<true>(tokens, sink).Value(0, 0);
  } else {
    Printer<false>(tokens, sink).Value(0, 0);
  }
}

}  // namespace sn
