// The file layer of the configuration: the YAML mapping of a configuration
// file, entry by entry as it was read.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "lib/config/yaml_document.h"

namespace sn {

class FileSettings {
 public:
  struct Entry {
    std::size_t key;    // nodes of document()
    std::size_t value;  // may be null
  };

  // No settings, as from an empty file.
  FileSettings() = default;
  // The settings in the text of a configuration file, or why it cannot be
  // used: text that a rewrite could not keep, YAML that does not parse, a
  // document that is not a mapping of distinct names.
  [[nodiscard]] static Result<FileSettings> Parse(std::string_view content);

  const YamlDocument& document() const { return document_; }
  // The mapping itself, whose tag and anchor a rewrite keeps; none when the
  // file holds no settings.
  std::optional<std::size_t> root() const { return root_; }
  const std::map<std::string, Entry>& entries() const { return entries_; }
  // The entry of key whose value is not null.
  const Entry* FindValue(const std::string& key) const;

  // The text of a scalar value; "" for a collection.
  std::string Text(std::size_t node) const;
  // A value in one line: a scalar's text, a collection in flow style.
  std::string Shown(std::size_t node) const;

 private:
  YamlDocument document_;
  std::optional<std::size_t> root_;
  std::map<std::string, Entry> entries_;
};

}  // namespace sn
