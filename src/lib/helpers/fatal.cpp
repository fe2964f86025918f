#include "lib/helpers/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace sn {

void LogLine(std::string_view message) {
  std::fflush(stdout);  // keep the order of lines when both streams go to one terminal
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char prefix[32];
  std::strftime(prefix, sizeof prefix, "%Y/%m/%d %H:%M:%S ", &local);
  std::string line = prefix;
  line.append(message);
  if (line.empty() || line.back() != '\n') line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Fatal(std::string_view message) {
  LogLine(message);
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace sn
