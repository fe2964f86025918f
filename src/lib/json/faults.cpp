/*
 * Checks at build time that each JsonFault kind holds the same number as simdjson's error code of
 * the same meaning. A simdjson code then becomes a kind by a plain cast, and a kind goes back to
 * simdjson for its message.
 */
#include "lib/json/faults.h"

#include <simdjson.h>

namespace sn {

// A mismatch in any one of these stops the build, rather than letting a kind map to the wrong
// message.
static_assert(JsonFault::kCapacity == JsonFaultOf(simdjson::CAPACITY));
static_assert(JsonFault::kOutOfMemory == JsonFaultOf(simdjson::MEMALLOC));
static_assert(JsonFault::kStructure == JsonFaultOf(simdjson::TAPE_ERROR));
static_assert(JsonFault::kTooDeep == JsonFaultOf(simdjson::DEPTH_ERROR));
static_assert(JsonFault::kString == JsonFaultOf(simdjson::STRING_ERROR));
static_assert(JsonFault::kTrue == JsonFaultOf(simdjson::T_ATOM_ERROR));
static_assert(JsonFault::kFalse == JsonFaultOf(simdjson::F_ATOM_ERROR));
static_assert(JsonFault::kNull == JsonFaultOf(simdjson::N_ATOM_ERROR));
static_assert(JsonFault::kNumber == JsonFaultOf(simdjson::NUMBER_ERROR));
static_assert(JsonFault::kUtf8 == JsonFaultOf(simdjson::UTF8_ERROR));
static_assert(JsonFault::kEmpty == JsonFaultOf(simdjson::EMPTY));
static_assert(JsonFault::kUnescaped == JsonFaultOf(simdjson::UNESCAPED_CHARS));
static_assert(JsonFault::kUnclosedString == JsonFaultOf(simdjson::UNCLOSED_STRING));
static_assert(JsonFault::kNotObjectOrNull == JsonFaultOf(simdjson::INCORRECT_TYPE));
static_assert(JsonFault::kIncomplete == JsonFaultOf(simdjson::INCOMPLETE_ARRAY_OR_OBJECT));
static_assert(JsonFault::kTrailing == JsonFaultOf(simdjson::TRAILING_CONTENT));

// The fault is cast back to simdjson::error_code, which the asserts above make exact for every
// named kind.
const char* JsonFaultMessage(JsonFault fault) {
  simdjson::get_active_implementation();  // fills the table of messages
  return simdjson::error_message(static_cast<simdjson::error_code>(fault));
}

}  // namespace sn
