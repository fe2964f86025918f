// The cells of the tables that csv and tsv print: quoted as RFC 4180 asks, or
// escaped for tab-separated values, and never a spreadsheet formula.
#pragma once

#include <string>
#include <string_view>

namespace sn {

enum class TableKind { kCsv, kTsv };

// Appends a text of the answer (decoded) as a cell. A text that begins with
// "=", "+", "-", "@", a tab or a carriage return gets a "'" before it, so that
// a spreadsheet shows it rather than runs it.
void AppendTextCell(std::string_view text, TableKind kind, std::string& out);

// Appends a text as AppendTextCell does, given as JSON writes it between its
// quotes (escapes not yet decoded); scratch holds its decoding when it needs
// one.
void AppendJsonTextCell(std::string_view written, TableKind kind, std::string& out,
                        std::string& scratch);

// Appends a value as the service wrote it (a number, true, false, JSON text)
// as a cell, never changed but for the quoting or escaping.
void AppendValueCell(std::string_view text, TableKind kind, std::string& out);

}  // namespace sn
