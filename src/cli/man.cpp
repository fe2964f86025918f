#include "cli/man.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace cli {
namespace {

// Text as roff prints it literally: a backslash is roff's escape character, and
// "-" is written \- so that flags and commands copy from the page as typed.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string_view TrimRight(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(TrimRight(text.substr(0, end)));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// One input line of text. A line that starts with "." or "'" would be read as a
// request, and an empty one would print as a blank line; \& in front makes both text.
void WriteTextLine(std::ostream& out, std::string_view line) {
  if (line.empty() || line.starts_with('.') || line.starts_with('\'')) out << "\\&";
  out << Escape(line) << '\n';
}

// Longer words may not fit the width of an indented paragraph on an 80-column
// terminal.
constexpr std::size_t kLongestFilledWord = 60;

// A line of filled text. Roff breaks lines at blanks only (hyphenation is off),
// so a web address is never cut; one too long for the line gets a line of its
// own, unfilled, where it may run past the margin instead of being refused.
void WriteFilledLine(std::ostream& out, std::string_view line) {
  std::string pending;
  const auto flush = [&] {
    if (!pending.empty()) WriteTextLine(out, pending);
    pending.clear();
  };
  while (!line.empty()) {
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(std::min(end + 1, line.size()));
    if (word.size() > kLongestFilledWord) {
      flush();
      out << ".br\n.nf\n";
      WriteTextLine(out, word);
      out << ".fi\n";
    } else if (!word.empty()) {
      pending += pending.empty() ? "" : " ";
      pending += word;
    }
  }
  flush();
}

// Filled paragraphs, split where the text has a blank line (which roff would
// print as such, with a warning from some checkers). With examples_kept, a line
// that starts with two blanks is an example, kept unfilled with its indent.
void WriteParagraphs(std::ostream& out, std::string_view text, bool examples_kept = false) {
  enum class Open { kNone, kFilled, kExample } open = Open::kNone;
  const auto close = [&] {
    if (open == Open::kExample) out << ".fi\n";
    open = Open::kNone;
  };
  for (std::string_view line : Lines(text)) {
    const bool example = examples_kept && line.starts_with("  ");
    if (line.empty() || (open == Open::kExample) != example) close();
    if (line.empty()) continue;
    if (open == Open::kNone) out << (example ? ".PP\n.nf\n" : ".PP\n");
    open = example ? Open::kExample : Open::kFilled;
    if (example) {
      WriteTextLine(out, line);
    } else {
      WriteFilledLine(out, line);
    }
  }
  close();
}

// Lines kept as they are, indented, for examples.
void WriteVerbatim(std::ostream& out, std::string_view text) {
  out << ".PP\n.RS 4\n.nf\n";
  for (std::string_view line : Lines(text)) WriteTextLine(out, line);
  out << ".fi\n.RE\n";
}

void WriteSynopsisLine(std::ostream& out, const std::string& path, const std::string& line) {
  const std::string rest = line.starts_with(path) ? line.substr(path.size()) : " " + line;
  out << "\\fB" << Escape(path) << "\\fR" << Escape(rest) << "\n.br\n";
}

// "\fIstring\fR", or the allowed values as "a|b|c", which may break after a bar.
std::string ValueTag(const Flag& flag) {
  if (flag.allowed.empty()) return "\\fIstring\\fR";
  std::string tag;
  for (const std::string& value : flag.allowed) {
    if (!tag.empty()) tag += "|\\:";
    tag += Escape(value);
  }
  return tag;
}

// Filled lines of text, blank lines dropped: in a tagged paragraph they are one.
void WriteFilled(std::ostream& out, std::string_view text) {
  bool written = false;
  for (std::string_view line : Lines(text)) {
    if (!line.empty()) WriteFilledLine(out, line);
    written = written || !line.empty();
  }
  if (!written) WriteTextLine(out, "");
}

void WriteCommands(std::ostream& out, const Chain& chain) {
  if (!chain.command().HasAvailableSubCommands()) return;
  out << ".SH COMMANDS\n";
  for (const Command* child : chain.command().SortedChildren()) {
    if (!child->IsAvailable()) continue;
    out << ".TP\n\\fB" << Escape(child->Name()) << "\\fR\n";
    WriteFilled(out, child->short_help);
  }
}

void WriteSection(std::ostream& out, const ManSection& section) {
  out << ".SH " << Escape(UpperCased(section.title)) << '\n';
  WriteParagraphs(out, section.text, /*examples_kept=*/true);
  for (const auto& [tag, text] : section.items) {
    out << ".TP\n\\fB" << Escape(tag) << "\\fR\n";
    WriteFilled(out, text);
  }
}

void WriteFlags(std::ostream& out, const char* title, const std::vector<const Flag*>& flags) {
  if (flags.empty()) return;
  out << ".SH " << title << '\n';
  for (const Flag* flag : flags) {
    out << ".TP\n";
    if (flag->shorthand) out << "\\fB\\-" << Escape(std::string(1, flag->shorthand)) << "\\fR, ";
    out << "\\fB\\-\\-" << Escape(flag->name) << "\\fR";
    if (flag->kind == FlagKind::kText) out << "=" << ValueTag(*flag);
    out << '\n';
    std::string usage = flag->usage;
    // Said in words on the flag's own line, where a reader looks for what a flag needs.
    if (flag->required) usage += " (required)";
    if (flag->kind == FlagKind::kText && !flag->default_text.empty()) {
      usage += " (default \"" + flag->default_text + "\")";
    } else if (flag->kind == FlagKind::kBool && flag->default_bool) {
      usage += " (default true)";
    }
    WriteFilled(out, usage);
  }
}

std::vector<Chain> SeeAlso(const Chain& chain) {
  std::vector<Chain> pages;
  if (chain.parent()) pages.push_back(chain.Parent());
  for (const Command* child : chain.command().SortedChildren()) {
    if (child->IsAvailable()) pages.push_back(chain.Child(*child));
  }
  return pages;
}

void WriteSeeAlso(std::ostream& out, const Chain& chain, const ManOptions& options) {
  const std::vector<Chain> pages = SeeAlso(chain);
  if (pages.empty()) return;
  out << ".SH SEE ALSO\n";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    out << "\\fB" << Escape(ManPageName(pages[i])) << "\\fR(" << options.section << ")"
        << (i + 1 < pages.size() ? ",\n" : "\n");
  }
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\\(dq") : Escape(std::string_view(&c, 1));
  return out + "\"";
}

sn::Status WritePageFile(const Chain& chain, const std::filesystem::path& path,
                         const ManOptions& options) {
  std::ostringstream page;
  WriteManPage(chain, page, options);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << page.str();
  if (file) file.close();
  if (!file) return sn::Error{"write " + path.string() + ": " + std::strerror(errno)};
  return sn::Success();
}

}  // namespace

std::string ManPageName(const Chain& chain) {
  std::string name = chain.Path();
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  return name;
}

void WriteManPage(const Chain& chain, std::ostream& out, const ManOptions& options) {
  const Command& cmd = chain.command();
  const std::string title = UpperCased(ManPageName(chain));
  out << ".\\\" Generated from the command tree of " << Escape(chain.root().Name())
      << "; changes belong there.\n";
  out << ".TH " << Quoted(title) << ' ' << Quoted(options.section) << ' ' << Quoted(options.date)
      << ' ' << Quoted(options.source) << ' ' << Quoted(options.manual) << '\n';
  // Left-aligned and never hyphenated, so that web addresses and flag names stay whole.
  out << ".ad l\n.nh\n";

  out << ".SH NAME\n" << Escape(ManPageName(chain));
  if (!cmd.short_help.empty()) out << " \\- " << Escape(cmd.short_help);
  out << '\n';

  out << ".SH SYNOPSIS\n";
  const std::string path = chain.Path();
  if (cmd.Runnable()) WriteSynopsisLine(out, path, chain.UseLine());
  if (cmd.HasAvailableSubCommands()) WriteSynopsisLine(out, path, path + " [command]");

  out << ".SH DESCRIPTION\n";
  WriteParagraphs(out, cmd.long_help.empty() ? cmd.short_help : cmd.long_help);

  WriteCommands(out, chain);
  WriteFlags(out, "OPTIONS", chain.LocalFlagsListed());
  WriteFlags(out, "OPTIONS INHERITED FROM PARENT COMMANDS", chain.InheritedFlagsListed());
  for (const ManSection& section : cmd.man_sections) WriteSection(out, section);
  if (!chain.parent()) {
    for (const ManSection& section : options.root_sections) WriteSection(out, section);
  }
  if (!cmd.example.empty()) {
    out << ".SH EXAMPLES\n";
    WriteVerbatim(out, cmd.example);
  }
  WriteSeeAlso(out, chain, options);
}

sn::Status WriteManTree(const Chain& chain, const std::string& dir, const ManOptions& options) {
  const std::filesystem::path path =
      std::filesystem::path(dir) / (ManPageName(chain) + "." + options.section);
  if (sn::Status written = WritePageFile(chain, path, options); !written) return written;
  for (const Command* child : chain.command().SortedChildren()) {
    if (!child->IsAvailable()) continue;
    if (sn::Status written = WriteManTree(chain.Child(*child), dir, options); !written) {
      return written;
    }
  }
  return sn::Success();
}

}  // namespace cli
