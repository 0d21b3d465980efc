// The teacher's key: the one secret that lets a request change the served content. Made from the
// kernel's random source on the first start and kept in a file of the teacher's own (mode 0600),
// never in the folder the server hands out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace camins::tool {

class StudioKey {
 public:
  // $XDG_CONFIG_HOME/camins/studio-key, else ~/.config/camins/studio-key.
  static std::filesystem::path DefaultFile();

  // Reads the key in `file`, or makes one there. Refused (with `error`) when the file lies under
  // `served`, cannot be made private or holds no key of the right form.
  static std::optional<StudioKey> LoadOrCreate(const std::filesystem::path& file,
                                               const std::filesystem::path& served,
                                               std::string& error);

  const std::string& Text() const { return text_; }
  // Takes the same time wherever the first difference lies.
  bool Matches(std::string_view offered) const;

  // 32 random bytes as 64 lower-case hex digits.
  static constexpr std::size_t kLength = 64;

 private:
  explicit StudioKey(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace camins::tool
