/*
 * Formats one output record per batch line and reads such records back. FormatRecord writes the
 * JSON text by hand and parses only the answer, to check it and append it token by token;
 * ReadDoneLines turns an earlier output into the pairs of line number and command, answered with
 * 200, that a new run skips.
 */
#include "cmd/batch/records.h"

#include <charconv>

#include "lib/json/compact.h"
#include "lib/json/document.h"
#include "lib/json/strings.h"
#include "lib/sonaris/pages.h"
#include "lib/text/escape.h"

namespace sn {

std::string FormatRecord(BatchRecord record) {
  std::string out;
  // Room for the whole record at once: grown as it is written, it was copied a few times.
  out.reserve(record.answer.size() + record.command.size() + 64);
  out.append("{\"line\":")
      .append(std::to_string(record.line))
      .append(",\"command\":\"")
      .append(JsonEscape(record.command))
      .append("\"");
  if (record.status) out += ",\"status\":" + std::to_string(*record.status);
  if (!record.error) {
    // An answer that does not parse is dropped: a status 500 with a plain text body keeps its
    // status but gets "error", holding the parse message, in place of "answer".
    const Result<JsonDocument> document = ReadJson(record.answer, JsonTopLevel::kAnyValue);
    if (document) {
      out += ",\"answer\":";
      AppendCompactTokens(document->tokens(), 0, document->tokens().size(), out);
      return out + "}\n";
    }
    record.error = "Error decoding JSON: " + document.error().message;
  }
  return out + ",\"error\":\"" + JsonEscape(*record.error) + "\"}\n";
}

DoneLines ReadDoneLines(std::string text) {
  DoneLines done;
  std::size_t start = 0;
  while (start < text.size()) {
    // The last line needs no line break: find gives npos there, which min turns into the text's
    // end.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const Result<JsonDocument> document = ReadJson(line, JsonTopLevel::kObjectOrNull);
    if (!document) continue;
    const JsonTokens& tokens = document->tokens();
    const std::optional<std::size_t> number = FindTopMember(tokens, "line");
    const std::optional<std::size_t> command = FindTopMember(tokens, "command");
    const std::optional<std::size_t> status = FindTopMember(tokens, "status");
    // Only records with line, command and status members, a status written exactly as 200 and a
    // string command count.
    if (!number || !command || !status || tokens.Scalar(*status) != "200" ||
        tokens.Kind(*command) != '"') {
      continue;
    }
    long long value = 0;
    const std::string_view digits = tokens.Scalar(*number);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc{}) {
      continue;
    }
    done.emplace(value, DecodeJsonString(tokens.Start(*command) + 1));
  }
  return done;
}

}  // namespace sn
