// nginx serving TLS and HTTP/2 on 127.0.0.1 in front of a local origin, as the
// benchmarks put it in front of the sandbox (bench/common.sh), with an access
// log that says on which connection and in which protocol each request came.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_server.h"

namespace sntest {

class NginxProxy {
 public:
  // The nginx program found on PATH or in /usr/sbin; empty when none is installed.
  static std::string Program();

  // Starts nginx with tls's certificate, passing every request on to upstream
  // ("http://127.0.0.1:PORT"). Throws when it does not start.
  NginxProxy(const TlsIdentity& tls, const std::string& upstream);
  ~NginxProxy();
  NginxProxy(const NginxProxy&) = delete;
  NginxProxy& operator=(const NginxProxy&) = delete;

  std::string Origin() const;  // "https://127.0.0.1:PORT"

  // Stops nginx, so that every request it served is in its log.
  void Stop();

  struct LoggedRequest {
    std::string connection;  // nginx's serial number of the connection
    std::string protocol;    // "HTTP/2.0"
    std::string target;
  };
  std::vector<LoggedRequest> AccessLog() const;

 private:
  // False when nginx ended at once (the port was taken meanwhile).
  bool Start(const TlsIdentity& tls, const std::string& upstream);

  std::filesystem::path dir_;
  int port_ = 0;
  int pid_ = -1;
};

}  // namespace sntest
