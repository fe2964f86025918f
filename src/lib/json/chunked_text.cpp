/*
 * Gathers output in text_ for the sink; Put and Flush empty text_ first, so bytes keep their
 * order.
 */
#include "lib/json/chunked_text.h"

namespace sn {

ChunkedText::ChunkedText(std::ostream& out) : sink_(out) { text_.reserve(kChunk * 2); }

void ChunkedText::Write() {
  sink_.Put(text_);
  text_.clear();
}

void ChunkedText::Put(std::string_view bytes) {
  Write();
  sink_.Put(bytes);
}

Status ChunkedText::Flush() {
  Write();
  return sink_.Finish();
}

}  // namespace sn
