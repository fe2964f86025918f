#include "lib/json/table.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "lib/json/answer_list.h"
#include "lib/json/compact.h"
#include "lib/json/name_filter.h"
#include "lib/json/token_walk.h"

namespace sn {
namespace {

// Nodes with more children than this find them by name in a map; those with
// fewer look through them.
constexpr std::size_t kListedChildren = 16;

}  // namespace

JsonTable::JsonTable(TableKind kind, FieldSelection fields)
    : kind_(kind), fields_(std::move(fields)), nodes_(1) {}

std::uint32_t JsonTable::ChildOf(std::uint32_t node, std::string_view name, std::size_t ordinal) {
  {
    // The items of a list mostly have the same members in the same order, so
    // the child at the member's place is tried first.
    const Node& parent = nodes_[node];
    const std::vector<std::uint32_t>& children = parent.children;
    if (ordinal < children.size() && nodes_[children[ordinal]].name == name) {
      return children[ordinal];
    }
    if (!parent.by_name.empty()) {
      if (const auto found = parent.by_name.find(std::string(name));
          found != parent.by_name.end()) {
        return found->second;
      }
    } else {
      for (const std::uint32_t child : children) {
        if (nodes_[child].name == name) return child;
      }
    }
  }
  const auto child = static_cast<std::uint32_t>(nodes_.size());
  std::string path = nodes_[node].path;
  if (node != 0) path += '.';
  path += name;
  const Want want = WantOf(node, path);
  const bool plain = name.find_first_of("\\\"") == std::string_view::npos;
  nodes_.push_back({.name = std::string(name),
                    .plain = plain,
                    .padded = plain ? std::string(name) + std::string(8, '\0') : std::string(),
                    .path = std::move(path),
                    .want = want});
  Node& parent = nodes_[node];
  parent.children.push_back(child);
  if (parent.children.size() > kListedChildren) {
    if (parent.by_name.empty()) {
      for (const std::uint32_t each : parent.children)
        parent.by_name.emplace(nodes_[each].name, each);
    } else {
      parent.by_name.emplace(std::string(name), child);
    }
  }
  return child;
}

[[gnu::always_inline]] inline std::uint32_t JsonTable::MemberNode(const JsonTokens& tokens,
                                                                  std::uint32_t node, std::size_t i,
                                                                  std::size_t ordinal) {
  const std::vector<std::uint32_t>& children = nodes_[node].children;
  if (ordinal < children.size()) {
    const Node& child = nodes_[children[ordinal]];
    const std::uint32_t mark = tokens.verbatim_mark();
    const std::size_t begin = (tokens.index()[i] & ~mark) + 1;
    const std::size_t colon = tokens.index()[i + 1] & ~mark;
    // The bytes of a plain name, its closing quote right after them: that
    // name (a name with blanks before its colon is decoded).
    if (child.plain && colon - begin == child.name.size() + 1 &&
        json_walk::SameBytes(tokens.text().data() + begin, child.padded.data(),
                             child.name.size())) {
      return children[ordinal];
    }
  }
  return ChildOf(node, StringText(tokens, i, scratch_), ordinal);
}

JsonTable::Want JsonTable::WantOf(std::uint32_t parent, std::string_view path) const {
  if (fields_.empty() || (parent != 0 && nodes_[parent].want == Want::kKeep)) return Want::kKeep;
  Want want = Want::kSkip;
  for (const std::string& field : fields_.paths) {
    // A field shows its own column and those under it (ShownColumns).
    if (path.starts_with(field) && (path.size() == field.size() || path[field.size()] == '.')) {
      return Want::kKeep;
    }
    if (field.size() > path.size() && field.starts_with(path) && field[path.size()] == '.') {
      want = Want::kPass;
    }
  }
  return want;
}

[[gnu::always_inline]] inline std::size_t JsonTable::ColumnOf(std::uint32_t node) {
  if (nodes_[node].column < 0) {
    nodes_[node].column = static_cast<std::int64_t>(columns_.size());
    columns_.push_back(node);
  }
  return static_cast<std::size_t>(nodes_[node].column);
}

std::size_t JsonTable::AddMembers(const JsonTokens& tokens, std::uint32_t node, std::size_t open) {
  std::size_t ordinal = 0;
  if (comparing_ || (tokens.AnyRepeats() && tokens.Repeats(open) != nullptr)) {
    for (const JsonTokens::Member& member : MembersOnce(tokens, open)) {
      AddValue(tokens, ChildOf(node, StringText(tokens, member.name, scratch_), ordinal++),
               member.value);
    }
    return SkipValue(tokens, open);
  }
  // Each value is walked once, by AddValue, which tells where the next member starts.
  const char* const text = tokens.text().data();
  const std::uint32_t* const at = tokens.index();
  const std::uint32_t position = ~tokens.verbatim_mark();
  const std::uint32_t object = ++objects_;
  std::size_t i = open + 1;
  while (text[at[i] & position] != '}') {
    const std::uint32_t child = MemberNode(tokens, node, i, ordinal++);
    // A name seen before in this object, which a page that was only checked
    // does not tell: Add adds the page again.
    repeats_ |= nodes_[child].object == object;
    nodes_[child].object = object;
    i = AddValue(tokens, child, i + 2);
    if (text[at[i] & position] == ',') ++i;
  }
  return i + 1;
}

[[gnu::always_inline]] inline std::size_t JsonTable::AddValue(const JsonTokens& tokens,
                                                              std::uint32_t node, std::size_t i) {
  const char kind = tokens.Kind(i);
  if (kind == '{' || kind == '[') return AddContainer(tokens, node, i);
  // Unless kept, no column of it is shown (kPass: only members inside it,
  // and it holds none).
  if (nodes_[node].want == Want::kKeep) {
    const std::size_t column = ColumnOf(node);
    // null: an empty cell.
    if (kind != 'n') {
      page_rows_.cells.push_back(
          {static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(i)});
    }
  }
  return i + 1;
}

std::size_t JsonTable::AddContainer(const JsonTokens& tokens, std::uint32_t node, std::size_t i) {
  const Want want = nodes_[node].want;
  if (want != Want::kSkip && tokens.Kind(i) == '{' && tokens.Kind(i + 1) != '}') {
    return AddMembers(tokens, node, i);
  }
  if (want == Want::kKeep) {
    page_rows_.cells.push_back(
        {static_cast<std::uint32_t>(ColumnOf(node)), static_cast<std::uint32_t>(i)});
  }
  return SkipValue(tokens, i);
}

void JsonTable::AddItems(const JsonTokens& tokens) {
  // A row per item; the token after it.
  const auto add = [&](std::size_t first) {
    page_rows_.starts.push_back(page_rows_.cells.size());
    if (tokens.Kind(first) == '{') return AddMembers(tokens, 0, first);
    return AddValue(tokens, ChildOf(0, "value", 0), first);
  };
  const std::optional<std::size_t> open = FindAnswerListOpen(tokens);
  if (!open) {
    add(0);
    return;
  }
  for (std::size_t i = *open + 1; tokens.Kind(i) != ']';) {
    i = add(i);
    if (tokens.Kind(i) == ',') ++i;
  }
}

void JsonTable::Add(const JsonTokens& tokens) {
  Keep();
  const std::size_t first_node = nodes_.size();
  const std::size_t first_column = columns_.size();
  page_ = &tokens;
  repeats_ = false;
  // Room for as many cells as the page can have values (every value but a
  // lone scalar comes with a comma, a colon or a bracket), made once: only
  // what is written is ever touched.
  page_rows_.cells.reserve(tokens.size() / 2);
  AddItems(tokens);
  if (repeats_) {
    // Rare enough that the page's columns are found anew.
    Forget(first_node, first_column);
    comparing_ = true;
    AddItems(tokens);
    comparing_ = false;
  }
}

void JsonTable::Forget(std::size_t first_node, std::size_t first_column) {
  nodes_.resize(first_node);
  columns_.resize(first_column);
  for (Node& node : nodes_) {
    while (!node.children.empty() && node.children.back() >= first_node) node.children.pop_back();
    if (node.children.size() <= kListedChildren) {
      node.by_name.clear();
    } else {
      std::erase_if(node.by_name, [&](const auto& named) { return named.second >= first_node; });
    }
    if (node.column >= static_cast<std::int64_t>(first_column)) node.column = -1;
  }
  page_rows_ = {};
}

void JsonTable::AppendCell(const JsonTokens& tokens, std::size_t i, std::string& out) {
  const char kind = tokens.Kind(i);
  if (kind == '"') {
    const std::string_view quoted = tokens.Scalar(i);
    AppendJsonTextCell(quoted.substr(1, quoted.size() - 2), kind_, out, scratch_);
  } else if (kind == '[' || kind == '{') {
    scratch_.clear();
    AppendCompactTokens(tokens, i, SkipValue(tokens, i), scratch_);
    AppendValueCell(scratch_, kind_, out);
  } else {
    // A number, true or false: no byte of it is ever quoted or escaped.
    out += tokens.Scalar(i);
  }
}

void JsonTable::Keep() {
  if (page_ == nullptr) return;
  for (const std::size_t start : page_rows_.starts) {
    kept_rows_.starts.push_back(kept_rows_.cells.size() + start);
  }
  for (const Cell& cell : page_rows_.cells) {
    const std::size_t before = kept_.size();
    AppendCell(*page_, cell.value, kept_);
    kept_rows_.cells.push_back({cell.column, static_cast<std::uint32_t>(kept_.size() - before)});
  }
  page_rows_ = {};
  page_ = nullptr;
}

std::vector<std::int64_t> JsonTable::ShownColumns(std::vector<std::string_view>& names) const {
  std::vector<std::int64_t> shown;
  if (fields_.empty()) {
    for (std::size_t column = 0; column < columns_.size(); ++column) {
      shown.push_back(static_cast<std::int64_t>(column));
      names.push_back(nodes_[columns_[column]].path);
    }
    return shown;
  }
  std::vector<bool> taken(columns_.size(), false);
  for (const std::string& field : fields_.paths) {
    bool found = false;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
      const std::string& path = nodes_[columns_[column]].path;
      if (!path.starts_with(field) || (path.size() != field.size() && path[field.size()] != '.')) {
        continue;
      }
      found = true;
      if (taken[column]) continue;
      taken[column] = true;
      shown.push_back(static_cast<std::int64_t>(column));
      names.push_back(path);
    }
    if (!found) {
      shown.push_back(-1);
      names.push_back(field);
    }
  }
  return shown;
}

template <typename WriteCell>
void JsonTable::WriteRows(const Rows& rows, const std::vector<std::int64_t>& place,
                          std::size_t shown, ChunkedText& out, WriteCell&& write_cell) {
  // A cell in its place in the row, and where its text starts in kept_ when
  // it is kept (the sizes of kept cells add up to it; for a page's cells the
  // sum means nothing).
  struct Slot {
    const Cell* cell = nullptr;
    std::size_t offset = 0;
  };
  std::vector<Slot> row(shown);
  std::string& text = out.text();
  const char separator = kind_ == TableKind::kCsv ? ',' : '\t';
  std::size_t offset = 0;
  for (std::size_t r = 0; r < rows.starts.size(); ++r) {
    const std::size_t first = rows.starts[r];
    const std::size_t last = r + 1 < rows.starts.size() ? rows.starts[r + 1] : rows.cells.size();
    // Mostly an item has a cell for each column shown, in their order: those
    // are written as they come.
    bool in_order = last - first == shown;
    for (std::size_t c = first; in_order && c < last; ++c) {
      in_order = place[rows.cells[c].column] == static_cast<std::int64_t>(c - first);
    }
    if (in_order) {
      for (std::size_t c = first; c < last; ++c) {
        if (c != first) text += separator;
        write_cell(rows.cells[c], offset, text);
        offset += rows.cells[c].value;
      }
    } else {
      std::fill(row.begin(), row.end(), Slot{});
      for (std::size_t c = first; c < last; ++c) {
        const Cell& cell = rows.cells[c];
        if (const std::int64_t at = place[cell.column]; at >= 0) {
          row[static_cast<std::size_t>(at)] = {&cell, offset};
        }
        offset += cell.value;
      }
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (i != 0) text += separator;
        if (row[i].cell != nullptr) write_cell(*row[i].cell, row[i].offset, text);
      }
    }
    text += '\n';
    out.Drain();
  }
}

void JsonTable::WriteTo(ChunkedText& out) {
  std::vector<std::string_view> names;
  const std::vector<std::int64_t> shown = ShownColumns(names);
  if (shown.empty()) return;
  std::string& text = out.text();
  const char separator = kind_ == TableKind::kCsv ? ',' : '\t';
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += separator;
    AppendTextCell(names[i], kind_, text);
  }
  text += '\n';

  std::vector<std::int64_t> place(columns_.size(), -1);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] >= 0) place[static_cast<std::size_t>(shown[i])] = static_cast<std::int64_t>(i);
  }
  WriteRows(kept_rows_, place, shown.size(), out,
            [this](const Cell& cell, std::size_t offset, std::string& to) {
              to.append(kept_, offset, cell.value);
            });
  if (page_ != nullptr) {
    WriteRows(page_rows_, place, shown.size(), out,
              [this](const Cell& cell, std::size_t, std::string& to) {
                AppendCell(*page_, cell.value, to);
              });
  }
}

}  // namespace sn
