// A sound a teacher gives a question: an uploaded MP3, checked to be MPEG audio layer III by its
// frame headers (an ID3 tag before them is allowed), or a recording made in the page, sent as a
// plain 16-bit PCM WAV and encoded to MP3 here by lame, as the spoken sounds are.
#pragma once

#include <string>

namespace camins::tool {

class SoundIntake {
 public:
  static constexpr std::size_t kMaxUploadBytes = 8 * 1024 * 1024;
  // A recording longer than this is no question's sound.
  static constexpr int kMaxRecordingSeconds = 120;
  // Two minutes of 48 kHz mono, as a browser records.
  static constexpr std::size_t kMaxRecordingBytes = 12 * 1024 * 1024;

  // Whether the bytes start (after any ID3v2 tag) with two MPEG layer III frames in a row, or
  // one that fills the file.
  static bool IsMp3(const std::string& bytes);
  // False with a Catalan `error`.
  static bool TakeMp3(const std::string& upload, std::string& error);
  // Whether the bytes are a WAV recording lame can take: 16-bit PCM, one or two channels, a
  // speech-like rate, at most two minutes. False with a Catalan `error`.
  static bool CheckRecording(const std::string& wav, std::string& error);
  // A WAV recording → MP3 bytes in `mp3`; false with a Catalan `error`.
  static bool EncodeRecording(const std::string& wav, std::string& mp3, std::string& error);
};

}  // namespace camins::tool
