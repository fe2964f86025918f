// A certificate authority made for one test with the openssl tool, and
// certificates it signs for servers on 127.0.0.1: what a private or corporate
// CA is to a user. Its files live in a temporary directory of their own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "test_server.h"

namespace sntest {

class TestCa {
 public:
  TestCa() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sn-ca-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    Openssl(
        "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj '/CN=sn test CA' -keyout " +
        Path("ca.key") + " -out " + BundleFile());
  }
  ~TestCa() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  // The CA's certificate as a PEM bundle.
  std::string BundleFile() const { return Path("ca.pem"); }

  // A directory that holds the CA's certificate under its hash, as c_rehash makes one.
  std::string HashedDirectory() const {
    const std::string dir = Path("hashed");
    std::filesystem::create_directory(dir);
    std::filesystem::copy_file(BundleFile(), dir + "/ca.pem",
                               std::filesystem::copy_options::overwrite_existing);
    Openssl("rehash " + dir);
    return dir;
  }

  // A server certificate signed by this CA; alt_name is its subjectAltName.
  TlsIdentity Issue(const std::string& name, const std::string& alt_name = "IP:127.0.0.1") const {
    const TlsIdentity identity{Path(name + ".pem"), Path(name + ".key")};
    const std::string extensions = Path(name + ".ext");
    std::ofstream(extensions) << "subjectAltName=" << alt_name << "\nbasicConstraints=CA:FALSE\n";
    Openssl("req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=" + name +
            "' -keyout " + identity.key_file + " -out " + Path(name + ".csr"));
    Openssl("x509 -req -days 2 -in " + Path(name + ".csr") + " -CA " + BundleFile() + " -CAkey " +
            Path("ca.key") + " -CAcreateserial -extfile " + extensions + " -out " +
            identity.certificate_file);
    return identity;
  }

 private:
  std::string Path(const std::string& file) const { return (dir_ / file).string(); }

  static void Openssl(const std::string& arguments) {
    const std::string command = "openssl " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
  }

  std::filesystem::path dir_;
};

}  // namespace sntest
