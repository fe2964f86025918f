// The writers of --format on arbitrary documents: each one's output, read
// back, must equal the document where the format can hold it. raw is the
// bytes received; compact reads back as the document, numbers as written;
// ndjson as the items of its list, one a line; csv and tsv as a table of a
// row per item, whose cells hold each member's text and number as written.
// A listing of that one page prints the same, and so does the answer read
// for printing rather than as the format needs it (checked only, mostly).
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "json_check.h"
#include "lib/json/answer_writer.h"
#include "lib/json/tokens.h"

namespace {

using fuzzcheck::Value;
using Kind = Value::Kind;

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Same(const Value& a, const Value& b) {
  if (a.kind != b.kind || a.text != b.text || a.elements.size() != b.elements.size() ||
      a.names != b.names || a.values.size() != b.values.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    if (!Same(a.elements[i], b.elements[i])) return false;
  }
  for (std::size_t i = 0; i < a.values.size(); ++i) {
    if (!Same(a.values[i], b.values[i])) return false;
  }
  return true;
}

// The items of the answer, by the rule of its list, found independently.
std::vector<Value> Items(const Value& document) {
  if (document.kind == Kind::kList) return document.elements;
  if (document.kind == Kind::kObject) {
    const Value* only = nullptr;
    int lists = 0;
    for (std::size_t i = 0; i < document.names.size(); ++i) {
      if (document.values[i].kind != Kind::kList) continue;
      if (document.names[i] == "obj") return document.values[i].elements;
      only = &document.values[i];
      ++lists;
    }
    if (lists == 1) return only->elements;
  }
  return {document};
}

std::string WrittenFrom(const sn::JsonDocument& document, sn::OutputFormat format) {
  std::ostringstream out;
  sn::AnswerWriter writer({.format = format}, out);
  Check(static_cast<bool>(writer.Page(document)));
  Check(static_cast<bool>(writer.Finish()));
  return out.str();
}

// The answer in format, read as the client reads it for that format.
std::string Written(const std::string& input, sn::OutputFormat format) {
  std::string json = input;
  const sn::Result<sn::JsonDocument> document =
      sn::ReadJson(json, sn::JsonTopLevel::kAnyValue, nullptr, sn::ReadingFor({.format = format}));
  Check(static_cast<bool>(document));
  return WrittenFrom(*document, format);
}

// The document written as one page of a listing of one page.
std::string Listed(const sn::JsonDocument& document, const sn::AnswerList& list,
                   sn::OutputFormat format) {
  std::ostringstream out;
  sn::AnswerWriter writer({.format = format}, out);
  Check(static_cast<bool>(writer.ListingPage(document.tokens(), list)));
  Check(static_cast<bool>(writer.Finish()));
  return out.str();
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    Check(end != std::string_view::npos);  // every line ends with a line break
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

using Table = std::vector<std::vector<std::string>>;

Table ReadCsv(std::string_view text) {
  Table rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      Check(cell.empty());  // quotes only around a whole cell
      quoted = true;
    } else if (c == ',' || c == '\n') {
      row.push_back(std::move(cell));
      cell.clear();
      if (c == '\n') {
        rows.push_back(std::move(row));
        row.clear();
      }
    } else {
      Check(c != '\r');  // a carriage return is quoted
      cell += c;
    }
  }
  Check(!quoted && row.empty() && cell.empty());
  return rows;
}

Table ReadTsv(std::string_view text) {
  Table rows;
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> row(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\t') {
        row.emplace_back();
      } else if (line[i] != '\\') {
        Check(line[i] != '\r');
        row.back() += line[i];
      } else {
        Check(i + 1 < line.size());
        const char escaped = line[++i];
        Check(escaped == 't' || escaped == 'n' || escaped == 'r' || escaped == '\\');
        row.back() += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : '\\';
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string Guarded(const std::string& text) {
  const bool formula =
      !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  return formula ? "'" + text : text;
}

// The cell that value must have, when a table can hold it.
std::optional<std::string> CellOf(const Value& value) {
  switch (value.kind) {
    case Kind::kNull:
      return "";
    case Kind::kTrue:
      return "true";
    case Kind::kFalse:
      return "false";
    case Kind::kNumber:
      return value.text;
    case Kind::kString:
      return Guarded(value.text);
    default:
      return std::nullopt;
  }
}

void CheckTable(const Table& rows, const std::vector<Value>& items) {
  if (rows.empty()) {  // no item gave a column
    for (const Value& item : items) Check(item.kind == Kind::kObject && item.names.empty());
    return;
  }
  Check(rows.size() == items.size() + 1);
  const std::vector<std::string>& header = rows[0];
  for (const std::vector<std::string>& row : rows) Check(row.size() == header.size());
  const auto column = [&header](const std::string& name) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == Guarded(name)) return i;
    }
    return std::nullopt;
  };
  for (std::size_t r = 0; r < items.size(); ++r) {
    const Value& item = items[r];
    if (item.kind != Kind::kObject) {
      const std::optional<std::string> cell = CellOf(item);
      const std::optional<std::size_t> at = column("value");
      Check(at.has_value());
      if (cell) Check(rows[r + 1][*at] == *cell);
      continue;
    }
    for (std::size_t m = 0; m < item.names.size(); ++m) {
      // Names with dots may meet the flattened names of another member.
      if (item.names[m].find('.') != std::string::npos) continue;
      const std::optional<std::string> cell = CellOf(item.values[m]);
      if (!cell) continue;
      const std::optional<std::size_t> at = column(item.names[m]);
      Check(at.has_value());
      Check(rows[r + 1][*at] == *cell);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string json = input;
  const sn::Result<sn::JsonDocument> document = sn::ReadJson(json, sn::JsonTopLevel::kAnyValue);
  if (!document) return 0;
  Check(Written(input, sn::OutputFormat::kRaw) == input);
  Check(WrittenFrom(*document, sn::OutputFormat::kRaw) == input);
  const std::string compact = Written(input, sn::OutputFormat::kCompact);
  const std::string ndjson = Written(input, sn::OutputFormat::kNdjson);
  const std::string csv = Written(input, sn::OutputFormat::kCsv);
  const std::string tsv = Written(input, sn::OutputFormat::kTsv);
  Check(WrittenFrom(*document, sn::OutputFormat::kCompact) == compact);
  Check(WrittenFrom(*document, sn::OutputFormat::kNdjson) == ndjson);
  Check(WrittenFrom(*document, sn::OutputFormat::kCsv) == csv);
  Check(WrittenFrom(*document, sn::OutputFormat::kTsv) == tsv);
  // A listing of one page prints as the answer alone, but for raw, which
  // drops the blanks around the items.
  if (const std::optional<sn::AnswerList> list = sn::FindAnswerList(document->tokens())) {
    Check(Listed(*document, *list, sn::OutputFormat::kCompact) == compact);
    Check(Listed(*document, *list, sn::OutputFormat::kNdjson) == ndjson);
    Check(Listed(*document, *list, sn::OutputFormat::kCsv) == csv);
    Check(Listed(*document, *list, sn::OutputFormat::kTsv) == tsv);
  }

  // Invalid UTF-8 comes out as U+FFFD, and a byte-order mark is left out: only
  // valid, unmarked input can be compared.
  if (!simdjson::validate_utf8(input.data(), input.size()) || input.starts_with("\xEF\xBB\xBF")) {
    return 0;
  }
  const std::optional<Value> expected = fuzzcheck::Parse(input, sn::kMaxJsonDepth);
  Check(expected.has_value());

  const std::vector<std::string> compact_lines = Lines(compact);
  Check(compact_lines.size() == 1);
  const std::optional<Value> compact_read = fuzzcheck::Parse(compact_lines[0], sn::kMaxJsonDepth);
  Check(compact_read && Same(*compact_read, *expected));
  const std::vector<Value> items = Items(*expected);
  const std::vector<std::string> lines = Lines(ndjson);
  Check(lines.size() == items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::optional<Value> item = fuzzcheck::Parse(lines[i], sn::kMaxJsonDepth);
    Check(item && Same(*item, items[i]));
  }

  CheckTable(ReadCsv(csv), items);
  CheckTable(ReadTsv(tsv), items);
  return 0;
}
