// The two symbols of simdjson's shared library that sn's code refers to, defined here so
// that the library is opened by the first JSON document rather than at every start.
//
// simdjson brings the shared C++ runtime with it, and the loader binding that runtime's
// symbols was about 80 % of the instructions of `sn --help`; help, completion and the
// errors of a command line never read JSON. The program reaches the library through
// simdjson::get_active_implementation() (every parser starts there, and the rest are
// virtual calls) and the table behind simdjson::error_message(), nothing else: a new
// reference to the library shows as an undefined symbol when sn links.

#include <dlfcn.h>
#include <simdjson.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef SN_SIMDJSON_SONAME
#error "the build names simdjson's shared library in SN_SIMDJSON_SONAME"
#endif

namespace sn {

using simdjson::internal::error_code_info;

// simdjson's table of error messages, read by the inline simdjson::error_message(). Its
// declaration is const, so this definition takes its name by the symbol alone and is
// filled from the library's own table when the library opens. Until then (only a document
// past the parser's 4 GB limit fails before that) every code reads as below.
struct ErrorTable {
  error_code_info codes[simdjson::NUM_ERROR_CODES];
};
constexpr ErrorTable kUnopened = [] {
  ErrorTable table{};
  for (int code = 0; code < simdjson::NUM_ERROR_CODES; ++code) {
    table.codes[code] = {static_cast<simdjson::error_code>(code), "the JSON parser failed"};
  }
  return table;
}();
// Named, not anonymous: the name is the library's, for the whole program.
ErrorTable error_table __asm__("_ZN8simdjson8internal11error_codesE") = kUnopened;

namespace {

using ActiveImplementation = simdjson::internal::atomic_ptr<const simdjson::implementation>&();

// The loader's own words for a library that is missing at start, and its status: a
// missing library fails the same way as when it was opened at start, only later.
[[noreturn]] void Fail(const char* what) {
  std::string line = std::string(program_invocation_short_name) +
                     ": error while loading shared libraries: " + what + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(127);
}

ActiveImplementation* Open() {
  void* library = ::dlopen(SN_SIMDJSON_SONAME, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) Fail(::dlerror());
  auto* active = reinterpret_cast<ActiveImplementation*>(
      ::dlsym(library, "_ZN8simdjson25get_active_implementationEv"));
  const auto* codes =
      static_cast<const error_code_info*>(::dlsym(library, "_ZN8simdjson8internal11error_codesE"));
  if (active == nullptr || codes == nullptr) Fail(::dlerror());
  std::memcpy(error_table.codes, codes, sizeof error_table.codes);
  return active;
}

}  // namespace
}  // namespace sn

namespace simdjson {

internal::atomic_ptr<const implementation>& get_active_implementation() {
  static sn::ActiveImplementation* const active = sn::Open();
  return active();
}

}  // namespace simdjson
