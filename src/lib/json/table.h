// The items of an answer as a table, for csv and tsv: a column per member
// (nested objects flattened with dots), a row per item. Every page of a
// listing adds its rows; the table is written once the last has come, as its
// columns are the union of all. The cells of the last page added are tokens
// of it, written straight from its text; those of the pages before are kept
// as text.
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
  // object is a cell of the column "value". A name that repeats in an object
  // is one member, where it first appears, with the value of its last
  // appearance (as ForEachMember). tokens must live until the next Add, Keep
  // or WriteTo.
  void Add(const JsonTokens& tokens);
  // Keeps the cells of the last page added as text, for its tokens are going.
  void Keep();

  // Writes the header and the rows, each ended by a line break; nothing when
  // no item gave a column and no field names one.
  void WriteTo(ChunkedText& out);

 private:
  // What the fields make of a node: whether its columns are shown (kKeep),
  // only some inside it (kPass: a field names a member inside it), or none,
  // so that its values are never read.
  enum class Want : std::uint8_t { kKeep, kPass, kSkip };
  // A name on the paths of the items' members; a leaf of some item when it has
  // a column.
  struct Node {
    std::string name;
    // Whether name holds no quote or backslash, so that JSON writes it as it
    // is; then padded is name and eight bytes more, for word-wise compares.
    bool plain = false;
    std::string padded;
    std::string path;  // as the header shows it: the names from the item down, joined by dots
    Want want = Want::kKeep;
    std::int64_t column = -1;
    std::uint32_t object = 0;  // the last object its name was seen in, by AddMembers' count
    std::vector<std::uint32_t> children;                     // in the order first seen
    std::unordered_map<std::string, std::uint32_t> by_name;  // for nodes of many children
  };
  // A cell of the last page: the first token of its value. A kept cell: the
  // size of its text, which starts where the one before ends.
  struct Cell {
    std::uint32_t column;
    std::uint32_t value;
  };
  // Cells, and where each row starts among them, in the order of the items.
  struct Rows {
    std::vector<Cell> cells;
    std::vector<std::size_t> starts;
  };

  std::uint32_t ChildOf(std::uint32_t node, std::string_view name, std::size_t ordinal);
  // The child of node named by the string at token i, the ordinal-th member of
  // its object: without decoding the name when the child at that place has it.
  std::uint32_t MemberNode(const JsonTokens& tokens, std::uint32_t node, std::size_t i,
                           std::size_t ordinal);
  Want WantOf(std::uint32_t parent, std::string_view path) const;
  std::size_t ColumnOf(std::uint32_t node);
  // Add the object that opens at token open, or the value at token i, under
  // node to the row; the token after it.
  std::size_t AddMembers(const JsonTokens& tokens, std::uint32_t node, std::size_t open);
  std::size_t AddValue(const JsonTokens& tokens, std::uint32_t node, std::size_t i);
  std::size_t AddContainer(const JsonTokens& tokens, std::uint32_t node, std::size_t i);
  // Adds a row for each item of the page.
  void AddItems(const JsonTokens& tokens);
  // Forgets the nodes from the first_node-th and the columns from the
  // first_column-th on, and the cells of the last page.
  void Forget(std::size_t first_node, std::size_t first_column);
  // Appends the cell whose value starts at token i.
  void AppendCell(const JsonTokens& tokens, std::size_t i, std::string& out);
  // The columns in the order the table shows them, by their index in
  // columns_, or -1 for a field that no item has; and the header's names.
  std::vector<std::int64_t> ShownColumns(std::vector<std::string_view>& names) const;
  // Writes the rows, a cell at place[column] of the shown columns by
  // write_cell(cell, offset, out), offset being where a kept cell's text starts.
  template <typename WriteCell>
  void WriteRows(const Rows& rows, const std::vector<std::int64_t>& place, std::size_t shown,
                 ChunkedText& out, WriteCell&& write_cell);

  const TableKind kind_;
  const FieldSelection fields_;
  std::vector<Node> nodes_;             // the first is the item itself
  std::vector<std::uint32_t> columns_;  // the node of each column, in the order first seen
  const JsonTokens* page_ = nullptr;    // the last page added
  Rows page_rows_;
  Rows kept_rows_;
  std::string kept_;           // the kept cells' text, quoted or escaped
  std::uint32_t objects_ = 0;  // objects walked by AddMembers
  // Whether a name was seen twice in an object of the page; then the page is
  // added again, each object's members found by comparing their names.
  bool repeats_ = false;
  bool comparing_ = false;
  std::string scratch_;  // a decoded name or text, or a compact array
};

}  // namespace sn
