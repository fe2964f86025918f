// The configuration store on arbitrary file contents and values. Whatever
// the file holds, reading it either fails with a reason and leaves the store
// as it was, or succeeds; then every setting can be read and listed. Whatever
// value a run sets, writing it either fails (a value that is not UTF-8) and
// leaves the file as it was, or the file it writes reads back to the same
// settings and that value unchanged, and writing it again changes nothing.
#include <fuzzer/FuzzedDataProvider.h>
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
#include "lib/config/text_check.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Directory() {
  static const fs::path directory = [] {
    std::string pattern =
        (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/sn-fuzz-XXXXXX");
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

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s:\n", what);
  std::fwrite(detail.data(), 1, detail.size(), stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string value = input.ConsumeRandomLengthString();
  const std::string content = input.ConsumeRemainingBytesAsString();
  const fs::path path = Directory() / ".sonaris";
  WriteFile(path, content);

  sn::ConfigStore store(path, sn::DefaultSettings());
  const auto defaults = store.Settings();
  const sn::Result<bool> found = store.Read();
  if (!found.ok()) {
    if (store.Settings() != defaults) Fail("a refused file changed the settings", content);
    return 0;
  }
  for (const char* key : {"api_host", "refresh_token", "access_token"}) (void)store.GetString(key);
  (void)store.GetInt("retries_max");
  (void)store.GetInt("retries_delay_ms");

  const sn::Status written = store.SetAndSave("access_token", value);
  if (!written.ok()) {
    if (sn::IsUtf8(value) && !sn::HoldsNonCharacter(value)) {
      Fail("write failed", written.error().message);
    }
    if (ReadFile(path) != content) Fail("a failed write changed the file", content);
    return 0;
  }
  const auto settings = store.Settings();
  const std::string text = ReadFile(path);
  sn::ConfigStore again(path, sn::DefaultSettings());
  if (const sn::Result<bool> reread = again.Read(); !reread.ok()) {
    Fail("the written file does not read back", reread.error().message + "\n" + text);
  }
  if (again.GetString("access_token") != value) Fail("the value reads back changed", text);
  if (again.Settings() != settings) Fail("the written file reads back other settings", text);
  if (!again.Write().ok() || ReadFile(path) != text) Fail("a second write changed the file", text);
  return 0;
}
