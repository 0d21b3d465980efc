#include "FileResponse.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "HttpDate.h"

namespace camins::http {

namespace {

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A decimal number of at most 18 digits (no overflow), or nullopt.
std::optional<std::uint64_t> Number(std::string_view s) {
  if (s.empty() || s.size() > 18) return {};
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return {};
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

enum class RangeAsk { kWhole, kPart, kPastTheEnd };

// Reads "bytes=A-B", "bytes=A-" or "bytes=-N". Anything else, several ranges among it, asks for
// the whole file, as a server may answer any Range header.
RangeAsk ReadRange(std::string_view header, std::uint64_t size, ByteRange& range) {
  header = Trim(header);
  if (header.substr(0, 6) != "bytes=") return RangeAsk::kWhole;
  std::string_view spec = Trim(header.substr(6));
  std::size_t dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos)
    return RangeAsk::kWhole;
  std::string_view from = Trim(spec.substr(0, dash)), to = Trim(spec.substr(dash + 1));
  if (from.empty()) {
    std::optional<std::uint64_t> last = Number(to);
    if (!last) return RangeAsk::kWhole;
    if (*last == 0 || size == 0) return RangeAsk::kPastTheEnd;
    range.length = std::min(*last, size);
    range.first = size - range.length;
    return RangeAsk::kPart;
  }
  std::optional<std::uint64_t> first = Number(from);
  std::optional<std::uint64_t> end =
      to.empty() ? std::optional<std::uint64_t>(UINT64_MAX - 1) : Number(to);
  if (!first || !end || *end < *first) return RangeAsk::kWhole;
  if (*first >= size) return RangeAsk::kPastTheEnd;
  range.first = *first;
  range.length = std::min(*end, size - 1) - *first + 1;
  return RangeAsk::kPart;
}

// Whether an If-None-Match list names this entity tag (a weak comparison, as the header asks).
bool Names(std::string_view list, const std::string& tag) {
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view item = Trim(list.substr(0, comma));
    if (item.substr(0, 2) == "W/") item.remove_prefix(2);
    if (item == "*" || item == tag) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

HttpResponse AnswerWithFile(const HttpRequest& request, FileDescriptor file,
                            const struct stat& info, const FileAnswer& answer) {
  auto size = static_cast<std::uint64_t>(info.st_size);
  char tag[80];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(info.st_mtim.tv_nsec),
                answer.contentEncoding.empty() ? "" : "-", answer.contentEncoding.c_str());
  std::string etag = tag;
  std::string lastModified = FormatHttpDate(info.st_mtim.tv_sec);
  auto validators = [&](HttpResponse& r) {
    r.Set("ETag", etag);
    r.Set("Last-Modified", lastModified);
    r.Set("Cache-Control", answer.cacheControl);
  };

  std::string_view noneMatch = request.Header("If-None-Match");
  bool current = false;
  if (!noneMatch.empty()) {
    current = Names(noneMatch, etag);
  } else if (std::optional<std::time_t> since =
                 ParseHttpDate(request.Header("If-Modified-Since"))) {
    current = info.st_mtim.tv_sec <= *since;
  }
  if (current) {
    // libmicrohttpd writes "Content-Length: 0" on it; browsers keep the length they have, while
    // the full length would make simple clients wait for a body that never comes.
    HttpResponse r;
    r.status = 304;
    validators(r);
    return r;
  }

  ByteRange range{0, size};
  RangeAsk ask = RangeAsk::kWhole;
  std::string_view rangeHeader = request.Header("Range");
  std::string_view ifRange = Trim(request.Header("If-Range"));
  // If-Range: the part only of the very file the client holds the rest of; else all of it.
  if (!rangeHeader.empty() && (ifRange.empty() || ifRange == etag || ifRange == lastModified))
    ask = ReadRange(rangeHeader, size, range);
  if (ask == RangeAsk::kPastTheEnd) {
    HttpResponse r = HttpResponse::Text(416, "Range not satisfiable\n");
    r.Set("Content-Range", "bytes */" + std::to_string(size));
    return r;
  }
  HttpResponse r = HttpResponse::FromFile(ask == RangeAsk::kPart ? 206 : 200, std::move(file),
                                          range.first, range.length);
  validators(r);
  r.Set("Content-Type", answer.contentType);
  r.Set("Accept-Ranges", "bytes");
  if (!answer.contentEncoding.empty()) r.Set("Content-Encoding", answer.contentEncoding);
  if (ask == RangeAsk::kPart) {
    r.Set("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                               std::to_string(range.first + range.length - 1) + "/" +
                               std::to_string(size));
  }
  return r;
}

}  // namespace camins::http
