/*
 * Decides which bytes may serve as a question's sound and turns recordings into MP3. An upload is
 * only checked for size and frame headers and is not converted. A recording has its WAV header
 * read first, then goes through a temporary folder where lame reads one file and writes another,
 * and the result must pass the same MP3 check as an upload.
 */
#include "SoundIntake.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "ChildProcess.h"
#include "ToolFiles.h"

namespace camins::tool {

namespace {

namespace fs = std::filesystem;

// Reads n bytes, lowest first: 80 3E 00 00 gives 0x3E80, which is 16000. The caller makes sure
// they lie within b.
std::uint32_t Little(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The length of the MPEG layer III frame whose header is at `at`, or 0 when there is none.
std::size_t FrameLength(const std::string& b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[at + i]); };
  if (u(0) != 0xFF || (u(1) & 0xE0) != 0xE0) return 0;
  int version = (u(1) >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
  int layer = (u(1) >> 1) & 3;    // 1 is layer III
  int bitrateIndex = u(2) >> 4;
  int rateIndex = (u(2) >> 2) & 3;
  int padding = (u(2) >> 1) & 1;
  // Reserved versions and rates, other layers, and the bitrate indexes 0 (free format) and 15
  // (invalid) give no length to compute.
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return 0;
  static const int kBitratesV1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                    112, 128, 160, 192, 224, 256, 320};
  static const int kBitratesV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kRates[] = {44100, 48000, 32000};
  int bitrate = (version == 3 ? kBitratesV1 : kBitratesV2)[bitrateIndex] * 1000;
  // MPEG 2 halves the MPEG 1 rates and MPEG 2.5 quarters them: 44100, 22050, 11025.
  int rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  // MPEG 1 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 is 417 bytes, or 418 with padding.
  return static_cast<std::size_t>((version == 3 ? 144 : 72) * bitrate / rate + padding);
}

// Owns a temporary folder and removes it with all its files at the end. It cannot be copied, as
// two owners would remove the same folder.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "camins-sound-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place; on failure path_ stays empty, which Ok
    // reports.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  bool Ok() const { return !path_.empty(); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

}  // namespace

bool SoundIntake::IsMp3(const std::string& b) {
  std::size_t at = 0;
  if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0) {
    // The tag's size: four bytes of seven bits each, then a footer when its flag says so.
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i) {
      unsigned char c = static_cast<unsigned char>(b[i]);
      if (c & 0x80) return false;
      // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the frames start at 267 when there is no
      // footer.
      size = size << 7 | c;
    }
    at = 10 + size + ((static_cast<unsigned char>(b[5]) & 0x10) ? 10 : 0);
  }
  std::size_t first = FrameLength(b, at);
  if (first == 0) return false;
  // A second header right where the first frame ends makes a chance match of the sync bits
  // unlikely.
  return at + first >= b.size() || FrameLength(b, at + first) != 0;
}

bool SoundIntake::TakeMp3(const std::string& upload, std::string& error) {
  if (upload.size() > kMaxUploadBytes) {
    error = "El so és massa gran (com a màxim 8 MB).";
    return false;
  }
  if (!IsMp3(upload)) {
    error = "Aquest fitxer no és un so MP3.";
    return false;
  }
  return true;
}

bool SoundIntake::CheckRecording(const std::string& wav, std::string& error) {
  // Set beforehand for the plain false returns below. It stays set on success too, so callers must
  // go by the result.
  error = "La gravació no és un so WAV que es pugui llegir.";
  if (wav.size() < 44 || wav.size() > kMaxRecordingBytes || wav.compare(0, 4, "RIFF") != 0 ||
      wav.compare(8, 4, "WAVE") != 0)
    return false;
  // The "fmt " chunk: PCM, one or two channels, 16 bits, a speech-like rate.
  std::size_t at = 12;
  bool fmtOk = false;
  std::uint32_t rate = 0, channels = 0;
  while (at + 8 <= wav.size()) {
    std::uint32_t size = Little(wav, at + 4, 4);
    if (wav.compare(at, 4, "fmt ") == 0 && size >= 16 && at + 8 + 16 <= wav.size()) {
      std::uint32_t format = Little(wav, at + 8, 2);
      channels = Little(wav, at + 10, 2);
      rate = Little(wav, at + 12, 4);
      std::uint32_t bits = Little(wav, at + 22, 2);
      fmtOk = format == 1 && (channels == 1 || channels == 2) && bits == 16 && rate >= 8000 &&
              rate <= 96000;
    }
    if (wav.compare(at, 4, "data") == 0) {
      // The format must come before the data; it also keeps the divisor below from being zero.
      if (!fmtOk) return false;
      // Counts no more bytes than are really there. Mono at 48000 Hz takes 96000 bytes a second,
      // so 11520000 bytes make 120 seconds.
      std::uint64_t seconds =
          std::uint64_t(std::min<std::size_t>(size, wav.size() - at - 8)) / (2u * channels * rate);
      if (seconds > kMaxRecordingSeconds) {
        error = "La gravació és massa llarga (com a màxim 2 minuts).";
        return false;
      }
      return true;
    }
    // In 64 bits: a chunk size near 2^32 must not wrap the step to nothing.
    at += std::size_t{8} + size + (size & 1);
  }
  return false;  // no sound in it
}

bool SoundIntake::EncodeRecording(const std::string& wav, std::string& mp3, std::string& error) {
  if (!CheckRecording(wav, error)) return false;
  // Lives until the return, so the folder is still there when out.mp3 is read.
  Scratch scratch;
  if (!scratch.Ok() || !WriteWholeFile(scratch.File("in.wav"), wav)) {
    error = "No s'ha pogut desar la gravació.";
    return false;
  }
  // As the spoken sounds: mono, 16 kHz, a low bit rate that speech needs no more than.
  ChildResult r = ChildProcess::Run({"lame", "--quiet", "-m", "m", "--resample", "16", "-b", "32",
                                     scratch.File("in.wav"), scratch.File("out.mp3")},
                                    scratch.File("lame.log"), std::chrono::seconds(30));
  std::optional<std::string> out = r.Ok() ? ReadWholeFile(scratch.File("out.mp3")) : std::nullopt;
  if (!out || !IsMp3(*out)) {
    error = r.started ? "No s'ha pogut convertir la gravació a MP3."
                      : "Falta el programa lame (scripts/setup l'instal·la).";
    return false;
  }
  mp3 = std::move(*out);
  return true;
}

}  // namespace camins::tool
