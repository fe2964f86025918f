// What makes a document no sound JSON value, as a kind.
#pragma once

#include <cstdint>

namespace sn {

// Each kind is simdjson's fault of the same meaning, and has its value, so that a fault of
// simdjson's first stage (or of IndexByBytes, which reports the same) is a kind as it stands;
// a failed read gives simdjson's message for it.
enum class JsonFault : std::uint8_t {
  kNone = 0,
  kCapacity = 1,  // larger than a document may be
  kOutOfMemory = 2,
  kStructure = 3,   // a token where none of its kind may stand
  kTooDeep = 4,     // nested deeper than kMaxJsonDepth
  kString = 5,      // a bad escape in a string
  kTrue = 6,        // a word that starts like true and is not
  kFalse = 7,       // ... false
  kNull = 8,        // ... null
  kNumber = 9,      // a number as JSON does not write one
  kUtf8 = 10,       // bytes that are no UTF-8
  kEmpty = 12,      // no token at all
  kUnescaped = 13,  // a control character in a string
  kUnclosedString = 14,
  kNotObjectOrNull = 16,  // the top value where only an object or null is taken
  kIncomplete = 27,       // the document ends inside an object or list
  kTrailing = 30,         // more after the one value
};

// A fault as simdjson's functions return it (a simdjson::error_code).
constexpr JsonFault JsonFaultOf(int code) { return static_cast<JsonFault>(code); }

// simdjson's message for a fault, as a failed read gives it. The messages live in simdjson's
// library, which a small document is read without; this opens it when no document has yet.
const char* JsonFaultMessage(JsonFault fault);

}  // namespace sn
