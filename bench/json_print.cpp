// The JSON printer alone, for benchmarks: prints a file the way sn prints an
// answer and reports the CPU time of the printing, or writes a test document.
//
//   json_print FILE [--color] [--runs N]
//       prints FILE to standard output N times (default 1) and writes the
//       median CPU and wall milliseconds of one print to standard error as
//       "cpu_ms 12.3 wall_ms 14.5"
//   json_print --nested LEVELS BYTES (--repeat | --distinct)
//       writes about BYTES of JSON: LEVELS objects nested in one another, each
//       holding its share of track objects and two members named alike
//       (--repeat) or not (--distinct)
//
// Built by bench/run.sh from the printer's sources alone (src/lib/json/*.cpp and
// src/lib/text/*.cpp, with -lsimdjson), so it needs nothing else of sn to compile.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/json/printer.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Print(const char* path, bool color, int runs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "json_print: cannot read %s\n", path);
    return 2;
  }
  const std::string document{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<double> cpu, wall;
  for (int run = 0; run < runs; ++run) {
    // A fresh body each time, as sn has for each answer.
    std::string json;
    json.reserve(document.size() + 64);
    json = document;
    const double cpu_start = CpuSeconds();
    const auto wall_start = std::chrono::steady_clock::now();
    const sn::Status printed = [&]() -> sn::Status {
      const sn::Result<sn::JsonDocument> document = sn::ReadJson(json, sn::JsonTopLevel::kAnyValue);
      if (!document) return document.error();
      return sn::WriteJson(*document, std::cout, color);
    }();
    cpu.push_back((CpuSeconds() - cpu_start) * 1e3);
    const auto elapsed = std::chrono::steady_clock::now() - wall_start;
    wall.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    if (!printed) {
      std::fprintf(stderr, "json_print: %s\n", printed.error().message.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "cpu_ms %.2f wall_ms %.2f\n", Median(cpu), Median(wall));
  return 0;
}

int Nested(long levels, long bytes, bool repeat) {
  const std::string track =
      R"({"id":9031093,"name":"Neon de Verano","artists":[{"id":5175312,"name":"De Ørkener"}],)"
      R"("release_date":"2015-01-20","duration_ms":251977,"explicit":false,"score":28.02})";
  const long per_level = std::max(1L, bytes / levels / static_cast<long>(track.size() + 1));
  std::string out;
  for (long level = 0; level < levels; ++level) {
    out += R"({"level":)" + std::to_string(level) + R"(,"tracks":[)";
    for (long i = 0; i < per_level; ++i) out += (i == 0 ? "" : ",") + track;
    out += repeat ? R"(],"name":"first","name":"last","child":)"
                  : R"(],"name":"first","title":"last","child":)";
  }
  out += "null" + std::string(static_cast<std::size_t>(levels), '}') + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(true);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool nested = args.size() == 4 && args[0] == "--nested";
  if (nested && (args[3] == "--repeat" || args[3] == "--distinct")) {
    return Nested(std::atol(args[1].c_str()), std::atol(args[2].c_str()), args[3] == "--repeat");
  }
  if (args.empty() || args[0].starts_with("--")) {
    std::fprintf(stderr,
                 "usage: json_print FILE [--color] [--runs N]\n"
                 "       json_print --nested LEVELS BYTES (--repeat | --distinct)\n");
    return 2;
  }
  bool color = false;
  int runs = 1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--color") color = true;
    if (args[i] == "--runs" && i + 1 < args.size()) {
      runs = std::max(1, std::atoi(args[++i].c_str()));
    }
  }
  return Print(args[0].c_str(), color, runs);
}
