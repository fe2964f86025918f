#include "cmd/tools/generate_docs.h"

#include <cctype>
#include <ctime>
#include <filesystem>

#include "cli/markdown.h"
#include "cmd/tools/autolink.h"

namespace sn {
namespace {

constexpr std::string_view kDefaultDocsDir = "./docs";

// Upper-cases the first letter of each word and lower-cases the rest; words
// are separated by blanks and hyphens, so "fan-metrics" gives "Fan-Metrics".
std::string titleCase(std::string text) {
  bool word_start = true;
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(word_start ? std::toupper(byte) : std::tolower(byte));
    word_start = c == ' ' || c == '-';
  }
  return text;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

// "docs/sn_artists_fan-metrics.md" names the command "sn artists fan-metrics".
std::string docFrontMatter(const std::string& file_path) {
  std::string name = std::filesystem::path(file_path).stem().string();
  for (char& c : name) {
    if (c == '_') c = ' ';
  }
  const std::string title = name == "sn"
                                ? "Sonaris CLI Root Command"
                                : replaceAll(titleCase(name), "Sn ", "Sonaris CLI Command — ");
  return "---\nlayout: doc\ntitle: " + title + "\ncommand: " + name + "\n---\n";
}

// The site serves each page as lower-case ".html".
std::string docLink(const std::string& file_name) {
  std::string link = std::filesystem::path(file_name).stem().string();
  for (char& c : link) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return link + ".html";
}

std::chrono::year_month_day localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
}

}  // namespace

cli::Outcome RunGenerateDocs(const cli::Invocation& inv) {
  // Links are rewritten in a copy: the tree the program runs stays as built.
  cli::Command root = inv.chain.root();
  AutoLinkCommandsLongText(root);
  std::string dir = *inv.flags.Text("output-dir");
  if (dir.empty()) dir = kDefaultDocsDir;
  const cli::MarkdownOptions options{.front_matter = docFrontMatter,
                                     .link = docLink,
                                     .generator = root.Name(),
                                     .date = localToday()};
  if (const Status written = cli::WriteMarkdownTree(cli::Chain(root), dir, options); !written) {
    return cli::Outcome::Error(written.error().message);
  }
  inv.streams.out << "Documentation successfully generated in " << dir << "\n";
  return cli::Outcome::Done();
}

void AddGenerateDocsFlags(cli::FlagSet& flags) {
  flags.AddText("output-dir", "", "Output directory for documentation", 'o');
}

}  // namespace sn
