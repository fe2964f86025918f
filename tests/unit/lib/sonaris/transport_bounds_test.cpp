// The bounds of an attempt, with bounds short enough for a test, against real
// servers on 127.0.0.1 that stop answering or answer slowly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/fault_server.h"
#include "lib/sonaris/http.h"

namespace sn {
namespace {

using sntest::RawServer;
using std::chrono::milliseconds;

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n";

Result<HttpResponse> Get(const std::string& url, const TimeBounds& bounds) {
  CurlTransport transport({.bounds = bounds});
  return transport.Send({.url = url});
}

// The README states these.
TEST(TransportBounds, DefaultsBoundOnlyWhatStoppedMoving) {
  const TimeBounds defaults;
  EXPECT_EQ(defaults.connect, milliseconds(30'000));
  EXPECT_EQ(defaults.stall, milliseconds(60'000));
  EXPECT_EQ(defaults.whole, milliseconds(0));
}

TEST(TransportBounds, TheStallBoundEndsAnAnswerThatStops) {
  const RawServer stalling(kHead + "{\"half\":", /*hold=*/true);
  const std::string url = stalling.Origin() + "/api/x";
  const Result<HttpResponse> response = Get(url, {.stall = milliseconds(1000)});
  ASSERT_TRUE(response) << response.error().message;
  EXPECT_EQ(response->status, 200);
  ASSERT_FALSE(response->body);
  EXPECT_EQ(
      response->body.error().message,
      "Attempt of GET " + url + " ended by the stall bound: less than 1024 bytes received in 1 s");
}

// A TLS handshake that the server never answers is part of connecting.
TEST(TransportBounds, TheConnectBoundCoversTheTlsHandshake) {
  const RawServer silent("", /*hold=*/true);
  std::string url = silent.Origin() + "/api/x";
  url.replace(0, 4, "https");
  const Result<HttpResponse> response = Get(url, {.connect = milliseconds(1500)});
  ASSERT_FALSE(response);
  EXPECT_EQ(
      response.error().message,
      "Attempt of GET " + url +
          " ended by the connect bound: no connection (TCP and TLS handshake) within 1500 ms");
}

// Why the attempt or the reading of its body failed, "" when neither did.
std::string FailureText(const Result<HttpResponse>& response) {
  if (!response) return response.error().message;
  return response->body ? "" : response->body.error().message;
}

// Twenty bytes a fifth of a second apart take longer than the stall bound,
// yet bring more than its bytes in every span.
TEST(TransportBounds, AnAnswerThatDripsIsNotStalled) {
  const RawServer dripping(kHead, "x", 20, milliseconds(200));
  const Result<HttpResponse> response =
      Get(dripping.Origin() + "/api/x", {.stall = milliseconds(3000), .stall_bytes = 5});
  ASSERT_TRUE(response) << response.error().message;
  ASSERT_TRUE(response->body) << response->body.error().message;
  EXPECT_EQ(*response->body, std::string(20, 'x'));
}

// The bytes of a header line count before the line ends: a line that drips
// ends when the server hangs up, not by the stall bound.
TEST(TransportBounds, AHeaderLineThatDripsIsNotStalled) {
  const RawServer dripping("HTTP/1.1 200 OK\r\nX-Slow: ", "x", 20, milliseconds(200));
  const Result<HttpResponse> response =
      Get(dripping.Origin() + "/api/x", {.stall = milliseconds(3000), .stall_bytes = 5});
  EXPECT_EQ(FailureText(response).find("stall bound"), std::string::npos) << FailureText(response);
}

// A byte now and then is no answer: fewer bytes than the bound asks for in
// a span end the attempt, whether they come in the body or in a header line.
TEST(TransportBounds, ATrickleIsStalled) {
  for (const std::string& head : {kHead, std::string("HTTP/1.1 200 OK\r\nX-Slow: ")}) {
    const RawServer trickling(head, "x", 1000, milliseconds(400));
    const std::string url = trickling.Origin() + "/api/x";
    const Result<HttpResponse> response =
        Get(url, {.stall = milliseconds(1000), .stall_bytes = 10});
    EXPECT_EQ(
        FailureText(response),
        "Attempt of GET " + url + " ended by the stall bound: less than 10 bytes received in 1 s")
        << head;
  }
}

}  // namespace
}  // namespace sn
