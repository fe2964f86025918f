// A libcurl easy handle as every request of a run uses one, and a request sent
// on it, whether the handle runs alone (CurlTransport) or among the handles of
// a batch that share connections (SharedConnections).
#pragma once

#include <cstddef>

#include "base/result.h"
#include "lib/sonaris/curl_api.h"
#include "lib/sonaris/http.h"

namespace sn {

// What every request of the run has in common: the user agent, the codings
// and protocols accepted, the certificate authorities trusted.
class CurlHandle {
 public:
  CurlHandle(const CurlApi& api, const CaTrust& cas);
  ~CurlHandle();
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;

  const CurlApi& api() const { return api_; }
  CURL* get() const { return curl_; }  // null when libcurl could not make one
  char* error() { return error_; }

 private:
  const CurlApi& api_;
  CURL* curl_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};
};

// Carries out a transfer that is set up on a handle; its result as libcurl gives it.
class CurlPerformer {
 public:
  virtual CURLcode Perform(CURL* curl) = 0;

 protected:
  ~CurlPerformer() = default;
};

// Sets request on handle with the run's time bounds, has performer carry it
// out, and reads the answer as CurlTransport::Send describes it (options' CA
// trust names the authorities in a failure; the handle already trusts them).
[[nodiscard]] Result<HttpResponse> SendOnHandle(CurlHandle& handle, const HttpRequest& request,
                                                const TransportOptions& options,
                                                std::size_t max_body, CurlPerformer& performer);

}  // namespace sn
