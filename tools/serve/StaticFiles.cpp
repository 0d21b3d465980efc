#include "StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "server/FileResponse.h"

namespace camins::tool {

namespace fs = std::filesystem;

namespace {

// The file a request path names inside root, or empty when it names none that may be served.
fs::path Resolve(const fs::path& root, const std::string& requestPath) {
  if (requestPath.empty() || requestPath[0] != '/' || requestPath.back() == '/') return {};
  fs::path file = root;
  std::size_t start = 1;
  while (start <= requestPath.size()) {
    std::size_t end = requestPath.find('/', start);
    if (end == std::string::npos) end = requestPath.size();
    std::string segment = requestPath.substr(start, end - start);
    // No parent steps, no hidden files, nothing the platform could read as a path of its own.
    if (segment.empty() || segment[0] == '.' ||
        segment.find_first_of(std::string("\\:\0", 3)) != std::string::npos) {
      return {};
    }
    file /= segment;
    start = end + 1;
  }
  std::error_code ec;
  fs::path real = fs::canonical(file, ec);
  if (ec || !fs::is_regular_file(real, ec)) return {};
  // Symbolic links are followed, so the real path must still lie under root.
  auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (r != root.end()) return {};
  return real;
}

// Whether the request takes a gzip body: "gzip" (or "*") in Accept-Encoding, with no zero weight.
bool AcceptsGzip(const http::HttpRequest& req) {
  std::stringstream list{std::string(req.Header("Accept-Encoding"))};
  std::string item;
  while (std::getline(list, item, ',')) {
    item.erase(std::remove_if(item.begin(), item.end(), [](unsigned char c) { return c == ' '; }),
               item.end());
    std::transform(item.begin(), item.end(), item.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::size_t semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    if (name != "gzip" && name != "*") continue;
    std::size_t q = item.find("q=", semicolon == std::string::npos ? item.size() : semicolon);
    if (q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0) return true;
  }
  return false;
}

// The copy gzipped beside a build file (scripts/build-web writes them), when it is not older.
fs::path FreshGzipCopy(const fs::path& webRoot, const std::string& path, const fs::path& file) {
  fs::path packed = Resolve(webRoot, path + ".gz");
  std::error_code e1, e2;
  if (packed.empty() || fs::last_write_time(packed, e1) < fs::last_write_time(file, e2) || e1 ||
      e2) {
    return {};
  }
  return packed;
}

}  // namespace

StaticFiles::StaticFiles(fs::path contentRoot, fs::path webRoot)
    : contentRoot_(std::move(contentRoot)), webRoot_(std::move(webRoot)) {}

const char* StaticFiles::ContentType(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  struct Type {
    const char* ext;
    const char* type;
  } static constexpr kTypes[] = {
      {".json", "application/json; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".webmanifest", "application/manifest+json; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".ico", "image/vnd.microsoft.icon"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".gz", "application/gzip"},
  };
  for (const Type& t : kTypes)
    if (ext == t.ext) return t.type;
  return "application/octet-stream";
}

const char* StaticFiles::CacheControl(std::string_view name) {
  // A ".<8 or more hex digits>." part of the name marks a versioned file.
  for (std::size_t dot = name.find('.'); dot != std::string_view::npos;) {
    std::size_t next = name.find('.', dot + 1);
    if (next == std::string_view::npos) break;
    std::string_view part = name.substr(dot + 1, next - dot - 1);
    if (part.size() >= 8 && std::all_of(part.begin(), part.end(),
                                        [](unsigned char c) { return std::isxdigit(c) != 0; })) {
      return "public, max-age=31536000, immutable";
    }
    dot = next;
  }
  return "no-cache";
}

http::HttpResponse StaticFiles::Answer(const http::HttpRequest& req) const {
  fs::path file;
  fs::path sent;  // what goes out: the file, or its gzipped copy
  bool varies = false;
  if (!webRoot_.empty()) {
    std::string path = req.path == "/" ? std::string("/") + kWebPage : req.path;
    file = Resolve(webRoot_, path);
    if (!file.empty()) {
      fs::path packed = FreshGzipCopy(webRoot_, path, file);
      varies = !packed.empty();
      sent = varies && AcceptsGzip(req) ? packed : file;
    }
  }
  if (file.empty()) sent = file = Resolve(contentRoot_, req.path);

  http::HttpResponse response = http::HttpResponse::Text(404, "Not found\n");
  http::FileDescriptor fd;
  struct stat info {};
  if (!sent.empty())
    fd = http::FileDescriptor(open(sent.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.IsOpen() && fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode)) {
    response = http::AnswerWithFile(
        req, std::move(fd), info,
        {ContentType(file), CacheControl(file.filename().string()), sent == file ? "" : "gzip"});
  }
  if (response.Get("Cache-Control").empty()) response.Set("Cache-Control", "no-cache");
  if (varies) response.Set("Vary", "Accept-Encoding");
  response.Set("X-Content-Type-Options", "nosniff");
  // A web build served from elsewhere may fetch the content from here.
  response.Set("Access-Control-Allow-Origin", "*");
  return response;
}

}  // namespace camins::tool
