// A server on 127.0.0.1 that answers every connection with fixed raw bytes,
// for answers no well-behaved HTTP library sends: bodies cut off, broken
// encodings, answers that never end, or no answer at all.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace sntest {

class RawServer {
 public:
  // Sends answer after the request's headers and closes the connection; with
  // hold set, keeps the connection open after it until destroyed (with an
  // empty answer, a server that never answers; else one that stalls).
  explicit RawServer(std::string answer, bool hold = false)
      : answer_(std::move(answer)), hold_(hold) {
    Start();
  }
  // Sends head, then part over and over, waiting pause before each, until the
  // client hangs up or `limit` bytes of it went out: an answer that does not
  // end, or with a pause, one that drips.
  RawServer(std::string head, std::string part, std::size_t limit,
            std::chrono::milliseconds pause = {})
      : answer_(std::move(head)), part_(std::move(part)), limit_(limit), pause_(pause) {
    Start();
  }
  ~RawServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Connections() const { return connections_; }
  // Bytes of the repeated part that went out.
  std::size_t Repeated() const { return repeated_; }

 private:
  void Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 8);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  // Waits for fd to be ready for events, checking for the end now and then.
  bool Ready(int fd, short events) {
    pollfd entry{fd, events, 0};
    while (!stopping_) {
      if (::poll(&entry, 1, 50) > 0) return true;
    }
    return false;
  }
  bool Readable(int fd) { return Ready(fd, POLLIN); }

  // False when the server is stopping.
  bool Pause() {
    for (auto left = pause_; left.count() > 0 && !stopping_;
         left -= std::chrono::milliseconds(50)) {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(50)));
    }
    return !stopping_;
  }

  // False once the client is gone.
  bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
      if (!Ready(fd, POLLOUT)) return false;
      const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  void Serve() {
    while (Readable(listener_)) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++connections_;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos && Readable(client)) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const bool answered = SendAll(client, answer_);  // false: the client went away
      if (answered && hold_) {
        while (Readable(client)) {
          if (::recv(client, buffer, sizeof buffer, 0) <= 0) break;
        }
      } else if (answered) {
        while (!part_.empty() && repeated_ < limit_ && Pause() && SendAll(client, part_))
          repeated_ += part_.size();
      }
      ::close(client);
    }
  }

  std::string answer_;
  bool hold_ = false;
  std::string part_;
  std::size_t limit_ = 0;
  std::chrono::milliseconds pause_{0};
  std::atomic<std::size_t> repeated_{0};
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace sntest
