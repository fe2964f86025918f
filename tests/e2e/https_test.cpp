// sn against an https server on 127.0.0.1 whose certificate a CA made in the
// test signs: the CA trusted through the environment, a refused certificate
// explained, and no redirect from https to plain http.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "e2e/test_ca.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

const std::string kNotTrusted =
    "The server's certificate is not trusted; SSL_CERT_FILE can name the CA bundle that signs it.";

class HttpsTest : public ::testing::Test {
 protected:
  HttpsTest() : sn(SN_BINARY), tls(ca.Issue("server")) {
    WriteServerConfig(sn, tls.Origin(), {.retries_max = 0});
  }

  RunResult Sn(const std::map<std::string, std::string>& env) const {
    return sn.Run({"genres", "get", "--id=7"}, {.env = env});
  }

  TestCa ca;
  SnRunner sn;
  TestServer tls;
};

TEST_F(HttpsTest, EachVariableTrustsTheCaItNames) {
  const std::vector<std::map<std::string, std::string>> cases = {
      {{"SSL_CERT_FILE", ca.BundleFile()}},
      {{"CURL_CA_BUNDLE", ca.BundleFile()}},
      {{"SSL_CERT_DIR", ca.HashedDirectory()}},
  };
  for (const auto& env : cases) {
    const RunResult r = Sn(env);
    EXPECT_TRUE(ExitedWith(r, 0)) << env.begin()->first;
    EXPECT_EQ(r.out, kOkOutput);
  }
  EXPECT_EQ(tls.GetRequests().size(), cases.size());
}

// Without the variables only the system's store is trusted; with them, only
// what they name. Host names are checked as ever.
TEST_F(HttpsTest, ARefusedCertificateIsExplained) {
  const TestCa other;
  TestServer misnamed(ca.Issue("misnamed", "DNS:sn.invalid"));
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string origin;
  };
  const std::vector<Case> cases = {
      {"SystemStore", {}, tls.Origin()},
      {"AnotherCa", {{"SSL_CERT_FILE", other.BundleFile()}}, tls.Origin()},
      {"AnotherName", {{"SSL_CERT_FILE", ca.BundleFile()}}, misnamed.Origin()},
  };
  for (const Case& c : cases) {
    WriteServerConfig(sn, c.origin, {.retries_max = 0});
    const RunResult r = Sn(c.env);
    EXPECT_TRUE(ExitedWith(r, 1)) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    const std::vector<std::string> lines = LogMessages(r.err);
    ASSERT_EQ(lines.size(), 2u) << c.name << r;
    EXPECT_EQ(lines[1], kNotTrusted) << c.name;
  }
  EXPECT_TRUE(tls.Requests().empty());
  EXPECT_TRUE(misnamed.Requests().empty());
}

TEST_F(HttpsTest, AVariableNamingNothingStopsTheRunBeforeAnyRequest) {
  const std::string missing = sn.Home().string() + "/missing.pem";
  const std::string config = sn.ReadConfig();
  const RunResult r = Sn({{"SSL_CERT_FILE", missing}});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(LogMessages(r.err),
            std::vector<std::string>{"SSL_CERT_FILE names " + missing +
                                     ", which cannot be read as a CA bundle: No such file or "
                                     "directory"});
  EXPECT_TRUE(tls.Requests().empty());
  EXPECT_EQ(sn.ReadConfig(), config);
}

// A bundle with no certificate in it fails when TLS starts; the message
// names the variable that chose it, as the user may not know one is set.
TEST_F(HttpsTest, ABundleThatHoldsNoCertificateIsNamed) {
  const std::string garbage = sn.Home().string() + "/garbage.pem";
  std::ofstream(garbage) << "-----BEGIN CERTIFICATE-----\nnot base64 at all\n"
                            "-----END CERTIFICATE-----\n";
  const RunResult r = Sn({{"CURL_CA_BUNDLE", garbage}, {"SSL_CERT_FILE", ca.BundleFile()}});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  const std::vector<std::string> lines = LogMessages(r.err);
  ASSERT_FALSE(lines.empty()) << r;
  EXPECT_EQ(lines.back(),
            "No CA certificate could be loaded from CURL_CA_BUNDLE (" + garbage + ").")
      << r;
  EXPECT_TRUE(tls.Requests().empty());
}

// The plain server's answer would travel unprotected; it is neither fetched
// nor printed. A redirect that stays on https is followed.
TEST_F(HttpsTest, ARedirectIsFollowedFromHttpsOnlyToHttps) {
  TestServer plain;
  tls.QueueGet({.status = 302, .headers = {{"Location", plain.Origin() + "/api/genres/7"}}});
  const RunResult refused = Sn({{"SSL_CERT_FILE", ca.BundleFile()}});
  EXPECT_TRUE(ExitedWith(refused, 1));
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(LogMessages(refused.err),
            std::vector<std::string>{"Refused a redirect from " + tls.Origin() +
                                     "/api/genres/7 to " + plain.Origin() +
                                     "/api/genres/7: an https origin is followed only to https"});
  EXPECT_TRUE(plain.Requests().empty());

  tls.QueueGet({.status = 302, .headers = {{"Location", "/api/genres/8"}}});
  const RunResult followed = Sn({{"SSL_CERT_FILE", ca.BundleFile()}});
  EXPECT_TRUE(ExitedWith(followed, 0));
  EXPECT_EQ(followed.out, kOkOutput);
  EXPECT_EQ(tls.GetRequests().back().target, "/api/genres/8");
}

}  // namespace
}  // namespace sntest
