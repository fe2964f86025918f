// A YAML document as the parser reports it, node by node, so that it can be
// written back with what a node tree loses: tags on keys, quoting, anchors.
#pragma once

#include <yaml-cpp/anchor.h>
#include <yaml-cpp/emitterstyle.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace sn {

struct YamlEvent {
  enum class Kind { kNull, kScalar, kAlias, kSequence, kMap, kEnd };
  Kind kind = Kind::kNull;
  // "?" for a plain scalar, "!" for a quoted or block one, else an explicit tag.
  std::string tag;
  YAML::anchor_t anchor = 0;  // defined on this node, or named by the alias
  std::string value;          // of a scalar
  YAML::EmitterStyle::value style = YAML::EmitterStyle::Default;
  std::size_t end = 0;  // one past the node's last event (its kEnd for a collection)
  // Where in the text the node begins, its tag or anchor included. An empty
  // null has none of its own and is placed at whatever follows it.
  std::size_t position = 0;
};

// A node is the index of its first event; a collection's entries follow it up
// to its end. An alias stays an alias: nothing is expanded.
class YamlDocument {
 public:
  // The first document of text. Refuses a later document that holds anything,
  // which a rewrite of the first one would drop.
  [[nodiscard]] static Result<YamlDocument> Parse(std::string_view text);

  // True when the text held no document (only comments or nothing).
  bool empty() const { return events_.empty(); }
  // How many events there are: the index past the root's end.
  std::size_t size() const { return events_.size(); }
  static constexpr std::size_t kRoot = 0;

  const YamlEvent& at(std::size_t node) const { return events_[node]; }
  // The node an alias names; any other node itself.
  std::size_t Resolve(std::size_t node) const;
  // The entries of a collection; a mapping's alternate key, value, key, ...
  std::vector<std::size_t> Children(std::size_t node) const;
  // Anchors are numbered from 1 up to this.
  std::size_t anchor_count() const { return anchors_.size(); }

 private:
  friend class YamlRecorder;
  std::vector<YamlEvent> events_;
  std::vector<std::size_t> anchors_;  // anchor id - 1 -> node
};

}  // namespace sn
