#include "engine/formats/ImageHeader.h"

#include <cstdint>

namespace camins {

namespace {

std::uint32_t Big32(const std::string& b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) |
         (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
unsigned Big16(const std::string& b, std::size_t at) {
  return (unsigned(std::uint8_t(b[at])) << 8) | unsigned(std::uint8_t(b[at + 1]));
}
unsigned Byte(const std::string& b, std::size_t at) {
  return std::uint8_t(b[at]);
}

std::optional<ImageHeader> ReadPng(const std::string& b) {
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  std::uint32_t w = Big32(b, 16), h = Big32(b, 20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return ImageHeader{PictureFormat::Png, int(w), int(h)};
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
std::optional<ImageHeader> ReadJpeg(const std::string& b) {
  std::size_t at = 2;
  while (at + 1 < b.size()) {
    if (Byte(b, at) != 0xFF) return std::nullopt;
    unsigned marker = Byte(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    if (at + 2 > b.size()) return std::nullopt;
    unsigned length = Big16(b, at);
    if (length < 2) return std::nullopt;
    bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 7 > b.size()) return std::nullopt;
      unsigned h = Big16(b, at + 3), w = Big16(b, at + 5);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageHeader{PictureFormat::Jpeg, int(w), int(h)};
    }
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> ImageHeader::Read(const std::string& bytes) {
  static const char kPng[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() >= 8 && bytes.compare(0, 8, kPng, 8) == 0) return ReadPng(bytes);
  if (bytes.size() >= 3 && Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xD8 &&
      Byte(bytes, 2) == 0xFF)
    return ReadJpeg(bytes);
  return std::nullopt;
}

std::size_t ImageHeader::CountJpegScans(const std::string& bytes, std::size_t stopAfter) {
  // Every 0xFF 0xDA pair, wherever it stands: inside the compressed data a 0xFF is always
  // followed by 0x00 or a restart marker, so a pair elsewhere (a comment, an embedded thumbnail)
  // can only count a scan too many, never one too few.
  std::size_t scans = 0;
  for (std::size_t at = bytes.find('\xFF'); at != std::string::npos && at + 1 < bytes.size();
       at = bytes.find('\xFF', at + 1)) {
    if (Byte(bytes, at + 1) == 0xDA && ++scans > stopAfter) break;
  }
  return scans;
}

}  // namespace camins
