// The certificate authorities a run trusts when the environment names them,
// as curl and most TLS programs read them: CURL_CA_BUNDLE or SSL_CERT_FILE (a
// PEM file) and SSL_CERT_DIR (a hashed directory).
#pragma once

#include <functional>
#include <string>

#include "base/result.h"

namespace sn {

// When either is set, the two replace the system's store for the run.
struct CaTrust {
  std::string file;       // a PEM bundle
  std::string directory;  // a hashed directory of certificates
  // The variables that named them, for messages about what they hold.
  const char* file_variable = nullptr;
  const char* directory_variable = nullptr;

  bool ReplacesSystemStore() const { return !file.empty() || !directory.empty(); }
};

// The value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// A bundle larger than this is refused unread: real ones hold a few hundred
// certificates in a few hundred KiB, and TLS libraries read the whole file.
inline constexpr long long kMaxCaBundleBytes = 16LL << 20;

// The authorities the environment names; none when no variable is set (an
// empty one counts as unset). CURL_CA_BUNDLE, when set, is the only one read
// (a directory that SSL_CERT_DIR names would also be loaded whole, certificate
// by certificate, by the TLS library); otherwise SSL_CERT_FILE and
// SSL_CERT_DIR apply together. A variable that loses is not looked at. An Error, naming the
// variable and the path, when a winning variable names a file or directory that cannot be read, or
// a bundle over the limit, so that the run stops before any request.
[[nodiscard]] Result<CaTrust> CaTrustFromEnvironment(const EnvironmentLookup& lookup);

}  // namespace sn
