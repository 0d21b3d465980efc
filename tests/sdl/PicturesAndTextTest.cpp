// Pictures decoded by SDL2_image from files and downloaded bytes, and text through SDL2_ttf with
// the DejaVu font found on this machine.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Pictures.h"
#include "engine/files/Files.h"
#include "engine/formats/ImageHeader.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/ui/WidgetFactory.h"
#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

// Pictures are decoded at once or on a worker, and the tests check the result through a saved
// screenshot, the texture's size or bytes, or the lines a LogCapture holds. Each test calls Open
// first, because HeadlessScreen creates the renderer and the drawing service there and Show and
// the decoding calls depend on them. Broken or excessive input has to end in a null texture and a
// log line. The last test measures text with the renderer's own fonts and uses those widths to
// predict where a label wraps.
const std::string kPictures = std::string(CAMINS_FIXTURES_DIR) + "/pictures/";

class SdlPictures : public HeadlessScreen {
 protected:
  // Draws the picture over the whole screen and reads the frame back.
  std::unique_ptr<Picture> Show(const Sprite& sprite, const std::string& name) {
    Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
    // Black adds nothing when blended, so a see-through pixel reads back as its own colour times
    // its alpha.
    graphics->emptyColor = Color::Black();
    // Each call adds a canvas and leaves earlier ones in place, so a second picture in one test
    // must cover the first.
    WidgetFactory::MakeImage(canvas.gameObject(), "picture", sprite, {0, 0})
        .rectTransform()
        .Stretch();
    engine->Frame(1 / 60.f);
    std::string file = OutputPath(name);
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    return std::make_unique<Picture>(file);
  }
};

TEST_F(SdlPictures, PngAndJpegFromFilesAndFromDownloadedBytes) {
  Open(320, 160);
  Sprite png = Pictures::Load(kPictures + "two-halves.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png.texture->width(), 32);
  EXPECT_EQ(png.texture->height(), 16);
  auto shot = Show(png, "png.png");
  // The 32 x 16 picture fills 320 x 160, ten screen pixels to one of its own: x = 40 falls in
  // column 4 and x = 280 in column 28, both far from the seam between the halves.
  EXPECT_TRUE(Close(shot->At(40, 80), {220, 40, 40, 255}));
  EXPECT_TRUE(Close(shot->At(280, 80), {20, 30, 110, 255}, 8));  // half see-through over black

  auto bytes = Files::ReadAll(kPictures + "green.jpg");
  ASSERT_TRUE(bytes);
  TexturePtr jpg = Pictures::FromDownload(*bytes, "http://127.0.0.1/green.jpg");
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(jpg->width(), 32);
  auto shot2 = Show(Sprite::Whole(jpg), "jpg.png");
  // JPEG is lossy, hence the wider tolerance.
  EXPECT_TRUE(Close(shot2->At(160, 80), {40, 160, 80, 255}, 10));
}

TEST_F(SdlPictures, BrokenOrOversizedDownloadsGiveALogLineAndNoPicture) {
  Open(64, 64);
  auto png = Files::ReadAll(kPictures + "two-halves.png");
  ASSERT_TRUE(png);
  // The same file claiming to be 5000 pixels wide is refused before it is decoded.
  std::string huge = *png;
  // A PNG keeps its width big-endian in bytes 16 to 19, after the signature, chunk length and
  // chunk type: 0x1388 is 5000. The height stays 16, so the width alone breaks the limit.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = char(0x88);
  // The signature and the header chunk take 33 bytes, so 40 still hold a valid size; this one
  // passes the size check and fails later, for want of picture data.
  std::string cut = png->substr(0, 40);
  LogCapture log;
  EXPECT_EQ(Pictures::FromDownload(huge, "huge.png"), nullptr);
  EXPECT_EQ(Pictures::FromDownload(cut, "cut.png"), nullptr);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(log.Errors()[0], "picture huge.png: 5000x16 is larger than 4096x4096; refused");
  // A match at 0 tests the prefix alone; the reason after it is left open.
  EXPECT_EQ(log.Errors()[1].rfind("picture cut.png: ", 0), 0u) << log.Errors()[1];
}

// A JPEG whose one scan is repeated `scans` times: the decoder makes a pass over the whole picture
// for each, which took a 4096 x 4096 picture of 20,000 of them 25 s.
std::string RepeatedScans(const std::string& jpeg, int scans) {
  // FF DA starts a scan and FF D9 ends the picture. Compressed data puts a zero after each FF
  // byte, so neither pair turns up inside a scan. Both markers must be present, as the slices
  // below are cut at them.
  const std::size_t sos = jpeg.find("\xFF\xDA"), eoi = jpeg.rfind("\xFF\xD9");
  std::string out = jpeg.substr(0, sos);
  for (int i = 0; i < scans; ++i) out += jpeg.substr(sos, eoi - sos);
  return out + jpeg.substr(eoi);
}

TEST_F(SdlPictures, AJpegOfMoreScansThanAnyRealPictureIsRefusedBeforeDecoding) {
  Open(64, 64);
  auto jpeg = Files::ReadAll(kPictures + "green.jpg");
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(ImageHeader::CountJpegScans(*jpeg, 100), 1u);
  // Exactly at the limit the count is still exact; one more scan is what makes a picture too many.
  EXPECT_EQ(ImageHeader::CountJpegScans(RepeatedScans(*jpeg, 100), 100), 100u);
  const std::string many = RepeatedScans(*jpeg, 20000);
  EXPECT_EQ(ImageHeader::CountJpegScans(many, 100), 101u) << "the count stops past the limit";
  LogCapture log;
  EXPECT_EQ(Pictures::FromDownload(many, "scans.jpg"), nullptr);
  // The deferred path must refuse in the call itself: no frame runs here that could finish it
  // later.
  std::shared_ptr<Pending<TexturePtr>> later = Pictures::FromDownloadLater(many, "scans.jpg");
  ASSERT_TRUE(later->IsDone()) << "refused at once, never handed to the decoder";
  EXPECT_EQ(later->Take(), nullptr);
  // One line from each of the two paths, worded alike.
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>(
                2, "picture scans.jpg: a JPEG picture of more than 100 scans; refused"));
}

// A large download is decoded on the back end's worker while the frames go on, and becomes a
// texture on the main thread.
TEST_F(SdlPictures, ADownloadedPictureIsDecodedWhileTheFramesGoOn) {
  Open(64, 64);
  // 4096 is the largest side accepted, and decoding that much keeps the worker busy past the first
  // IsDone check below.
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 4096, 4096, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(big, nullptr);
  SDL_FillRect(big, nullptr, SDL_MapRGBA(big->format, 40, 160, 80, 255));
  // The memory stream cannot grow, so the buffer is sized up front; one flat colour compresses
  // well within 8 MiB.
  std::vector<char> buffer(8 << 20);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  ASSERT_EQ(IMG_SaveJPG_RW(big, out, 0, 90), 0) << IMG_GetError();
  // The write position is the encoded length, and has to be read before the stream is closed.
  const std::string bytes(buffer.data(), static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(big);

  LogCapture log;
  std::shared_ptr<Pending<TexturePtr>> later = Pictures::FromDownloadLater(bytes, "big.jpg");
  EXPECT_FALSE(later->IsDone()) << "decoded on the caller's thread";
  int frames = 0;
  // The pause gives the worker time, and the cap makes a decode that never finishes fail the test
  // instead of hanging it.
  for (; frames < 10000 && !later->IsDone(); ++frames) {
    engine->Frame(1 / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(frames, 0);
  ASSERT_TRUE(later->IsDone());
  TexturePtr t = later->Take();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 4096);
  EXPECT_EQ(t->height(), 4096);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SdlPictures, APictureMadeABandOfRowsAtATimeIsTheSameAsOneMadeAtOnce) {
  Open(64, 64);
  for (const char* name : {"two-halves.png", "green.jpg"}) {
    SCOPED_TRACE(name);
    auto bytes = Files::ReadAll(kPictures + name);
    ASSERT_TRUE(bytes);
    auto whole = std::dynamic_pointer_cast<sdl::SdlTexture>(renderer->DecodePicture(*bytes, name));
    auto later = renderer->DecodePictureLater(*bytes, name);
    // No frames run in this test, so without this wait IsDone could still be false.
    renderer->WaitForDecodes();  // what a stepped run does before each frame
    ASSERT_TRUE(later->IsDone());
    int parts = 0;
    for (bool ready = false; !ready && parts < 100; ++parts) {
      // The budget counts pixels and Prepare takes off what it used, so zero or less afterwards
      // means the whole band was spent.
      std::int64_t budget = 2 * whole->width();  // two rows
      ready = later->Prepare(budget);
      EXPECT_LE(budget, 0);
    }
    // The loop counts the call that reports ready too: 16 rows at two a call make 8 parts.
    EXPECT_EQ(parts, (whole->height() + 1) / 2);
    auto banded = std::dynamic_pointer_cast<sdl::SdlTexture>(later->Take());
    ASSERT_TRUE(whole && banded);
    EXPECT_EQ(banded->opaque(), whole->opaque());
    ASSERT_EQ(banded->height(), whole->height());
    // Rows are compared one by one, each surface with its own pitch, since the bytes past width x
    // 4 are padding.
    for (int y = 0; y < whole->height(); ++y)
      ASSERT_EQ(
          std::memcmp(
              static_cast<const char*>(banded->pixels()->pixels) + y * banded->pixels()->pitch,
              static_cast<const char*>(whole->pixels()->pixels) + y * whole->pixels()->pitch,
              std::size_t(whole->width()) * 4),
          0)
          << "row " << y;
  }
}

TEST_F(SdlPictures, TextIsMeasuredAndDrawnWithTheFoundFont) {
  Open(640, 360);
  auto& fonts = static_cast<sdl::SdlFontEngine&>(renderer->fonts());
  ASSERT_TRUE(fonts.ready()) << "no DejaVu font on this machine";
  float one = fonts.Width(40, false, "Castellà");
  float two = fonts.Width(40, false, "Castellà Castellà");
  EXPECT_GT(one, 100);
  // The space between the words makes it more than double.
  EXPECT_GT(two, 2 * one);
  EXPECT_GT(fonts.Width(40, true, "Castellà"), one);  // bold is wider
  for (const char* s : {"àèéíòóúç", "l·l", "∞"}) {
    TexturePtr line = fonts.Line(40, false, s);
    ASSERT_NE(line, nullptr) << s;
    EXPECT_GT(line->width(), 10) << s;
  }

  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  Text& t = WidgetFactory::MakeText(canvas.gameObject(), "label", "Hola", 40);
  // Five units more than two words need: a third word has to wrap, while the shorter "Hola,
  // Castellà" stays on one line.
  t.rectTransform().SetAnchor({0.5f, 0.5f}).SetSizeDelta({two + 5, 400});
  float hola = t.renderedWidth();
  // Assigning the text is enough; the next measurement must already reflect it, with no frame in
  // between.
  t.text = "Hola, Castellà";
  EXPECT_GT(t.renderedWidth(), hola);
  EXPECT_EQ(t.Layout().lines.size(), 1u);
  t.text = "Castellà Castellà Castellà";
  EXPECT_EQ(t.Layout().lines.size(), 2u);
  // The widest line counts, here the first with its two words; the space at the break adds
  // nothing.
  EXPECT_NEAR(t.renderedWidth(), two, 1e-3);
  EXPECT_NEAR(t.renderedHeight(), 2 * fonts.LineHeight(40, false), 1e-3);
}

}  // namespace
}  // namespace camins::test
