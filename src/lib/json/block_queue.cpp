/*
 * Passes fixed blocks between a worker that fills them and a writer that drains them, all under
 * one mutex. Free blocks sit in a stack and filled ones in a ring, kept in fill order. Each side
 * waits on its own condition variable. Cancel wakes both waits and makes every later Take,
 * Exchange and Next return nothing.
 */
#include "lib/json/block_queue.h"

namespace sn {

BlockQueue::BlockQueue() {
  for (std::unique_ptr<char[]>& block : storage_) {
    // Left untouched until written, so a pool that is never filled costs no
    // memory beyond its address space.
    block = std::make_unique_for_overwrite<char[]>(TextSink::kSize + TextSink::kOverread);
    free_[free_count_++] = block.get();
  }
}

char* BlockQueue::Take() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return cancelled_ || free_count_ > 0; });
  return cancelled_ ? nullptr : free_[--free_count_];
}

char* BlockQueue::Exchange(const Filled& filled) {
  {
    const std::lock_guard lock(mutex_);
    if (cancelled_) return nullptr;
    // The ring cannot overflow: only kBlocks blocks exist, and the worker holds the one it hands
    // on.
    waiting_[(first_waiting_ + waiting_count_++) % kBlocks] = filled;
  }
  filled_.notify_one();
  return Take();
}

std::optional<BlockQueue::Filled> BlockQueue::Next() {
  std::unique_lock lock(mutex_);
  filled_.wait(lock, [this] { return cancelled_ || waiting_count_ > 0; });
  if (cancelled_) return std::nullopt;
  const Filled next = waiting_[first_waiting_];
  first_waiting_ = (first_waiting_ + 1) % kBlocks;
  --waiting_count_;
  return next;
}

void BlockQueue::Give(char* block) {
  {
    const std::lock_guard lock(mutex_);
    free_[free_count_++] = block;
  }
  freed_.notify_one();
}

void BlockQueue::Cancel() {
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  freed_.notify_all();
  filled_.notify_all();
}

void BlockSink::EndPiece() {
  ending_ = true;
  Flush();
  ending_ = false;
}

char* BlockSink::Drain(char* block, std::size_t size) {
  return queue_.Exchange({.block = block, .size = size, .ends_piece = ending_});
}

}  // namespace sn
