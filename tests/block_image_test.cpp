// Block image capture and put, in the BASIC GET layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/block_image.h"
#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

// Tests how rectangles of the screen are captured into byte buffers and put back. A small helper
// joins an adapter state with the graphics services that draw on it, so a test can act through the
// services and look at the raw pixels. One group of tests runs once for every graphics mode in a
// table of layout facts and covers sizes, round trips, refusals and the pen position. The other
// group fixes exact bytes for chosen pixels. Random pictures come from fixed seeds, so two screens
// given the same seed and mode are equal.
class GfxBlockScreen {
 public:
  explicit GfxBlockScreen(int mode) : gfx(adapter) { gfx.SetMode(mode); }
  void Scribble(unsigned seed) {
    // Writes the pixels directly and not through gfx, so the pen stays where it was. The mode must
    // be set first, as it gives the highest attribute.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, adapter.geometry.maxAttribute);
    for (auto& p : adapter.pixels) p = static_cast<std::uint8_t>(value(random));
  }
  int At(int x, int y) const {
    // The caller must keep x and y on the screen; nothing is checked here.
    return adapter.pixels[static_cast<std::size_t>(y * gfx.Width() + x)];
  }
  // Takes y before x, unlike At.
  std::vector<std::uint8_t> Row(int y, int x, int count) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(At(x + i, y)));
    return bytes;
  }
  // Declared before gfx because members are built in this order and gfx is constructed from it.
  AdapterState adapter;
  GraphicsServices gfx;
};

// Reads a header word, low byte first, with its sign: bytes FF FF give -1.
int Word(const BlockImage& image, std::size_t at) {
  return static_cast<std::int16_t>(image.bytes[at] | (image.bytes[at + 1] << 8));
}

// The reverse of Word, also for negative values: -32 is stored as E0 FF.
void SetWord(BlockImage& image, std::size_t at, int value) {
  image.bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  image.bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

struct ModeFacts {
  int mode;
  int bitsPerPixel;  // per plane: header word 0 is width times this
  int planes;
  // Buffer size in cells of 8 bytes: 2048 cells are 16384 bytes, enough for a whole mode 1 screen
  // of 4 + 80 * 200 = 16004.
  std::size_t imageCells;
};

// GoogleTest calls this to print the parameter of a failing test in place of its raw bytes.
void PrintTo(const ModeFacts& c, std::ostream* out) {
  *out << "mode " << c.mode;
}

const ModeFacts kModes[] = {{1, 2, 1, 2048}, {2, 1, 1, 2048},  {7, 1, 4, 4096},
                            {8, 1, 4, 8192}, {9, 1, 4, 16384}, {13, 8, 1, 8192}};

// GoogleTest allows only letters, digits and underscores in these names, so the mode is joined on
// without a space.
std::string ModeName(const ::testing::TestParamInfo<ModeFacts>& p) {
  return "Mode" + std::to_string(p.param.mode);
}

// Has no members: each test builds its own screen for the mode it is given.
class GfxBlockModeTest : public ::testing::TestWithParam<ModeFacts> {};

TEST_P(GfxBlockModeTest, HeaderAndSizeFollowTheLayout) {
  const ModeFacts& m = GetParam();
  GfxBlockScreen s(m.mode);
  // The widths lie on both sides of a byte boundary, where rounding a row up to whole bytes
  // matters.
  for (int width : {1, 3, 7, 8, 9, 17, 100}) {
    BlockImage image(200);
    // The corners are given right before left and bottom before top, so Capture has to sort them.
    // Rows 7 to 9 make a height of 3.
    s.gfx.Capture(5 + width - 1, 9, 5, 7, image);
    EXPECT_EQ(Word(image, 0), width * m.bitsPerPixel);
    EXPECT_EQ(Word(image, 2), 3);
    const std::optional<BlockExtent> extent = BlockImageExtent(image.bytes, s.adapter.geometry);
    ASSERT_TRUE(extent.has_value()) << width;
    EXPECT_EQ(extent->width, width);
    EXPECT_EQ(extent->height, 3);
    // Each row of a plane is filled up to whole bytes. In mode 1 a width of 9 is 18 bits, so 3
    // bytes a row and 4 + 3 * 3 = 13 bytes for the block.
    const std::size_t planeRow = (static_cast<std::size_t>(width) * m.bitsPerPixel + 7) / 8;
    EXPECT_EQ(BlockImageBytes(m.mode, width, 3), 4 + planeRow * m.planes * 3) << width;
  }
}

TEST_P(GfxBlockModeTest, WholeScreenFitsTheModesBuffer) {
  const ModeFacts& m = GetParam();
  GfxBlockScreen s(m.mode);
  s.Scribble(1);
  const auto picture = s.adapter.pixels;
  EXPECT_LE(BlockImageBytes(m.mode, s.gfx.Width(), s.gfx.Height()), m.imageCells * 8);
  BlockImage image(m.imageCells);
  s.gfx.Capture(0, 0, s.gfx.Width() - 1, s.gfx.Height() - 1, image);
  // Clears the screen, so that the put has to bring back every pixel that is not 0.
  s.gfx.Line(0, 0, s.gfx.Width() - 1, s.gfx.Height() - 1, 0, LineKind::kFilledBox);
  s.gfx.Put(0, 0, image, PutAction::kReplace);
  EXPECT_EQ(s.adapter.pixels, picture);
}

TEST_P(GfxBlockModeTest, ReplacePutShowsTheImageExactly) {
  const ModeFacts& m = GetParam();
  for (int width : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 33, 64}) {
    GfxBlockScreen s(m.mode);
    s.Scribble(static_cast<unsigned>(width));
    const auto picture = s.adapter.pixels;
    BlockImage image(m.imageCells);
    // Column 11 starts inside a byte of the packed modes and column 200 on a byte boundary, so a
    // put cannot pass by copying screen bytes unshifted.
    s.gfx.Capture(11, 13, 11 + width - 1, 13 + 4, image);
    // A different background shows whether the put really replaces the pixels below it.
    s.Scribble(99);
    s.gfx.Put(200, 150, image, PutAction::kReplace);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(s.At(200 + x, 150 + y),
                  picture[static_cast<std::size_t>((13 + y) * s.gfx.Width() + 11 + x)])
            << "width " << width << " at " << x << "," << y;
      }
    }
    // Nothing beside the image changed.
    GfxBlockScreen fresh(m.mode);
    // The same seed gives the background as it was before the put, to compare the columns left and
    // right of the image.
    fresh.Scribble(99);
    for (int y = 150; y < 155; ++y) {
      ASSERT_EQ(s.At(199, y), fresh.At(199, y));
      ASSERT_EQ(s.At(200 + width, y), fresh.At(200 + width, y));
    }
  }
}

TEST_P(GfxBlockModeTest, TwoXorPutsRestoreTheScreen) {
  const ModeFacts& m = GetParam();
  GfxBlockScreen s(m.mode);
  s.Scribble(5);
  BlockImage image(m.imageCells);
  s.gfx.Capture(0, 0, 20, 10, image);
  s.Scribble(6);
  const auto picture = s.adapter.pixels;
  s.gfx.Put(30, 40, image, PutAction::kXor);
  // Makes sure the first put did change something; otherwise the comparison after the second would
  // prove nothing.
  EXPECT_NE(s.adapter.pixels, picture);
  s.gfx.Put(30, 40, image, PutAction::kXor);
  EXPECT_EQ(s.adapter.pixels, picture);
}

TEST_P(GfxBlockModeTest, DamagedBlocksAreRefusedAndChangeNothing) {
  const ModeFacts& m = GetParam();
  GfxBlockScreen s(m.mode);
  s.Scribble(3);
  BlockImage good(m.imageCells);
  s.gfx.Capture(0, 0, 15, 7, good);  // 16 x 8
  s.Scribble(4);
  const auto picture = s.adapter.pixels;
  const int w = s.gfx.Width();
  const int h = s.gfx.Height();

  std::vector<std::pair<std::string, BlockImage>> damaged;
  // Each damaged block starts as a copy of the good one and differs from it only in the two header
  // words.
  auto withWords = [&](const std::string& what, int word0, int word1) {
    BlockImage image = good;
    SetWord(image, 0, word0);
    SetWord(image, 2, word1);
    damaged.push_back({what, image});
  };
  withWords("zero width", 0, 8);
  withWords("negative width", -16 * m.bitsPerPixel, 8);
  withWords("zero height", 16 * m.bitsPerPixel, 0);
  withWords("negative height", 16 * m.bitsPerPixel, -1);
  // 33 bits in mode 1 are no whole number of 2-bit pixels. With one bit per pixel every width is
  // whole, so the case is left out there.
  if (m.bitsPerPixel > 1) withWords("width not whole pixels", 16 * m.bitsPerPixel + 1, 8);
  // Even in mode 2, with 2 bytes a row, 32767 rows need 65534 bytes, far more than the buffer's
  // 16384.
  withWords("more rows than the buffer", 16 * m.bitsPerPixel, 32767);
  BlockImage tiny(1);  // 8 bytes: the header claims far more
  std::copy(good.bytes.begin(), good.bytes.begin() + 8, tiny.bytes.begin());
  damaged.push_back({"buffer too small", tiny});
  damaged.push_back({"no header", BlockImage()});

  for (const auto& [what, image] : damaged) {
    EXPECT_EQ(ErrorOf([&] { s.gfx.Put(0, 0, image, PutAction::kReplace); }), 5) << what;
    EXPECT_EQ(ErrorOf([&] { s.gfx.Put(0, 0, image, PutAction::kXor); }), 5) << what;
  }
  // The good block is 16 x 8, so at x = w - 15 its last column would be w, one past the edge. The
  // largest int checks that the test for the edge does not overflow when the width is added.
  for (auto [x, y] : {std::pair{-1, 0},
                      {0, -1},
                      {w - 15, 0},
                      {0, h - 7},
                      {w, h},
                      {2147483647, 0},
                      {0, 2147483647}}) {
    EXPECT_EQ(ErrorOf([&] { s.gfx.Put(x, y, good, PutAction::kReplace); }), 5) << x << "," << y;
  }
  // One comparison after all the refusals: none of them may have drawn even a part of the block.
  EXPECT_EQ(s.adapter.pixels, picture);
  s.gfx.Put(w - 16, h - 8, good, PutAction::kReplace);  // just fits
}

TEST_P(GfxBlockModeTest, CaptureNeedsTheScreenAndRoomInTheBuffer) {
  const ModeFacts& m = GetParam();
  GfxBlockScreen s(m.mode);
  const int w = s.gfx.Width();
  BlockImage image(m.imageCells);
  const auto untouched = image.bytes;
  // One coordinate at a time lies just outside: -1, or the width or height itself, as the last
  // valid one is one less.
  for (auto [x1, y1, x2, y2] :
       {std::tuple{-1, 0, 5, 5}, {0, -1, 5, 5}, {0, 0, w, 5}, {0, 0, 5, s.gfx.Height()}}) {
    EXPECT_EQ(ErrorOf([&] { s.gfx.Capture(x1, y1, x2, y2, image); }), 5);
  }
  BlockImage small(1);
  EXPECT_EQ(ErrorOf([&] { s.gfx.Capture(0, 0, 40, 40, small); }), 5);
  // This buffer was large enough, so only the corners were wrong, and a refused capture must not
  // have written its header either.
  EXPECT_EQ(image.bytes, untouched);
  // Rounded up to whole cells: in mode 2 a 41 x 41 block takes 4 + 6 * 41 = 250 bytes, so 32
  // cells.
  BlockImage exact((BlockImageBytes(m.mode, 41, 41) + 7) / 8);
  s.gfx.Capture(0, 0, 40, 40, exact);
}

TEST_P(GfxBlockModeTest, CaptureAndPutMoveThePenWhenTheySucceed) {
  const ModeFacts& m = GetParam();
  GfxBlockScreen s(m.mode);
  BlockImage image(m.imageCells);
  s.gfx.Capture(30, 25, 10, 5, image);  // the second corner as given, not sorted
  EXPECT_EQ(s.adapter.penX, 10);
  EXPECT_EQ(s.adapter.penY, 5);
  s.gfx.Put(40, 50, image, PutAction::kXor);
  EXPECT_EQ(s.adapter.penX, 40);
  EXPECT_EQ(s.adapter.penY, 50);
  // Refused calls must leave the pen at the last successful put. The image is 21 pixels wide, so
  // it cannot start in the last column.
  EXPECT_EQ(ErrorOf([&] { s.gfx.Capture(0, 0, s.gfx.Width(), 3, image); }), 5);
  EXPECT_EQ(ErrorOf([&] { s.gfx.Put(s.gfx.Width() - 1, 0, image, PutAction::kReplace); }), 5);
  EXPECT_EQ(s.adapter.penX, 40);
  EXPECT_EQ(s.adapter.penY, 50);
}

// The undo snapshot's copy of the screen holds what a whole-screen capture holds and
// comes back as its put does, pen and all.
TEST_P(GfxBlockModeTest, AScreenCopyIsAWholeScreenCaptureAndPut) {
  const ModeFacts& m = GetParam();
  GfxBlockScreen copied(m.mode);
  GfxBlockScreen captured(m.mode);
  // Both screens start equal and get the same changes, so any later difference comes from the two
  // ways of saving and restoring.
  copied.Scribble(7);
  captured.Scribble(7);
  std::vector<std::uint8_t> snapshot;
  BlockImage image(m.imageCells);
  copied.gfx.CopyScreen(snapshot);
  captured.gfx.Capture(0, 0, captured.gfx.Width() - 1, captured.gfx.Height() - 1, image);
  EXPECT_EQ(copied.adapter.penX, captured.adapter.penX);
  EXPECT_EQ(copied.adapter.penY, captured.adapter.penY);

  copied.Scribble(8);
  captured.Scribble(8);
  copied.gfx.SetPixel(3, 4, 1);  // and a last change: the pen moves there
  captured.gfx.SetPixel(3, 4, 1);
  const std::uint64_t before = copied.adapter.frameSerial;
  copied.gfx.RestoreScreen(snapshot);
  captured.gfx.Put(0, 0, image, PutAction::kReplace);
  EXPECT_EQ(copied.adapter.pixels, captured.adapter.pixels);
  EXPECT_EQ(copied.adapter.penX, captured.adapter.penX);
  EXPECT_EQ(copied.adapter.penY, captured.adapter.penY);
  EXPECT_NE(copied.adapter.frameSerial, before);  // a change the window must show

  const std::uint64_t unchanged = copied.adapter.frameSerial;
  copied.gfx.RestoreScreen(snapshot);  // the same screen again: no change to show
  EXPECT_EQ(copied.adapter.frameSerial, unchanged);
  // A snapshot of the wrong size, here one byte short, is refused.
  snapshot.pop_back();
  EXPECT_EQ(ErrorOf([&] { copied.gfx.RestoreScreen(snapshot); }), 5);
}

// Runs each of the mode tests once for every entry of the table, with the mode in the test's name.
INSTANTIATE_TEST_SUITE_P(AllGraphicsModes, GfxBlockModeTest, ::testing::ValuesIn(kModes), ModeName);

// Byte layouts measured on the BASIC interpreter.
TEST(GfxBlockLayout, Mode1PacksTwoBitsPerPixelFromTheLeft) {
  GfxBlockScreen s(1);
  // The first four pixels are 01 10 11 00, which is 0x6C. The fifth starts a new byte as 11 in the
  // top bits, 0xC0. The second row begins on a byte of its own.
  const int row[] = {1, 2, 3, 0, 3};
  for (int i = 0; i < 5; ++i) s.gfx.SetPixel(i, 0, row[i]);
  s.gfx.SetPixel(0, 1, 3);
  BlockImage image(4);
  s.gfx.Capture(0, 0, 4, 1, image);
  EXPECT_EQ(Word(image, 0), 10);
  EXPECT_EQ(Word(image, 2), 2);
  EXPECT_EQ(image.bytes[4], 0x6C);
  EXPECT_EQ(image.bytes[5], 0xC0);
  EXPECT_EQ(image.bytes[6], 0xC0);
  EXPECT_EQ(image.bytes[7], 0x00);
}

TEST(GfxBlockLayout, Mode2PacksOneBitPerPixelFromTheLeft) {
  GfxBlockScreen s(2);
  s.gfx.SetPixel(0, 0, 1);
  // Pixel 9 is the second pixel of the second byte, so its bit is 0x40.
  s.gfx.SetPixel(9, 0, 1);
  BlockImage image(1);
  s.gfx.Capture(0, 0, 9, 0, image);
  EXPECT_EQ(Word(image, 0), 10);
  EXPECT_EQ(image.bytes[4], 0x80);
  EXPECT_EQ(image.bytes[5], 0x40);
}

TEST(GfxBlockLayout, PlanarModesStorePlaneRowsInOrder) {
  for (int mode : {7, 8, 9}) {
    GfxBlockScreen s(mode);
    // The first four pixels set one plane each and the last sets all of them. Every plane row
    // takes 2 bytes: plane 0 has pixels 0 and 9, so 0x80 0x40, and plane 3 has pixels 3 and 9, so
    // 0x10 0x40.
    const int row[] = {1, 2, 4, 8, 0, 0, 0, 0, 0, 15};
    for (int i = 0; i < 10; ++i) s.gfx.SetPixel(i, 0, row[i]);
    BlockImage image(2);
    s.gfx.Capture(0, 0, 9, 0, image);
    EXPECT_EQ(Word(image, 0), 10);
    const std::vector<std::uint8_t> planes(image.bytes.begin() + 4, image.bytes.begin() + 12);
    EXPECT_EQ(planes, (std::vector<std::uint8_t>{0x80, 0x40, 0x40, 0x40, 0x20, 0x40, 0x10, 0x40}))
        << mode;
  }
}

TEST(GfxBlockLayout, Mode13StoresOneBytePerPixel) {
  GfxBlockScreen s(13);
  s.Scribble(8);
  BlockImage image(10);
  s.gfx.Capture(3, 4, 12, 5, image);
  // The header counts bits here too: 10 pixels of 8 bits are 80.
  EXPECT_EQ(Word(image, 0), 80);
  EXPECT_EQ(std::vector<std::uint8_t>(image.bytes.begin() + 4, image.bytes.begin() + 14),
            s.Row(4, 3, 10));
  EXPECT_EQ(std::vector<std::uint8_t>(image.bytes.begin() + 14, image.bytes.begin() + 24),
            s.Row(5, 3, 10));
}

TEST(GfxBlockLayout, SizesOfKnownExamples) {
  EXPECT_EQ(BlockImageBytes(13, 16, 16), 260u);
  // 16 pixels are 2 bytes in each of 4 planes, so 8 bytes a row and 4 + 8 * 16 = 132.
  EXPECT_EQ(BlockImageBytes(7, 16, 16), 132u);
  EXPECT_EQ(BlockImageBytes(1, 5, 2), 8u);
  EXPECT_EQ(BlockImageBytes(2, 10, 1), 6u);
  EXPECT_EQ(BlockImageBytes(9, 640, 350), 112004u);
  // A mode without block images, or a width or height below 1, gives 0 and no error.
  EXPECT_EQ(BlockImageBytes(0, 10, 10), 0u);
  EXPECT_EQ(BlockImageBytes(3, 10, 10), 0u);
  EXPECT_EQ(BlockImageBytes(13, 0, 10), 0u);
  EXPECT_EQ(BlockImageBytes(13, 10, -1), 0u);
}

TEST(GfxBlockLayout, TextScreenHasNoBlocks) {
  GfxBlockScreen s(0);
  BlockImage image(100);
  EXPECT_EQ(ErrorOf([&] { s.gfx.Capture(0, 0, 1, 1, image); }), 5);
  EXPECT_EQ(ErrorOf([&] { s.gfx.Put(0, 0, image, PutAction::kXor); }), 5);
}

}  // namespace
}  // namespace vellamor
