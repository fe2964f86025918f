// The items of an answer as a table, for csv and tsv: a column per member
// (nested objects flattened with dots), a row per item. Every page of a
// listing adds its rows; the table is written once the last has come, as its
// columns are the union of all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/json/chunked_text.h"
#include "lib/json/output_format.h"
#include "lib/json/table_cell.h"
#include "lib/json/tokens.h"

namespace sn {

class JsonTable {
 public:
  // fields, when not empty, picks and orders the columns: each names a
  // column, and the columns flattened from inside it, which come in the
  // order first seen. A field that no item has is a column of empty cells.
  JsonTable(TableKind kind, FieldSelection fields);

  // Adds a row for each item of the answer (ForEachAnswerItem). In an item
  // that is an object, each member is a column: an object inside it gives a
  // column per member, named with a dot ("stats.sp_streams"), an empty one a
  // cell "{}"; an array is written as compact JSON, null as an empty cell, a
  // number, true and false as written, a text decoded. An item that is not an
  // object is a cell of the column "value".
  void Add(const JsonTokens& tokens);

  // Writes the header and the rows, each ended by a line break; nothing when
  // no item gave a column and no field names one.
  void WriteTo(ChunkedText& out) const;

 private:
  // What the fields make of a node: whether its columns are shown (kKeep),
  // only some inside it (kPass: a field names a member inside it), or none,
  // so that its values are never read.
  enum class Want : std::uint8_t { kKeep, kPass, kSkip };
  // A name on the paths of the items' members; a leaf of some item when it has
  // a column.
  struct Node {
    std::string name;
    std::string path;  // as the header shows it: the names from the item down, joined by dots
    Want want = Want::kKeep;
    std::int64_t column = -1;
    std::vector<std::uint32_t> children;                     // in the order first seen
    std::unordered_map<std::string, std::uint32_t> by_name;  // for nodes of many children
  };
  // The cells of the rows follow one another in cells_; each starts where
  // the one before ends.
  struct Cell {
    std::uint32_t column;
    std::uint32_t size;
  };

  std::uint32_t ChildOf(std::uint32_t node, std::string_view name, std::size_t ordinal);
  Want WantOf(std::uint32_t parent, std::string_view path) const;
  std::size_t ColumnOf(std::uint32_t node);
  // Add the object that opens at token open, or the value at token i, under
  // node to the row; the token after it.
  std::size_t AddMembers(const JsonTokens& tokens, std::uint32_t node, std::size_t open);
  std::size_t AddValue(const JsonTokens& tokens, std::uint32_t node, std::size_t i);
  // The columns in the order the table shows them, by their index in
  // columns_, or -1 for a field that no item has; and the header's names.
  std::vector<std::int64_t> ShownColumns(std::vector<std::string_view>& names) const;

  const TableKind kind_;
  const FieldSelection fields_;
  std::vector<Node> nodes_;             // the first is the item itself
  std::vector<std::uint32_t> columns_;  // the node of each column, in the order first seen
  std::string cells_;                   // the cells' text, quoted or escaped
  std::vector<Cell> cells_of_rows_;
  std::vector<std::size_t> row_starts_;  // in cells_of_rows_
  std::string scratch_;                  // a decoded name or text, or a compact array
};

}  // namespace sn
