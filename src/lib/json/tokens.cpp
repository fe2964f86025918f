#include "lib/json/tokens.h"

#include <simdjson.h>
#include <algorithm>
#include <cstring>
#include <string>

#include "lib/io/page_advice.h"
#include "lib/json/byte_index.h"
#include "lib/json/checker.h"

// The token reader works on simdjson's internal stage-1 interface (a
// dom_parser_implementation's stage1() and its structural index), which is
// outside simdjson's public API and free to change with a major version.
// Check that code against a new major version before raising this.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3,
              "tokens.cpp uses simdjson 3's internal stage-1 interface");

namespace sn {

using simdjson::error_code;

namespace {

// A piece ends after a comma that a quote, a brace or a bracket follows,
// where a document nearly always stands outside its strings; the first stage
// says whether it did, and a piece that ended inside a string is indexed
// again, shorter. Past this many such misses a document is read whole.
constexpr int kMaxMisses = 4;

// The end of a piece within [low, high): just past the last comma there
// that a quote, brace or bracket follows; npos when there is none. The byte
// at high must be readable.
std::size_t FindCut(std::string_view text, std::size_t low, std::size_t high) {
  for (std::size_t end = high; end > low;) {
    const void* found = memrchr(text.data() + low, ',', end - low);
    if (found == nullptr) break;
    const auto comma = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    const char next = text[comma + 1];
    if (next == '"' || next == '{' || next == '[') return comma + 1;
    end = comma;
  }
  return std::string_view::npos;
}

// Copies count positions, each moved by offset, four at a time: the index of
// a large document holds millions.
void AppendShifted(const std::uint32_t* from, std::size_t count, std::uint32_t offset,
                   std::uint32_t* to) {
  using Four = std::uint32_t __attribute__((vector_size(16)));
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    Four four;
    std::memcpy(&four, from + k, sizeof four);
    four += offset;
    std::memcpy(to + k, &four, sizeof four);
  }
  for (; k < count; ++k) to[k] = from[k] + offset;
}

}  // namespace

JsonTokens::JsonTokens(std::size_t piece_bytes) : piece_(std::max<std::size_t>(piece_bytes, 2)) {}
JsonTokens::~JsonTokens() = default;

void JsonTokens::Start(JsonTopLevel accept, JsonReading reading, std::uint32_t mark) {
  ahead_ = Ahead::kNone;
  accept_ = accept;
  reading_ = reading;
  mark_ = reading == JsonReading::kForPrinting ? mark : 0;
  misses_ = 0;
  indexed_ = 0;
  count_ = 0;
  repeating_.clear();
  members_.clear();
  checker_ = std::make_unique<Checker>(*this, accept, reading);
}

void JsonTokens::Begin(JsonTopLevel accept, JsonReading reading) {
  // An answer that arrives is far below the 2 GB up to which tokens are
  // marked; one that is not gives up reading ahead.
  Start(accept, reading, kVerbatim);
  ahead_ = Ahead::kReading;
}

void JsonTokens::Arrived(std::string_view prefix, std::size_t expected_size) {
  if (ahead_ != Ahead::kReading) return;
  if (prefix.size() >= kVerbatim) {
    ahead_ = Ahead::kGaveUp;
    return;
  }
  text_ = prefix;
  at_ = index_.get();
  expected_size_ = expected_size;
  while (indexed_ + piece_ + simdjson::SIMDJSON_PADDING <= prefix.size()) {
    std::size_t end = indexed_ + piece_;
    JsonFault fault;
    do {
      end = FindCut(prefix, indexed_ + piece_ / 2, end);
      fault = end == std::string_view::npos ? JsonFault::kCapacity : IndexPiece(end);
    } while (fault == JsonFault::kUnclosedString && ++misses_ < kMaxMisses);
    // Whatever went wrong is found again, and reported, by the whole read.
    if (fault != JsonFault::kNone || checker_->Walk(false) != JsonFault::kNone) {
      ahead_ = Ahead::kGaveUp;
      return;
    }
  }
}

Status JsonTokens::Read(std::string_view text, JsonTopLevel accept, JsonReading reading) {
  const std::uint32_t mark = text.size() < kVerbatim ? kVerbatim : 0;
  const bool resume = ahead_ == Ahead::kReading && accept == accept_ && reading == reading_ &&
                      (reading == JsonReading::kCheckOnly || mark == mark_) &&
                      text.size() >= indexed_;
  if (!resume) Start(accept, reading, mark);
  ahead_ = Ahead::kNone;
  text_ = text;
  at_ = index_.get();
  expected_size_ = text.size();
  if (const JsonFault fault = ReadRest(); fault != JsonFault::kNone) {
    count_ = 0;
    return Error{.message = JsonFaultMessage(fault),
                 .kind = fault == JsonFault::kUtf8 ? ErrorKind::kInvalidUtf8 : ErrorKind::kRun};
  }
  checker_.reset();
  std::sort(repeating_.begin(), repeating_.end(),
            [](const Repeating& a, const Repeating& b) { return a.open < b.open; });
  return Success();
}

// A fault that the first stage finds is the one reported, wherever it lies,
// as when the whole document is indexed in one go.
JsonFault JsonTokens::ReadRest() {
  const std::size_t size = text_.size();
  for (;;) {
    std::size_t end = size;
    if (size - indexed_ > piece_ + simdjson::SIMDJSON_PADDING) {
      end = FindCut(text_, indexed_ + piece_ / 2, indexed_ + piece_);
      if (end == std::string_view::npos) end = size;
    }
    JsonFault fault = IndexPiece(end);
    if (fault != JsonFault::kNone && end != size) fault = IndexPiece(end = size);
    if (fault != JsonFault::kNone) return fault;
    if (const JsonFault walked = checker_->Walk(end == size); walked != JsonFault::kNone) {
      if (end != size) {
        if (const JsonFault later = IndexPiece(size); later != JsonFault::kNone) return later;
      }
      return walked;
    }
    if (end == size) return JsonFault::kNone;
  }
}

// Indexes text_[indexed_, end) and appends its tokens to the index.
JsonFault JsonTokens::IndexPiece(std::size_t end) {
  const std::size_t length = end - indexed_;
  if (indexed_ == 0 && end == text_.size() && length <= kSmallBytes) {
    MakeRoom(length + 1);
    std::size_t found = 0;
    if (const JsonFault fault = IndexByBytes(text_, index_.get(), found);
        fault != JsonFault::kNone) {
      return fault;
    }
    count_ = found;
    index_[count_] = static_cast<std::uint32_t>(end);
    indexed_ = end;
    return JsonFault::kNone;
  }
  if (!indexer_ || length > indexer_->capacity()) {
    // Pieces of a large document are alike in size: room for the largest
    // spares making room again.
    const std::size_t capacity = std::max(length, expected_size_ > piece_ ? piece_ : 0);
    if (!indexer_) {
      if (const error_code code =
              simdjson::get_active_implementation()->create_dom_parser_implementation(
                  capacity, kMaxJsonDepth, indexer_)) {
        return JsonFaultOf(code);
      }
    } else if (const error_code code = indexer_->set_capacity(capacity)) {
      return JsonFaultOf(code);
    }
  }
  const auto* piece = reinterpret_cast<const std::uint8_t*>(text_.data() + indexed_);
  if (const error_code code = indexer_->stage1(piece, length, simdjson::stage1_mode::regular)) {
    return JsonFaultOf(code);
  }
  const std::size_t found = indexer_->n_structural_indexes;
  MakeRoom(count_ + found + 1);
  AppendShifted(indexer_->structural_indexes.get(), found, static_cast<std::uint32_t>(indexed_),
                index_.get() + count_);
  count_ += found;
  // After the last token, where the next one starts: the end of the text
  // once the whole is indexed.
  index_[count_] = static_cast<std::uint32_t>(end);
  indexed_ = end;
  return JsonFault::kNone;
}

void JsonTokens::MakeRoom(std::size_t entries) {
  if (entries <= index_capacity_) return;
  // A document has at most a token per byte, and a sentinel. Each 4 KB of
  // the index first written costs a page fault. An answer of objects with
  // short names and values writes about 0.9 byte of index per byte (a token
  // every four or five bytes), so the first 7/8 byte per byte is made ready
  // at once, in huge pages: that much is written by such an answer anyway,
  // so memory only grows for answers with fewer tokens, and never past what
  // such an answer takes. The rest is left to fault in as written, in small
  // pages: a huge page there would hold on average a megabyte never written.
  constexpr std::size_t kReadyEighths = 7;
  const std::size_t capacity = std::max({entries, expected_size_ + 2, 2 * index_capacity_});
  auto index = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
  const std::size_t bytes = capacity * sizeof(std::uint32_t);
  const std::size_t ready = std::min(bytes, expected_size_ / 8 * kReadyEighths);
  AdviseHugePages(index.get(), ready);
  PrepareToWrite(index.get(), ready);
  std::copy_n(index_.get(), count_, index.get());
  index_ = std::move(index);
  index_capacity_ = capacity;
  at_ = index_.get();
}
const JsonTokens::Repeating* JsonTokens::Repeats(std::size_t i) const {
  if (repeating_.empty()) return nullptr;
  const auto found =
      std::lower_bound(repeating_.begin(), repeating_.end(), i,
                       [](const Repeating& r, std::size_t open) { return r.open < open; });
  return found != repeating_.end() && found->open == i ? &*found : nullptr;
}

}  // namespace sn
