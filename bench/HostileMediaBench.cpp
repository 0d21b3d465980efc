// What a hostile download costs: seven hours of low-bitrate silence as an MP3, and a 4096 x 4096
// progressive JPEG whose one scan is repeated 20,000 times. Each is measured twice: through the
// game's checks (refused from its headers) and handed straight to the decoder, as the game did
// before those checks (a shorter clip and fewer scans there, so that the run stays small).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/drawing/Pictures.h"
#include "engine/sdl/MpegDecoder.h"
#include "engine/sdl/SdlAudio.h"
#include "support/MpegSilence.h"

namespace {

// A grey 4096 x 4096 progressive JPEG: its DC scan, then `acScans` copies of one AC scan that
// codes every block as empty with end-of-band runs (30 bytes each). The decoder walks every block
// of the picture once per scan.
std::string ProgressiveJpeg(int acScans) {
  std::string j = "\xFF\xD8";
  auto segment = [&j](unsigned char marker, const std::string& body) {
    const std::size_t n = body.size() + 2;
    j += '\xFF';
    j += static_cast<char>(marker);
    j += static_cast<char>(n >> 8);
    j += static_cast<char>(n & 0xFF);
    j += body;
  };
  segment(0xDB, std::string(1, '\0') + std::string(64, '\1'));  // quantisation table 0, all 1
  // 8-bit samples, 4096 rows, 4096 columns, one component (1, no subsampling, table 0).
  segment(0xC2, std::string("\x08\x10\x00\x10\x00\x01\x01\x11\x00", 9));
  // Huffman tables of one code each, "0": DC category 0, and AC end-of-band run of 2^14 blocks.
  auto oneCode = [](char tableClass, char symbol) {
    std::string t(1, tableClass);
    t += '\x01';
    t += std::string(15, '\0');
    t += symbol;
    return t;
  };
  segment(0xC4, oneCode('\x00', '\x00'));
  segment(0xC4, oneCode('\x10', '\xE0'));
  constexpr std::size_t kBlocks = 512 * 512;
  // DC scan: one bit per block.
  segment(0xDA, std::string("\x01\x01\x00\x00\x00\x00", 6));
  j += std::string(kBlocks / 8, '\0');
  // AC scan, bands 1 to 63: 16 runs of 16,384 blocks, each a 1-bit code and 14 bits of 0.
  std::string ac;
  ac += "\xFF\xDA";
  ac += std::string("\x00\x08\x01\x01\x00\x01\x3F\x00", 8);
  ac += std::string(16 * 15 / 8, '\0');
  for (int i = 0; i < acScans; ++i) j += ac;
  return j + "\xFF\xD9";
}

struct Mixer {
  Mixer() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened = audio.Open();
  }
  camins::sdl::SdlAudio audio;
  bool opened = false;
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

void BM_SevenHourMp3Refused(benchmark::State& state) {
  Mixer& mixer = TheMixer();
  if (!mixer.opened) return state.SkipWithError("no mixer");
  const std::vector<std::uint8_t> bytes = camins::test::SilentMp3(7 * 3600);
  camins::LogCapture log;
  for (auto _ : state) benchmark::DoNotOptimize(mixer.audio.Decode(bytes, "seven-hours.mp3"));
  state.counters["download_MB"] = bytes.size() / 1e6;
  state.counters["refused"] = log.Errors().size() == static_cast<std::size_t>(state.iterations());
}
BENCHMARK(BM_SevenHourMp3Refused)->Unit(benchmark::kMillisecond);

// One frame, then 25 MB that hold none: the walk reads every byte of it.
void BM_Mp3OfJunkRefused(benchmark::State& state) {
  Mixer& mixer = TheMixer();
  if (!mixer.opened) return state.SkipWithError("no mixer");
  std::vector<std::uint8_t> bytes = camins::test::SilentMp3(0.05);
  bytes.resize(25'000'000, 0x55);
  camins::LogCapture log;
  for (auto _ : state) benchmark::DoNotOptimize(mixer.audio.Decode(bytes, "junk.mp3"));
  state.counters["refused"] = log.Errors().size() == static_cast<std::size_t>(state.iterations());
}
BENCHMARK(BM_Mp3OfJunkRefused)->Unit(benchmark::kMillisecond);

// The whole-clip decoder with no limit, as the game called it on any download: ten minutes here.
void BM_TenMinuteMp3DecodedWhole(benchmark::State& state) {
  if (!TheMixer().opened) return state.SkipWithError("no mixer");
  const std::vector<std::uint8_t> bytes = camins::test::SilentMp3(600);
  std::size_t decoded = 0;
  for (auto _ : state) {
    camins::sdl::MpegDecoder::Result r =
        camins::sdl::MpegDecoder::Decode(bytes.data(), bytes.size(), {}, SIZE_MAX);
    decoded = r.samples.size();
  }
  state.counters["download_MB"] = bytes.size() / 1e6;
  state.counters["decoded_MB"] = decoded / 1e6;
}
BENCHMARK(BM_TenMinuteMp3DecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TwentyThousandScanJpegRefused(benchmark::State& state) {
  const std::string bytes = ProgressiveJpeg(20000);
  camins::LogCapture log;
  for (auto _ : state) benchmark::DoNotOptimize(camins::Pictures::FromDownload(bytes, "scans.jpg"));
  state.counters["download_KB"] = bytes.size() / 1e3;
  state.counters["refused"] = log.Errors().size() == static_cast<std::size_t>(state.iterations());
}
BENCHMARK(BM_TwentyThousandScanJpegRefused)->Unit(benchmark::kMillisecond);

// SDL2_image's JPEG decoder on the same picture with `range` scans, as the game called it.
void BM_ManyScanJpegDecoded(benchmark::State& state) {
  const std::string bytes = ProgressiveJpeg(static_cast<int>(state.range(0)));
  bool decoded = false;
  for (auto _ : state) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    decoded = s && s->w == 4096;
    if (s) SDL_FreeSurface(s);
  }
  state.counters["download_KB"] = bytes.size() / 1e3;
  state.counters["decoded"] = decoded;
}
BENCHMARK(BM_ManyScanJpegDecoded)->Arg(10)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
