// The configuration store on arbitrary file contents and values. Whatever
// the file holds, reading it either fails with a reason and leaves the store
// as it was, or succeeds; then every setting can be read and listed. Whatever
// value a run sets, writing it either fails (a value that is not UTF-8) and
// leaves the file as it was, or the file it writes reads back to the same
// settings and that value unchanged, and writing it again changes nothing.
// Where the value is set in place, every other key reads back as it was and
// every byte outside that key's entry stays.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cmd/app/load_config.h"
#include "lib/config/file_settings.h"
#include "lib/config/in_place_edit.h"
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

// A node and everything below it, without the places they stand at.
std::vector<std::string> Subtree(const sn::YamlDocument& document, std::size_t node) {
  std::vector<std::string> events;
  for (std::size_t i = node; i < document.at(node).end; ++i) {
    const sn::YamlEvent& event = document.at(i);
    events.push_back(std::to_string(static_cast<int>(event.kind)) + "|" + event.tag + "|" +
                     std::to_string(event.anchor) + "|" + std::to_string(event.style) + "|" +
                     std::to_string(event.end - node) + "|" + event.value);
  }
  return events;
}

// Checks a rewrite that set key in place, against the text before it.
void CheckInPlace(const std::string& before, const std::string& after, const std::string& key) {
  const sn::Result<sn::FileSettings> old_file = sn::FileSettings::Parse(before);
  const sn::Result<sn::FileSettings> new_file = sn::FileSettings::Parse(after);
  if (!old_file.ok() || !new_file.ok()) Fail("an edit in place does not read back", after);
  const auto& old_entries = old_file->entries();
  const auto& new_entries = new_file->entries();
  const bool had_key = old_entries.contains(key);
  if (new_entries.size() != old_entries.size() + (had_key ? 0 : 1) || !new_entries.contains(key)) {
    Fail("an edit in place changed the keys", after);
  }
  for (const auto& [name, entry] : old_entries) {
    if (name == key) continue;
    const auto kept = new_entries.find(name);
    if (kept == new_entries.end() ||
        Subtree(old_file->document(), entry.key) !=
            Subtree(new_file->document(), kept->second.key) ||
        Subtree(old_file->document(), entry.value) !=
            Subtree(new_file->document(), kept->second.value)) {
      Fail("an edit in place changed another key", name + "\n" + after);
    }
  }
  if (after == before) return;
  // The bytes that differ lie in the key's entry, after the key.
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string inserted = after.substr(prefix, after.size() - prefix - suffix);
  if (!had_key) {
    if (prefix != before.size()) Fail("an appended key changed the text before it", after);
    return;
  }
  if (inserted.find('\n') != std::string::npos) Fail("an edit in place broke a line", after);
  const sn::YamlDocument& document = old_file->document();
  const std::size_t key_at = document.at(old_entries.at(key).key).position;
  std::size_t next_key = before.size();
  for (const auto& [name, entry] : old_entries) {
    const std::size_t at = document.at(entry.key).position;
    if (at > key_at) next_key = std::min(next_key, at);
  }
  if (prefix <= key_at || before.size() - suffix > next_key) {
    Fail("an edit in place changed bytes outside the key's entry", after);
  }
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
  for (const char* key : {"retries_max", "retries_delay_ms"}) {
    (void)store.GetInt(key);
    (void)store.IntWarning(key);
  }
  const sn::Result<sn::FileSettings> file = sn::FileSettings::Parse(content);
  if (!file.ok()) Fail("an accepted file does not parse", content);
  const std::optional<std::string> in_place =
      sn::EditInPlace(content, *file, {{"access_token", value}});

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
  if (in_place) {
    if (text != *in_place) Fail("the store did not write the edit in place", text);
    CheckInPlace(content, text, "access_token");
  }
  sn::ConfigStore again(path, sn::DefaultSettings());
  if (const sn::Result<bool> reread = again.Read(); !reread.ok()) {
    Fail("the written file does not read back", reread.error().message + "\n" + text);
  }
  if (again.GetString("access_token") != value) Fail("the value reads back changed", text);
  if (again.Settings() != settings) Fail("the written file reads back other settings", text);
  if (!again.Write().ok() || ReadFile(path) != text) Fail("a second write changed the file", text);
  return 0;
}
