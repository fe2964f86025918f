// Everything the API client needs from the program: the settings it reads and
// updates, where its lines go, how a new access token is kept, and the
// transport. The program's top builds one per run; the client has no state of
// its own.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"
#include "lib/json/answer_writer.h"
#include "lib/sonaris/http.h"
#include "lib/sonaris/settings.h"

namespace sn {

// The exchange as the client hands it to ClientContext::share_exchange: given
// an access token that another run saved meanwhile it takes that one, given
// none it exchanges the refresh token.
using ExchangeStep = std::function<Status(const std::optional<std::string>& renewed)>;

struct ClientContext {
  ApiSettings& api;  // AccessToken is replaced in place by each exchange that brings one
  long long retries_max = 3;
  long long retries_delay_ms = 500;
  bool debug = false;
  bool verbose = false;  // adds detail to the debug lines only
  OutputOptions output;  // the format of the answer; colour is the caller's decision
  std::ostream& out;     // debug lines and the answer
  // Lines printed without being asked, such as a missing refresh token; out when
  // none. The caller sends them to standard error when the answer goes to a file.
  std::ostream* notes = nullptr;
  // One line for standard error that does not end the run; the top adds the date.
  std::function<void(std::string_view)> log;
  // Keeps a new access token; true when it was written to the configuration file.
  std::function<Result<bool>(const std::string&)> save_access_token;
  // Lets parallel runs that share the configuration file share one exchange
  // (a service may revoke every earlier access token at each one): runs step
  // with the file locked, handing it the access token that another run saved
  // since this run last read or wrote the file, if any. Empty for a run whose
  // tokens are its own, which exchanges alone.
  std::function<Status(const ExchangeStep& step)> share_exchange;
  std::string config_path;  // named in messages
  Transport& transport;
  // The waits between retries and the clock that Retry-After dates are read
  // against; std::this_thread::sleep_for and the system clock when left empty.
  std::function<void(std::chrono::milliseconds)> sleep;
  std::function<std::chrono::system_clock::time_point()> now;
};

}  // namespace sn
