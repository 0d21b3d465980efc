// The voices and the encoder of `content voice`; see Speaker.h.
#include "Speaker.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "ScratchFolder.h"
#include "ToolFiles.h"

namespace camins::tool {

namespace {

namespace fs = std::filesystem;

// Slower than the voices' own pace: the listeners are six.
constexpr const char* kFestivalRate = "0.9";
// In words a minute, the unit of espeak-ng's `-s`; kept as text because it goes straight into an
// argument list.
constexpr const char* kEspeakWordsPerMinute = "130";
// Small enough for a classroom's Wi-Fi and the web download, clear enough for speech.
constexpr const char* kBitrate = "24";
// lame's `--resample` takes kHz. Sound sampled at 16 kHz holds frequencies up to 8 kHz.
constexpr const char* kSampleKhz = "16";

// Runs a program with these arguments, looked up on PATH, standard input empty and both outputs
// into `log`. True when it exits with 0 within a minute (a sentence takes a second or two).
bool Run(const std::vector<std::string>& args, const std::string& log, std::string& error) {
  ChildResult run = ChildProcess::Run(args, log, std::chrono::minutes(1));
  // Not starting is told apart from failing: only here does the message point to the installation,
  // since the program never ran and has nothing to say for itself.
  if (!run.started) {
    error = args[0] + " cannot be started (is it installed? scripts/setup installs it)";
    return false;
  }
  if (run.Ok()) return true;
  // The program's own output is the best clue to a failure; a log that can't be read counts as an
  // empty one.
  std::string said = ReadWholeFile(log).value_or("");
  if (said.size() > 400) said = said.substr(0, 400) + "…";
  error = args[0] + (run.timedOut ? " took longer than a minute" : " failed") +
          (said.empty() ? std::string() : ": " + said);
  return false;
}

// Festival reads its text as Latin-1, which holds every Catalan letter; the rest becomes a space.
std::string ToLatin1(const std::string& utf8) {
  // Each pass decodes one UTF-8 character into `c`, its code point, and `n`, its length in bytes,
  // and writes exactly one byte. «é» is C3 A9: (0x03 << 6) | 0x29 = 0xE9, its Latin-1 byte.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    std::uint32_t c = b;
    std::size_t n = 1;
    if (b >= 0xc0 && b < 0xe0 && i + 1 < utf8.size()) {
      c = ((b & 0x1fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3fu);
      n = 2;
    } else if (b >= 0xe0 && b < 0xf0 && i + 2 < utf8.size()) {
      c = ((b & 0x0fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3fu) << 6) |
          (static_cast<unsigned char>(utf8[i + 2]) & 0x3fu);
      n = 3;
    } else if (b >= 0xf0) {
      // Four-byte characters all lie above Latin-1, so they needn't be decoded: one space stands
      // for the whole character.
      n = 4;
      c = 0x20;
    }
    i += n;
    // These replacements come before the range check below, which would turn a curly apostrophe or
    // a dash into a space: «l’aigua» would fall into two words and the pause of a dash would be
    // lost.
    if (c == 0x2019 || c == 0x2018) c = '\'';
    if (c == 0x2013 || c == 0x2014 || c == 0x2026) c = ',';
    if (c == 0xb7) c = '.';  // the «l·l» of Catalan is read as the voice's own "l.l"
    out.push_back(c < 0x100 ? static_cast<char>(c) : ' ');
  }
  return out;
}

// The length of a PCM WAV file in seconds; a negative value when it is not one.
double WavSeconds(const std::string& bytes) {
  // WAV numbers are little-endian. Each byte goes through unsigned char first, or one of 0x80 and
  // more could be sign-extended and spoil the higher bits. Nothing is checked here: the caller
  // makes sure that four bytes follow `at`.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return -1;
  std::uint32_t byteRate = 0;
  // Walks the chunks after the 12-byte header: four bytes of name, four of size, then the body. A
  // data chunk counts only once a fmt chunk has given the byte rate.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    std::uint32_t size = u32(at + 4);
    // The byte rate is 8 bytes into the chunk's body, so 16 after its start. At 32000 bytes a
    // second (16 kHz, 16 bits, mono), 64000 bytes of data last 2 s.
    if (id == "fmt " && at + 20 <= bytes.size()) byteRate = u32(at + 16);
    // Streamed output leaves the data size unset: the rest of the file is the data.
    if (id == "data" && byteRate > 0) {
      std::size_t data = std::min<std::size_t>(size, bytes.size() - at - 8);
      return static_cast<double>(data) / byteRate;
    }
    // A chunk of odd size is followed by a padding byte that its size doesn't count: a body of 5
    // bytes moves `at` by 14.
    at += 8 + size + (size & 1);
  }
  return -1;
}

// The voices leave up to half a second of silence at each end: cut to a short margin, which is a
// quarter less to download. Only 16-bit PCM, what both programs write, is cut; `wav` is rewritten.
void TrimSilence(std::string& wav) {
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8;
  };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) return;
  // 0 stands for "not found"; no chunk body can start there, as the RIFF header comes first.
  std::size_t fmt = 0, data = 0, dataSize = 0;
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::uint32_t size = u32(at + 4);
    if (wav.compare(at, 4, "fmt ") == 0) fmt = at + 8;
    if (wav.compare(at, 4, "data") == 0) {
      data = at + 8;
      dataSize = std::min<std::size_t>(size, wav.size() - data);
      break;
    }
    at += 8 + size + (size & 1);
  }
  // Needs both chunks, format 1 (plain PCM) and 16 bits per sample; any other sound is left as it
  // came.
  if (!fmt || !data || fmt + 16 > wav.size() || u16(fmt) != 1 || u16(fmt + 14) != 16) return;
  const std::uint32_t channels = u16(fmt + 2), rate = u32(fmt + 4);
  const std::size_t frame = 2 * channels, frames = dataSize / frame;
  if (channels == 0 || frames == 0) return;
  // A frame, one sample per channel, is loud when any channel goes beyond 300 either way, about 1%
  // of full scale.
  auto loud = [&](std::size_t f) {
    for (std::uint32_t c = 0; c < channels; ++c) {
      const std::size_t at = data + f * frame + 2 * c;
      const auto sample = static_cast<std::int16_t>(u16(at));
      if (sample > 300 || sample < -300) return true;
    }
    return false;
  };
  // `first` ends on the first loud frame and `last` one past the last loud one, so the range to
  // keep is [first, last).
  std::size_t first = 0, last = frames;
  while (first < frames && !loud(first)) ++first;
  while (last > first && !loud(last - 1)) --last;
  // Without a single loud frame there is nothing to cut around, and the sound stays whole.
  if (first >= last) return;
  // At 16000 Hz this is 1333 frames. The next two lines hold the margin within the sound; the
  // comparison comes before the subtraction because these numbers are unsigned and would wrap
  // below zero.
  const std::size_t margin = rate / 12;  // 80 ms
  first = first > margin ? first - margin : 0;
  last = std::min(frames, last + margin);
  // Cutting at whole frames keeps the channels in step. Chunks that followed the data are not
  // carried over.
  const std::string samples = wav.substr(data + first * frame, (last - first) * frame);
  std::string header = wav.substr(0, data);
  auto put32 = [&](std::size_t at, std::size_t value) {
    for (int k = 0; k < 4; ++k) header[at + k] = static_cast<char>((value >> (8 * k)) & 0xff);
  };
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header with 1000 bytes of samples
  // gives 1036. The data size sits just before the samples. Both are set anew, which also fills in
  // sizes that streamed output left unset.
  put32(4, header.size() - 8 + samples.size());
  put32(data - 4, samples.size());
  wav = header + samples;
}

// One pass from left to right that goes on after the inserted text, so a replacement holding
// `from` isn't replaced again. `from` must not be empty: it would be found at every position
// without end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Codes match exactly, in lower case; `language` keeps its value when the answer is false.
bool Speaker::FromCode(const std::string& code, Language& language) {
  if (code == "ca")
    language = Language::Catalan;
  else if (code == "en")
    language = Language::English;
  else if (code == "es")
    language = Language::Spanish;
  else
    return false;
  return true;
}

// The code is part of every sound's file name and of the hash in it, so changing one makes
// ContentVoice look for all that language's sounds under new names.
const char* Speaker::Code(Language language) {
  switch (language) {
    case Language::English:
      return "en";
    case Language::Spanish:
      return "es";
    case Language::Catalan:
      break;
  }
  return "ca";
}

// Has to follow the same split as Speak: Spanish through espeak-ng, the others through festival's
// text2wave.
std::vector<std::string> Speaker::Programs(Language language) {
  if (language == Language::Spanish) return {"espeak-ng", "lame"};
  return {"text2wave", "lame"};
}

// SoundFileName hashes this result, so a change to any step renames the sounds of the texts it
// touches, and they are spoken again.
std::string Speaker::SpokenText(const std::string& title, Language language) {
  struct Words {
    const char *plus, *minus, *equals, *times;
  };
  const Words words = language == Language::English   ? Words{"plus", "minus", "equals", "times"}
                      : language == Language::Spanish ? Words{"más", "menos", "son", "por"}
                                                      : Words{"més", "menys", "fan", "per"};
  std::string text = title;
  for (const char* quote : {"«", "»", "“", "”", "\"", "‹", "›"}) text = Replace(text, quote, "");
  // Comes before the signs are replaced: «3 +» at the end of a line gets the space that " + "
  // needs to match.
  text = Replace(text, "\n", " ");
  // A blank to fill in is a short pause.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      while (i + 1 < text.size() && text[i + 1] == '_') ++i;
      // A run of underscores, however long, gives one comma: "2 + ___ = 5" ends in Catalan as "2
      // més , fan 5".
      out += ",";
    } else {
      out.push_back(text[i]);
    }
  }
  // Neighbouring blanks, or a blank after a comma, make one pause: "__ __" becomes ", ," and then
  // ",".
  text = Replace(Replace(out, ", ,", ","), ",,", ",");
  // Signs count only between spaces, so the hyphen of a compound word stays.
  text = Replace(text, " + ", std::string(" ") + words.plus + " ");
  text = Replace(text, " − ", std::string(" ") + words.minus + " ");
  text = Replace(text, " - ", std::string(" ") + words.minus + " ");
  text = Replace(text, " = ", std::string(" ") + words.equals + " ");
  text = Replace(text, " × ", std::string(" ") + words.times + " ");
  // A word in capitals (SABATA, CONILL) is a word to read, not letters to spell.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    while (end < text.size() && std::isupper(static_cast<unsigned char>(text[end]))) ++end;
    // At least two capitals with no ASCII letter on either side: "SABATA" is lowered, a lone "A"
    // and the "DNI" of "DNIs" are not.
    const bool word = end - i >= 2 &&
                      (i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1]))) &&
                      (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end])));
    if (word) {
      for (std::size_t k = i; k < end; ++k)
        text[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
    }
    i = end > i ? end : i + 1;
  }
  // One space between words, none at the ends.
  std::string tidy;
  for (char c : text) {
    if (c == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
    tidy.push_back(c);
  }
  while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

// The text goes through a file to the synthesizer, whose WAV is trimmed, checked for length and
// encoded. `mp3` appears only in the last step, so each earlier failure leaves that path
// untouched.
bool Speaker::Speak(const std::string& text, Language language, const std::string& mp3,
                    std::string& error) const {
  ScratchFolder scratch("camins-voice");
  if (!scratch.Ok()) {
    error = "cannot make a temporary folder";
    return false;
  }
  const std::string words = scratch.File("words.txt"), wav = scratch.File("speech.wav"),
                    log = scratch.File("log.txt");
  const bool festival = language != Language::Spanish;
  if (!WriteWholeFile(words, festival ? ToLatin1(text) + "\n" : text + "\n")) {
    error = "cannot write " + words;
    return false;
  }
  std::vector<std::string> synth;
  if (festival) {
    const char* voice =
        language == Language::English ? "(voice_cmu_us_slt_arctic_hts)" : "(voice_upc_ca_ona_hts)";
    // The second expression appends to `hts_engine_params`, so it follows the one that selects the
    // voice.
    synth = {"text2wave",
             "-eval",
             voice,
             "-eval",
             std::string("(set! hts_engine_params (append hts_engine_params (list (list \"-r\" ") +
                 kFestivalRate + "))))",
             words,
             "-o",
             wav};
  } else {
    synth = {"espeak-ng", "-v", "es", "-s", kEspeakWordsPerMinute, "-w", wav, "-f", words};
  }
  if (!Run(synth, log, error)) return false;

  // An exit status of 0 doesn't prove there is a sound. A missing WAV counts as -1 seconds, which
  // the check below refuses.
  std::optional<std::string> sound = ReadWholeFile(wav);
  if (sound) {
    TrimSilence(*sound);
    // lame reads the file, not this string, so the trimmed sound has to go back to disk.
    if (!WriteWholeFile(wav, *sound)) {
      error = "cannot write " + wav;
      return false;
    }
  }
  const double seconds = sound ? WavSeconds(*sound) : -1;
  std::size_t letters = 0;
  for (char c : text) letters += c != ' ';
  // Counted in bytes, where «é» is two. "tres més dos" has 11 besides its spaces and 13 in all:
  // from 0.52 to 4.1 s is accepted. The silence is already cut, so it can't make up for missing
  // speech.
  const double shortest = 0.3 + 0.02 * static_cast<double>(letters);
  const double longest = 1.5 + 0.2 * static_cast<double>(text.size());
  if (seconds < shortest || seconds > longest) {
    std::ostringstream why;
    why << synth[0] << " gave " << (seconds < 0 ? std::string("no sound") : "");
    if (seconds >= 0) why << seconds << " s of sound";
    why << " for \"" << text << "\" (expected " << shortest << " to " << longest << " s)";
    error = why.str();
    return false;
  }

  // Encoded beside the target and renamed when complete: ContentVoice takes any file with the
  // final name for a finished sound.
  const std::string part = mp3 + ".part";
  if (!Run({"lame", "--quiet", "-m", "m", "-b", kBitrate, "--resample", kSampleKhz, wav, part}, log,
           error))
    return false;
  std::error_code ec;
  fs::rename(part, mp3, ec);
  if (ec) {
    fs::remove(part, ec);
    error = "cannot write " + mp3;
    return false;
  }
  return true;
}

}  // namespace camins::tool
