/*
 * Runs many command lines in one process and writes one JSON record per line. RunBatchCommand
 * checks the flags and opens the input, either a file or standard input. It can also reopen an
 * output file after its last whole record, noting which lines already succeeded. Inside the client
 * callback it starts RunBatch on a worker thread, while the calling thread polls every 100 ms: it
 * turns Ctrl-C, flagged by OnInterrupt through the atomic interrupted, into BatchPace::Stop and
 * redraws progress from the shared BatchTally. After the worker ends, the SIGINT handler is
 * restored, the output closed and a summary printed.
 */
#include "cmd/batch/batch_command.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

#include "cmd/batch/batch_run.h"
#include "cmd/root_command.h"
#include "lib/text/terminal.h"

namespace sn {
namespace {

// Upper bound for --parallel, used by WholeFlag's range check and stated in the flag's help text.
constexpr int kMostParallel = 64;

// A write from the signal handler and reads from the polling loop share this value; it is atomic
// so they don't race.
std::atomic<bool> interrupted{false};

// The handler only sets the flag, because little else may be done inside a signal handler; all
// reaction happens in the polling loop.
void OnInterrupt(int) { interrupted = true; }

// Parses a flag's text as a whole decimal number in [least, most]. from_chars must consume every
// character, so "", " 8", "+8" and "8x" are all refused. For example, --parallel=65 parses but
// exceeds kMostParallel and gets the error naming 1 to 64. The flag must be one that
// NewBatchCommand declares, since Text's result is dereferenced unchecked.
Result<long long> WholeFlag(const cli::Invocation& inv, std::string_view name, long long least,
                            long long most) {
  const std::string& text = *inv.flags.Text(name);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text too large for long long gives result_out_of_range and takes this same error path.
  if (error != std::errc{} || end != text.data() + text.size() || value < least || value > most) {
    return Error{"--" + std::string(name) + " takes a whole number from " + std::to_string(least) +
                 " to " + std::to_string(most) + ", not \"" + TerminalSafe(text) + "\""};
  }
  return value;
}

// Opens the output file for appending, after the whole records it holds;
// those answered with 200 go to done.
Result<int> OpenOutput(const std::string& path, DoneLines& done) {
  // The whole file is read before it is opened for writing. A missing file gives empty text, and
  // open then creates it.
  std::ifstream earlier(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>());
  // There is no O_TRUNC, so earlier records stay; only the partial tail is cut below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    return Error{"Error opening " + TerminalSafe(path) + ": " + std::strerror(errno), 1, errno};
  }
  // A record cut short by a run that was killed mid-write is dropped.
  const std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  // Take the text "a\nb\nhal": the last newline is at index 3, so whole is 4, the file is cut to
  // "a\nb\n", and writing resumes at offset 4. A file with no newline is cut to empty.
  if (::ftruncate(fd, static_cast<off_t>(whole)) != 0 || ::lseek(fd, 0, SEEK_END) < 0) {
    ::close(fd);
    return Error{"Error writing " + TerminalSafe(path) + ": " + std::strerror(errno), 1, errno};
  }
  text.resize(whole);
  // The text given to ReadDoneLines is trimmed the same way, so a cut-off record can't mark its
  // line as done.
  done = ReadDoneLines(std::move(text));
  return fd;
}

// Counts newline-ended lines plus a final unended one, as the progress total. An unreadable path
// gives 0, which DrawProgress treats as an unknown total.
long long CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  long long lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  return lines;
}

// Formats a duration as seconds with one decimal, e.g. 2.36 s becomes "2.4".
std::string Seconds(std::chrono::steady_clock::duration elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", std::chrono::duration<double>(elapsed).count());
  return text;
}

// Redraws one stderr line in place: \r returns to the line start and \033[K clears it. The done
// count covers written and skipped lines. The rate counts only written lines per second, and time
// left is unread lines over that rate: total 1000, 400 read and 20/s give 30 s. A zero elapsed
// time or rate gives 0 instead of dividing by zero.
void DrawProgress(const BatchTally& tally, long long total,
                  std::chrono::steady_clock::time_point start) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long long done = tally.written + tally.skipped;
  const double rate = elapsed > 0 ? static_cast<double>(tally.written) / elapsed : 0;
  char line[160];
  if (total > 0) {
    const double left = rate > 0 ? static_cast<double>(total - tally.lines_read) / rate : 0;
    std::snprintf(line, sizeof line,
                  "\r\033[Ksn batch: %lld of %lld lines, %lld failed, %.0f/s, %.0f s left", done,
                  total, tally.failed.load(), rate, left);
  } else {
    std::snprintf(line, sizeof line, "\r\033[Ksn batch: %lld lines, %lld failed, %.0f/s", done,
                  tally.failed.load(), rate);
  }
  std::fputs(line, stderr);
  std::fflush(stderr);
}

// Lines are written plus skipped, and ok is that minus failed; each failure status is listed with
// its count. For example, 10 lines with 2 failed as 429 give "sn batch: 10 lines, 8 ok, 2 failed
// in 3.1 s (2 × 429)".
std::string Summary(const BatchTally& tally, std::chrono::steady_clock::duration elapsed) {
  const long long lines = tally.written + tally.skipped;
  std::string text = "sn batch: " + std::to_string(lines) + " lines, " +
                     std::to_string(lines - tally.failed) + " ok, " + std::to_string(tally.failed) +
                     " failed in " + Seconds(elapsed) + " s";
  std::string statuses;
  for (const auto& [status, count] : tally.failures) {
    statuses += (statuses.empty() ? "" : ", ") + std::to_string(count) + " × " + status;
  }
  if (!statuses.empty()) text += " (" + statuses + ")";
  return text + "\n";
}

// Arguments and flags are checked and the input and output opened before with_client runs, so a
// bad flag or a file that won't open ends the command without starting the client.
cli::Outcome RunBatchCommand(const cli::Invocation& inv, const ClientRunner& with_client) {
  if (inv.args.size() > 1) return cli::Outcome::Error("batch reads at most one FILE");
  if (std::optional<std::string> refused = BatchRefusesOutputFlags(inv.flags)) {
    return cli::Outcome::Error(std::move(*refused));
  }
  const Result<long long> parallel = WholeFlag(inv, "parallel", 1, kMostParallel);
  if (!parallel) return cli::Outcome::Error(parallel.error().message);
  // --rate accepts 0 to 1,000,000; 0 reaches BatchPace unchanged and means no cap, as the flag's
  // help says.
  const Result<long long> rate = WholeFlag(inv, "rate", 0, 1'000'000);
  if (!rate) return cli::Outcome::Error(rate.error().message);

  const std::string path = inv.args.empty() ? "-" : inv.args.front();
  std::ifstream file;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file)
      return cli::Outcome::Failed("Error opening " + TerminalSafe(path) + ": " +
                                  std::strerror(errno));
  }
  std::ifstream standard_input;
  // Standard input is reopened through /dev/stdin as an ifstream, so both cases share one
  // std::istream reference.
  if (path == "-") standard_input.open("/dev/stdin", std::ios::binary);
  std::istream& in = path == "-" ? static_cast<std::istream&>(standard_input) : file;
  std::optional<std::string> each;
  // each is set only when Changed reports the flag as given, so BatchInput reads whole command
  // lines unless a template was passed.
  if (inv.flags.Changed("each")) each = *inv.flags.Text("each");
  // input keeps a reference to in, so file and standard_input must outlive the with_client call;
  // as locals of this function, they do.
  BatchInput input(in, each);

  // output_fd keeps its default unless --output is given; the cleanup below closes it only when it
  // differs from STDOUT_FILENO.
  BatchSettings settings{.parallel = static_cast<int>(*parallel)};
  const std::string& output = *inv.flags.Text("output");
  if (!output.empty()) {
    // settings.done gets the lines the file already holds a 200 record for, and goes to RunBatch
    // with the other settings.
    const Result<int> fd = OpenOutput(output, settings.done);
    if (!fd) return cli::OutcomeOf(fd.error());
    settings.output_fd = *fd;
  }
  // Progress is drawn only when stderr is a terminal. The total needs a separate pass over the
  // file, so standard input, which can't be read twice, leaves it at 0.
  const bool progress = ::isatty(STDERR_FILENO) == 1;
  const long long total = progress && path != "-" ? CountLines(path) : 0;

  return with_client(inv, [&](ClientContext& ctx, const TransportOptions& options) {
    // These values exist only once the client context does, so they are filled inside the
    // callback.
    settings.api_host = ctx.api.ApiHost;
    settings.retries = {.max = ctx.retries_max, .delay_ms = ctx.retries_delay_ms};
    settings.transport = options;
    // The worker, through RunBatch, and this thread, which may call Stop, share pace.
    BatchPace pace(ctx, *rate);
    BatchTally tally;
    // interrupted is a global that an earlier run in the same process may have set, so it is reset
    // here.
    interrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    struct sigaction before {};
    ::sigaction(SIGINT, &action, &before);

    const auto start = std::chrono::steady_clock::now();
    // Woken at the end at once, and every 100 ms before for Ctrl-C and the progress line.
    std::promise<void> finished;
    const std::future<void> done = finished.get_future();
    // The worker captures input, pace, settings and tally by reference; they stay alive because
    // run is joined before this lambda returns.
    std::jthread run([&] {
      RunBatch(input, pace, settings, tally);
      finished.set_value();
    });
    // Each pass waits up to 100 ms, so Ctrl-C reaches pace.Stop within about that time, and
    // progress redraws about ten times a second.
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      // Stop is called once; after that, pace.stopped() keeps later passes from calling it again.
      if (interrupted && !pace.stopped()) pace.Stop();
      if (progress) DrawProgress(tally, total, start);
    }
    // A ready future means RunBatch returned; join waits for the thread itself to exit before
    // shared state is touched.
    run.join();
    ::sigaction(SIGINT, &before, nullptr);
    if (settings.output_fd != STDOUT_FILENO) ::close(settings.output_fd);
    // Clears the progress line so the summary starts on a clean line.
    if (progress) std::fputs("\r\033[K", stderr);
    const std::string summary = Summary(tally, std::chrono::steady_clock::now() - start);
    inv.streams.err << summary << std::flush;
    // An interrupt gives 130 even when writes or lines failed. A write failure outranks failed
    // lines. Otherwise the status is 1 if any line failed and 0 if none did.
    if (interrupted) return cli::Outcome::Done(130);
    if (tally.write_failed) return cli::Outcome::Failed("Error writing the records");
    return cli::Outcome::Done(tally.failed > 0 ? 1 : 0);
  });
}

}  // namespace

// with_client is moved into the run lambda, so the runner lives as long as the command.
cli::Command NewBatchCommand(ClientRunner with_client) {
  cli::Command cmd{
      .use = "batch [FILE]",
      .short_help = "Run many command lines in one run, one JSON record per line",
      .long_help =
          "Runs the command lines of FILE (or standard input), one per line, written as they "
          "would be typed after \"sn\", and writes one JSON record per line in input order: "
          "{\"line\":N,\"command\":\"...\",\"status\":200,\"answer\":{...}}.",
      .example = "  sn batch --each 'artists metadata --id={}' ids.txt",
      .hidden = true,
  };
  cmd.flags.AddText("each", "",
                    "Run TEMPLATE once per input line, with {} replaced by the line and {1}, "
                    "{2}, ... by its tab-separated fields");
  cmd.flags.AddText("output", "",
                    "Write the records to FILE; lines it already holds a 200 record for are "
                    "skipped");
  // --parallel and --rate are text flags with text defaults; WholeFlag turns them into numbers and
  // checks their ranges at run time.
  cmd.flags.AddText("parallel", "8", "Requests at once (at most 64)");
  cmd.flags.AddText("rate", "0", "Start at most this many requests a second (0: no cap)");
  cmd.run = [with_client = std::move(with_client)](const cli::Invocation& inv) {
    return RunBatchCommand(inv, with_client);
  };
  return cmd;
}

// This text restates what RunBatchCommand and RunBatch do, so changes to exit statuses, defaults
// or the 64 cap must be made here too.
cli::ManSection BatchManSection() {
  return {
      .title = "MANY QUESTIONS IN ONE RUN",
      .text = "Two commands that no help lists serve work of many requests.",
      .items =
          {
              {"--all",
               "Any command with an --offset flag fetches every page, from the offset given (or "
               "0) on, each of the --limit given, and prints the first page's answer with its "
               "list holding every item. The list is the answer's obj array, else its only "
               "array member. Paging ends at an empty page, a null next_offset, the total "
               "reached, or a page shorter than --limit; a page that fails stops the run with "
               "status 1 and prints nothing."},
              {"sn batch [--each TEMPLATE] [--output FILE] [--parallel N] [--rate R] [FILE]",
               "Runs the command lines of FILE (or standard input), one per line as typed after "
               "sn, split as a shell splits words but with no expansion; blank lines and lines "
               "starting with # are skipped. With --each, each line is a value that fills "
               "TEMPLATE's {} (or its tab-separated fields {1}, {2}, ...). Each line is checked "
               "as a single run checks it; a refused line sends nothing. Standard output gets one "
               "JSON record per line, in input order: "
               "{\"line\":N,\"command\":\"...\",\"status\":200,\"answer\":{...}}, with "
               "\"error\" for a line that got no answer or whose answer is not JSON. Up to "
               "--parallel requests (default 8, at most 64) share one token; a 401 or 403 leads "
               "to one exchange for all; 408, 429, 5xx and failed connections are retried "
               "with growing delays; a 429 or 503 slows the batch to a little under what the "
               "service let through, and a Retry-After holds back the whole batch; --rate R "
               "starts one request every 1/R s. --output appends the records to FILE and "
               "skips the lines it already holds a 200 record for, so that a stopped batch "
               "started again fetches only what it lacks. Standard error gets a progress line "
               "when it is a terminal, and a summary at the end. The exit status is 0 when "
               "every line got a 200, 1 otherwise, and 130 after Ctrl-C, which starts no new "
               "request and leaves whole records."},
          },
  };
}

}  // namespace sn
