// Picture headers and the cap on downloaded pictures: a picture larger than 4096 × 4096 is
// refused from its header, before anything is decoded, and readers never trust what they read.
#include <gtest/gtest.h>

#include "engine/DrawingFixture.h"
#include "engine/base/Log.h"
#include "engine/drawing/Pictures.h"
#include "engine/formats/ImageHeader.h"
#include "support/PngHeader.h"

namespace camins::test {
namespace {

// SOI, an APP0 segment, then a baseline frame header.
std::string Jpeg(unsigned w, unsigned h, char frame = '\xC0') {
  std::string app0 = std::string("\xFF\xE0\x00\x10JFIF\0", 9) + std::string(9, '\0');
  std::string sof = std::string("\xFF", 1) + frame + std::string("\x00\x11\x08", 3) + char(h >> 8) +
                    char(h) + char(w >> 8) + char(w) + std::string(10, '\x01');
  return std::string("\xFF\xD8", 2) + app0 + sof;
}

TEST(ImageHeader, ReadsTheSizeOfPngAndJpegPictures) {
  struct Case {
    std::string bytes;
    bool ok;
    int w, h;
  } cases[] = {
      {PngHeader(640, 480), true, 640, 480},
      {Jpeg(1024, 768), true, 1024, 768},
      {Jpeg(300, 200, '\xC2'), true, 300, 200},  // progressive
      {PngHeader(0, 10), false, 0, 0},
      {PngHeader(640, 480).substr(0, 20), false, 0, 0},
      {Jpeg(0, 0), false, 0, 0},
      {"GIF89a....", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    auto h = ImageHeader::Read(c.bytes);
    ASSERT_EQ(h.has_value(), c.ok) << c.bytes.size();
    if (c.ok) {
      EXPECT_EQ(h->width, c.w);
      EXPECT_EQ(h->height, c.h);
    }
  }
  // Every cut of a header reads as nothing or as the right size, never out of bounds.
  std::string j = Jpeg(1024, 768);
  for (std::size_t n = 0; n < j.size(); ++n) {
    auto h = ImageHeader::Read(j.substr(0, n));
    if (h) {
      EXPECT_EQ(h->width, 1024);
    }
  }
  std::string lying = j;
  lying[5] = '\x7f';  // APP0 length far past the end
  EXPECT_FALSE(ImageHeader::Read(lying).has_value());
}

class Downloads : public DrawingTest {};

TEST_F(Downloads, APictureLargerThan4096IsRefusedBeforeDecoding) {
  LogCapture log;
  EXPECT_EQ(Pictures::FromDownload(PngHeader(5000, 100), "http://x/big.png"), nullptr);
  EXPECT_EQ(Pictures::FromDownload(Jpeg(100, 4097), "http://x/tall.jpg"), nullptr);
  EXPECT_EQ(Pictures::FromDownload("<html>", "http://x/page"), nullptr);
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{
                "picture http://x/big.png: 5000x100 is larger than 4096x4096; refused",
                "picture http://x/tall.jpg: 100x4097 is larger than 4096x4096; refused",
                "picture http://x/page: not a PNG or JPEG picture"}));
  // With its header's check sum (unread here) and an end chunk: a whole picture.
  const std::string end = Be32(0) + "IEND" + Be32(0xAE426082);
  TexturePtr ok = Pictures::FromDownload(PngHeader(4096, 4096) + Be32(0) + end, "http://x/ok.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->width(), 4096);
}

// The PNG decoder never returns from a chunk that runs past the end of the bytes in memory.
TEST_F(Downloads, APngCutOffOrWithAChunkPastItsEndIsRefused) {
  const std::string header = PngHeader(16, 16) + Be32(0);
  for (const std::string& bytes : {header, header + Be32(0x8506) + "bKGD" + std::string(40, '\xff'),
                                   header + Be32(0xFFFFFFF0u) + "IDAT" + std::string(8, 'x')}) {
    LogCapture log;
    EXPECT_EQ(Pictures::FromDownload(bytes, "http://x/cut.png"), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"picture http://x/cut.png: a PNG picture cut "
                                                     "off or with chunks past its end"});
  }
}

TEST_F(Downloads, AMissingPackagedPictureIsALogLineAndAnEmptySprite) {
  LogCapture log;
  Sprite s = Pictures::Load("pictures/not-there.png");
  EXPECT_FALSE(s);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"picture pictures/not-there.png: cannot be read"});
}

// Screens repeat their rings and icons: one decoded copy serves them all while any holds it.
TEST_F(Downloads, APackagedPictureIsDecodedOnceWhileItIsHeld) {
  TexturePtr a = Pictures::LoadTexture("pictures/cercle.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Pictures::LoadTexture("pictures/cercle.png"), a);
  EXPECT_NE(Pictures::LoadTexture("pictures/icona-juga.png"), a);
  std::weak_ptr<Texture> gone = a;
  a.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_NE(Pictures::LoadTexture("pictures/cercle.png"), nullptr);
}

}  // namespace
}  // namespace camins::test
