#include "lib/sonaris/shared_connections.h"

#include <algorithm>
#include <string_view>

#include "lib/sonaris/curl_handle.h"

namespace sn {
namespace {

bool OverTls(std::string_view url) {
  constexpr std::string_view kScheme = "https:";
  return url.size() >= kScheme.size() &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); });
}

}  // namespace

struct SharedConnections::Job {
  CURL* curl;
  CURLcode result = CURLE_OK;
  bool done = false;
  std::condition_variable finished;
};

// A thread's way onto the shared connections: its own easy handle, reused
// from request to request, whose transfers the driving thread carries out.
class SharedConnections::Lane final : public Transport, private CurlPerformer {
 public:
  explicit Lane(SharedConnections& owner) : owner_(owner) {}

  Result<HttpResponse> Send(const HttpRequest& request) override {
    if (!handle_) {
      const Result<const CurlApi*> loaded = LoadCurl();
      if (!loaded) return loaded.error();
      handle_ = std::make_unique<CurlHandle>(**loaded, owner_.options_.cas);
      if (CURL* curl = handle_->get()) {
        // HTTP/2 when TLS offers it (ALPN); plain HTTP stays HTTP/1.1.
        handle_->api().easy_setopt(curl, CURLOPT_HTTP_VERSION,
                                   static_cast<long>(CURL_HTTP_VERSION_2TLS));
      }
    }
    if (CURL* curl = handle_->get()) {
      // Over TLS the first transfers wait for the one connection being made,
      // which may carry them all, instead of each opening its own. Over plain
      // HTTP that would hold them until the first answer showed HTTP/1.1.
      handle_->api().easy_setopt(curl, CURLOPT_PIPEWAIT, OverTls(request.url) ? 1L : 0L);
    }
    return SendOnHandle(*handle_, request, owner_.options_, owner_.max_body_, *this);
  }

 private:
  CURLcode Perform(CURL* curl) override { return owner_.Perform(handle_->api(), curl); }

  SharedConnections& owner_;
  std::unique_ptr<CurlHandle> handle_;
};

SharedConnections::SharedConnections(TransportOptions options, int most_connections,
                                     std::size_t max_body)
    : options_(std::move(options)), most_connections_(most_connections), max_body_(max_body) {
  // libcurl's global set-up once, before the threads: each handle's own then only counts
  // itself in. Made by the threads' first requests at once, the others spun on libcurl's
  // lock while one set up, up to a million instructions each.
  if (const Result<const CurlApi*> loaded = LoadCurl()) {
    set_up_ = *loaded;
    set_up_->global_init(CURL_GLOBAL_DEFAULT);
  }
}

SharedConnections::~SharedConnections() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (multi_ != nullptr) api_->multi_wakeup(multi_);
  }
  if (driver_.joinable()) driver_.join();
  if (multi_ != nullptr) {
    api_->multi_cleanup(multi_);
    api_->global_cleanup();
  }
  if (set_up_ != nullptr) set_up_->global_cleanup();
}

std::unique_ptr<Transport> SharedConnections::NewTransport() {
  return std::make_unique<Lane>(*this);
}

CURLcode SharedConnections::Perform(const CurlApi& api, CURL* curl) {
  Job job{.curl = curl};
  std::unique_lock lock(mutex_);
  if (multi_ == nullptr) {
    api.global_init(CURL_GLOBAL_DEFAULT);
    multi_ = api.multi_init();
    if (multi_ == nullptr) {
      api.global_cleanup();
      return CURLE_OUT_OF_MEMORY;
    }
    api_ = &api;
    api.multi_setopt(multi_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    api.multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(most_connections_));
    api.multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(most_connections_));
    driver_ = std::thread([this] { Drive(); });
  }
  api.easy_setopt(curl, CURLOPT_PRIVATE, &job);
  queued_.push_back(&job);
  api.multi_wakeup(multi_);
  job.finished.wait(lock, [&] { return job.done; });
  return job.result;
}

void SharedConnections::Drive() {
  const CurlApi& api = *api_;
  const auto finish = [](Job& job, CURLcode result) {
    job.result = result;
    job.done = true;
    job.finished.notify_one();  // under the lock: the job lives on its waiter's stack
  };
  long long active = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    for (; !queued_.empty(); queued_.pop_front()) {
      Job& job = *queued_.front();
      if (api.multi_add_handle(multi_, job.curl) == CURLM_OK) {
        ++active;
      } else {
        finish(job, CURLE_FAILED_INIT);
      }
    }
    if (stopping_ && active == 0) return;
    lock.unlock();
    int running = 0;
    api.multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = api.multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* curl = message->easy_handle;
      const CURLcode result = message->data.result;  // the message dies with the removal
      api.multi_remove_handle(multi_, curl);
      void* job = nullptr;
      api.easy_getinfo(curl, CURLINFO_PRIVATE, &job);
      --active;
      std::lock_guard done(mutex_);
      finish(*static_cast<Job*>(job), result);
    }
    // libcurl shortens the wait to its own next timer; a new job wakes it.
    api.multi_poll(multi_, nullptr, 0, 1000, nullptr);
    lock.lock();
  }
}

}  // namespace sn
