// One file per address: a first line that names the format, the address, and the body's length
// and checksum, then the body as the server sent it. See ContentCache.h.
#include "state/ContentCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Files.h"

namespace camins {

namespace {

constexpr char kMagic[] = "camins-content 1";

// FNV-1a, 64 bits: the same on every compiler and library, unlike std::hash.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

std::string Header(const std::string& address, const std::string& body) {
  return std::string(kMagic) + "\n" + address + "\n" + std::to_string(body.size()) + " " +
         Hex(Fnv1a(body)) + "\n";
}

}  // namespace

std::string ContentCache::PathFor(const std::string& address) const {
  return Files::Combine(folder_, "content-" + Hex(Fnv1a(address)) + ".txt");
}

bool ContentCache::Has(const std::string& address) const {
  return Files::Exists(PathFor(address));
}

HttpRequest ContentCache::Fetch(HttpClient& http, const std::string& address) const {
  if (!Has(address)) return http.Get(address);
  const HttpOptions usual = http.Options();
  http.Options().stallTimeout = std::min(usual.stallTimeout, networkWait);
  HttpRequest request = http.Get(address);
  http.Options() = usual;
  return request;
}

bool ContentCache::Store(const std::string& address, const std::string& text) {
  const std::string file = Header(address, text) + text;
  // The same content again leaves the file alone: no write, no wear, nothing to flush.
  if (std::optional<std::string> kept = Files::ReadAll(PathFor(address)); kept && *kept == file)
    return false;
  try {
    AtomicFile::Replace(Writer(), PathFor(address),
                        std::vector<std::uint8_t>(file.begin(), file.end()));
    return true;
  } catch (const std::exception& e) {
    Log::Error("The downloaded content of " + address +
               " cannot be kept for offline play: " + e.what());
  }
  return false;
}

std::optional<std::string> ContentCache::Load(const std::string& address) const {
  const std::string path = PathFor(address);
  if (!Files::Exists(path)) return std::nullopt;
  std::string text;
  try {
    std::vector<std::uint8_t> bytes = AtomicFile::ReadAll(path, kMaxFileBytes);
    text.assign(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    Log::Error("The content kept for " + address + " cannot be read: " + e.what());
    return std::nullopt;
  }
  // Three header lines, then the body they describe.
  std::size_t a = text.find('\n');
  std::size_t b = a == std::string::npos ? a : text.find('\n', a + 1);
  std::size_t c = b == std::string::npos ? b : text.find('\n', b + 1);
  if (c == std::string::npos || text.compare(0, a, kMagic) != 0) {
    Log::Error("The content kept for " + address + " in " + path + " is damaged; it is not used");
    return std::nullopt;
  }
  // Another address with the same file name: that copy is not this module's.
  if (text.compare(a + 1, b - a - 1, address) != 0) return std::nullopt;
  std::string body = text.substr(c + 1);
  if (text.compare(0, c + 1, Header(address, body)) != 0) {
    Log::Error("The content kept for " + address + " in " + path + " is damaged; it is not used");
    return std::nullopt;
  }
  return body;
}

}  // namespace camins
