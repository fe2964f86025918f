/*
 * Copies each variable the run uses from the process environment into one EnvironmentSettings
 * value.
 */
#include "cmd/app/environment.h"

#include <cstdlib>

namespace sn {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to "" gives an empty string, not nullopt.
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

EnvironmentSettings ReadEnvironmentSettings() {
  return {.refresh_token = Variable(kRefreshTokenVariable),
          .api_host = Variable(kApiHostVariable),
          .config_path = Variable(kConfigVariable),
          .home = Variable("HOME"),
          .test_pause = Variable("SN_TEST_PAUSE").value_or("")};
}

}  // namespace sn
