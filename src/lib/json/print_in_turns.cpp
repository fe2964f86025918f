#include "lib/json/print_in_turns.h"

#include <sched.h>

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

// The worker: the odd pieces, each ended in the queue so that the writer
// knows where the next even piece goes.
void PrintOddPieces(const JsonTokens& tokens, bool color, BlockQueue& queue) {
  char* first = queue.Take();
  if (first == nullptr) return;
  BlockSink sink(queue, first);
  const std::span<const JsonTokens::Split> splits = tokens.Splits();
  for (std::size_t k = 1; k <= splits.size() && !sink.failed(); k += 2) {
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
  BlockQueue queue;
  std::thread worker;
  try {
    worker = std::thread(PrintOddPieces, std::cref(tokens), color, std::ref(queue));
  } catch (const std::system_error&) {
    // No thread to be had (a limit on processes, say): one does it all.
    return PrintStretch(tokens, {}, color, sink);
  }
  const Joined joined(queue, worker);
  const std::span<const JsonTokens::Split> splits = tokens.Splits();
  for (std::size_t k = 0; k <= splits.size() && !sink.failed(); ++k) {
    if (k % 2 == 0) {
      PrintStretch(tokens, Piece(splits, k), color, sink);
    } else {
      WriteWorkerPiece(queue, sink);
    }
  }
}

}  // namespace sn
