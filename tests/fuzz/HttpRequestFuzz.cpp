// Fuzz target for what a client sends the classroom server beyond what libmicrohttpd reads: the
// path (decoded, then written to the log) and the headers that choose a file's answer (Range,
// If-Range, If-None-Match, If-Modified-Since). The input's first line is the path, each further
// line a "Name: value" header.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "server/FileResponse.h"
#include "server/HttpDate.h"
#include "server/LogText.h"

namespace {

// The expected Content-Range texts below spell this size out as 1000, so a change here must be
// made in those strings too.
constexpr std::uint64_t kFileSize = 1000;

// One in-memory file of 1000 bytes for every run.
int TheFile() {
  // The lambda runs on the first call alone, and the descriptor then stays open until the process
  // ends.
  static const int fd = [] {
    int f = memfd_create("served", 0);
    std::string bytes(kFileSize, 'x');
    // A short write counts as a failure, since the checks on offset and length rely on the full
    // 1000 bytes.
    if (f < 0 || write(f, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::abort();
    return f;
  }();
  return fd;
}

// Walks the text one UTF-8 character at a time and stops at the first control byte or malformed
// sequence; empty text passes.
bool IsSafeLogText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return false;
    // The lead byte gives the sequence length. Bytes 0x80 to 0xC1 cannot start a character and
    // give 0, which is refused. For C3 A9 the length is 2, A9 passes the continuation test and i
    // moves on by 2.
    std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // This must come before the loop below, which reads up to text[i + length - 1].
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    // No C1 control, whatever its encoding.
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t end = input.find('\n');
  // Without a newline, end is npos and the whole input is the path; the header loop is then
  // skipped.
  std::string_view rawPath = input.substr(0, end);
  camins::http::HttpRequest request;
  request.method = "GET";
  // A path that does not decode leaves request.path as it was, and the log check and the file
  // answer still run.
  if (std::optional<std::string> path = camins::http::DecodePath(rawPath)) request.path = *path;
  std::string logged = camins::http::EscapeForLog(request.path);
  CAMINS_FUZZ_CHECK(IsSafeLogText(logged), "a logged path holds nothing a terminal acts on");

  // Lines without a colon do not count towards the 16, but end has already moved past them, so the
  // loop still finishes.
  while (end != std::string_view::npos && request.headers.size() < 16) {
    std::size_t start = end + 1;
    end = input.find('\n', start);
    std::string_view line = input.substr(start, end == std::string_view::npos ? end : end - start);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string value(line.substr(colon + 1));
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    // Every header value is tried as a date, whatever its name. The first three characters, the
    // weekday, are left out of the comparison; the rest must match exactly.
    if (std::optional<std::time_t> time = camins::http::ParseHttpDate(value)) {
      CAMINS_FUZZ_CHECK(camins::http::FormatHttpDate(*time).substr(3) == value.substr(3),
                        "a date read is the date written (its weekday aside)");
    }
    request.headers.emplace_back(line.substr(0, colon), value);
  }

  struct stat info {};
  fstat(TheFile(), &info);
  // The answer gets a duplicate descriptor, so closing it leaves the shared one open for later
  // inputs.
  camins::http::HttpResponse answer = camins::http::AnswerWithFile(
      request, camins::http::FileDescriptor(dup(TheFile())), info, {"text/plain", "no-cache", ""});
  std::string_view contentRange = answer.Get("Content-Range");
  switch (answer.status) {
    case 200:
      CAMINS_FUZZ_CHECK(answer.file.IsOpen() && answer.offset == 0 && answer.length == kFileSize,
                        "a whole answer is the file once");
      break;
    case 206:
      // A length of at least 1 keeps the last byte position below from falling under the offset.
      // That position is inclusive: offset 0 with length 100 must read "bytes 0-99/1000".
      CAMINS_FUZZ_CHECK(answer.length >= 1 && answer.offset + answer.length <= kFileSize,
                        "a part lies inside the file");
      CAMINS_FUZZ_CHECK(contentRange == "bytes " + std::to_string(answer.offset) + "-" +
                                            std::to_string(answer.offset + answer.length - 1) +
                                            "/1000",
                        "Content-Range names the part sent");
      CAMINS_FUZZ_CHECK(request.Header("Range").find(',') == std::string_view::npos,
                        "several ranges never give a part");
      break;
    case 304:
      CAMINS_FUZZ_CHECK(!answer.file.IsOpen() && !answer.Get("ETag").empty(),
                        "a 304 sends no body and names the tag");
      break;
    case 416:
      CAMINS_FUZZ_CHECK(contentRange == "bytes */1000", "a 416 gives the file's size");
      break;
    default:
      // Any other status aborts, so a new kind of answer needs its own case here.
      CAMINS_FUZZ_CHECK(false, "a file's answer is 200, 206, 304 or 416");
  }
  return 0;
}
