// The last content each module downloaded, kept in the data folder beside the save file, so that a
// module whose server cannot be reached plays what it last got rather than the packaged default.
// Each copy is one file named after its address, written whole or not at all, and checked when
// read.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/files/FileWriter.h"
#include "engine/files/PosixFileWriter.h"
#include "engine/http/HttpClient.h"

namespace camins {

class ContentCache {
 public:
  // Far above any module's content; a larger file is not read at all.
  static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

  // With a kept copy, how long the network may stay silent before the copy plays instead: a child
  // is waiting, and the copy is as good as the server's answer was last time.
  std::chrono::milliseconds networkWait{4000};

  // Works in `folder` (the data folder) through the file system.
  explicit ContentCache(std::string folder = {}) : folder_(std::move(folder)) {}
  // Writes through `writer`, which must outlive this cache.
  ContentCache(std::string folder, FileWriter& writer)
      : folder_(std::move(folder)), writer_(&writer) {}
  ContentCache(const ContentCache&) = delete;
  ContentCache& operator=(const ContentCache&) = delete;

  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  // The file that keeps the copy of what `address` answered.
  std::string PathFor(const std::string& address) const;

  // Starts the download of `address` on `http`; with a kept copy it may stall for networkWait only.
  HttpRequest Fetch(HttpClient& http, const std::string& address) const;
  // Keeps `text`, an answer of `address` that was good enough to play, in place of the last copy.
  // True when the file was written; a failure is logged as an error line and the old copy stays.
  bool Store(const std::string& address, const std::string& text);
  // The kept copy; none when nothing was kept, or, with one error line, when it cannot be read or
  // is damaged.
  std::optional<std::string> Load(const std::string& address) const;

 private:
  bool Has(const std::string& address) const;
  FileWriter& Writer() { return writer_ ? *writer_ : fileSystem_; }

  std::string folder_;
  PosixFileWriter fileSystem_;
  FileWriter* writer_ = nullptr;
};

}  // namespace camins
