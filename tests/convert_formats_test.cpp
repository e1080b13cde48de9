// The converter's reading of other programs' pictures: JPEG, GIF, BMP, PCX, IFF ILBM
// and PBM, TGA, WebP and TIFF, made at test time by ImageMagick (IFF, which it cannot
// write, and a 16-colour planar PCX field by field), read to the same pixels as the
// PNG they came from, converted into every mode; indexed pictures keep their indices
// and palette; huge headers refused before decoding; damaged and cut files refused
// with one line that names the kind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "convert/convert_error.h"
#include "convert/picture_reading.h"
#include "platform/dac_value.h"
#include "platform/png_file.h"
#include "tests/convert_fixture.h"
#include "tests/editor_fixture.h"
#include "tests/picture_files.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::Bytes;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

bool HaveImageMagick() {
  static const bool have = support::ShellStatus("convert -version >/dev/null 2>&1") == 0;
  return have;
}

#define REQUIRE_IMAGEMAGICK() \
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed"

// ImageMagick's convert from one file to another, with options between.
void Magick(const fs::path& from, const std::string& options, const std::string& to) {
  const std::string command =
      "convert '" + from.string() + "' " + options + " '" + to + "' 2>/dev/null";
  ASSERT_EQ(support::ShellStatus(command), 0) << command;
}

std::string Reason(const Bytes& bytes, std::optional<PictureFormat> named = {}) {
  try {
    DecodePicture(bytes, named);
  } catch (const ConvertError& e) {
    return e.what();
  }
  return "accepted";
}

// --- Pictures of many colours -----------------------------------------------------

struct TrueColourKind {
  const char* file;     // ImageMagick picks the format by the extension or the prefix
  const char* options;  // how ImageMagick writes it
  bool lossless;
};

const TrueColourKind kTrueColourKinds[] = {
    {"photo.jpg", "-quality 95", false},
    {"photo.bmp", "-type TrueColor", true},
    {"BMP3:photo3.bmp", "-type TrueColor", true},
    {"photo.pcx", "-type TrueColor", true},
    {"photo.tga", "-type TrueColor -orient TopLeft", true},
    {"photo-rle.tga", "-type TrueColor -compress RLE -orient TopLeft", true},
    {"photo.tif", "-type TrueColor -depth 8", true},
    {"photo-lzw.tif", "-type TrueColor -depth 8 -compress LZW", true},
    {"photo.webp", "-define webp:lossless=true", true},
    {"photo-lossy.webp", "-quality 95", false},
};

std::string FileName(const char* file) {
  const std::string name(file);
  return name.substr(name.find(':') + 1);
}

// Where ImageMagick writes file in dir: "BMP3:dir/x.bmp" for "BMP3:x.bmp".
std::string MagickTarget(const TempFolder& dir, const char* file) {
  const std::string name(file);
  const std::size_t colon = name.find(':');
  const std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon + 1);
  return prefix + (dir / FileName(file)).string();
}

class TrueColourPicture : public ::testing::TestWithParam<TrueColourKind> {};

// Read to the pixels of the PNG it was made from (near them for the lossy kinds), and
// converted into every mode as that PNG is: a picture of the mode's size.
TEST_P(TrueColourPicture, ReadsAsThePngItCameFromAndConvertsIntoEveryMode) {
  REQUIRE_IMAGEMAGICK();
  TempFolder dir;
  const RgbImage source = support::PhotoLikeImage(100, 70);
  WriteRgbPng(dir / "source.png", source.width, source.height, source.pixels);
  Magick(dir / "source.png", GetParam().options, MagickTarget(dir, GetParam().file));
  const Bytes bytes = ReadBytes(dir / FileName(GetParam().file));

  const PngImage read = DecodePicture(bytes);
  ASSERT_EQ(read.image.width, source.width);
  ASSERT_EQ(read.image.height, source.height);
  EXPECT_FALSE(read.Indexed());
  if (GetParam().lossless) {
    EXPECT_EQ(read.image.pixels, source.pixels);
  } else {
    EXPECT_LT(support::MeanColourError(read.image, source), 3.0);
  }

  for (const ModeTableRow& mode : ModeTable()) {
    const ScreenPicture picture = ConvertImage(read, mode, Dithering::kNone, Fitting::kFit);
    const Bytes file = EncodePicture(picture);
    EXPECT_EQ(file.size(), ScreenFileSize(mode)) << mode.digit;
    const ScreenPicture back = ReadScreenPicture(file);
    EXPECT_EQ(back.mode, &mode);
    EXPECT_EQ(back.attributes.size(), static_cast<std::size_t>(mode.width) * mode.height);
    if (GetParam().lossless) {
      const ScreenPicture fromPng =
          ConvertImage(support::AsPng(source), mode, Dithering::kNone, Fitting::kFit);
      EXPECT_EQ(picture.attributes, fromPng.attributes) << mode.digit;
      EXPECT_EQ(picture.tables.paletteValues, fromPng.tables.paletteValues) << mode.digit;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrueColourPicture, ::testing::ValuesIn(kTrueColourKinds),
                         [](const auto& testInfo) {
                           std::string name = FileName(testInfo.param.file);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// --- Indexed pictures -------------------------------------------------------------

// An indexed picture of the mode's size that uses every attribute of the mode, in
// colours the mode shows exactly: the standard colours, or for the 256-colour mode
// 256 distinct colours of the adapter's six bits.
struct IndexedSource {
  const ModeTableRow* mode = nullptr;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint32_t> pixels;
};

IndexedSource SourceFor(const ModeTableRow& mode) {
  IndexedSource source;
  source.mode = &mode;
  ColourTables tables = support::StartTables(mode);
  if (mode.HasColourTables()) {
    for (std::size_t i = 0; i < 256; ++i) {
      const Rgb6 c = {static_cast<std::uint8_t>(i % 64),
                      static_cast<std::uint8_t>(i / 64 * 16 + i % 7),
                      static_cast<std::uint8_t>(i * 5 % 64)};
      tables.rgbValues[i] = c;
      tables.paletteValues[i] = PackDacValue(c[0], c[1], c[2]);
    }
  } else if (mode.digit == 1) {
    tables.paletteValues = {1, 12, 14, 15};  // blue, light red, yellow, white
  }
  source.palette = ShownColours(mode, tables);
  source.indices = support::EveryColourPicture(mode);
  for (const std::uint8_t i : source.indices) source.pixels.push_back(source.palette[i]);
  return source;
}

struct IndexedKind {
  const char* name;
  // ImageMagick's options and file, or empty for a file written field by field.
  const char* options;
  const char* file;
};

const IndexedKind kIndexedKinds[] = {
    {"gif", "-type Palette", "picture.gif"},
    {"bmp", "-type Palette", "BMP3:picture.bmp"},
    {"pcx", "-type Palette", "picture.pcx"},
    {"tga", "-type Palette -orient TopLeft", "picture.tga"},
    {"ilbm", "", ""},
    {"ilbm_packed", "", ""},
    {"pbm", "", ""},
    {"pbm_packed", "", ""},
    {"pcx_planes", "", ""},
    {"bmp_own", "", ""},
    {"gif_own", "", ""},
};

Bytes OwnFile(const std::string& name, const IndexedSource& s) {
  const int w = s.mode->width;
  const int h = s.mode->height;
  if (name == "ilbm") return support::IffFile(w, h, s.palette, s.indices, false, false);
  if (name == "ilbm_packed") return support::IffFile(w, h, s.palette, s.indices, false, true);
  if (name == "pbm") return support::IffFile(w, h, s.palette, s.indices, true, false);
  if (name == "pbm_packed") return support::IffFile(w, h, s.palette, s.indices, true, true);
  if (name == "pcx_planes") return support::PcxFile(w, h, s.palette, s.indices);
  if (name == "bmp_own") return support::BmpFile(w, h, s.palette, s.indices);
  return support::GifFile(w, h, s.palette, s.indices);
}

class IndexedPicture : public ::testing::TestWithParam<IndexedKind> {};

// In every mode whose colours the picture's palette holds, the converted picture's
// attributes are the file's indices and its palette shows the file's colours. For
// the files written here the indices are known: they are the source's own.
TEST_P(IndexedPicture, KeepsItsIndicesAndPaletteInEveryMode) {
  const IndexedKind& kind = GetParam();
  const bool own = kind.file[0] == '\0';
  if (!own) REQUIRE_IMAGEMAGICK();
  TempFolder dir;
  for (const ModeTableRow& mode : ModeTable()) {
    if (kind.name == std::string("pcx_planes") && mode.maxColour > 15) continue;
    SCOPED_TRACE("mode " + std::to_string(mode.digit));
    const IndexedSource source = SourceFor(mode);
    Bytes bytes;
    if (own) {
      bytes = OwnFile(kind.name, source);
    } else {
      WriteBytes(dir / "source.png",
                 EncodeIndexedPng(mode.width, mode.height, source.indices, source.palette));
      Magick(dir / "source.png", kind.options, MagickTarget(dir, kind.file));
      bytes = ReadBytes(dir / FileName(kind.file));
    }

    const PngImage read = DecodePicture(bytes);
    ASSERT_TRUE(read.Indexed());
    ASSERT_EQ(read.image.width, mode.width);
    ASSERT_EQ(read.image.height, mode.height);
    EXPECT_EQ(read.image.pixels, source.pixels);
    if (own) {
      EXPECT_EQ(read.indices, source.indices);
      EXPECT_EQ(std::vector<std::uint32_t>(
                    read.palette.begin(),
                    read.palette.begin() +
                        static_cast<long>(std::min(read.palette.size(), source.palette.size()))),
                std::vector<std::uint32_t>(
                    source.palette.begin(),
                    source.palette.begin() +
                        static_cast<long>(std::min(read.palette.size(), source.palette.size()))));
    }

    const ScreenPicture picture =
        ConvertImage(read, mode, Dithering::kErrorDiffusion, Fitting::kExactSize);
    EXPECT_EQ(picture.attributes, read.indices);
    const std::vector<std::uint32_t> shown = ShownColours(mode, picture.tables);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < picture.attributes.size(); ++i) {
      if (shown[picture.attributes[i]] != source.pixels[i]) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(EncodePicture(picture).size(), ScreenFileSize(mode));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, IndexedPicture, ::testing::ValuesIn(kIndexedKinds),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A GIF's colour table is the palette, even where SDL_image gives 256 entries: an
// 8-colour GIF into the 256-colour mode leaves the other attributes as they start.
TEST(IndexedPicture, AGifsPaletteIsItsColourTable) {
  const ModeTableRow& mode = ModeOfDigit(6);
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 8; ++i) palette.push_back(i * 0x200408);
  std::vector<std::uint8_t> indices(320 * 200);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 8);
  const PngImage read = DecodePicture(support::GifFile(320, 200, palette, indices));
  EXPECT_EQ(read.palette, palette);
  const ScreenPicture picture = ConvertImage(read, mode, Dithering::kNone, Fitting::kExactSize);
  EXPECT_EQ(picture.attributes, indices);
}

// --- The kind is the contents' --------------------------------------------------------

TEST(PictureKind, IsToldByTheContentsNotTheName) {
  const IndexedSource source = SourceFor(ModeOfDigit(3));
  const Bytes gif = support::GifFile(320, 200, source.palette, source.indices);
  EXPECT_EQ(SniffPictureFormat(gif, PictureFormat::kPng), PictureFormat::kGif);
  EXPECT_EQ(DecodePicture(gif, PictureFormat::kJpeg).indices, source.indices);
  const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
  EXPECT_EQ(Reason(text, PictureFormat::kPng), "not a PNG file");
  EXPECT_EQ(Reason(text, PictureFormat::kIff), "not an IFF ILBM/PBM file");
  EXPECT_NE(Reason(text).find("not a picture file"), std::string::npos) << Reason(text);
  // A TGA, which has no signature, is taken by its header only when the name allows.
  const Bytes tga = support::TgaFile(4, 2, std::vector<std::uint32_t>(8, 0x123456), false);
  EXPECT_EQ(SniffPictureFormat(tga), PictureFormat::kTga);
  EXPECT_EQ(SniffPictureFormat(tga, PictureFormat::kTga), PictureFormat::kTga);
  EXPECT_EQ(SniffPictureFormat(tga, PictureFormat::kPng), std::nullopt);
  EXPECT_EQ(DecodePicture(tga).image.pixels, std::vector<std::uint32_t>(8, 0x123456));
}

// --- Headers beyond the limits ----------------------------------------------------

Bytes HugeBmp() {
  Bytes b;
  support::PutText(b, "BM");
  support::Put32Little(b, 54);
  support::Put32Little(b, 0);
  support::Put32Little(b, 54);
  support::Put32Little(b, 40);
  support::Put32Little(b, 100000);
  support::Put32Little(b, 100000);
  support::Put16Little(b, 1);
  support::Put16Little(b, 24);
  b.resize(54, 0);
  return b;
}

// A TIFF of one strip of grey bytes whose directory claims 100000 x 100000.
Bytes HugeTiff() {
  Bytes b = {'I', 'I', 42, 0};
  support::Put32Little(b, 8);
  const std::vector<std::array<std::uint32_t, 3>> entries = {
      {256, 4, 100000}, {257, 4, 100000}, {258, 3, 8},      {259, 3, 1}, {262, 3, 1},
      {273, 4, 200},    {277, 3, 1},      {278, 4, 100000}, {279, 4, 1}};
  support::Put16Little(b, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [tag, type, value] : entries) {
    support::Put16Little(b, tag);
    support::Put16Little(b, type);
    support::Put32Little(b, 1);
    support::Put32Little(b, value);
  }
  support::Put32Little(b, 0);
  b.resize(201, 0);
  return b;
}

// A lossless WebP header of 16384 x 16384, the most it can say.
Bytes HugeWebp() {
  Bytes b;
  support::PutText(b, "RIFF");
  support::Put32Little(b, 4 + 8 + 6);
  support::PutText(b, "WEBPVP8L");
  support::Put32Little(b, 6);
  const std::uint32_t bits = 16383 | 16383u << 14;
  b.push_back(0x2F);
  support::Put32Little(b, bits);
  b.push_back(0);
  return b;
}

Bytes HugeJpeg() {
  return {0xFF, 0xD8, 0xFF, 0xC0, 0,    17, 8, 0xFF, 0xFF, 0xFF, 0xFF, 3,  1, 0x11, 0,   2, 0x11, 0,
          3,    0x11, 0,    0xFF, 0xDA, 0,  8, 1,    1,    0,    0,    63, 0, 0xFF, 0xD9};
}

Bytes HugeGif() {
  Bytes b;
  support::PutText(b, "GIF89a");
  support::Put16Little(b, 65535);
  support::Put16Little(b, 65535);
  b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x3B});
  return b;
}

Bytes HugePcx() {
  Bytes b = {10, 5, 1, 8, 0, 0, 0, 0, 0xFE, 0xFF, 0xFE, 0xFF};
  b.resize(128, 0);
  b[65] = 1;
  b[66] = 0xFF;
  b[67] = 0xFF;
  return b;
}

Bytes HugeIff() {
  Bytes header;
  support::Put16Big(header, 65535);
  support::Put16Big(header, 65535);
  header.resize(20, 0);
  header[8] = 8;
  Bytes form;
  support::PutText(form, "ILBM");
  support::PutChunk(form, "BMHD", header);
  Bytes b;
  support::PutText(b, "FORM");
  support::Put32Big(b, static_cast<std::uint32_t>(form.size()));
  b.insert(b.end(), form.begin(), form.end());
  return b;
}

Bytes HugeTga() {
  Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0x20};
  return b;
}

TEST(PictureLimits, AHeaderBeyondTheLimitsIsRefusedBeforeDecoding) {
  const std::map<std::string, Bytes> huge = {
      {"BMP", HugeBmp()}, {"TIFF", HugeTiff()}, {"WebP", HugeWebp()}, {"JPEG", HugeJpeg()},
      {"GIF", HugeGif()}, {"PCX", HugePcx()},   {"IFF", HugeIff()},   {"TGA", HugeTga()},
  };
  for (const auto& [kind, bytes] : huge) {
    const std::string reason = Reason(bytes);
    const std::string side = kind == "BMP" || kind == "TIFF" ? "100000"
                             : kind == "WebP"                ? "16384"
                                                             : "65535";
    EXPECT_EQ(reason.rfind("image of " + side + " x " + side + " pixels is too large", 0), 0u)
        << kind << ": " << reason;
  }
}

// --- Damaged and cut files --------------------------------------------------------

struct Damage {
  const char* kind;  // as the message names it
  Bytes bytes;
  const char* named;  // the file's name, for a TGA
};

TEST(DamagedPicture, AHeaderThatDoesNotHoldGivesOneLineNamingTheKind) {
  Bytes jpeg = HugeJpeg();
  jpeg[7] = jpeg[8] = 0;  // no height
  Bytes gif = HugeGif();
  gif[6] = 3;
  gif[7] = 0;
  gif[8] = 2;
  gif[9] = 0;
  gif.erase(gif.end() - 1);
  gif.insert(gif.end(), {0x99, 0x3B});  // a block of no kind
  Bytes bmp = HugeBmp();
  bmp[22] = bmp[23] = bmp[24] = bmp[25] = 0;  // no rows
  Bytes pcx = HugePcx();
  pcx[4] = 0xFF;
  pcx[5] = 0xFF;  // the left edge past the right
  Bytes pcxRows = HugePcx();
  pcxRows[8] = pcxRows[10] = 35;  // 36 x 36, of 4 planes of 1 bit
  pcxRows[9] = pcxRows[11] = 0;
  pcxRows[3] = 1;
  pcxRows[65] = 4;
  pcxRows[66] = 0x06;  // rows of -18426 bytes to a reader that takes the length as signed
  pcxRows[67] = 0xB8;
  Bytes iff;
  support::PutText(iff, "FORM");
  support::Put32Big(iff, 12);
  support::PutText(iff, "ILBM");
  support::PutChunk(iff, "BODY", {1, 2, 3, 4});
  Bytes tga = HugeTga();
  tga[12] = tga[13] = 0;  // no width
  Bytes webp = HugeWebp();
  webp[20] = 0x55;  // not the lossless signature
  Bytes tiff = HugeTiff();
  tiff[10] = 0x34;  // the width tag is no longer a width
  tiff[11] = 0x12;
  tiff[8] = 0xFF;  // an impossible number of entries
  const std::vector<Damage> cases = {
      {"JPEG", jpeg, ""},    {"GIF", gif, ""},     {"BMP", bmp, ""},
      {"PCX", pcx, ""},      {"PCX", pcxRows, ""}, {"IFF", iff, ""},
      {"TGA", tga, "x.tga"}, {"WebP", webp, ""},   {"TIFF", tiff, ""},
  };
  for (const Damage& c : cases) {
    const std::string reason =
        Reason(c.bytes, c.named[0] != '\0' ? FormatOfExtension(".tga") : std::nullopt);
    EXPECT_EQ(reason.rfind(std::string("damaged ") + c.kind, 0), 0u) << c.kind << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
}

// Every kind, cut short in its header or in its pixels, says so; bytes changed at
// random give a picture or a one-line reason, never a crash.
TEST(DamagedPicture, ACutFileSaysItEndsEarlyAndChangedBytesNeverCrash) {
  REQUIRE_IMAGEMAGICK();
  TempFolder dir;
  const RgbImage photo = support::PhotoLikeImage(64, 40);
  WriteRgbPng(dir / "photo.png", photo.width, photo.height, photo.pixels);
  const IndexedSource indexed = SourceFor(ModeOfDigit(3));
  WriteBytes(dir / "indexed.png", EncodeIndexedPng(320, 200, indexed.indices, indexed.palette));
  struct Made {
    std::string kind;
    Bytes bytes;
    std::optional<PictureFormat> named;
  };
  std::vector<Made> files;
  for (const auto& [kind, file, source] :
       std::vector<std::array<std::string, 3>>{{"JPEG", "a.jpg", "photo.png"},
                                               {"GIF", "a.gif", "indexed.png"},
                                               {"BMP", "a.bmp", "photo.png"},
                                               {"BMP", "b.bmp", "indexed.png"},
                                               {"PCX", "a.pcx", "photo.png"},
                                               {"PCX", "b.pcx", "indexed.png"},
                                               {"TGA", "a.tga", "photo.png"},
                                               {"TIFF", "a.tif", "photo.png"},
                                               {"WebP", "a.webp", "photo.png"}}) {
    Magick(dir / source, "", (dir / file).string());
    files.push_back(
        {kind, ReadBytes(dir / file), FormatOfExtension(fs::path(file).extension().string())});
  }
  files.push_back({"IFF", OwnFile("ilbm_packed", indexed), std::nullopt});
  files.push_back({"IFF", OwnFile("pbm", indexed), std::nullopt});
  files.push_back({"PCX", OwnFile("pcx_planes", indexed), std::nullopt});

  std::mt19937 random(11);
  for (const Made& made : files) {
    ASSERT_EQ(Reason(made.bytes, made.named), "accepted") << made.kind;
    for (const std::size_t keep : {made.bytes.size() * 2 / 3, std::size_t{20}}) {
      const Bytes cut(made.bytes.begin(), made.bytes.begin() + static_cast<long>(keep));
      const std::string reason = Reason(cut, made.named);
      EXPECT_EQ(reason.rfind("truncated " + made.kind, 0), 0u)
          << made.kind << " cut to " << keep << ": " << reason;
    }
    for (int round = 0; round < 40; ++round) {
      Bytes changed = made.bytes;
      for (int n = 0; n < 1 + round % 4; ++n) {
        const std::size_t at = random() % changed.size();
        changed[at] = static_cast<std::uint8_t>(random());
      }
      try {
        const PngImage read = DecodePicture(changed, made.named);
        EXPECT_EQ(read.image.pixels.size(),
                  static_cast<std::size_t>(read.image.width) * read.image.height);
        if (read.Indexed()) {
          EXPECT_EQ(read.indices.size(), read.image.pixels.size());
        }
      } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
      }
    }
  }
}

// --- The command ------------------------------------------------------------------

TEST(ConvertCommandPictures, TakesEveryKindAsInput) {
  REQUIRE_IMAGEMAGICK();
  TempFolder dir;
  const RgbImage photo = support::PhotoLikeImage(400, 300);
  WriteRgbPng(dir / "photo.png", photo.width, photo.height, photo.pixels);
  Magick(dir / "photo.png", "-quality 90", (dir / "photo.jpg").string());
  const support::CommandRun run = support::RunConvert(dir, "photo.jpg PHOTO.scn --mode 6 --fit");
  EXPECT_EQ(run.status, 0) << run.err;
  const PngImage read = DecodePicture(ReadBytes(dir / "photo.jpg"));
  EXPECT_EQ(ReadBytes(dir / "PHOTO.scn"),
            EncodePicture(ConvertImage(read, ModeOfDigit(6), Dithering::kNone, Fitting::kFit)));

  // Several at once, each named as it likes; a JPEG under another name is still one.
  const IndexedSource indexed = SourceFor(ModeOfDigit(5));
  WriteBytes(dir / "cave.lbm", OwnFile("ilbm_packed", indexed));
  WriteBytes(dir / "hall.pcx", OwnFile("pcx_planes", indexed));
  fs::copy_file(dir / "photo.jpg", dir / "photo.gif");
  EXPECT_EQ(support::RunConvert(dir, "--to scn --mode 5 --fit --dither cave.lbm hall.pcx photo.gif")
                .status,
            0);
  for (const char* name : {"cave.scn", "hall.scn", "photo.scn"}) {
    EXPECT_EQ(ReadBytes(dir / name).size(), ScreenFileSize(ModeOfDigit(5))) << name;
  }
  EXPECT_EQ(ReadScreenPicture(ReadBytes(dir / "cave.scn")).attributes, indexed.indices);

  WriteBytes(dir / "huge.bmp", HugeBmp());
  const support::CommandRun huge = support::RunConvert(dir, "huge.bmp HUGE.scn --mode 3 --fit");
  EXPECT_EQ(huge.status, 1);
  EXPECT_EQ(huge.err,
            "vellamor-convert: huge.bmp: image of 100000 x 100000 pixels is too large (at most "
            "20000 pixels a side and 40000000 pixels)\n");
  EXPECT_FALSE(fs::exists(dir / "HUGE.scn"));
  const support::CommandRun written = support::RunConvert(dir, "PHOTO.scn photo2.jpg");
  EXPECT_EQ(written.status, 2);
  EXPECT_NE(written.err.find("only read"), std::string::npos) << written.err;
}

}  // namespace
}  // namespace vellamor
