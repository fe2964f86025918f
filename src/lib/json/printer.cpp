#include "lib/json/printer.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "lib/json/numbers.h"
#include "lib/json/strings.h"
#include "lib/json/text_sink.h"
#include "lib/json/tokens.h"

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

 private:
  std::array<std::uint64_t, kMaxJsonDepth / 64 + 1> bits_;
  std::size_t size_ = 0;
};

// Writes a checked document straight from its tokens. Strings and numbers
// are copied from the input, re-escaped where needed, so integers of any
// size keep every digit.
class Printer {
 public:
  Printer(const JsonTokens& tokens, TextSink& sink, bool color)
      : tokens_(tokens), sink_(sink), color_(color) {}

  // Writes the value that starts at token i, nested depth levels deep.
  // Loops rather than recursing, so only objects with repeated names cost
  // stack. Stops early once the output has failed.
  void Value(std::size_t i, int depth) {
    OpenContainers open;
    do {
      const int level = depth + static_cast<int>(open.size());
      const char kind = tokens_.Kind(i);
      if (kind == '{') {
        sink_.Reserve(kPiece);
        Open(kWhite);
        sink_.Append('{');
        Close();
        sink_.Append('\n');
        if (const JsonTokens::Repeating* object = tokens_.Repeats(i)) {
          MembersOnce(*object, level);
          i = object->end;
          EndObject(level);
        } else if (tokens_.Kind(i + 1) == '}') {
          i += 2;
          EndObject(level);
        } else {
          open.push_back(true);
          Name(i + 1, level);
          i += 3;
          continue;
        }
      } else if (kind == '[') {
        sink_.Reserve(kPiece);
        Open(kWhite);
        sink_.Append("[\n");
        Indent(level + 1);
        Close();
        if (tokens_.Kind(i + 1) == ']') {
          i += 2;
          EndList(level, true);
        } else {
          open.push_back(false);
          ++i;
          continue;
        }
      } else {
        Scalar(i++);
      }
      // A value is done: the comma before the next one, or the ends of the
      // containers it completes.
      while (!open.empty()) {
        const int outer = depth + static_cast<int>(open.size()) - 1;
        if (tokens_.Kind(i++) == ',') {
          sink_.Reserve(kPiece);
          sink_.Append(",\n");
          if (open.back()) {
            Name(i, outer);
            i += 2;
          } else {
            Indent(outer + 1);
          }
          break;
        }
        if (open.back()) {
          EndObject(outer);
        } else {
          EndList(outer, false);
        }
        open.pop_back();
      }
    } while (!open.empty() && !sink_.failed());
  }

 private:
  // The room that a bracket or separator takes with its indentation and
  // colours; and the longest scalar written in one block with it.
  static constexpr std::size_t kPiece = kMaxIndent + 32;
  static constexpr std::size_t kShortScalar = TextSink::kMaxRoom - kPiece;

  void MembersOnce(const JsonTokens::Repeating& object, int depth) {
    bool first = true;
    for (const JsonTokens::Member& member : tokens_.Members(object)) {
      if (!first) sink_.Put(",\n");
      first = false;
      Name(member.name, depth);
      Value(member.value, depth + 1);
    }
  }

  void Name(std::size_t token, int depth) {
    const std::string_view name = tokens_.Scalar(token);
    if (tokens_.Verbatim(token) && name.size() <= kShortScalar) {
      sink_.Reserve(kPiece + name.size());
      Open(kWhite);
      Indent(depth + 1);
      sink_.AppendPadded(name);
    } else {
      sink_.Reserve(kPiece);
      Open(kWhite);
      Indent(depth + 1);
      Escaped(token, name);
      sink_.Reserve(kPiece);
    }
    sink_.Append(": ");
    Close();
  }

  // A string, or a number that is not an integer, written the long way.
  void Escaped(std::size_t token, std::string_view text) {
    if (tokens_.Kind(token) != '"') return WriteJsonNumber(sink_, text);
    if (tokens_.Verbatim(token)) return sink_.Put(text);
    sink_.Put('"');
    WriteJsonString(sink_, text.data() + 1);
    sink_.Put('"');
  }

  void Scalar(std::size_t token) {
    const std::string_view text = tokens_.Scalar(token);
    const bool verbatim = text.front() != '"' && text.front() != '-' &&
                          (text.front() < '0' || text.front() > '9');  // true, false, null
    if ((verbatim || tokens_.Verbatim(token)) && text.size() <= kShortScalar) {
      sink_.Reserve(kPiece + text.size());
      OpenScalar(text.front());
      sink_.AppendPadded(text);
    } else {
      sink_.Reserve(kPiece);
      OpenScalar(text.front());
      Escaped(token, text);
      sink_.Reserve(kPiece);
    }
    Close();
  }

  static std::string_view Colour(char first) {
    switch (first) {
      case '"':
        return kGreen;
      case 't':
      case 'f':
        return kMagenta;
      case 'n':
        return kRed;
      default:
        return kYellow;
    }
  }

  void EndObject(int depth) {
    sink_.Reserve(kPiece);
    Open(kWhite);
    sink_.Append('\n');
    Indent(depth);
    sink_.Append('}');
    Close();
  }

  void EndList(int depth, bool empty) {
    sink_.Reserve(kPiece);
    if (!empty) sink_.Append('\n');
    Open(kWhite);
    Indent(depth);
    sink_.Append(']');
    Close();
  }

  // Needs room for the indentation; reads past it within kBlanks.
  void Indent(int depth) {
    sink_.AppendPadded(std::string_view(kBlanks.data(), 2 * static_cast<std::size_t>(depth)));
  }

  void Open(std::string_view colour) {
    if (color_) sink_.Append(colour);
  }
  void OpenScalar(char first) {
    if (color_) sink_.Append(Colour(first));
  }
  void Close() {
    if (color_) sink_.Append(kReset);
  }

  const JsonTokens& tokens_;
  TextSink& sink_;
  const bool color_;
};

}  // namespace

bool ColorEnabled() {
  static const bool enabled = [] {
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color != nullptr && *no_color != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
    return isatty(STDOUT_FILENO) == 1;
  }();
  return enabled;
}

Status WriteJson(const JsonDocument& document, std::ostream& out, bool color) {
  TextSink sink(out);
  Printer(document.tokens(), sink, color).Value(0, 0);
  sink.Put('\n');
  return sink.Finish();
}

}  // namespace sn
