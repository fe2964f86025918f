// The transfers of many threads driven together by one libcurl multi handle,
// so that a batch's requests share its connections: as streams of one HTTP/2
// connection where the service offers it (ALPN over TLS), else over a few
// kept-alive HTTP/1.1 connections.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "lib/sonaris/curl_api.h"
#include "lib/sonaris/http.h"

namespace sn {

class SharedConnections {
 public:
  // most_connections bounds the connections to one host, which is also the
  // most HTTP/1.1 transfers at once.
  SharedConnections(TransportOptions options, int most_connections,
                    std::size_t max_body = kMaxBodyBytes);
  // Every transport it made must be gone, or idle, by then.
  ~SharedConnections();
  SharedConnections(const SharedConnections&) = delete;
  SharedConnections& operator=(const SharedConnections&) = delete;

  // A transport for one thread: its Send waits while its transfer runs
  // beside the others. Each request is set up as a single run sets up its own.
  [[nodiscard]] std::unique_ptr<Transport> NewTransport();

 private:
  class Lane;
  struct Job;

  // Hands curl's transfer to the driving thread and waits until it is done.
  CURLcode Perform(const CurlApi& api, CURL* curl);
  void Drive();

  const TransportOptions options_;
  const int most_connections_;
  const std::size_t max_body_;
  const CurlApi* set_up_ = nullptr;  // libcurl, set up for the whole batch when it loaded
  const CurlApi* api_ = nullptr;     // set with multi_, on the first transfer
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::deque<Job*> queued_;  // waiting to join the multi handle
  bool stopping_ = false;
  std::thread driver_;
};

}  // namespace sn
