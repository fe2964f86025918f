#include "lib/sonaris/curl_api.h"

#include <dlfcn.h>

#include <string>

namespace sn {
namespace {

// The GnuTLS build of libcurl's current ABI, which every libcurl 7 and 8
// keeps. Debian's OpenSSL build pulls in GnuTLS as well (for RTMP and LDAP)
// and starts both at load; this one starts GnuTLS only, which took about 1.2
// ms off every run that sends a request.
constexpr const char* kLibrary = "libcurl-gnutls.so.4";

template <class Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

Result<const CurlApi*> Load() {
  // Lazy binding: libcurl and its libraries resolve only the symbols a run
  // calls, not the thousands it could.
  void* library = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return Error{"cannot load " + std::string(kLibrary) + ": " + ::dlerror()};
  static CurlApi api;
  const bool bound = Bind(library, "curl_global_init", api.global_init) &&
                     Bind(library, "curl_global_cleanup", api.global_cleanup) &&
                     Bind(library, "curl_easy_init", api.easy_init) &&
                     Bind(library, "curl_easy_cleanup", api.easy_cleanup) &&
                     Bind(library, "curl_easy_setopt", api.easy_setopt) &&
                     Bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
                     Bind(library, "curl_easy_perform", api.easy_perform) &&
                     Bind(library, "curl_easy_strerror", api.easy_strerror) &&
                     Bind(library, "curl_slist_append", api.slist_append) &&
                     Bind(library, "curl_slist_free_all", api.slist_free_all) &&
                     Bind(library, "curl_url", api.url) &&
                     Bind(library, "curl_url_cleanup", api.url_cleanup) &&
                     Bind(library, "curl_url_set", api.url_set) &&
                     Bind(library, "curl_url_strerror", api.url_strerror) &&
                     Bind(library, "curl_version", api.version) &&
                     Bind(library, "curl_multi_init", api.multi_init) &&
                     Bind(library, "curl_multi_cleanup", api.multi_cleanup) &&
                     Bind(library, "curl_multi_setopt", api.multi_setopt) &&
                     Bind(library, "curl_multi_add_handle", api.multi_add_handle) &&
                     Bind(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                     Bind(library, "curl_multi_perform", api.multi_perform) &&
                     Bind(library, "curl_multi_poll", api.multi_poll) &&
                     Bind(library, "curl_multi_wakeup", api.multi_wakeup) &&
                     Bind(library, "curl_multi_info_read", api.multi_info_read);
  if (!bound) return Error{std::string(kLibrary) + " lacks a function sn needs: " + ::dlerror()};
  return &api;
}

}  // namespace

Result<const CurlApi*> LoadCurl() {
  // Loaded once; the library stays for the life of the process.
  static const Result<const CurlApi*> loaded = Load();
  return loaded;
}

}  // namespace sn
