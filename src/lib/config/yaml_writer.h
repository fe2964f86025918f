// Writes YAML so that it reads back to the same data: the nodes of a parsed
// document as they were read, and texts of this program's own.
#pragma once

#include <yaml-cpp/emitter.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lib/config/yaml_document.h"

namespace sn {

// Writes into an emitter nodes of one document, in any order and any
// selection: an alias whose anchored node has not been written yet gets that
// node in its place, and a node that a later alias names carries an anchor.
// Which anchors are needed is known only at the end, so every output is
// written twice through WriteTwice: first to no emitter, then for real.
class YamlWriter {
 public:
  YamlWriter(const YamlDocument& document, YAML::Emitter* out, std::vector<bool> needed);

  // A block mapping with the tag and anchor of node, if any; entries follow.
  void BeginMap(std::optional<std::size_t> node);
  void EndMap();
  void Key();
  void Value();
  void Node(std::size_t node);
  // A text this program sets, which must read back as a text.
  void Text(const std::string& text);
  // A scalar as YAML reads it unquoted (a number stays a number).
  void Plain(const std::string& text);

  const std::vector<bool>& needed() const { return needed_; }

 private:
  // Writes the anchor of a node that is being written, when one is needed.
  void Props(const YamlEvent& node);
  void Scalar(const std::string& text, bool text_meant);

  const YamlDocument& document_;
  YAML::Emitter* out_;
  std::vector<bool> written_;
  std::vector<bool> needed_;
  std::vector<std::size_t> names_;
  std::size_t named_ = 0;
};

template <class Write>
void WriteTwice(const YamlDocument& document, YAML::Emitter& out, const Write& write) {
  YamlWriter dry_run(document, nullptr, {});
  write(dry_run);
  YamlWriter writer(document, &out, dry_run.needed());
  write(writer);
}

}  // namespace sn
