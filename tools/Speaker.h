// Speaks one text into a small MP3 with the offline voices Debian packages: festival's HTS voices
// for Catalan and English, espeak-ng for Spanish (Debian has no festival voice for it), then lame.
// The text is handed over in a file and every program is started with its own argument list, never
// through a shell, so nothing in a question can become a command.
#pragma once

#include <string>
#include <vector>

namespace camins::tool {

enum class Language { Catalan, English, Spanish };

class Speaker {
 public:
  // "ca", "en", "es"; false for anything else.
  static bool FromCode(const std::string& code, Language& language);
  static const char* Code(Language language);

  // The words a voice reads for a question's text: quotes and guillemets dropped, blanks and
  // arithmetic signs said as words of the language.
  static std::string SpokenText(const std::string& title, Language language);

  // Writes `mp3`; on failure returns false with `error` set. A result far too short or too long
  // for its text is a failure too: a voice that read nothing, or read out markup.
  bool Speak(const std::string& text, Language language, const std::string& mp3,
             std::string& error) const;

  // The programs Speak needs, for the error when one is missing.
  static std::vector<std::string> Programs(Language language);
};

}  // namespace camins::tool
