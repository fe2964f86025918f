/*
 * Writes one JSON value compact, keeping only the object members that a FieldNode tree names. It
 * recurses into nested objects for names given inside a member. A value with no fields, or one
 * that is not an object, is written whole.
 */
#include "lib/json/picked_item.h"

#include <string_view>
#include <vector>

#include "lib/json/compact.h"
#include "lib/json/token_walk.h"

namespace sn {
namespace {

// Token positions: the member's name, its value, and the token just past the value.
struct Member {
  std::size_t name;
  std::size_t value;
  std::size_t end;
};

// Writes the members of the object at open that fields name; how many.
std::size_t AppendPickedMembers(const JsonTokens& tokens, std::size_t open,
                                std::span<const FieldNode> fields, std::string& out) {
  // Members are collected first, so output follows the order of fields, not of the document.
  std::vector<Member> members;
  ForEachMember(tokens, open, [&members](std::size_t name, std::size_t value, std::size_t end) {
    members.push_back({name, value, end});
  });
  std::string scratch;
  std::size_t written = 0;
  out += '{';
  for (const FieldNode& field : fields) {
    for (const Member& member : members) {
      // Only the first member with the field's decoded name is taken; the break skips later
      // repeats.
      if (StringText(tokens, member.name, scratch) != field.name) continue;
      // Remembered so that a member yielding nothing can be cut back out, comma and name included.
      // For "b.c" on {"b":5}, b is dropped.
      const std::size_t before = out.size();
      if (written != 0) out += ',';
      out += tokens.Scalar(member.name);
      out += ':';
      if (field.whole) {
        AppendCompactTokens(tokens, member.value, member.end, out);
      } else if (tokens.Kind(member.value) != '{' ||
                 AppendPickedMembers(tokens, member.value, field.inside, out) == 0) {
        out.resize(before);
        break;
      }
      ++written;
      break;
    }
  }
  out += '}';
  // A top-level call still writes "{}" when nothing matched; only nested calls use 0 to drop the
  // member.
  return written;
}

}  // namespace

void AppendPickedJson(const JsonTokens& tokens, std::size_t i, std::size_t end,
                      std::span<const FieldNode> fields, std::string& out) {
  if (fields.empty() || tokens.Kind(i) != '{') {
    AppendCompactTokens(tokens, i, end, out);
  } else {
    AppendPickedMembers(tokens, i, fields, out);
  }
}

}  // namespace sn
