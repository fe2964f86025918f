/*
 * Turns the first YAML document of a text into YamlDocument's flat event list. YAML::Parser drives
 * a YamlRecorder, whose callbacks append one YamlEvent per node and a kEnd after each collection,
 * and record anchors by id. Parse then refuses values that the parser decoded into non-UTF-8
 * bytes, and any later document that has content. Resolve and Children walk the list using the end
 * indices the recorder filled in.
 */
#include "lib/config/yaml_document.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "lib/config/text_check.h"

namespace sn {

class YamlRecorder : public YAML::EventHandler {
 public:
  // offset: where in the text the parser's first character is.
  YamlRecorder(YamlDocument& document, std::size_t offset) : document_(document), offset_(offset) {}

  // Where the document began in the text.
  int start() const { return start_; }

  void OnDocumentStart(const YAML::Mark& mark) override { start_ = mark.pos; }
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    Add({.kind = YamlEvent::Kind::kNull, .anchor = anchor, .position = At(mark)});
  }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    Add({.kind = YamlEvent::Kind::kAlias, .anchor = anchor, .position = At(mark)});
  }
  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    Add({.kind = YamlEvent::Kind::kScalar,
         .tag = tag,
         .anchor = anchor,
         .value = value,
         .position = At(mark)});
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value style) override {
    Open({.kind = YamlEvent::Kind::kSequence,
          .tag = tag,
          .anchor = anchor,
          .style = style,
          .position = At(mark)});
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value style) override {
    Open({.kind = YamlEvent::Kind::kMap,
          .tag = tag,
          .anchor = anchor,
          .style = style,
          .position = At(mark)});
  }
  void OnMapEnd() override { Close(); }

 private:
  std::vector<YamlEvent>& events() { return document_.events_; }
  // A negative mark position is taken as 0 before the byte order mark offset is added.
  std::size_t At(const YAML::Mark& mark) const {
    return offset_ + static_cast<std::size_t>(std::max(mark.pos, 0));
  }

  // Each event starts as a leaf ending one past itself, and Close widens a collection's end later.
  // Anchor id n is stored at n - 1, and the table grows on first sight, so ids need not arrive in
  // order. An alias only names an anchor and defines nothing.
  void Add(YamlEvent event) {
    const std::size_t node = events().size();
    event.end = node + 1;
    if (event.anchor != 0 && event.kind != YamlEvent::Kind::kAlias) {
      std::vector<std::size_t>& anchors = document_.anchors_;
      if (anchors.size() < event.anchor) anchors.resize(event.anchor);
      anchors[event.anchor - 1] = node;
    }
    events().push_back(std::move(event));
  }
  void Open(YamlEvent event) {
    open_.push_back(events().size());
    Add(std::move(event));
  }
  // The kEnd is appended first, so the opener's end, set to the new size, lies one past its kEnd.
  // For example, a map at 0 with key 1, value 2 and kEnd 3 gets end 4.
  void Close() {
    Add({.kind = YamlEvent::Kind::kEnd});
    events()[open_.back()].end = events().size();
    open_.pop_back();
  }

  YamlDocument& document_;
  std::size_t offset_;
  std::vector<std::size_t> open_;
  int start_ = -1;
};

Result<YamlDocument> YamlDocument::Parse(std::string_view text) {
  std::istringstream stream{std::string(text)};
  YamlDocument document;
  try {
    YAML::Parser parser(stream);
    // The parser skips a byte order mark and counts from after it.
    YamlRecorder recorder(document, text.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    // With no first document (only comments or nothing), the document with no events is returned
    // as a success.
    if (!parser.HandleNextDocument(recorder)) return document;
    // yaml-cpp reads the escapes \N and \_ as single bytes that are not
    // UTF-8, which no rewrite could give back.
    for (const YamlEvent& event : document.events_) {
      if (!IsUtf8(event.value) || !IsUtf8(event.tag)) {
        return Error{"the file holds an escape (\\N or \\_) that cannot be kept"};
      }
    }
    // Each later document is read into a throwaway recorder only to see where it starts and
    // whether it holds anything.
    for (int previous = recorder.start();;) {
      YamlDocument later;
      YamlRecorder probe(later, 0);
      if (!parser.HandleNextDocument(probe)) break;
      // Where it cannot read on, yaml-cpp hands out the same empty document
      // again and again.
      if (probe.start() <= previous) return Error{"the file is not valid YAML"};
      previous = probe.start();
      // A later document whose only event is a null root counts as holding nothing.
      const bool holds_nothing = later.empty() || (later.events_.size() == 1 &&
                                                   later.at(kRoot).kind == YamlEvent::Kind::kNull);
      if (!holds_nothing) return Error{"the file holds more than one YAML document"};
    }
  } catch (const YAML::Exception& error) {
    return Error{error.what()};
  }
  return document;
}

std::size_t YamlDocument::Resolve(std::size_t node) const {
  const YamlEvent& event = events_[node];
  return event.kind == YamlEvent::Kind::kAlias ? anchors_[event.anchor - 1] : node;
}

std::vector<std::size_t> YamlDocument::Children(std::size_t node) const {
  std::vector<std::size_t> children;
  // Each child's end is the next sibling's index, and the loop stops at the collection's kEnd at
  // end - 1. With the map above it yields 1 and 2, then stops because 3 + 1 is not below 4. A
  // scalar ends at node + 1, so it has no children.
  for (std::size_t child = node + 1; child + 1 < events_[node].end; child = events_[child].end) {
    children.push_back(child);
  }
  return children;
}

}  // namespace sn
