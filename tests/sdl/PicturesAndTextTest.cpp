// Pictures decoded by SDL2_image from files and downloaded bytes, and text through SDL2_ttf with
// the DejaVu font found on this machine.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/Pictures.h"
#include "engine/files/Files.h"
#include "engine/ui/WidgetFactory.h"
#include "sdl/HeadlessScreen.h"

namespace camins::test {
namespace {

const std::string kPictures = std::string(CAMINS_FIXTURES_DIR) + "/pictures/";

class SdlPictures : public HeadlessScreen {
 protected:
  // Draws the picture over the whole screen and reads the frame back.
  std::unique_ptr<Picture> Show(const Sprite& sprite, const std::string& name) {
    Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
    graphics->emptyColor = Color::Black();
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
  EXPECT_TRUE(Close(shot->At(40, 80), {220, 40, 40, 255}));
  EXPECT_TRUE(Close(shot->At(280, 80), {20, 30, 110, 255}, 8));  // half see-through over black

  auto bytes = Files::ReadAll(kPictures + "green.jpg");
  ASSERT_TRUE(bytes);
  TexturePtr jpg = Pictures::FromDownload(*bytes, "http://127.0.0.1/green.jpg");
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(jpg->width(), 32);
  auto shot2 = Show(Sprite::Whole(jpg), "jpg.png");
  EXPECT_TRUE(Close(shot2->At(160, 80), {40, 160, 80, 255}, 10));
}

TEST_F(SdlPictures, BrokenOrOversizedDownloadsGiveALogLineAndNoPicture) {
  Open(64, 64);
  auto png = Files::ReadAll(kPictures + "two-halves.png");
  ASSERT_TRUE(png);
  // The same file claiming to be 5000 pixels wide is refused before it is decoded.
  std::string huge = *png;
  huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = char(0x88);
  std::string cut = png->substr(0, 40);
  LogCapture log;
  EXPECT_EQ(Pictures::FromDownload(huge, "huge.png"), nullptr);
  EXPECT_EQ(Pictures::FromDownload(cut, "cut.png"), nullptr);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(log.Errors()[0], "picture huge.png: 5000x16 is larger than 4096x4096; refused");
  EXPECT_EQ(log.Errors()[1].rfind("picture cut.png: ", 0), 0u) << log.Errors()[1];
}

TEST_F(SdlPictures, TextIsMeasuredAndDrawnWithTheFoundFont) {
  Open(640, 360);
  auto& fonts = static_cast<sdl::SdlFontEngine&>(renderer->fonts());
  ASSERT_TRUE(fonts.ready()) << "no DejaVu font on this machine";
  float one = fonts.Width(40, false, "Castellà");
  float two = fonts.Width(40, false, "Castellà Castellà");
  EXPECT_GT(one, 100);
  EXPECT_GT(two, 2 * one);
  EXPECT_GT(fonts.Width(40, true, "Castellà"), one);  // bold is wider
  for (const char* s : {"àèéíòóúç", "l·l", "∞"}) {
    TexturePtr line = fonts.Line(40, false, s);
    ASSERT_NE(line, nullptr) << s;
    EXPECT_GT(line->width(), 10) << s;
  }

  Canvas& canvas = WidgetFactory::MakeCanvas("HUD");
  Text& t = WidgetFactory::MakeText(canvas.gameObject(), "label", "Hola", 40);
  t.rectTransform().SetAnchor({0.5f, 0.5f}).SetSizeDelta({two + 5, 400});
  float hola = t.renderedWidth();
  t.text = "Hola, Castellà";
  EXPECT_GT(t.renderedWidth(), hola);
  EXPECT_EQ(t.Layout().lines.size(), 1u);
  t.text = "Castellà Castellà Castellà";
  EXPECT_EQ(t.Layout().lines.size(), 2u);
  EXPECT_NEAR(t.renderedWidth(), two, 1e-3);
  EXPECT_NEAR(t.renderedHeight(), 2 * fonts.LineHeight(40, false), 1e-3);
}

}  // namespace
}  // namespace camins::test
