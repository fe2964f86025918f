#include "lib/config/in_place_edit.h"

#include <yaml-cpp/emitter.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "lib/config/yaml_writer.h"

namespace sn {
namespace {

using EventKind = YamlEvent::Kind;

// Replaces the bytes [begin, end) of the text.
struct Replacement {
  std::size_t begin;
  std::size_t end;
  std::string text;
};

// What an edit promises: the event of each value set, and what it then holds.
struct Promise {
  std::map<std::size_t, std::string> values;                  // event -> text
  std::vector<std::pair<std::string, std::string>> appended;  // key, text
};

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Where the line of position begins; the first after a byte order mark.
std::size_t LineStart(std::string_view text, std::size_t position) {
  const std::size_t newline =
      position == 0 ? std::string_view::npos : text.rfind('\n', position - 1);
  if (newline != std::string_view::npos) return newline + 1;
  return text.starts_with(kUtf8ByteOrderMark) && position >= kUtf8ByteOrderMark.size()
             ? kUtf8ByteOrderMark.size()
             : 0;
}

// The column of what begins at position, when only spaces stand before it on
// its line; none otherwise (a "? " or "- " before it, or a tab).
std::optional<std::size_t> Indentation(std::string_view text, std::size_t position) {
  const std::size_t start = LineStart(text, position);
  for (std::size_t i = start; i < position; ++i) {
    if (text[i] != ' ') return std::nullopt;
  }
  return position - start;
}

// One past the closing quote of the quoted scalar that begins at position.
std::optional<std::size_t> QuotedEnd(std::string_view text, std::size_t position) {
  const char quote = text[position];
  for (std::size_t i = position + 1; i < text.size(); ++i) {
    if (quote == '"' && text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
        ++i;
      } else {
        return i + 1;
      }
    }
  }
  return std::nullopt;
}

// The end of the plain text that begins at position, on its line: before a
// comment and the blanks that lead to it or to the line's end.
std::size_t PlainEnd(std::string_view text, std::size_t position) {
  std::size_t end = position;
  for (std::size_t i = position; i < text.size() && !IsLineBreak(text[i]); ++i) {
    if (text[i] == '#' && i > position && IsSpaceOrTab(text[i - 1])) break;
    if (!IsSpaceOrTab(text[i])) end = i + 1;
  }
  return end;
}

// One past the scalar that begins at position, when it is written quoted or
// as plain text on one line; none for any other form.
std::optional<std::size_t> ScalarEnd(std::string_view text, const YamlEvent& scalar) {
  const std::size_t at = scalar.position;
  if (at >= text.size()) return std::nullopt;
  if (scalar.tag == "!" && (text[at] == '"' || text[at] == '\'')) return QuotedEnd(text, at);
  if (scalar.tag != "?") return std::nullopt;
  const std::size_t end = PlainEnd(text, at);
  if (text.substr(at, end - at) != scalar.value) return std::nullopt;  // over several lines
  return end;
}

// Where the value of an entry "key: value" at the given indentation is
// written, as the replacement that puts written there instead.
std::optional<Replacement> ValueReplacement(std::string_view text, const YamlDocument& document,
                                            const FileSettings::Entry& entry,
                                            std::size_t indentation, const std::string& written) {
  const YamlEvent& key = document.at(entry.key);
  if (key.kind != EventKind::kScalar || key.anchor != 0 || key.value.empty()) return std::nullopt;
  if (Indentation(text, key.position) != indentation) return std::nullopt;
  std::optional<std::size_t> key_end;
  if (key.tag == "?" && text.substr(key.position).starts_with(key.value)) {
    key_end = key.position + key.value.size();
  } else if (key.tag == "!") {
    key_end = ScalarEnd(text, key);
  }
  if (!key_end) return std::nullopt;
  std::size_t colon = *key_end;
  while (colon < text.size() && IsSpaceOrTab(text[colon])) ++colon;
  if (colon >= text.size() || text[colon] != ':') return std::nullopt;

  const YamlEvent& value = document.at(entry.value);
  if (value.anchor != 0 || value.position <= colon) return std::nullopt;
  if (value.kind == EventKind::kScalar) {
    const std::optional<std::size_t> end = ScalarEnd(text, value);
    if (!end) return std::nullopt;
    return Replacement{value.position, *end, written};
  }
  if (value.kind != EventKind::kNull) return std::nullopt;
  if (value.position < text.size()) {
    const std::size_t end = PlainEnd(text, value.position);
    const std::string_view word = text.substr(value.position, end - value.position);
    if (word == "~" || word == "null" || word == "Null" || word == "NULL") {
      return Replacement{value.position, end, written};
    }
  }
  // Nothing written: only blanks, and perhaps a comment, follow the colon.
  std::size_t after = colon + 1;
  while (after < text.size() && IsSpaceOrTab(text[after])) ++after;
  if (after < text.size() && !IsLineBreak(text[after]) && text[after] != '#') return std::nullopt;
  return Replacement{colon + 1, colon + 1, " " + written};
}

// "key: value" as the full rewrite writes such an entry; none when that takes
// more than one line.
std::optional<std::string> EntryLine(const std::string& key, const std::string& value) {
  const YamlDocument none;
  YAML::Emitter out;
  YamlWriter writer(none, &out, {});
  writer.BeginMap(std::nullopt);
  writer.Key();
  writer.Plain(key);
  writer.Value();
  writer.Text(value);
  writer.EndMap();
  const std::string line = out.c_str();
  if (!out.good() || line.find('\n') != std::string::npos) return std::nullopt;
  return line;
}

// The value of an entry as the full rewrite writes it.
std::optional<std::string> ValueText(const std::string& value) {
  std::optional<std::string> line = EntryLine("k", value);
  if (!line || !line->starts_with("k: ")) return std::nullopt;
  return line->substr(3);
}

bool Holds(const YamlEvent& event, const std::string& text) {
  return event.kind == EventKind::kScalar && event.anchor == 0 &&
         (event.tag == "?" || event.tag == "!") && event.value == text;
}

bool SameNode(const YamlEvent& a, const YamlEvent& b) {
  return a.kind == b.kind && a.tag == b.tag && a.anchor == b.anchor && a.value == b.value &&
         a.style == b.style;
}

// Whether after is before with nothing changed but what the promise says.
bool KeptPromise(const YamlDocument& before, const YamlDocument& after, const Promise& promise) {
  const std::size_t added = 2 * promise.appended.size();
  // Events of before up to its root's end, after which the appended entries go.
  const std::size_t kept = before.empty() ? 1 : before.size() - 1;
  if (after.size() != kept + added + 1 || after.at(kept + added).kind != EventKind::kEnd)
    return false;
  if (before.empty()) {
    const YamlEvent& root = after.at(YamlDocument::kRoot);
    if (root.kind != EventKind::kMap || root.tag != "?" || root.anchor != 0) return false;
  }
  for (std::size_t i = before.empty() ? 1 : 0; i < kept; ++i) {
    const auto set = promise.values.find(i);
    if (set != promise.values.end()) {
      if (!Holds(after.at(i), set->second) || after.at(i).end != i + 1) return false;
      continue;
    }
    const std::size_t end = before.at(i).end + (i == YamlDocument::kRoot ? added : 0);
    if (!SameNode(before.at(i), after.at(i)) || after.at(i).end != end) return false;
  }
  for (std::size_t j = 0; j < promise.appended.size(); ++j) {
    const std::size_t key = kept + 2 * j;
    if (!Holds(after.at(key), promise.appended[j].first) ||
        !Holds(after.at(key + 1), promise.appended[j].second)) {
      return false;
    }
  }
  return true;
}

bool HoldsOnlyBlanks(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> EditInPlace(std::string_view text, const FileSettings& file,
                                       const std::map<std::string, std::string>& values) {
  const YamlDocument& document = file.document();
  if (HoldsOnlyBlanks(text)) return std::nullopt;
  std::size_t indentation = 0;
  if (file.root()) {
    const YamlEvent& root = document.at(*file.root());
    const std::vector<std::size_t> entries = document.Children(*file.root());
    if (root.style == YAML::EmitterStyle::Flow || entries.empty()) return std::nullopt;
    const std::optional<std::size_t> column =
        Indentation(text, document.at(entries.front()).position);
    if (!column) return std::nullopt;
    indentation = *column;
  } else if (!document.empty()) {
    return std::nullopt;  // a document that is a null
  }

  std::vector<Replacement> replacements;
  Promise promise;
  std::string appended;
  // A line break of the kind the file uses.
  const std::size_t first_break = text.find('\n');
  const std::string line_break =
      first_break != std::string_view::npos && first_break > 0 && text[first_break - 1] == '\r'
          ? "\r\n"
          : "\n";
  for (const auto& [key, value] : values) {
    const auto entry = file.entries().find(key);
    if (entry == file.entries().end()) {
      const std::optional<std::string> line = EntryLine(key, value);
      if (!line) return std::nullopt;
      appended += std::string(indentation, ' ') + *line + line_break;
      promise.appended.emplace_back(key, value);
      continue;
    }
    const std::optional<std::string> written = ValueText(value);
    if (!written) return std::nullopt;
    std::optional<Replacement> replacement =
        ValueReplacement(text, document, entry->second, indentation, *written);
    if (!replacement) return std::nullopt;
    replacements.push_back(std::move(*replacement));
    promise.values.emplace(entry->second.value, value);
  }

  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
  std::string edited;
  std::size_t done = 0;
  for (const Replacement& replacement : replacements) {
    if (replacement.begin < done) return std::nullopt;
    edited.append(text.substr(done, replacement.begin - done)).append(replacement.text);
    done = replacement.end;
  }
  edited.append(text.substr(done));
  if (!appended.empty() && !edited.ends_with('\n')) edited += line_break;
  edited += appended;

  const Result<FileSettings> reread = FileSettings::Parse(edited);
  if (!reread || !KeptPromise(document, reread->document(), promise)) return std::nullopt;
  return edited;
}

}  // namespace sn
