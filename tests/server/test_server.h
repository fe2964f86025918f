// A scripted Sonaris look-alike on 127.0.0.1 that records every request it receives.
// End-to-end tests start one per test; the sandbox service builds on it. Knows nothing of
// any test framework.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sntest {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One scripted answer. Aggregate, so tests can write {.status = 401} or {503, "{}"}.
struct Answer {
  int status = 200;
  std::string body = R"({"ok":true})";
  HeaderList headers;  // sent in addition to Content-Type and Content-Length
  std::string content_type = "application/json";
  std::chrono::milliseconds delay{0};  // waited before answering; cut short when the server stops
  // Sent with Content-Encoding gzip when the request's Accept-Encoding admits gzip, plain
  // otherwise. The server never compresses on its own, whatever the client accepts.
  bool gzip = false;
  // Sent as it is in place of body, never copied: a large body served many times.
  std::shared_ptr<const std::string> shared_body;
  // The body sent at this rate, in pieces of 64 KB, as over a network slower than the
  // loopback; 0: as fast as the client reads.
  std::size_t bytes_per_second = 0;
};

struct RecordedRequest {
  std::string method;
  std::string target;      // the request line's target, byte for byte, e.g. "/api/x?stars%5B%5D=4"
  std::string path;        // target up to the first '?', still percent-encoded
  std::string query;       // target after the first '?', still percent-encoded
  bool has_query = false;  // the target held a '?', even with nothing after it
  HeaderList headers;      // as received, names in sorted order, repeated names kept
  std::string body;
  // Connections are numbered from 1 in the order their first request arrived, so
  // "everything came on one connection" reads as every request having connection 1.
  int connection = 0;
  int remote_port = 0;

  // First value of a header, names compared without regard to case; empty when absent.
  std::string Header(std::string_view name) const;
  std::size_t HeaderCount(std::string_view name) const;
};

using Responder = std::function<Answer(const RecordedRequest&)>;

// The PEM files of a server's certificate and key, for a server that speaks https.
struct TlsIdentity {
  std::string certificate_file;
  std::string key_file;
};

class TestServer {
 public:
  static constexpr std::string_view kTokenPath = "/api/token";

  // Listens on 127.0.0.1 at the given port, or at one the kernel picks when it is 0, and
  // serves from a background thread until destroyed. Ignores SIGPIPE for the whole
  // process, so a client that hangs up mid-answer cannot kill the process that hosts the
  // server.
  explicit TestServer(int port = 0);
  // The same over https, at a port the kernel picks.
  explicit TestServer(const TlsIdentity& tls);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::string Origin() const;  // "http://127.0.0.1:PORT", or https
  int Port() const { return port_; }

  // Answers for GET requests (any path): queued answers first, one per request, then
  // the fallback, which is 200 {"ok":true} until replaced.
  void QueueGet(Answer answer);
  void SetGetFallback(Answer answer);
  void SetGetResponder(Responder responder);

  // Answers for POST /api/token, kept apart from the GETs. The fallback answers
  // 200 {"token":"access-N"}, N counting 1, 2, ... over the exchanges that reach it.
  void QueueToken(Answer answer);
  void SetTokenFallback(Answer answer);
  void SetTokenResponder(Responder responder);

  // Snapshots, safe to take while requests are being served. Requests of other
  // methods or to other POST paths are recorded too and answered 404.
  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> GetRequests() const;
  std::vector<RecordedRequest> TokenRequests() const;
  int ConnectionCount() const;

 private:
  Answer Next(std::deque<Answer>& queue, const Responder& fallback, const RecordedRequest& request);
  RecordedRequest Record(const httplib::Request& req);
  void Serve(std::deque<Answer>& queue, const Responder& fallback, const RecordedRequest& request,
             httplib::Response& res);
  void Wait(std::chrono::milliseconds delay);
  // False when the server stops first.
  bool WaitUntil(std::chrono::steady_clock::time_point when);
  std::vector<RecordedRequest> Filter(
      const std::function<bool(const RecordedRequest&)>& keep) const;

  TestServer(int port, std::unique_ptr<httplib::Server> server);

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable stopping_cv_;
  bool stopping_ = false;
  std::vector<RecordedRequest> requests_;
  std::map<std::string, int> connections_;  // "addr:port" -> connection number
  std::deque<Answer> get_queue_;
  std::deque<Answer> token_queue_;
  Responder get_fallback_;
  Responder token_fallback_;
  int tokens_issued_ = 0;
};

}  // namespace sntest
