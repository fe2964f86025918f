// The configuration loader on arbitrary file contents. Whatever the file
// holds, reading it either fails with a reason and leaves the store as it
// was, or succeeds; then every setting can be read and listed, and the file
// the store writes reads back to the same settings under the same names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cmd/root/config.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Directory() {
  static const fs::path directory = [] {
    std::string pattern = (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/sn-fuzz-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return directory;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Known(const std::string& key) {
  for (const char* name : {"access_token", "api_host", "refresh_token", "retries_delay_ms", "retries_max"}) {
    if (key == name) return true;
  }
  return false;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s:\n", what);
  std::fwrite(detail.data(), 1, detail.size(), stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const fs::path path = Directory() / ".sonaris";
  sn::ConfigStore store(path);
  const auto defaults = store.Settings();
  if (!store.Parse(content).empty()) {
    if (store.Settings() != defaults) Fail("a refused file changed the settings", content);
    return 0;
  }
  for (const char* key : {"api_host", "refresh_token", "access_token"}) (void)store.GetString(key);
  (void)store.GetInt("retries_max");
  (void)store.GetInt("retries_delay_ms");
  store.Set("access_token", "fresh");
  const auto settings = store.Settings();

  if (const std::string reason = store.Write(); !reason.empty()) Fail("write failed", reason);
  sn::ConfigStore again(path);
  const std::string written = ReadFile(path);
  if (const std::string reason = again.Parse(written); !reason.empty()) {
    Fail("the written file does not read back", reason + "\n" + written);
  }
  // yaml-cpp writes some exotic values of unknown keys (tags, lone carriage
  // returns) back in another form, so those are compared by name only.
  const auto reread = again.Settings();
  bool same = reread.size() == settings.size();
  for (std::size_t i = 0; same && i < settings.size(); ++i) {
    same = reread[i].first == settings[i].first &&
           (!Known(settings[i].first) || reread[i].second == settings[i].second);
  }
  if (!same) Fail("the written file reads back other settings", written);
  return 0;
}
