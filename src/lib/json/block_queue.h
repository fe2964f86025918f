// Blocks of printed output handed from a worker thread to the thread that
// writes them, through a pool of fixed size that bounds the memory taken.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "lib/json/text_sink.h"

namespace sn {

// Blocks of TextSink::kSize + kOverread bytes, each either free, held by the
// worker, or filled and waiting, in the order filled, for the writer.
class BlockQueue {
 public:
  // 768 KB: the output of a piece, about a split's worth of text, in colour,
  // so that the worker seldom waits while the writer is busy with the piece
  // before; and little enough to keep the peak memory of a large answer
  // below three times its size.
  static constexpr std::size_t kBlocks = 6;

  struct Filled {
    char* block;
    std::size_t size;
    bool ends_piece;
  };

  BlockQueue();
  BlockQueue(const BlockQueue&) = delete;
  BlockQueue& operator=(const BlockQueue&) = delete;

  // The worker's side. A free block, waiting for one; null once cancelled.
  char* Take();
  // Hands filled on, then as Take.
  char* Exchange(const Filled& filled);

  // The writer's side. The next filled block, waiting for it; nothing once
  // cancelled.
  std::optional<Filled> Next();
  // Gives back a block that Next gave, once written.
  void Give(char* block);

  // Wakes and refuses both sides from now on.
  void Cancel();

 private:
  std::mutex mutex_;
  std::condition_variable freed_, filled_;
  std::array<std::unique_ptr<char[]>, kBlocks> storage_;
  std::array<char*, kBlocks> free_;
  std::size_t free_count_ = 0;
  std::array<Filled, kBlocks> waiting_;  // a ring
  std::size_t first_waiting_ = 0, waiting_count_ = 0;
  bool cancelled_ = false;
};

// A TextSink whose full blocks go to a BlockQueue. After the queue is
// cancelled the rest is dropped.
class BlockSink final : public TextSink {
 public:
  // first is a block taken from queue.
  BlockSink(BlockQueue& queue, char* first) : TextSink(first), queue_(queue) {}
  ~BlockSink() = default;

  // Hands on what is held, marked as the end of a piece, even when empty.
  void EndPiece();

 private:
  char* Drain(char* block, std::size_t size) override;

  BlockQueue& queue_;
  bool ending_ = false;
};

}  // namespace sn
