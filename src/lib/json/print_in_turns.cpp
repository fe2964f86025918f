#include "lib/json/print_in_turns.h"

#include <sched.h>

#include <atomic>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>

#include "lib/json/block_queue.h"
#include "lib/json/print_stretch.h"

namespace sn {
namespace {

// Below this a document prints in a few milliseconds, which a thread's start
// and the hand-over of its output would eat into.
constexpr std::size_t kMinSplits = 3;

// Piece k of a document cut at its splits: pieces run from one split's comma
// to the next, the first from the start, the last to the end.
JsonStretch Piece(std::span<const JsonTokens::Split> splits, std::size_t k) {
  return {.from = k == 0 ? nullptr : &splits[k - 1],
          .stop = k < splits.size() ? splits[k].comma : JsonStretch::kToTheEnd};
}

// The odd pieces go to the worker, unless the main thread comes to one
// before the worker has started it: on a busy machine the worker may wait
// long for a CPU, and the main thread then prints the piece itself rather
// than wait. Both take odd pieces in ascending order, so a mark of the next
// one free is enough.
class OddPieces {
 public:
  // Whether piece k (odd) is for the caller.
  bool Claim(std::size_t k) {
    std::size_t free = next_free_.load();
    while (free <= k) {
      if (next_free_.compare_exchange_weak(free, k + 1)) return true;
    }
    return false;
  }

 private:
  std::atomic<std::size_t> next_free_{1};
};

// The worker: the odd pieces it claims, each ended in the queue so that the
// writer knows where the next piece goes.
void PrintOddPieces(const JsonTokens& tokens, bool color, OddPieces& odd, BlockQueue& queue) {
  char* first = queue.Take();
  if (first == nullptr) return;
  BlockSink sink(queue, first);
  const std::span<const JsonTokens::Split> splits = tokens.Splits();
  for (std::size_t k = 1; k <= splits.size() && !sink.failed(); k += 2) {
    if (!odd.Claim(k)) continue;
    PrintStretch(tokens, Piece(splits, k), color, sink);
    sink.EndPiece();
  }
}

// Writes the blocks of one piece of the worker's, as they come.
void WriteWorkerPiece(BlockQueue& queue, StreamSink& sink) {
  while (const std::optional<BlockQueue::Filled> filled = queue.Next()) {
    sink.PutBlock(std::string_view(filled->block, filled->size));
    queue.Give(filled->block);
    if (filled->ends_piece || sink.failed()) return;
  }
}

// Stops the worker and waits for it, on every way out.
class Joined {
 public:
  Joined(BlockQueue& queue, std::thread& worker) : queue_(queue), worker_(worker) {}
  Joined(const Joined&) = delete;
  Joined& operator=(const Joined&) = delete;
  ~Joined() {
    queue_.Cancel();
    worker_.join();
  }

 private:
  BlockQueue& queue_;
  std::thread& worker_;
};

}  // namespace

bool WorthTwoThreads(const JsonTokens& tokens) {
  if (tokens.Splits().size() < kMinSplits) return false;
  cpu_set_t usable;
  if (sched_getaffinity(0, sizeof usable, &usable) != 0) {
    return std::thread::hardware_concurrency() >= 2;
  }
  return CPU_COUNT(&usable) >= 2;
}

void PrintInTurns(const JsonTokens& tokens, bool color, StreamSink& sink) {
  OddPieces odd;
  BlockQueue queue;
  std::thread worker;
  try {
    worker = std::thread(PrintOddPieces, std::cref(tokens), color, std::ref(odd), std::ref(queue));
  } catch (const std::system_error&) {
    // No thread to be had (a limit on processes, say): one does it all.
    return PrintStretch(tokens, {}, color, sink);
  }
  const Joined joined(queue, worker);
  const std::span<const JsonTokens::Split> splits = tokens.Splits();
  for (std::size_t k = 0; k <= splits.size() && !sink.failed(); ++k) {
    if (k % 2 == 0 || odd.Claim(k)) {
      PrintStretch(tokens, Piece(splits, k), color, sink);
    } else {
      WriteWorkerPiece(queue, sink);
    }
  }
}

}  // namespace sn
