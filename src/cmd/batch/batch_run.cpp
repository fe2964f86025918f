/*
 * Runs the lines of a batch on a pool of worker threads and writes their records in input order.
 * Under one mutex a worker takes the next line, numbers it, marks it skipped if an earlier run
 * answered it, and plans its request; outside the lock it sends that request over its own
 * transport and formats the record. Finished records wait in a map by sequence until the due one
 * arrives, and whichever worker delivers it writes it and each ready record after it. A stopped
 * pace or a failed write ends the taking; a line left unsent ends the writing there.
 */
#include "cmd/batch/batch_run.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cmd/batch/line_planner.h"
#include "lib/sonaris/pages.h"
#include "lib/sonaris/shared_connections.h"

namespace sn {
namespace {

// Lines taken ahead of the one whose record is due, per worker.
constexpr long long kAheadPerWorker = 4;

// Loops because write may take only part of the text; an interrupted call is retried, and any
// other error or a write of zero bytes gives false.
bool WriteWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The tests stop the run once its first record is out (SIGSTOP, which no
// signal handling delays), to interrupt or kill it at a known point.
void PauseIfAsked() {
  const char* asked = std::getenv("SN_TEST_PAUSE");
  if (asked != nullptr && std::string_view(asked) == "batch-first-record") ::raise(SIGSTOP);
}

std::string StatusLine(long status) {
  const std::string_view phrase = ReasonPhrase(status);
  return std::to_string(status) + (phrase.empty() ? "" : " " + std::string(phrase));
}

class Batch {
 public:
  Batch(BatchInput& input, BatchPace& pace, const BatchSettings& settings, BatchTally& tally)
      : input_(input),
        pace_(pace),
        settings_(settings),
        tally_(tally),
        connections_(settings.transport, settings.parallel) {}

  // The vector of jthreads goes out of scope when this method ends, and each jthread joins on
  // destruction, so Run returns only after every Work loop has ended.
  void Run() {
    std::vector<std::jthread> workers;
    for (int i = 0; i < settings_.parallel; ++i) workers.emplace_back([this] { Work(); });
  }

 private:
  struct Taken {
    long long sequence;
    BatchLine line;
    Result<ApiCall> call = Error{};
    bool skip = false;
  };

  // The next line to run, checked; none at the end or once stopped.
  std::optional<Taken> Take() {
    std::unique_lock lock(mutex_);
    // At most kAheadPerWorker lines per worker may be taken but not yet written: with 8 workers
    // that is 32, so the taker of sequence 40 waits until sequence 8 has been written.
    const long long window = kAheadPerWorker * settings_.parallel;
    // Ctrl-C stops the pace, which does not wake this wait: look again now and then.
    while (next_sequence_ - next_to_write_ >= window && !pace_.stopped() && !abandoned_) {
      written_changed_.wait_for(lock, std::chrono::milliseconds(100));
    }
    if (pace_.stopped() || abandoned_) return std::nullopt;
    // Reading and planning happen under the lock, so the single planner_, whose streams are reused
    // from line to line, is used by one worker at a time.
    std::optional<BatchLine> line = input_.Next();
    tally_.lines_read = input_.lines_read();
    if (!line) return std::nullopt;
    Taken taken{.sequence = next_sequence_++, .line = std::move(*line)};
    // A line counts as done only when both its number and its command text match an earlier 200
    // record, so an edited line at the same number runs again.
    taken.skip = settings_.done.contains({taken.line.number, taken.line.command});
    if (taken.skip) return taken;
    if (!taken.line.words) {
      taken.call = taken.line.words.error();
    } else {
      taken.call = planner_.Plan(*taken.line.words);
    }
    return taken;
  }

  void Work() {
    const std::unique_ptr<Transport> transport = connections_.NewTransport();
    while (std::optional<Taken> taken = Take()) {
      if (taken->skip) {
        ++tally_.skipped;
        // A skipped line still delivers an empty text, so its sequence number is passed and the
        // records after it are not held back.
        Deliver(taken->sequence, "", std::nullopt);
        continue;
      }
      BatchRecord record{.line = taken->line.number, .command = taken->line.command};
      if (!taken->call) {
        record.error = taken->call.error().message;
      } else if (!Send(*transport, *taken->call, record)) {
        // No record is made for this line, and the records after it are never written.
        Abandon(taken->sequence);
        continue;
      }
      const bool ok = record.status == 200 && !record.error;
      const std::string kind = record.status ? std::to_string(*record.status) : "no answer";
      std::string text = FormatRecord(std::move(record));
      // An answer that is no JSON shows up only once formatted.
      const bool failed = !ok || text.find(",\"error\":") != std::string::npos;
      Deliver(taken->sequence, std::move(text), failed ? std::optional(kind) : std::nullopt);
    }
  }

  // False when the batch stopped before the request went out.
  bool Send(Transport& transport, const ApiCall& call, BatchRecord& record) {
    const std::string address = settings_.api_host + call.path;
    if (!call.pages) {
      BatchAnswer answer =
          FetchForBatch(pace_, transport, WithQuery(address, call.query), settings_.retries);
      // No status while the pace has stopped means the stop cut this request off; a status with
      // any body is still recorded.
      if (!answer.status && pace_.stopped()) return false;
      record.status = answer.status;
      if (answer.body) {
        record.answer = std::move(*answer.body);
      } else {
        record.error = answer.body.error().message;
      }
      return true;
    }
    GatheredPages pages;
    const PageFetch fetch = [&](const std::string& url) -> Result<std::string> {
      BatchAnswer answer = FetchForBatch(pace_, transport, url, settings_.retries);
      if (!answer.body) return Error{answer.body.error().message + ": GET " + url};
      if (answer.status != 200) {
        return Error{"Request failed with HTTP " + StatusLine(answer.status.value_or(0)) +
                     ": GET " + url};
      }
      return std::move(*answer.body);
    };
    const Status got = GetPages(fetch, address, call.query, *call.pages, pages);
    if (!got && pace_.stopped()) return false;
    if (got) {
      record.status = 200;
      record.answer = pages.Take();
    } else {
      record.error = got.error().message;
    }
    return true;
  }

  // Writes the records that are due, in order.
  void Deliver(long long sequence, std::string text, std::optional<std::string> failure) {
    std::lock_guard lock(mutex_);
    if (failure) {
      ++tally_.failed;
      ++tally_.failures[*failure];
    }
    ready_.emplace(sequence, std::move(text));
    // Writes from next_to_write_ while each next record is ready: with 0 written and 2 ready,
    // delivering 1 writes 1 and then 2 and leaves next_to_write_ at 3.
    for (auto next = ready_.find(next_to_write_);
         next != ready_.end() && next_to_write_ < first_abandoned_ && !abandoned_;
         next = ready_.find(next_to_write_)) {
      if (!next->second.empty()) {
        // A failed write stops the pace, so no further line is taken and no later record is
        // written.
        if (!WriteWhole(settings_.output_fd, next->second)) {
          tally_.write_failed = true;
          abandoned_ = true;
          pace_.Stop();
        } else if (++tally_.written == 1) {
          PauseIfAsked();
        }
      }
      ready_.erase(next);
      ++next_to_write_;
    }
    written_changed_.notify_all();
  }

  // A line that never ran: no record after it can follow in order.
  void Abandon(long long sequence) {
    std::lock_guard lock(mutex_);
    // Writing halts at the lowest abandoned sequence, since that record never arrives; the notify
    // lets waiting takers find the stopped pace without waiting out their 100 ms.
    first_abandoned_ = std::min(first_abandoned_, sequence);
    written_changed_.notify_all();
  }

  BatchInput& input_;
  BatchPace& pace_;
  const BatchSettings& settings_;
  BatchTally& tally_;
  LinePlanner planner_;
  SharedConnections connections_;  // outlives the workers, whose transports it made
  std::mutex mutex_;
  std::condition_variable written_changed_;
  long long next_sequence_ = 0;
  long long next_to_write_ = 0;
  long long first_abandoned_ = std::numeric_limits<long long>::max();
  bool abandoned_ = false;  // the output refused a record
  std::map<long long, std::string> ready_;
};

}  // namespace

void RunBatch(BatchInput& input, BatchPace& pace, const BatchSettings& settings,
              BatchTally& tally) {
  Batch batch(input, pace, settings, tally);
  batch.Run();
}

}  // namespace sn
