// A JSON document as the positions of its tokens, and the check that they
// form one sound JSON value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "lib/json/document.h"
#include "lib/json/faults.h"

namespace simdjson::internal {
class dom_parser_implementation;
}

namespace sn {

// Deeper documents are refused: the printer recurses once per level of
// objects with repeated names.
inline constexpr std::size_t kMaxJsonDepth = 1024;

// simdjson's first stage finds the tokens (checking UTF-8, the ends of
// strings and the characters they may hold on the way), or IndexByBytes,
// which finds the same, for a small document; the rest of decoding
// is a walk over their positions. A token is a bracket, a colon, a comma, the
// opening quote of a string, or the first character of another scalar.
class JsonTokens {
 public:
  // An object in which a member name repeats: each name is printed once,
  // where it first appears, with the value of its last appearance.
  struct Member {
    std::uint32_t name;   // the token of the name's first appearance
    std::uint32_t value;  // the first token of the value that wins
  };
  struct Repeating {
    std::size_t open;   // the token of its "{"
    std::size_t end;    // the token after its "}"
    std::size_t first;  // its members, in members_
    std::size_t count;
  };

  // A large document is indexed and checked in pieces of about this many
  // bytes: the index of a piece is still in the cache when the check reads
  // it, and while an answer arrives each piece is read as soon as it is in.
  static constexpr std::size_t kPieceBytes = std::size_t{256} << 10;
  // A document of at most this many bytes, read whole, is indexed one byte
  // at a time (IndexByBytes): simdjson's library is loaded only for larger
  // ones, where its speed pays for the loading.
  static constexpr std::size_t kSmallBytes = std::size_t{64} << 10;

  // Pieces of another size change nothing but the speed (tests use small
  // ones to cut small documents into many).
  explicit JsonTokens(std::size_t piece_bytes = kPieceBytes);
  JsonTokens(const JsonTokens&) = delete;
  JsonTokens& operator=(const JsonTokens&) = delete;
  ~JsonTokens();

  // Indexes and checks text, which must outlive this object and be followed
  // by simdjson::SIMDJSON_PADDING readable bytes. An Error with the decoder's
  // message unless text is one JSON value of a kind that accept takes; what
  // else is learnt, reading says. After Begin and Arrived (with the same
  // accept and reading), only what they left remains to be done.
  [[nodiscard]] Status Read(std::string_view text, JsonTopLevel accept,
                            JsonReading reading = JsonReading::kForPrinting);

  // Reading ahead while a document arrives: Begin starts a document, and
  // Arrived indexes and checks as much of what has arrived as it safely can.
  // Each prefix given to Arrived holds the bytes of the one before (it may
  // have moved), and Read gets the whole document; prefix must be followed
  // by simdjson::SIMDJSON_PADDING bytes that may be read (their values do
  // not matter), and expected_size is the size the document will likely
  // have, for the room of the index. A document that cannot be read ahead
  // (one that turns out broken, say) is read whole by Read, with the same
  // outcome as when nothing was read ahead.
  void Begin(JsonTopLevel accept, JsonReading reading = JsonReading::kForPrinting);
  void Arrived(std::string_view prefix, std::size_t expected_size);

  std::size_t size() const { return count_; }
  std::string_view text() const { return text_; }
  // The first character of token i.
  char Kind(std::size_t i) const { return text_[Position(i)]; }
  const char* Start(std::size_t i) const { return text_.data() + Position(i); }
  // The text of a scalar token, blanks after it left out; a string with its
  // quotes.
  std::string_view Scalar(std::size_t i) const {
    const char* begin = Start(i);
    // A sentinel follows the last token.
    return {begin, TokenEnd(text_.data(), Position(i + 1)) - Position(i)};
  }
  // Whether the string or number at token i is written exactly as it stands:
  // a string with nothing to escape or unescape, an integer. None is when
  // the document was checked only.
  bool Verbatim(std::size_t i) const { return (at_[i] & mark_) != 0; }
  // For a walk that holds them in registers rather than reading them here
  // at every token: the index, an entry per token and a sentinel, each a
  // position with verbatim_mark set for a verbatim token.
  const std::uint32_t* index() const { return at_; }
  std::uint32_t verbatim_mark() const { return mark_; }
  // The object that opens at token i when a member name repeats in it;
  // checked only, the top-level object alone is known.
  const Repeating* Repeats(std::size_t i) const;
  bool AnyRepeats() const { return !repeating_.empty(); }
  std::span<const Member> Members(const Repeating& object) const {
    return std::span(members_).subspan(object.first, object.count);
  }

 private:
  class Checker;
  enum class Ahead { kNone, kReading, kGaveUp };

  // Marks a verbatim token in its entry of the index, whose top bit no
  // position below 2 GB uses; larger documents have none marked (mark_ 0).
  static constexpr std::uint32_t kVerbatim = std::uint32_t{1} << 31;

  // Where a token that starts before end ends: end, the blanks before it
  // taken off.
  [[gnu::always_inline]] static std::size_t TokenEnd(const char* text, std::size_t end) {
    while (static_cast<unsigned char>(text[end - 1]) <= ' ' && IsBlank(text[end - 1])) --end;
    return end;
  }
  static bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  std::size_t Position(std::size_t i) const { return at_[i] & ~mark_; }

  void Start(JsonTopLevel accept, JsonReading reading, std::uint32_t mark);
  JsonFault ReadRest();
  JsonFault IndexPiece(std::size_t end);
  void MakeRoom(std::size_t entries);

  const std::size_t piece_;
  std::unique_ptr<simdjson::internal::dom_parser_implementation> indexer_;
  std::unique_ptr<std::uint32_t[]> index_;  // at_ points into it
  std::size_t index_capacity_ = 0;
  std::size_t expected_size_ = 0;
  std::unique_ptr<Checker> checker_;
  Ahead ahead_ = Ahead::kNone;
  JsonTopLevel accept_ = JsonTopLevel::kAnyValue;
  JsonReading reading_ = JsonReading::kForPrinting;
  int misses_ = 0;           // pieces that had to be indexed again
  std::size_t indexed_ = 0;  // bytes of text indexed so far

  std::string_view text_;
  std::uint32_t* at_ = nullptr;
  std::uint32_t mark_ = 0;
  std::size_t count_ = 0;
  std::vector<Repeating> repeating_;  // ascending by open
  std::vector<Member> members_;
};

}  // namespace sn
