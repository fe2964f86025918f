#include "test_server.h"

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace sntest {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// True when an Accept-Encoding value names gzip (or "*") without refusing it by q=0.
bool AcceptsGzip(std::string_view accept) {
  while (!accept.empty()) {
    std::size_t comma = accept.find(',');
    std::string_view item = accept.substr(0, comma);
    accept = comma == std::string_view::npos ? std::string_view() : accept.substr(comma + 1);
    std::size_t semi = item.find(';');
    std::string_view coding = Trim(item.substr(0, semi));
    if (!SameName(coding, "gzip") && !SameName(coding, "x-gzip") && coding != "*") continue;
    if (semi == std::string_view::npos) return true;
    std::string_view params = Trim(item.substr(semi + 1));
    if (params.size() < 2 || !SameName(params.substr(0, 2), "q=")) return true;
    std::string_view q = Trim(params.substr(2));
    return q.find_first_not_of("0.") != std::string_view::npos;
  }
  return false;
}

// zlib reaches us only through cpp-httplib, so its exported compressor does the work
// rather than a second direct dependency.
std::string Gzip(const std::string& body) {
  std::string out;
  httplib::detail::gzip_compressor compressor;
  bool ok =
      compressor.compress(body.data(), body.size(), true, [&](const char* data, std::size_t n) {
        out.append(data, n);
        return true;
      });
  if (!ok) throw std::runtime_error("gzip compression failed");
  return out;
}

// These pseudo headers are added by cpp-httplib itself; they never crossed the wire.
bool IsLibraryHeader(std::string_view name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameName(key, name)) return value;
  }
  return {};
}

std::size_t RecordedRequest::HeaderCount(std::string_view name) const {
  return std::count_if(headers.begin(), headers.end(),
                       [&](const auto& h) { return SameName(h.first, name); });
}

TestServer::TestServer(int port) : TestServer(port, std::make_unique<httplib::Server>()) {}

TestServer::TestServer(const TlsIdentity& tls)
    : TestServer(0, std::make_unique<httplib::SSLServer>(tls.certificate_file.c_str(),
                                                         tls.key_file.c_str())) {
  tls_ = true;
}

TestServer::TestServer(int port, std::unique_ptr<httplib::Server> server)
    : server_(std::move(server)) {
  if (!server_->is_valid()) throw std::runtime_error("test server: cannot start");
  std::signal(SIGPIPE, SIG_IGN);
  SetGetFallback(Answer{});
  SetTokenResponder([this](const RecordedRequest&) {
    std::lock_guard lock(mutex_);
    return Answer{.body = R"({"token":"access-)" + std::to_string(++tokens_issued_) + R"("})"};
  });

  // One client run may send many requests on one connection (exchanges and retries);
  // the library's default of five per connection would force reconnections.
  server_->set_keep_alive_max_count(100000);
  server_->set_keep_alive_timeout(60);
  // A kept-alive connection holds a serving thread until it closes: a client (or nginx in
  // front) with more connections than threads would leave the rest waiting for a minute.
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  // Headers and body go out in separate writes; Nagle would hold the body for an ACK.
  server_->set_tcp_nodelay(true);
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Serve(get_queue_, get_fallback_, Record(req), res);
  });
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest request = Record(req);
    if (request.path == kTokenPath) {
      Serve(token_queue_, token_fallback_, request, res);
    } else {
      res.status = 404;
    }
  });
  // Other methods reach no handler; they are still recorded so a test can see them.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.method == "GET" || req.method == "POST")
      return httplib::Server::HandlerResponse::Unhandled;
    Record(req);
    res.status = 405;
    return httplib::Server::HandlerResponse::Handled;
  });

  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the loop runs, so a server destroyed at once would never end.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopping_cv_.notify_all();
  server_->stop();
  thread_.join();
}

std::string TestServer::Origin() const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void TestServer::QueueGet(Answer answer) {
  std::lock_guard lock(mutex_);
  get_queue_.push_back(std::move(answer));
}

void TestServer::SetGetFallback(Answer answer) {
  SetGetResponder([answer = std::move(answer)](const RecordedRequest&) { return answer; });
}

void TestServer::SetGetResponder(Responder responder) {
  std::lock_guard lock(mutex_);
  get_fallback_ = std::move(responder);
}

void TestServer::QueueToken(Answer answer) {
  std::lock_guard lock(mutex_);
  token_queue_.push_back(std::move(answer));
}

void TestServer::SetTokenFallback(Answer answer) {
  SetTokenResponder([answer = std::move(answer)](const RecordedRequest&) { return answer; });
}

void TestServer::SetTokenResponder(Responder responder) {
  std::lock_guard lock(mutex_);
  token_fallback_ = std::move(responder);
}

std::vector<RecordedRequest> TestServer::Requests() const {
  return Filter([](const RecordedRequest&) { return true; });
}

std::vector<RecordedRequest> TestServer::GetRequests() const {
  return Filter([](const RecordedRequest& r) { return r.method == "GET"; });
}

std::vector<RecordedRequest> TestServer::TokenRequests() const {
  return Filter(
      [](const RecordedRequest& r) { return r.method == "POST" && r.path == kTokenPath; });
}

int TestServer::ConnectionCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(connections_.size());
}

std::vector<RecordedRequest> TestServer::Filter(
    const std::function<bool(const RecordedRequest&)>& keep) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> out;
  std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(out), keep);
  return out;
}

RecordedRequest TestServer::Record(const httplib::Request& req) {
  RecordedRequest r;
  r.method = req.method;
  r.target = req.target;
  std::size_t mark = r.target.find('?');
  r.path = r.target.substr(0, mark);
  r.has_query = mark != std::string::npos;
  if (r.has_query) r.query = r.target.substr(mark + 1);
  for (const auto& [name, value] : req.headers) {
    if (!IsLibraryHeader(name)) r.headers.emplace_back(name, value);
  }
  r.body = req.body;
  r.remote_port = req.remote_port;

  std::lock_guard lock(mutex_);
  std::string peer = req.remote_addr + ":" + std::to_string(req.remote_port);
  r.connection =
      connections_.try_emplace(peer, static_cast<int>(connections_.size()) + 1).first->second;
  requests_.push_back(r);
  return r;
}

Answer TestServer::Next(std::deque<Answer>& queue, const Responder& fallback,
                        const RecordedRequest& request) {
  Responder responder;
  {
    std::lock_guard lock(mutex_);
    if (!queue.empty()) {
      Answer answer = std::move(queue.front());
      queue.pop_front();
      return answer;
    }
    responder = fallback;
  }
  // Outside the lock: a responder may be slow (large bodies) or take the lock itself.
  return responder(request);
}

void TestServer::Serve(std::deque<Answer>& queue, const Responder& fallback,
                       const RecordedRequest& request, httplib::Response& res) {
  Answer answer = Next(queue, fallback, request);
  Wait(answer.delay);
  res.status = answer.status;
  for (const auto& [name, value] : answer.headers) res.headers.emplace(name, value);
  std::shared_ptr<const std::string> body = std::move(answer.shared_body);
  if (!body) {
    if (answer.body.empty()) {
      res.set_content("", answer.content_type);
      return;
    }
    if (answer.gzip && AcceptsGzip(request.Header("Accept-Encoding"))) {
      answer.body = Gzip(answer.body);
      res.set_header("Content-Encoding", "gzip");
    }
    body = std::make_shared<const std::string>(std::move(answer.body));
  }
  // A sized content provider is the one path on which cpp-httplib leaves the body as it
  // is; set_content would compress JSON whenever the client accepts it.
  if (answer.bytes_per_second == 0) {
    res.set_content_provider(
        body->size(), answer.content_type,
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          return sink.write(body->data() + offset, length);
        });
    return;
  }
  // Each piece leaves when its last byte would have arrived at the rate, counted from the
  // first, so that the whole body takes size / rate however long each write took.
  static constexpr std::size_t kPiece = 64 * 1024;
  const double seconds_per_byte = 1.0 / static_cast<double>(answer.bytes_per_second);
  res.set_content_provider(
      body->size(), answer.content_type,
      [this, body, seconds_per_byte, start = std::chrono::steady_clock::time_point()](
          std::size_t offset, std::size_t length, httplib::DataSink& sink) mutable {
        if (offset == 0) start = std::chrono::steady_clock::now();
        const std::size_t piece = std::min(length, kPiece);
        const std::chrono::duration<double> due(static_cast<double>(offset + piece) *
                                                seconds_per_byte);
        if (!WaitUntil(start + std::chrono::duration_cast<std::chrono::nanoseconds>(due))) {
          return false;
        }
        return sink.write(body->data() + offset, piece);
      });
}

void TestServer::Wait(std::chrono::milliseconds delay) {
  if (delay <= std::chrono::milliseconds(0)) return;
  std::unique_lock lock(mutex_);
  stopping_cv_.wait_for(lock, delay, [this] { return stopping_; });
}

bool TestServer::WaitUntil(std::chrono::steady_clock::time_point when) {
  std::unique_lock lock(mutex_);
  return !stopping_cv_.wait_until(lock, when, [this] { return stopping_; });
}

}  // namespace sntest
