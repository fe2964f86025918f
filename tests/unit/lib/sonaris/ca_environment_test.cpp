#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "lib/sonaris/ca_environment.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

class CaEnvironmentTest : public ::testing::Test {
 protected:
  CaEnvironmentTest() {
    std::string pattern = (fs::temp_directory_path() / "sn-ca-env-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    std::ofstream(dir_ / "ca.pem") << "-----BEGIN CERTIFICATE-----\n";
    fs::create_directory(dir_ / "certs");
    ::mkfifo((dir_ / "fifo").c_str(), 0600);
    // Sparse: it takes no room, but a TLS library would read all of it.
    std::ofstream(dir_ / "huge.pem").close();
    fs::resize_file(dir_ / "huge.pem", kMaxCaBundleBytes + 1);
  }
  ~CaEnvironmentTest() override { fs::remove_all(dir_); }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }

  Result<CaTrust> From(const std::map<std::string, std::string>& variables) const {
    return CaTrustFromEnvironment([&](const char* name) -> const char* {
      const auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    });
  }

  fs::path dir_;
};

TEST_F(CaEnvironmentTest, NamedFilesReplaceTheSystemStore) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::string file, directory;
  };
  const Case cases[] = {
      {{}, "", ""},
      {{{"SSL_CERT_FILE", ""}, {"SSL_CERT_DIR", ""}}, "", ""},  // empty counts as unset
      {{{"SSL_CERT_FILE", At("ca.pem")}}, At("ca.pem"), ""},
      {{{"SSL_CERT_DIR", At("certs")}}, "", At("certs")},
      {{{"CURL_CA_BUNDLE", At("ca.pem")}, {"SSL_CERT_FILE", At("certs/../ca.pem")}},
       At("ca.pem"),
       ""},
      // CURL_CA_BUNDLE stands alone; what loses is not looked at, whatever it names.
      {{{"CURL_CA_BUNDLE", At("ca.pem")},
        {"SSL_CERT_FILE", At("missing.pem")},
        {"SSL_CERT_DIR", At("missing")}},
       At("ca.pem"),
       ""},
      {{{"SSL_CERT_FILE", At("ca.pem")}, {"SSL_CERT_DIR", At("certs")}}, At("ca.pem"), At("certs")},
  };
  for (const Case& c : cases) {
    const Result<CaTrust> trust = From(c.variables);
    ASSERT_TRUE(trust) << trust.error().message;
    EXPECT_EQ(trust->file, c.file);
    EXPECT_EQ(trust->directory, c.directory);
    EXPECT_EQ(trust->ReplacesSystemStore(), !c.file.empty() || !c.directory.empty());
  }
}

// The variable that wins is checked before any request. A FIFO is refused
// without waiting for a writer, a bundle over the limit without reading it.
TEST_F(CaEnvironmentTest, AVariableNamingWhatCannotBeReadStopsTheRun) {
  struct Case {
    const char* variable;
    std::string path;
    std::string message_end;
  };
  const Case cases[] = {
      {"SSL_CERT_FILE", At("missing.pem"),
       ", which cannot be read as a CA bundle: No such file or directory"},
      {"CURL_CA_BUNDLE", At("certs"),
       ", which cannot be read as a CA bundle: it is not a regular file"},
      {"SSL_CERT_FILE", At("fifo"),
       ", which cannot be read as a CA bundle: it is not a regular file"},
      {"CURL_CA_BUNDLE", At("huge.pem"),
       ", which cannot be read as a CA bundle: it is larger than the 16 MiB a CA bundle may be"},
      {"SSL_CERT_DIR", At("ca.pem"),
       ", which cannot be read as a directory of CA certificates: Not a directory"},
      {"SSL_CERT_DIR", At("missing"),
       ", which cannot be read as a directory of CA certificates: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> variables = {{"SSL_CERT_FILE", At("ca.pem")}};
    variables[c.variable] = c.path;
    const Result<CaTrust> trust = From(variables);
    ASSERT_FALSE(trust) << c.variable << " " << c.path;
    EXPECT_EQ(trust.error().message, std::string(c.variable) + " names " + c.path + c.message_end);
  }
}

}  // namespace
}  // namespace sn
