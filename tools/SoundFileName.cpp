// See SoundFileName.h.
#include "SoundFileName.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace camins::tool {

namespace {

// Lower-case ASCII words joined by hyphens: the accents of Catalan and Spanish dropped, the rest
// of what is not a letter or a digit a word break.
std::string Slug(const std::string& text) {
  static const char* const kFolds[][2] = {
      {"à", "a"}, {"á", "a"}, {"è", "e"}, {"é", "e"}, {"í", "i"}, {"ï", "i"}, {"ò", "o"},
      {"ó", "o"}, {"ú", "u"}, {"ü", "u"}, {"ç", "c"}, {"ñ", "n"}, {"À", "a"}, {"È", "e"},
      {"É", "e"}, {"Í", "i"}, {"Ò", "o"}, {"Ó", "o"}, {"Ú", "u"}, {"Ç", "c"}, {"Ñ", "n"}};
  std::string out;
  bool gap = false;
  for (std::size_t i = 0; i < text.size();) {
    std::string piece;
    for (const auto& fold : kFolds) {
      if (text.compare(i, std::char_traits<char>::length(fold[0]), fold[0]) == 0) {
        piece = fold[1];
        i += std::char_traits<char>::length(fold[0]);
        break;
      }
    }
    if (piece.empty()) {
      unsigned char c = static_cast<unsigned char>(text[i++]);
      if (c < 0x80 && std::isalnum(c)) piece = static_cast<char>(std::tolower(c));
    }
    if (piece.empty()) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += '-';
    gap = false;
    out += piece;
  }
  // Long enough to tell a file by its name; cut at a word break.
  if (out.size() > 40) {
    std::size_t cut = out.rfind('-', 40);
    out.resize(cut == std::string::npos || cut < 10 ? 40 : cut);
  }
  return out.empty() ? "so" : out;
}

}  // namespace

std::string SoundFileName::For(const std::string& spoken, Language language) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : std::string(Speaker::Code(language)) + "|" + spoken) {
    hash ^= c;
    hash *= 16777619u;
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return Speaker::Code(language) + std::string("-") + Slug(spoken) + "-" + hex + ".mp3";
}

}  // namespace camins::tool
