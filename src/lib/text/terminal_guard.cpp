#include "lib/text/terminal_guard.h"

#include "lib/text/escape.h"

namespace sn {
namespace {

unsigned char At(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The C1 controls are C2 80 to C2 9F in UTF-8; the layout controls are
// E2 80 A8 to E2 80 AE and E2 81 A6 to E2 81 A9.
bool MayStartEscaped(unsigned char byte) {
  return (byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F || byte == 0xC2 ||
         byte == 0xE2;
}

// How many bytes at the end of text may begin a character to escape whose
// rest has not arrived.
std::size_t CutOffPrefix(std::string_view text) {
  const std::size_t n = text.size();
  if (n >= 1 && (At(text, n - 1) == 0xC2 || At(text, n - 1) == 0xE2)) return 1;
  if (n >= 2 && At(text, n - 2) == 0xE2 && (At(text, n - 1) == 0x80 || At(text, n - 1) == 0x81)) {
    return 2;
  }
  return 0;
}

}  // namespace

void TerminalGuard::Filter(std::string_view chunk, std::string& out) {
  std::string joined;
  if (held_size_ > 0) {
    joined.assign(held_, held_size_).append(chunk);
    chunk = joined;
    held_size_ = 0;
  }
  const std::size_t cut = CutOffPrefix(chunk);
  for (std::size_t i = chunk.size() - cut; i < chunk.size(); ++i) held_[held_size_++] = chunk[i];
  const std::string_view text = chunk.substr(0, chunk.size() - cut);

  std::size_t plain = 0;  // start of the bytes not yet appended
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = At(text, i);
    if (!MayStartEscaped(byte)) continue;
    char32_t c = byte;
    std::size_t length = 1;
    if (byte == 0xC2) {
      if (i + 1 >= text.size() || At(text, i + 1) < 0x80 || At(text, i + 1) > 0x9F) continue;
      c = At(text, i + 1);
      length = 2;
    } else if (byte == 0xE2) {
      if (i + 2 >= text.size()) continue;
      c = 0x2000 + ((At(text, i + 1) & 0x3F) << 6) + (At(text, i + 2) & 0x3F);
      if ((At(text, i + 1) & 0xFE) != 0x80 || (At(text, i + 2) & 0xC0) != 0x80 ||
          !IsLayoutControl(c)) {
        continue;
      }
      length = 3;
    }
    out.append(text.substr(plain, i - plain)).append(OutsideTextChar(c).view());
    i += length - 1;
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

void TerminalGuard::Finish(std::string& out) {
  out.append(held_, held_size_);
  held_size_ = 0;
}

}  // namespace sn
