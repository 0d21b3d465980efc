/*
 * Finds the orientation tag by walking the JPEG's segments up to the Exif one, then the first
 * directory of the TIFF block inside it. Offsets in that block count from its own start and its
 * byte order is its own, which Reader hides from FromTiff. Whatever is missing, cut short or out
 * of range gives 1.
 */
#include "ExifOrientation.h"

#include <cstdint>

namespace camins::tool {

namespace {

class Reader {
 public:
  Reader(const std::string& b, std::size_t start, bool little)
      : b_(b), start_(start), little_(little) {}
  bool Has(std::size_t at, std::size_t n) const {
    return start_ + at + n <= b_.size() && at + n >= at;
  }
  // Does not check bounds, so callers must check the range first. The most significant byte is
  // taken first: for little-endian 12 01 that is 01, then 12, giving 0x0112.
  std::uint32_t Get(std::size_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      auto c = static_cast<unsigned char>(b_[start_ + at + (little_ ? n - 1 - i : i)]);
      v = v << 8 | c;
    }
    return v;
  }

 private:
  const std::string& b_;
  std::size_t start_;
  bool little_;
};

int FromTiff(const std::string& b, std::size_t tiff, std::size_t length) {
  if (length < 8 || tiff + 8 > b.size()) return 1;
  bool little = b.compare(tiff, 2, "II") == 0;
  if (!little && b.compare(tiff, 2, "MM") != 0) return 1;
  Reader r(b, tiff, little);
  if (r.Get(2, 2) != 42) return 1;
  std::size_t ifd = r.Get(4, 4);
  if (ifd >= length || !r.Has(ifd, 2)) return 1;
  std::size_t entries = r.Get(ifd, 2);
  for (std::size_t e = 0; e < entries; ++e) {
    std::size_t at = ifd + 2 + e * 12;
    // An entry must lie within the segment, not just within the file.
    if (at + 12 > length || !r.Has(at, 12)) return 1;
    if (r.Get(at, 2) != 0x0112) continue;
    std::uint32_t value = r.Get(at + 8, 2);  // a SHORT, left-justified in the value field
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace

int ExifOrientation::Read(const std::string& b) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
      static_cast<unsigned char>(b[1]) != 0xD8)
    return 1;
  std::size_t at = 2;
  // The segments before the picture's data; EXIF is an APP1 among them.
  while (at + 4 <= b.size() && static_cast<unsigned char>(b[at]) == 0xFF) {
    unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;  // the picture itself, or its end
    std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
                         static_cast<unsigned char>(b[at + 3]);
    if (length < 2 || at + 2 + length > b.size()) break;
    // The length counts its own two bytes and the six of the identifier, hence length - 8 for the
    // TIFF block. The explicit 6 keeps the two zero bytes in the string.
    if (marker == 0xE1 && length >= 8 && b.compare(at + 4, 6, std::string("Exif\0\0", 6)) == 0)
      return FromTiff(b, at + 10, length - 8);
    at += 2 + length;
  }
  return 1;
}

}  // namespace camins::tool
