#include "lib/config/yaml_writer.h"

#include <string_view>
#include <utility>

namespace sn {
namespace {

// Characters that yaml-cpp writes unescaped in a plain scalar although they
// read back as something else or make the file unreadable: C0 controls (a lone
// carriage return), DEL, C1 controls (NEL breaks a line), the line and
// paragraph separators and the byte order mark.
bool NeedsQuotes(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::string_view rest = text.substr(i);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && rest.size() > 1 && static_cast<unsigned char>(rest[1]) < 0xA0) return true;
    if (rest.starts_with("\u2028") || rest.starts_with("\u2029") || rest.starts_with("\uFEFF")) {
      return true;
    }
  }
  return false;
}

// Of those, the ones yaml-cpp leaves unescaped even between double quotes;
// they are escaped along with everything beyond ASCII.
bool NeedsAsciiEscapes(std::string_view text) {
  return text.find('\x7F') != std::string_view::npos ||
         text.find("\u2028") != std::string_view::npos ||
         text.find("\u2029") != std::string_view::npos;
}

// Whether a text written without quotes still reads as a text, and not as a
// number, truth value or null, in YAML 1.1 or 1.2. Errs towards quoting.
bool ReadsAsText(std::string_view text) {
  if (text.empty() ||
      std::string_view("0123456789+-.~<=").find(text[0]) != std::string_view::npos) {
    return false;
  }
  if (text.size() > 5) return true;  // longer than any of the words below
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* word : {"true", "false", "yes", "no", "on", "off", "y", "n", "null"}) {
    if (lower == word) return false;
  }
  return true;
}

}  // namespace

YamlWriter::YamlWriter(const YamlDocument& document, YAML::Emitter* out, std::vector<bool> needed)
    : document_(document),
      out_(out),
      written_(document.anchor_count()),
      needed_(std::move(needed)),
      names_(document.anchor_count()) {
  needed_.resize(document.anchor_count());
}

void YamlWriter::BeginMap(std::optional<std::size_t> node) {
  if (node) Props(document_.at(*node));
  if (out_) *out_ << YAML::BeginMap;
}

void YamlWriter::EndMap() {
  if (out_) *out_ << YAML::EndMap;
}

void YamlWriter::Key() {
  if (out_) *out_ << YAML::Key;
}

void YamlWriter::Value() {
  if (out_) *out_ << YAML::Value;
}

void YamlWriter::Text(const std::string& text) { Scalar(text, true); }

void YamlWriter::Plain(const std::string& text) { Scalar(text, false); }

void YamlWriter::Node(std::size_t node) {
  node = document_.Resolve(node);
  const YamlEvent& event = document_.at(node);
  if (event.anchor != 0 && written_[event.anchor - 1]) {
    needed_[event.anchor - 1] = true;
    if (out_) *out_ << YAML::Alias(std::to_string(names_[event.anchor - 1]));
    return;
  }
  Props(event);
  if (event.kind == YamlEvent::Kind::kNull) {
    if (out_) *out_ << YAML::Null;
    return;
  }
  if (event.kind == YamlEvent::Kind::kScalar) return Scalar(event.value, event.tag == "!");
  const bool map = event.kind == YamlEvent::Kind::kMap;
  if (out_) {
    if (event.style != YAML::EmitterStyle::Default) {
      *out_ << (event.style == YAML::EmitterStyle::Flow ? YAML::Flow : YAML::Block);
    }
    out_->RestoreGlobalModifiedSettings();  // the node's style, not the emitter's default
    *out_ << (map ? YAML::BeginMap : YAML::BeginSeq);
  }
  bool key = true;
  for (const std::size_t child : document_.Children(node)) {
    if (map && key) Key();
    if (map && !key) Value();
    key = !key;
    Node(child);
  }
  if (out_) *out_ << (map ? YAML::EndMap : YAML::EndSeq);
}

void YamlWriter::Props(const YamlEvent& event) {
  const bool anchored = event.anchor != 0 && needed_[event.anchor - 1];
  if (event.anchor != 0) written_[event.anchor - 1] = true;
  if (!out_) return;
  if (!event.tag.empty() && event.tag != "?" && event.tag != "!") {
    *out_ << YAML::VerbatimTag(event.tag);
  }
  if (anchored) {
    names_[event.anchor - 1] = ++named_;
    *out_ << YAML::Anchor(std::to_string(named_));
  }
}

void YamlWriter::Scalar(const std::string& text, bool text_meant) {
  if (!out_) return;
  if (NeedsAsciiEscapes(text)) *out_ << YAML::EscapeNonAscii;
  if (NeedsQuotes(text) || (text_meant && !ReadsAsText(text))) *out_ << YAML::DoubleQuoted;
  *out_ << text;
}

}  // namespace sn
