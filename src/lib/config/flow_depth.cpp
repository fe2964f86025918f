#include "lib/config/flow_depth.h"

namespace sn {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool EndsToken(std::string_view text, std::size_t at) {
  return at >= text.size() || IsBlank(text[at]) || text[at] == '\n';
}

// Measures how deep flow collections nest, reading just enough YAML to tell a
// bracket that opens a collection from one inside a text: quoted texts,
// comments and block scalars are skipped, and in block context a bracket opens
// a collection only where a node starts. A bracket that only a full parser
// could place (a plain text continued on a line that starts with one) may be
// counted, but a file would need as many of them as the limit to be refused.
class FlowDepth {
 public:
  explicit FlowDepth(std::string_view text) : text_(text) {}

  // False as soon as the nesting passes limit.
  bool WithinLimit(int limit) {
    while (at_ < text_.size()) {
      if (depth_ == 0) {
        BlockStep();
      } else {
        FlowStep();
      }
      if (depth_ > limit) return false;
    }
    return true;
  }

 private:
  // In block context: one line start, indicator, token or character.
  void BlockStep() {
    const char c = text_[at_];
    if (line_start_) {
      StartLine();
    } else if (c == '\n') {
      line_start_ = true;
      ++at_;
    } else if (IsBlank(c)) {
      after_blank_ = true;
      ++at_;
    } else if (c == '#' && after_blank_) {
      SkipLine();
    } else {
      after_blank_ = false;
      BlockToken(c);
    }
  }

  void BlockToken(char c) {
    const std::size_t column = at_ - line_begin_;
    const bool indicator = EndsToken(text_, at_ + 1);
    if ((c == '-' || c == '?') && indicator && node_start_) {
      parent_column_ = column;  // a sequence entry or a complex key
      ++at_;
    } else if (c == ':' && indicator) {
      node_start_ = true;
      ++at_;
    } else if (!node_start_) {
      ++at_;  // inside a plain text, where brackets are text
    } else if (c == '[' || c == '{') {
      depth_ = 1;
      ++at_;
    } else if (c == '!' || c == '&') {
      SkipToken();  // a tag or an anchor: the node follows
    } else if (c == '|' || c == '>') {
      node_start_ = false;
      SkipBlockScalar();
    } else {
      node_start_ = false;
      parent_column_ = column;  // perhaps a key, which owns a block scalar after it
      if (c == '"' || c == '\'') {
        SkipQuoted(c);
      } else {
        ++at_;
      }
    }
  }

  // In flow context, where every bracket outside a quoted text is an indicator.
  void FlowStep() {
    const char c = text_[at_];
    if (c == '#' && after_blank_) {
      SkipLine();
    } else if ((c == '"' || c == '\'') && node_start_) {
      SkipQuoted(c);
      node_start_ = false;
    } else {
      ++at_;
      after_blank_ = c == '\n' || IsBlank(c);
      if (after_blank_) return;  // blanks keep a node start pending
      if (c == '[' || c == '{') ++depth_;
      if (c == ']' || c == '}') --depth_;
      node_start_ = c == '[' || c == '{' || c == ',' || c == ':' || c == '?';
    }
  }

  void StartLine() {
    line_start_ = false;
    line_begin_ = at_;
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    const std::size_t indent = at_ - line_begin_;
    parent_column_ = indent;
    node_start_ = true;
    after_blank_ = true;
    const std::string_view rest = text_.substr(at_);
    if (indent == 0 && rest.starts_with('%')) return SkipLine();  // a directive
    if (indent == 0 && (rest.starts_with("---") || rest.starts_with("...")) &&
        EndsToken(text_, at_ + 3)) {
      at_ += 3;
    }
  }

  void SkipLine() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

  void SkipToken() {
    while (!EndsToken(text_, at_)) ++at_;
  }

  void SkipQuoted(char quote) {
    for (++at_; at_ < text_.size(); ++at_) {
      if (quote == '"' && text_[at_] == '\\') {
        ++at_;
      } else if (text_[at_] == quote) {
        if (quote == '\'' && at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
          ++at_;  // '' stands for one quote
          continue;
        }
        ++at_;
        after_blank_ = false;
        return;
      }
    }
  }

  // A literal or folded text runs over the lines indented deeper than the
  // collection it belongs to, and blank lines.
  void SkipBlockScalar() {
    const std::size_t parent = parent_column_;
    SkipLine();
    while (at_ < text_.size()) {
      std::size_t next = at_ + 1;
      std::size_t indent = 0;
      while (next < text_.size() && text_[next] == ' ') ++next, ++indent;
      const bool blank = next >= text_.size() || text_[next] == '\n' || text_[next] == '\r';
      if (!blank && indent <= parent) break;
      at_ = next;
      SkipLine();
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  bool line_start_ = true;
  bool node_start_ = true;
  bool after_blank_ = true;
  std::size_t line_begin_ = 0;
  std::size_t parent_column_ = 0;
};

}  // namespace

bool FlowNestingWithin(std::string_view text, int limit) {
  return FlowDepth(text).WithinLimit(limit);
}

}  // namespace sn
