/*
 * Turns a configuration file's text into the settings of its top-level YAML mapping and renders
 * their values for display. Parse checks the text, parses it into a YamlDocument and indexes each
 * key of the root map by name, keeping the node indices of its key and value. FindValue, Text and
 * Shown then read those nodes through Resolve, so an alias gives the node it stands for.
 */
#include "lib/config/file_settings.h"

#include <yaml-cpp/emitter.h>

#include <utility>
#include <vector>

#include "lib/config/text_check.h"
#include "lib/config/yaml_writer.h"

namespace sn {

Result<FileSettings> FileSettings::Parse(std::string_view content) {
  if (Status checked = CheckConfigText(content); !checked) return checked.error();
  Result<YamlDocument> parsed = YamlDocument::Parse(content);
  if (!parsed) return parsed.error();
  FileSettings settings;
  settings.document_ = std::move(parsed).value();
  const YamlDocument& document = settings.document_;
  // An empty document or a null root gives settings with no root and no entries.
  if (document.empty() || document.at(YamlDocument::kRoot).kind == YamlEvent::Kind::kNull) {
    return settings;  // an empty file holds no settings
  }
  if (document.at(YamlDocument::kRoot).kind != YamlEvent::Kind::kMap) {
    return Error{"the file does not hold a YAML mapping"};
  }
  settings.root_ = YamlDocument::kRoot;
  // The settings would contain themselves, and change with every setting added.
  const YAML::anchor_t anchor = document.at(YamlDocument::kRoot).anchor;
  // The scan runs only when the root carries an anchor, and covers the nodes before the root's
  // end.
  for (std::size_t node = 0; anchor != 0 && node < document.at(YamlDocument::kRoot).end; ++node) {
    const YamlEvent& event = document.at(node);
    if (event.kind == YamlEvent::Kind::kAlias && event.anchor == anchor) {
      return Error{"an alias in the file stands for the whole file"};
    }
  }
  const std::vector<std::size_t> nodes = document.Children(YamlDocument::kRoot);
  // Children alternate key and value, so i steps by two and pairs nodes[i] with nodes[i + 1]: six
  // children give three entries.
  for (std::size_t i = 0; i + 1 < nodes.size(); i += 2) {
    // Settings are looked up, listed and written back by name.
    const YamlEvent& key = document.at(document.Resolve(nodes[i]));
    if (key.kind != YamlEvent::Kind::kScalar) {
      return Error{"a key of the mapping is not a plain name"};
    }
    // A rewrite would keep only one of the two.
    if (!settings.entries_.emplace(key.value, Entry{nodes[i], nodes[i + 1]}).second) {
      return Error{"a key appears twice in the mapping"};
    }
  }
  return settings;
}

const FileSettings::Entry* FileSettings::FindValue(const std::string& key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  const YamlEvent& value = document_.at(document_.Resolve(found->second.value));
  // A null value counts as absent, so "key:" with nothing after it is treated like a missing key.
  return value.kind == YamlEvent::Kind::kNull ? nullptr : &found->second;
}

std::string FileSettings::Text(std::size_t node) const {
  const YamlEvent& value = document_.at(document_.Resolve(node));
  return value.kind == YamlEvent::Kind::kScalar ? value.value : "";
}

std::string FileSettings::Shown(std::size_t node) const {
  const YamlEvent& value = document_.at(document_.Resolve(node));
  if (value.kind == YamlEvent::Kind::kScalar) return value.value;
  YAML::Emitter out;
  out.SetMapFormat(YAML::Flow);
  out.SetSeqFormat(YAML::Flow);
  WriteTwice(document_, out, [node](YamlWriter& writer) { writer.Node(node); });
  return out.c_str();
}

}  // namespace sn
