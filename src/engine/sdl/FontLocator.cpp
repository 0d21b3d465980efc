/*
 * Turns a font family's name into the paths of its regular and bold files. Each weight is looked
 * up on its own, going from one source to the next until a path names an existing file, so one may
 * be found and the other left empty. Where the fontconfig header is absent at build time, that
 * source is compiled out.
 */
#include "engine/sdl/FontLocator.h"

// The web build has no fontconfig: it ships its fonts in the assets.
#if __has_include(<fontconfig/fontconfig.h>)
#define CAMINS_HAVE_FONTCONFIG 1
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace camins::sdl {

namespace {

// "Noto Sans" in bold gives "NotoSans-Bold"; the regular file has no suffix.
std::string FileStem(const std::string& family, bool bold) {
  std::string stem;
  for (char c : family)
    if (c != ' ') stem += c;
  return stem + (bold ? "-Bold" : "");
}

bool IsFile(const std::string& p) {
  // With an error code, an unreadable path counts as no file instead of throwing.
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

#ifdef CAMINS_HAVE_FONTCONFIG
// Fontconfig falls back to any font; only a file of the asked family counts.
std::string FromFontconfig(FcConfig* config, const std::string& family, bool bold) {
  std::string found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  // Both substitutions have to precede the match: they apply the configuration's rules and fill in
  // what the pattern leaves unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    // These strings belong to the match, so the path is copied before the match is destroyed. The
    // family must be equal to the letter, case included.
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        family == reinterpret_cast<const char*>(matchedFamily))
      found = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}
#endif

// Debian font packages put their files in <data dir>/fonts/truetype/<package>/.
std::string FromDataDirs(const std::string& family, bool bold) {
  const char* env = std::getenv("XDG_DATA_DIRS");
  // An empty variable counts as unset. Earlier folders win.
  std::string dirs = env && *env ? env : "/usr/local/share:/usr/share";
  std::string name = FileStem(family, bold) + ".ttf";
  std::stringstream list(dirs);
  std::string dir;
  while (std::getline(list, dir, ':')) {
    std::error_code ec;
    // A missing folder sets ec, which skips the loop and goes on to the next folder.
    std::filesystem::directory_iterator it(dir + "/fonts/truetype", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      // Looks exactly one level down, as in fonts/truetype/noto/NotoSans.ttf.
      std::string p = (it->path() / name).string();
      if (IsFile(p)) return p;
    }
  }
  return {};
}

}  // namespace

FontLocator::Files FontLocator::Find(const std::string& family, const std::string& assetsDir) {
#ifdef CAMINS_HAVE_FONTCONFIG
  // Loading fontconfig's configuration is most of a lookup's cost: once for both files.
  FcConfig* config = nullptr;
#endif
  auto find = [&](bool bold) {
    std::string shipped = assetsDir + "/fonts/" + FileStem(family, bold) + ".ttf";
    if (IsFile(shipped)) return shipped;
#ifdef CAMINS_HAVE_FONTCONFIG
    // Loaded on the first need only, so a game that ships both files does not pay for it.
    if (!config) config = FcInitLoadConfigAndFonts();
    if (config) {
      std::string p = FromFontconfig(config, family, bold);
      if (IsFile(p)) return p;
    }
#endif
    return FromDataDirs(family, bold);
  };
  Files files;
  files.regular = find(false);
  files.bold = find(true);
#ifdef CAMINS_HAVE_FONTCONFIG
  if (config) FcConfigDestroy(config);
#endif
  return files;
}

}  // namespace camins::sdl
