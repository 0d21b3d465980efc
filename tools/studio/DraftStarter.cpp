/*
 * Builds the content a module's draft can start from: a fixed set of quizzes without questions, or
 * the module's packaged default read from the assets folder. For the default, each picture and
 * sound address goes through CopyMedia, which copies the file through the StudioDisk into the
 * module's media folder and returns the address to store in its place. A medium that cannot be
 * copied keeps its old address and does not fail the draft.
 */
#include "DraftStarter.h"

#include <algorithm>
#include <cctype>

#include "ToolFiles.h"
#include "engine/formats/JsonMapper.h"
#include "state/ContentJson.h"
#include "state/ContentSplitter.h"
#include "state/Subject.h"

namespace camins::tool {

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& p) {
  std::string e = p.extension().string();
  // tolower is undefined for negative values other than EOF, hence the unsigned char; .PNG and
  // .png must count alike below.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return e;
}

// A packaged file named by a default's address, copied into the module's folder; its new address,
// or the old one when it is not a packaged picture or sound.
std::string CopyMedia(const std::string& address, const StudioModule& module,
                      const fs::path& assets, const StudioDisk& disk) {
  if (address.empty() || !StudioCatalogue::IsPlainRelativePath(address)) return address;
  fs::path source = assets / address;
  std::string ext = LowerExtension(source);
  // The extension alone picks the folder; any other leaves it null, so the file is not read and
  // the address stays as it was.
  const char* folder = ext == ".mp3"                                        ? "sounds"
                       : (ext == ".png" || ext == ".jpg" || ext == ".jpeg") ? "pictures"
                                                                            : nullptr;
  std::optional<std::string> bytes = folder ? ReadWholeFile(source.string()) : std::nullopt;
  if (!bytes) return address;
  std::string name = source.filename().string();
  fs::path target = module.MediaFolder() / folder / name;
  std::error_code ec;
  // A file already there under that name is kept, and its address is returned without writing.
  if (!fs::exists(target, ec) && !disk.Write(target, *bytes)) return address;
  return module.AddressOf(folder, name);
}

}  // namespace

Quizes DraftStarter::Empty() {
  // Mates, Llengua, Medi, Anglès, Castellà, Mates, ...
  static const Subject kTurns[] = {Subject::Mates, Subject::Llengua, Subject::Medi, Subject::Angles,
                                   Subject::Castella};
  Quizes out;
  for (std::size_t k = 0; k < ContentSplitter::kQuizSlices; ++k) {
    Quiz quiz;
    // The sixth quiz (k = 5) starts the turns again with Mates, since 5 % 5 is 0.
    quiz.theme = static_cast<std::int32_t>(kTurns[k % 5]);
    quiz.subjectName = SubjectDisplayName(quiz.theme);
    quiz.numQuestions = 3;
    out.quizes.push_back(std::move(quiz));
  }
  return out;
}

std::optional<Quizes> DraftStarter::FromDefault(const StudioModule& module, const fs::path& assets,
                                                const StudioDisk& disk, std::string& error) {
  std::string name =
      module.defaultQuizes.empty() ? "resources/defaultQuizes.json" : module.defaultQuizes;
  std::optional<std::string> text = StudioCatalogue::IsPlainRelativePath(name)
                                        ? ReadWholeFile((assets / name).string())
                                        : std::nullopt;
  // A refused path, an unreadable file and text that does not map all end in the same error.
  MapResult<Quizes> content = text ? JsonMapper::FromText<Quizes>(*text) : MapResult<Quizes>{};
  if (!content) {
    error = "No es pot llegir el contingut per defecte del mòdul (" + name + ").";
    return std::nullopt;
  }
  for (Quiz& quiz : content.value->quizes) {
    for (Questions& q : quiz.questions) {
      q.image = CopyMedia(q.image, module, assets, disk);
      q.audio = CopyMedia(q.audio, module, assets, disk);
      for (Answers& a : q.answers) a.image = CopyMedia(a.image, module, assets, disk);
    }
  }
  return std::move(content.value);
}

}  // namespace camins::tool
