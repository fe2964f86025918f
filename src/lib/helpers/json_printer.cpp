#include "lib/helpers/json_printer.h"

#include <simdjson.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/helpers/json_text.h"
#include "lib/helpers/json_tokens.h"

namespace sn {
namespace {

constexpr std::string_view kRed = "\x1b[31m";      // null
constexpr std::string_view kMagenta = "\x1b[35m";  // true, false
constexpr std::string_view kYellow = "\x1b[33m";   // numbers
constexpr std::string_view kGreen = "\x1b[32m";    // strings
constexpr std::string_view kWhite = "\x1b[37m";    // brackets and member names
constexpr std::string_view kReset = "\x1b[0m";

// Writes a checked document straight from its tokens. Strings and numbers
// are copied from the input, re-escaped where needed, so integers of any
// size keep every digit.
class Printer {
 public:
  Printer(const JsonTokens& tokens, TextSink& sink, bool color) : tokens_(tokens), sink_(sink), color_(color) {}

  // Writes the value that starts at token i, nested depth levels deep;
  // returns the token after it. Loops rather than recursing, so only objects
  // with repeated names cost stack.
  std::size_t Value(std::size_t i, int depth) {
    std::vector<bool> open;  // whether each container opened here is an object
    do {
      const int level = depth + static_cast<int>(open.size());
      const char kind = tokens_.Kind(i);
      if (kind == '{') {
        Open(kWhite);
        sink_.Put('{');
        Close();
        sink_.Put('\n');
        if (tokens_.RepeatsName(i)) {
          i = MembersOnce(i, level);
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
        Open(kWhite);
        sink_.Put("[\n");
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
          sink_.Put(",\n");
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
    } while (!open.empty());
    return i;
  }

 private:
  // A name that repeats is printed once, where it first appears, with the
  // value of its last appearance. Values are then needed out of order, so the
  // members are listed first and each chosen value is printed from its own
  // first token.
  std::size_t MembersOnce(std::size_t i, int depth) {
    struct Member {
      std::size_t name_token;
      std::string name;
    };
    std::vector<Member> members;
    do {
      ++i;
      members.push_back({i, DecodeJsonString(tokens_.Start(i) + 1)});
      i = tokens_.SkipValue(i + 2);
    } while (tokens_.Kind(i) == ',');
    std::unordered_map<std::string_view, std::size_t> last;
    for (std::size_t m = 0; m < members.size(); ++m) last[members[m].name] = m;
    bool first = true;
    for (const Member& member : members) {
      const auto found = last.find(member.name);
      if (found == last.end()) continue;  // printed already
      if (!first) sink_.Put(",\n");
      first = false;
      Name(member.name_token, depth);
      Value(members[found->second].name_token + 2, depth + 1);
      last.erase(found);
    }
    return i + 1;
  }

  void Name(std::size_t token, int depth) {
    Open(kWhite);
    Indent(depth + 1);
    sink_.Put('"');
    WriteJsonString(sink_, tokens_.Start(token) + 1);
    sink_.Put("\": ");
    Close();
  }

  void Scalar(std::size_t token) {
    const std::string_view text = tokens_.Scalar(token);
    switch (text.front()) {
      case '"':
        Open(kGreen);
        sink_.Put('"');
        WriteJsonString(sink_, text.data() + 1);
        sink_.Put('"');
        break;
      case 't':
      case 'f':
        Open(kMagenta);
        sink_.Put(text);
        break;
      case 'n':
        Open(kRed);
        sink_.Put(text);
        break;
      default:
        Open(kYellow);
        WriteJsonNumber(sink_, text);
        break;
    }
    Close();
  }

  void EndObject(int depth) {
    Open(kWhite);
    sink_.Put('\n');
    Indent(depth);
    sink_.Put('}');
    Close();
  }

  void EndList(int depth, bool empty) {
    if (!empty) sink_.Put('\n');
    Open(kWhite);
    Indent(depth);
    sink_.Put(']');
    Close();
  }

  void Indent(int depth) {
    static constexpr std::string_view kBlanks =
        "                                                                ";
    for (std::size_t left = 2 * static_cast<std::size_t>(depth); left > 0;) {
      const std::size_t n = std::min(left, kBlanks.size());
      sink_.Put(kBlanks.substr(0, n));
      left -= n;
    }
  }

  void Open(std::string_view colour) {
    if (color_) sink_.Put(colour);
  }
  void Close() {
    if (color_) sink_.Put(kReset);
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

bool WriteJson(std::string& json, JsonTopLevel accept, bool color, std::FILE* out, std::string& error) {
  // The decoder refuses invalid UTF-8 anywhere; answers that hold some still
  // print, with U+FFFD in its place. The check is a small fraction of a parse.
  if (!simdjson::validate_utf8(json.data(), json.size())) json = ReplaceInvalidUtf8(json);
  // The padding the decoder reads past the end, as blanks; usually within
  // the capacity the caller reserved.
  const std::size_t size = json.size();
  json.append(simdjson::SIMDJSON_PADDING, ' ');

  JsonTokens tokens;
  const char* message = tokens.Read(std::string_view(json.data(), size), accept);
  if (message == nullptr) {
    TextSink sink(out);
    Printer(tokens, sink, color).Value(0, 0);
    sink.Put('\n');
  }
  json.resize(size);
  if (message != nullptr) {
    error = message;
    return false;
  }
  std::fflush(out);
  return true;
}

bool JsonPrintColored(std::string& json) {
  std::string error;
  if (WriteJson(json, JsonTopLevel::kAnyValue, ColorEnabled(), stdout, error)) return true;
  std::fprintf(stdout, "Error parsing JSON: %s\n", error.c_str());
  return false;
}

bool PrintJsonObject(std::string& json, std::string& error) {
  return WriteJson(json, JsonTopLevel::kObjectOrNull, ColorEnabled(), stdout, error);
}

}  // namespace sn
