/*
 * Runs a private nginx as an https (http2) reverse proxy in front of an upstream for tests. The
 * constructor makes a temporary directory, then Start writes a config for a freshly probed
 * loopback port and forks nginx, retrying when it does not come up. The pid file's appearance
 * marks nginx as listening. Stop and the destructor end and reap the child, and the destructor
 * removes the directory. AccessLog reads back the lines the config's log format writes.
 */
#include "nginx_proxy.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace sntest {
namespace {

// A port that was free a moment ago; nginx binds it itself, and Start tries
// another when it was taken in between.
int FreePort() {
  // Binding to port 0 lets the kernel assign a free port, which getsockname reads back. Closing
  // the socket releases the port for nginx.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(fd);
  if (!bound) throw std::runtime_error("no free port on 127.0.0.1");
  return ntohs(address.sin_port);
}

std::string Config(const std::filesystem::path& dir, int port, const TlsIdentity& tls,
                   const std::string& upstream) {
  const std::string d = dir.string();
  std::ostringstream out;
  // One process, which keeps the rights of the test that runs it: the
  // temporary files it may write are in a folder of the test's own.
  out << "master_process off;\ndaemon off;\npid " << d << "/nginx.pid;\nerror_log " << d
      << "/error.log;\nevents { worker_connections 256; }\nhttp {\n"
      << "  log_format sn '$connection $server_protocol $request_uri';\n"
      << "  access_log " << d << "/access.log sn;\n";
  for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
    out << "  " << kind << "_temp_path " << d << "/" << kind << ";\n";
  }
  // HTTP/1.1 upstream with an empty Connection header keeps nginx from asking the upstream to
  // close after each request.
  out << "  server {\n    listen 127.0.0.1:" << port << " ssl http2;\n"
      << "    ssl_certificate " << tls.certificate_file << ";\n"
      << "    ssl_certificate_key " << tls.key_file << ";\n"
      << "    location / { proxy_pass " << upstream
      << "; proxy_http_version 1.1; proxy_set_header Connection \"\"; }\n  }\n}\n";
  return out.str();
}

}  // namespace

// Directories are checked in order and the first executable wins; an empty string means none was
// found.
std::string NginxProxy::Program() {
  for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/usr/bin"}) {
    const std::string path = std::string(dir) + "/nginx";
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

NginxProxy::NginxProxy(const TlsIdentity& tls, const std::string& upstream) {
  std::string pattern = (std::filesystem::temp_directory_path() / "sn-nginx-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the created directory's path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  // Each attempt probes a new port, since another process may take the probed one before nginx
  // binds it. After five failures the directory is removed here, because the destructor will not
  // run for a throwing constructor.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (Start(tls, upstream)) return;
  }
  std::ifstream log(dir_ / "error.log");
  const std::string errors{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  std::filesystem::remove_all(dir_);
  throw std::runtime_error("nginx did not start: " + errors);
}

NginxProxy::~NginxProxy() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

bool NginxProxy::Start(const TlsIdentity& tls, const std::string& upstream) {
  port_ = FreePort();
  const std::string conf = (dir_ / "nginx.conf").string();
  // The config is rewritten on every attempt because the port changes.
  std::ofstream(conf) << Config(dir_, port_, tls, upstream);
  const std::string program = Program();
  const std::string prefix = dir_.string() + "/";
  const std::string errors = (dir_ / "error.log").string();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // In the child, output goes to /dev/null; exit code 127 on a failed exec makes the parent's wait
  // loop see an early exit.
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(program.c_str(), program.c_str(), "-p", prefix.c_str(), "-c", conf.c_str(), "-e",
            errors.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // nginx writes its pid file once its socket listens, and ends when it cannot bind.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(dir_ / "nginx.pid")) {
      pid_ = pid;
      return true;
    }
    int status = 0;
    // A child that has already exited (for example, on a failed bind) is reaped here, and the
    // attempt counts as failed.
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return false;
}

std::string NginxProxy::Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

void NginxProxy::Stop() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  // Resetting pid_ makes a second Stop, such as the destructor's, do nothing.
  pid_ = -1;
}

std::vector<NginxProxy::LoggedRequest> NginxProxy::AccessLog() const {
  std::ifstream log(dir_ / "access.log");
  std::vector<LoggedRequest> requests;
  LoggedRequest request;
  // Each line holds three space-separated fields, such as "3 HTTP/2.0 /api/x?a=1". Reading stops
  // at the first line that does not parse.
  while (log >> request.connection >> request.protocol >> request.target) {
    requests.push_back(request);
  }
  return requests;
}

}  // namespace sntest
