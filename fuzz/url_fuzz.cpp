// Path filling and query encoding on arbitrary values. Decoding the URL that
// comes out must give back every value in its own path segment or query
// parameter, and nothing may add a segment, a parameter or a fragment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/sonaris/endpoints.h"
#include "lib/sonaris/query.h"

namespace {

// Reads the fuzz input as a sequence of length-prefixed texts.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Text() {
    const std::size_t length = std::min<std::size_t>(Byte() % 48, size_ - std::min(at_, size_));
    std::string text(reinterpret_cast<const char*>(data_) + at_, length);
    at_ += length;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // the encoders write upper-case digits only
}

// Strict decoding: every byte outside letters, digits and "-._~" (and "+" for
// a blank in a query) must have come as an escape.
std::optional<std::string> Decode(std::string_view text, bool plus_is_blank) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(c);
    } else if (c == '+' && plus_is_blank) {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2])));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Fills a template of the table with values for all its placeholders.
void CheckPath(Input& input) {
  const sn::Endpoint& endpoint = sn::EndpointPaths[input.Byte() % sn::EndpointPaths.size()];
  const std::string_view path_template = endpoint.path;

  const auto segments = Split(path_template, '/');
  sn::PathValues placeholders;
  std::vector<std::string> values;
  for (const std::string_view segment : segments) {
    if (segment.starts_with(':')) {
      values.push_back(input.Text());
      placeholders.emplace_back(segment, values.back());
    }
  }
  if (placeholders.empty()) return;
  const std::string path = sn::FillPath(path_template, placeholders);
  const auto filled = Split(path, '/');
  if (filled.size() != segments.size()) std::abort();
  std::size_t next = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (!segments[i].starts_with(':')) {
      if (filled[i] != segments[i]) std::abort();
      continue;
    }
    // A dot segment would be resolved away by the client.
    if (filled[i] == "." || filled[i] == "..") std::abort();
    const auto decoded = Decode(filled[i], false);
    if (!decoded || *decoded != values[next++]) std::abort();
  }
}

// A query map of texts and lists, encoded onto a path without a query.
void CheckQuery(Input& input) {
  sn::QueryMap query;
  const int entries = input.Byte() % 6;
  for (int e = 0; e < entries; ++e) {
    std::string key = input.Text();
    if (input.Byte() % 2 == 0) {
      query[key] = input.Text();
    } else {
      std::vector<std::string> list;
      for (int n = input.Byte() % 4; n > 0; --n) list.push_back(input.Text());
      query[key] = list;
    }
  }
  std::vector<std::pair<std::string, std::string>> expected;  // std::map iterates in key order
  for (const auto& [key, value] : query) {
    if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
      for (const std::string& element : *list) expected.emplace_back(key, element);
    } else {
      expected.emplace_back(key, std::get<std::string>(value));
    }
  }

  const std::string base = "http://127.0.0.1/api/x";
  const std::string url = sn::WithQuery(base, query);
  if (url.find('#') != std::string::npos) std::abort();
  if (query.empty() || expected.empty()) {
    if (url != base && url != base + "?") std::abort();
    return;
  }
  if (url.compare(0, base.size() + 1, base + "?") != 0) std::abort();
  const auto pairs = Split(std::string_view(url).substr(base.size() + 1), '&');
  if (pairs.size() != expected.size()) std::abort();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::size_t eq = pairs[i].find('=');
    if (eq == std::string_view::npos) std::abort();
    const auto key = Decode(pairs[i].substr(0, eq), true);
    const auto value = Decode(pairs[i].substr(eq + 1), true);
    if (!key || !value || *key != expected[i].first || *value != expected[i].second) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  while (!input.empty()) {
    if (input.Byte() % 2 == 0) {
      CheckPath(input);
    } else {
      CheckQuery(input);
    }
  }
  return 0;
}
