// A temporary folder of one job's intermediate files, made private and removed with everything in
// it when the job ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace camins::tool {

class ScratchFolder {
 public:
  // `prefix` names the folder in the system's temporary folder (prefix-XXXXXX).
  explicit ScratchFolder(std::string_view prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Ok() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }
  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace camins::tool
