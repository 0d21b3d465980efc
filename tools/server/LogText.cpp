/*
 * Rewrites outside text so that it stays within one log line. EscapeForLog walks the bytes, has
 * DecodeUtf8 judge those from 0x80 up, and copies a sequence or writes an escape for it.
 */
#include "LogText.h"

#include <cstdint>
#include <cstdio>

namespace camins::http {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] and its code point, or 0 when the byte
// starts none (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& code) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char first = byte(i);
  std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  if (length == 0 || first > 0xF4 || i + length > text.size()) return 0;
  // Keeps the payload bits of the first byte: for C3 A0 the mask is 0x1F, leaving 3, and the next
  // byte makes it 0xE0, "à".
  code = first & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // The smallest code point that needs each length; C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsUnsafeCodePoint(std::uint32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
         code == 0x200E || code == 0x200F || code == 0x061C;
}

}  // namespace

std::string EscapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char escape[16];
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::uint32_t code = 0;
    std::size_t length = c >= 0x80 ? DecodeUtf8(text, i, code) : 0;
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (length > 0 && !IsUnsafeCodePoint(code)) {
      out.append(text.substr(i, length));
    } else if (length > 0) {
      std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(code));
      out += escape;
    } else {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
      out += escape;
    }
    // A byte that starts no valid sequence is passed alone, so the text after it is still decoded
    // from its own start.
    i += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace camins::http
