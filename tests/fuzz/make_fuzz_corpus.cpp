// Writes the seed corpus of the fuzz targets: valid files of every mode made by the
// program's own writers, a few damaged ones, drawing texts, key scripts, a font,
// rescue records, and the PNG images and GIMP palettes the converter writes, with
// PNGs of the kinds that other programs write and pictures of the other kinds the
// converter reads (JPEG, GIF, BMP, PCX, IFF, TGA, WebP, TIFF). The files of each target
// go into CORPUS/<target>/, each input in the target's own layout (see the targets'
// opening comments).
//
//   make_fuzz_corpus CORPUS
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/rescue_record.h"
#include "convert/conversions.h"
#include "files/colour_file_layout.h"
#include "files/palette_files.h"
#include "platform/headless_backend.h"
#include "platform/png_file.h"
#include "platform/settings.h"
#include "tests/editor_on_backend.h"
#include "tests/picture_files.h"
#include "tests/simple_png.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Write(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_fuzz_corpus: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

Bytes Cat(std::initializer_list<std::uint8_t> head, const Bytes& tail) {
  Bytes bytes(head);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A picture in the mode of a ModeTable row, as its screen file and its palette file.
struct ModeFiles {
  Bytes screen;
  Bytes palette;
};

using support::SimplePng;

// What the simplified writer does not make: samples of fewer than 8 or of 16 bits, any
// colour type, Adam7 interlacing, and the transparency chunk.
struct PngKind {
  int bitDepth = 8;
  int colourType = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;       // tRNS of an indexed image
  std::optional<png_color_16> transparent;  // tRNS of a grey or RGB image
};

void AppendWritten(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// A PNG by libpng's full writer: samples holds height rows of one byte a sample (two,
// big-endian, at 16 bits), which libpng packs for the smaller depths.
Bytes KindPng(int width, int height, const PngKind& kind, Bytes samples) {
  Bytes out;
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  const std::size_t rowBytes = samples.size() / rows.size();
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = samples.data() + y * rowBytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendWritten, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               kind.bitDepth, kind.colourType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!kind.palette.empty()) {
    png_set_PLTE(png, info, kind.palette.data(), static_cast<int>(kind.palette.size()));
  }
  if (!kind.paletteAlpha.empty()) {
    png_set_tRNS(png, info, kind.paletteAlpha.data(), static_cast<int>(kind.paletteAlpha.size()),
                 nullptr);
  }
  if (kind.transparent) png_set_tRNS(png, info, nullptr, 0, &*kind.transparent);
  png_write_info(png, info);
  if (kind.bitDepth < 8) png_set_packing(png);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// width x height samples of channels each, value(x, y, channel) as one byte.
template <typename Value>
Bytes Samples(int width, int height, int channels, Value value) {
  Bytes samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c)
        samples.push_back(static_cast<std::uint8_t>(value(x, y, c)));
    }
  }
  return samples;
}

void PngKinds(const fs::path& pngs) {
  PngKind oneBit{1, PNG_COLOR_TYPE_PALETTE, true, {{0, 0, 0}, {255, 255, 85}}, {0}, {}};
  Write(pngs / "indexed-1bit-interlaced",
        Cat({0 + 12}, KindPng(9, 7, oneBit,
                              Samples(9, 7, 1, [](int x, int y, int) { return (x + y) % 2; }))));
  PngKind fourBit{4, PNG_COLOR_TYPE_PALETTE, false, {}, {}, {}};
  for (int i = 0; i < 16; ++i) {
    const auto v = static_cast<png_byte>(i * 17);
    fourBit.palette.push_back({v, static_cast<png_byte>(255 - v), static_cast<png_byte>(i * 5)});
  }
  Write(pngs / "indexed-4bit",
        Cat({2 + 12}, KindPng(13, 5, fourBit, Samples(13, 5, 1, [](int x, int y, int) {
                                return (x * 3 + y) % 16;
                              }))));
  // Indices past the palette, at the 4-colour screen's size: written with six
  // entries, then the palette cut to four (the target mends the checksum).
  PngKind sixColours{8, PNG_COLOR_TYPE_PALETTE, true, {}, {}, {}};
  for (png_byte i = 0; i < 6; ++i) {
    sixColours.palette.push_back(
        {static_cast<png_byte>(i * 51), 85, static_cast<png_byte>(255 - i * 51)});
  }
  Bytes pastPalette =
      KindPng(320, 200, sixColours,
              Samples(320, 200, 1, [](int x, int y, int) { return (x / 40 + y / 50) % 6; }));
  const Bytes plte = Text("PLTE");
  const auto at = std::search(pastPalette.begin(), pastPalette.end(), plte.begin(), plte.end());
  if (at != pastPalette.end()) {
    *(at - 1) = 12;  // the low byte of the big-endian length: 4 entries of 3 bytes
    pastPalette.erase(at + 4 + 12, at + 4 + 18);
  }
  Write(pngs / "indexed-past-palette", Cat({0}, pastPalette));
  const PngKind twoBitGrey{2, PNG_COLOR_TYPE_GRAY, true, {}, {}, {}};
  Write(pngs / "grey-2bit-interlaced",
        Cat({1 + 12}, KindPng(5, 5, twoBitGrey, Samples(5, 5, 1, [](int x, int y, int) {
                                return (x + 2 * y) % 4;
                              }))));
  PngKind deepGrey{16, PNG_COLOR_TYPE_GRAY, false, {}, {}, png_color_16{0, 0, 0, 0, 0x1234}};
  Write(pngs / "grey-16bit-transparent",
        Cat({3 + 12}, KindPng(3, 3, deepGrey, Samples(3, 3, 2, [](int x, int y, int c) {
                                return c == 0 ? x * 80 + y : 0x34;
                              }))));
  const PngKind deepRgb{16, PNG_COLOR_TYPE_RGB, true, {}, {}, {}};
  Write(pngs / "rgb-16bit-interlaced",
        Cat({5 + 12 + 6}, KindPng(4, 4, deepRgb, Samples(4, 4, 6, [](int x, int y, int c) {
                                    return x * 60 + y * 7 + c * 30;
                                  }))));
}

ModeFiles FilesOfMode(int digit, const fs::path& folder) {
  HeadlessBackend backend({});
  EditorOnBackend e(backend, digit, folder);
  const EditorState& s = e.state;
  const int top = s.MaxColour();
  e.gfx.Line(0, 0, s.MaxX(), s.MaxY(), top);
  e.gfx.Line(10, 10, s.MaxX() / 2, s.MaxY() / 2, 1 % (top + 1), LineKind::kOutlineBox);
  e.gfx.Line(20, 30, 60, 50, top / 2, LineKind::kFilledBox);
  e.gfx.Ellipse(s.MaxX() / 2.0, s.MaxY() / 2.0, 40, 1.2, top);
  e.gfx.Fill(s.MaxX() / 2, s.MaxY() / 2, top / 3, top);
  e.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), e.state.screenStore);
  return {EncodeScreenFile(s.Mode(), 17, 9, TablesOf(s), e.state.screenStore.bytes),
          EncodePaletteFile(s.Mode(), 17, 9, TablesOf(s))};
}

// The converter's inputs from other programs. fuzz_png_image's control byte is the
// mode index plus 6 for dithering, 12 for fitting and 24 for keeping the checksums;
// fuzz_gimp_palette's is the mode index.
void ConverterFiles(const fs::path& corpus, const std::vector<ModeFiles>& files) {
  const fs::path pngs = corpus / "fuzz_png_image";
  const fs::path palettes = corpus / "fuzz_gimp_palette";
  for (std::uint8_t index = 0; index < files.size(); ++index) {
    const std::string name = "mode" + std::to_string(index + 1);
    const ModeFiles& own = files[index];
    // The screen as the converter writes it, at its size and enlarged to 4:3 (fitted
    // back with dithering into the next mode).
    const Bytes shown = ScreenFileToPng(own.screen, PngOptions{});
    Write(pngs / name, Cat({index}, shown));
    const auto next = static_cast<std::uint8_t>((index + 1) % files.size());
    Write(pngs / (name + "-enlarged"), Cat({static_cast<std::uint8_t>(next + 6 + 12)},
                                           ScreenFileToPng(own.screen, PngOptions{2, true})));
    Bytes cut = shown;
    cut.resize(cut.size() * 2 / 3);
    Write(pngs / (name + "-cut"), Cat({index}, cut));

    Write(palettes / name,
          Cat({index}, Text(ColourFileToGimpPalette(own.palette, false, name + " palette"))));
    Write(palettes / (name + "-of-picture"),
          Cat({next}, Text(ColourFileToGimpPalette(own.screen, true, name + " picture"))));
  }

  // RGB images of the converter's own writer: one of the screen's size, one to fit.
  std::vector<std::uint32_t> screen(320 * 200);
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const auto x = static_cast<std::uint32_t>(i % 320);
    const auto y = static_cast<std::uint32_t>(i / 320);
    screen[i] = (x * 255 / 319) << 16 | (y * 255 / 199) << 8 | ((x ^ y) & 0xFF);
  }
  Write(pngs / "rgb-320x200", Cat({5}, EncodeRgbPng(320, 200, screen)));
  Write(pngs / "rgb-37x23-fit", Cat({2 + 12}, EncodeRgbPng(37, 23, std::span(screen).first(851))));
  // A damaged checksum, kept.
  Bytes damaged = EncodeRgbPng(8, 8, std::span(screen).first(64));
  damaged[30] ^= 0x5A;
  Write(pngs / "bad-checksum", Cat({0 + 24}, damaged));

  // The kinds of other programs: grey, grey with alpha, RGBA, 16-bit RGB and a colour
  // map with transparency.
  const std::uint8_t grey[6] = {0, 51, 102, 153, 204, 255};
  Write(pngs / "grey", Cat({0 + 12}, SimplePng(3, 2, PNG_FORMAT_GRAY, grey)));
  const std::uint8_t greyAlpha[8] = {255, 255, 128, 128, 0, 255, 200, 0};
  Write(pngs / "grey-alpha", Cat({3 + 12}, SimplePng(2, 2, PNG_FORMAT_GA, greyAlpha)));
  const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255};
  Write(pngs / "rgba", Cat({5 + 12}, SimplePng(2, 2, PNG_FORMAT_RGBA, rgba)));
  const std::uint16_t deep[6] = {65535, 0, 32768, 1000, 60000, 257};
  Write(pngs / "rgb16",
        Cat({4 + 12}, SimplePng(2, 1, PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR, deep)));

  PngKinds(pngs);

  // Text as other programs write it: a byte-order mark, CR LF, columns, comments and
  // colours without names.
  Write(palettes / "foreign",
        Cat({2}, Text("\xEF\xBB\xBFGIMP Palette\r\nName: foreign\r\nColumns: 4\r\n#\r\n"
                      "# made elsewhere\r\n  0   0   0\tBlack\r\n255 255 255\r\n"
                      "\t12\t200  7  orange-ish\r\n\r\n128 128 128 Grey 50%\r\n")));
}

void ScreenAndPaletteFiles(const fs::path& corpus, const fs::path& scratch) {
  std::vector<ModeFiles> files;
  for (int digit = 1; digit <= 6; ++digit) files.push_back(FilesOfMode(digit, scratch));
  for (int digit = 1; digit <= 6; ++digit) {
    const auto index = static_cast<std::uint8_t>(digit - 1);
    const ModeFiles& own = files[index];
    const std::string name = "mode" + std::to_string(digit);
    Write(corpus / "fuzz_screen_file" / name, Cat({index}, own.screen));
    for (std::uint8_t load = 0; load < 3; ++load) {
      Write(corpus / "fuzz_palette_file" / (name + "-load" + std::to_string(load)),
            Cat({index, load}, own.palette));
    }
    // A screen file cut short in its image block, and a palette file cut in its colours.
    Bytes cut = own.screen;
    cut.resize(cut.size() / 2);
    Write(corpus / "fuzz_screen_file" / (name + "-cut"), Cat({index}, cut));
    Bytes cutPalette = own.palette;
    cutPalette.resize(20);
    Write(corpus / "fuzz_palette_file" / (name + "-cut"), Cat({index, 0}, cutPalette));
  }
  // A file of another mode than the editor's.
  Write(corpus / "fuzz_screen_file" / "other-mode", Cat({0}, files[2].screen));
  Write(corpus / "fuzz_palette_file" / "other-mode", Cat({5, 1}, files[0].palette));
  ConverterFiles(corpus, files);
}

void DrawTexts(const fs::path& corpus) {
  const char* const texts[] = {
      "U10R10D10L10",
      "BM50,50 E20 F20 G20 H20 NU5 NL5",
      "C3 TA45 U20 TA-30 R15 A1 U5 A2 L5 A3 D5",
      "S8 M+10,-5 C2 BM-3,+4 P1,2",
      "C=x; M=x;,=y; S=y; R=x;",
      "bm100,100;c1;e10;f10;g10;h10;p3,1",
      "TA;C;A;U;S12U3",
      "M32767,-32768 BM-32768,32767 R32767",
  };
  constexpr int kModes = 7;
  for (int mode = 0; mode < kModes; ++mode) {
    int n = 0;
    for (const char* text : texts) {
      // Mode, scale 4, angle 0, colour 3, pen (100, 80), variables 10 and 20, the text.
      Write(corpus / "fuzz_draw" / ("mode" + std::to_string(mode) + "-" + std::to_string(n++)),
            Cat({static_cast<std::uint8_t>(mode), 3, 0, 0, 3, 100, 0, 80, 0, 10, 0, 20, 0},
                Text(text)));
    }
  }
}

void TextScreens(const fs::path& corpus, const fs::path& staged) {
  Write(corpus / "fuzz_text_screen" / "shipped", ReadFile(staged / "vellamor.end"));
  Bytes raw(4000);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    raw[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 'A' + i / 2 % 26 : i / 2 % 256);
  }
  Write(corpus / "fuzz_text_screen" / "raw", raw);
  Bytes row = {0xFD, 0x00, 0xB8, 0x00, 0x00, 160, 0};
  row.insert(row.end(), raw.begin(), raw.begin() + 160);
  Write(corpus / "fuzz_text_screen" / "one-row", row);
  row.insert(row.end(), {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F, 0x1A});
  Write(corpus / "fuzz_text_screen" / "trailer", row);
}

void KeyScripts(const fs::path& corpus) {
  const char* const scripts[] = {
      "1{Esc}Bpic{Enter}{Esc}",
      "2{Right*3}{Down}L{Right*5}{Enter}{Esc}",
      "3{F1}{Right}{Enter}{Esc}B{Down*3}{Enter}",
      "4{Esc}Dpal{Enter}Epal{Enter}Fpal{Enter}{Esc}",
      "5{F2}{Right*2}{Enter}{Shift+Enter}{F3}{Enter}",
      "6{F4}{Esc}{F5}{Right}{Enter}L{Enter}",
      "1{Esc}G{Down}{Up}c{Enter}{Esc}",
      "1{Esc}H{PgDn}{Down}{PgUp}{Esc}{Esc}",
      "1{Esc}Qnk",
      "1 C{Right*4}{Enter}Z{Left}{Enter}P{Enter}U",
      "6{Esc}Cmissing{Enter}k{Esc}+-=_",
      "1{Chr:0}{Ext:104}{F12}{LBrace}{RBrace}{Tab}{Bksp}{Ins}{Del}{Home}{End}",
  };
  int n = 0;
  for (const char* script : scripts) {
    Write(corpus / "fuzz_key_script" / ("script" + std::to_string(n++)), Text(script));
  }
}

void Fonts(const fs::path& corpus) {
  std::string font;
  for (int code = 32; code <= 126; ++code) {
    font += "BU" + std::to_string(code % 7) + "R" + std::to_string(code % 5) + "D" +
            std::to_string(code % 9) + "NE2BR4\r\n";
  }
  Write(corpus / "fuzz_font_file" / "font", Text(font));
  Write(corpus / "fuzz_font_file" / "short", Text("U4R2D4L2\nBR6\r\n\x1A"));
  // The shipped fonts as the build made them.
  for (const char* name : {"ROMAN", "SCRIPT", "SMALL", "SYSTEM"}) {
    const fs::path shipped = fs::path(VELLAMOR_STAGED_DATA) / (std::string(name) + ".FNT");
    std::error_code ec;
    fs::copy_file(shipped, corpus / "fuzz_font_file" / name, fs::copy_options::overwrite_existing,
                  ec);
  }
}

// Records of rescues as the program writes them, of files that are there (the staged
// fonts) and are not, and one damaged.
void RescueRecords(const fs::path& corpus) {
  const fs::path staged = fs::absolute(VELLAMOR_STAGED_DATA);
  const std::vector<RescueNote> notes = {
      {staged / "ROMAN.FNT", 1766313720, 6},
      {staged / "SMALL.FNT", 1766313780, 1},
      {"/nowhere/RESCUE.scn", 1766313600, 3},
      {staged / "with\nback\\slash" / "RESCUE1.scn", 5, 5},
  };
  const fs::path folder = corpus / "fuzz_rescue_record";
  Write(folder / "written", Text(RecordText(notes)));
  Write(folder / "one", Text(RecordText({notes[0]})));
  Write(folder / "damaged", Text("nonsense\n" + RecordText(notes) + "10 9 /x\r\n10 1 rel\n"));
}

// fuzz_picture_file's control byte: the mode index, plus 6 for dithering, 12 for
// fitting, and 24 times (1 + the PictureFormat) that the name would say, if any.
constexpr std::uint8_t Control(int modeIndex, bool dither, bool fit, int namedFormat = -1) {
  return static_cast<std::uint8_t>(modeIndex + (dither ? 6 : 0) + (fit ? 12 : 0) +
                                   24 * (namedFormat + 1));
}

// width x height colours of a smooth picture, 0xRRGGBB.
std::vector<std::uint32_t> SmoothColours(int width, int height) {
  std::vector<std::uint32_t> colours;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      colours.push_back(static_cast<std::uint32_t>(x * 255 / width) << 16 |
                        static_cast<std::uint32_t>(y * 255 / height) << 8 |
                        static_cast<std::uint32_t>((x ^ y) & 0xFF));
    }
  }
  return colours;
}

Bytes RgbBytes(const std::vector<std::uint32_t>& colours) {
  Bytes bytes;
  for (const std::uint32_t rgb : colours) support::PutRgb(bytes, rgb);
  return bytes;
}

Bytes JpegFile(int width, int height) {
  Bytes rgb = RgbBytes(SmoothColours(width, height));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24,
                                                            3 * width, SDL_PIXELFORMAT_RGB24);
  const fs::path scratch = fs::temp_directory_path() / "vellamor-corpus.jpg";
  Bytes bytes;
  if (surface != nullptr && IMG_SaveJPG(surface, scratch.c_str(), 85) == 0) {
    bytes = ReadFile(scratch);
  }
  SDL_FreeSurface(surface);
  fs::remove(scratch);
  return bytes;
}

Bytes WebpFile(int width, int height, bool lossless) {
  const Bytes rgb = RgbBytes(SmoothColours(width, height));
  std::uint8_t* out = nullptr;
  const std::size_t size = lossless
                               ? WebPEncodeLosslessRGB(rgb.data(), width, height, 3 * width, &out)
                               : WebPEncodeRGB(rgb.data(), width, height, 3 * width, 80, &out);
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// A TIFF of 8-bit RGB rows, LZW-compressed or not, in strips of 4 rows.
Bytes TiffFile(int width, int height, bool lzw) {
  const fs::path scratch = fs::temp_directory_path() / "vellamor-corpus.tif";
  TIFF* tiff = TIFFOpen(scratch.c_str(), "w");
  if (tiff == nullptr) return {};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
  Bytes rgb = RgbBytes(SmoothColours(width, height));
  for (int y = 0; y < height; ++y) {
    TIFFWriteScanline(tiff, rgb.data() + static_cast<std::size_t>(3 * width * y),
                      static_cast<std::uint32_t>(y), 0);
  }
  TIFFClose(tiff);
  Bytes bytes = ReadFile(scratch);
  fs::remove(scratch);
  return bytes;
}

// The pictures of other programs, as the converter reads them.
void PictureFiles(const fs::path& corpus) {
  const fs::path folder = corpus / "fuzz_picture_file";
  // Indexed pictures at the size of the 320 x 200 screens, which keep their indices.
  std::vector<std::uint32_t> palette16;
  std::vector<std::uint32_t> palette256;
  for (std::uint32_t i = 0; i < 256; ++i) {
    const std::uint32_t rgb = (i * 0x3F1F07u) & 0xFCFCFC;
    if (i < 16) palette16.push_back(rgb);
    palette256.push_back(rgb);
  }
  std::vector<std::uint8_t> indices(320 * 200);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    indices[i] = static_cast<std::uint8_t>((i % 320 / 20 + i / 320 / 25 * 3) % 16);
  }
  std::vector<std::uint8_t> wide = indices;
  for (std::size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<std::uint8_t>(i % 320 ^ i / 320);
  using support::BmpFile;
  using support::GifFile;
  using support::IffFile;
  using support::PcxFile;
  using support::TgaFile;
  Write(folder / "ilbm-320x200",
        Cat({Control(2, false, false)}, IffFile(320, 200, palette16, indices, false, false)));
  Write(folder / "ilbm-packed-320x200",
        Cat({Control(5, true, false)}, IffFile(320, 200, palette256, wide, false, true)));
  Write(folder / "pbm-packed-320x200",
        Cat({Control(0, false, false)}, IffFile(320, 200, palette16, indices, true, true)));
  Write(folder / "pcx-planes-320x200",
        Cat({Control(2, true, false)}, PcxFile(320, 200, palette16, indices)));
  Write(folder / "pcx-256-320x200",
        Cat({Control(5, false, false)}, PcxFile(320, 200, palette256, wide)));
  Write(folder / "gif-320x200",
        Cat({Control(5, false, false)}, GifFile(320, 200, palette256, wide)));
  Write(folder / "bmp-320x200",
        Cat({Control(2, false, false)}, BmpFile(320, 200, palette16, indices)));
  // Small ones of every kind, to fit.
  const std::vector<std::uint8_t> small(indices.begin(), indices.begin() + 37 * 23);
  Write(folder / "ilbm-37x23",
        Cat({Control(4, false, true)}, IffFile(37, 23, palette16, small, false, true)));
  Write(folder / "pbm-32x23",
        Cat({Control(1, true, true)}, IffFile(32, 23, palette16, small, true, false)));
  Write(folder / "pcx-37x23", Cat({Control(3, false, true)}, PcxFile(37, 23, palette16, small)));
  Write(folder / "gif-37x23", Cat({Control(0, true, true)}, GifFile(37, 23, palette16, small)));
  Write(folder / "bmp-37x23", Cat({Control(4, true, true)}, BmpFile(37, 23, palette256, small)));
  const std::vector<std::uint32_t> colours = SmoothColours(37, 23);
  Write(folder / "tga-37x23", Cat({Control(5, true, true, 6)}, TgaFile(37, 23, colours, false)));
  Write(folder / "tga-rle-37x23", Cat({Control(2, false, true)}, TgaFile(37, 23, colours, true)));
  Write(folder / "jpeg-48x30", Cat({Control(5, false, true)}, JpegFile(48, 30)));
  Write(folder / "jpeg-320x200", Cat({Control(5, false, false)}, JpegFile(320, 200)));
  Write(folder / "webp-40x25", Cat({Control(3, true, true)}, WebpFile(40, 25, true)));
  Write(folder / "webp-lossy-40x25", Cat({Control(5, false, true)}, WebpFile(40, 25, false)));
  Write(folder / "tiff-30x20", Cat({Control(4, false, true)}, TiffFile(30, 20, false)));
  Write(folder / "tiff-lzw-30x20", Cat({Control(1, true, true)}, TiffFile(30, 20, true)));
  Write(folder / "png-37x23", Cat({Control(2, false, true)}, EncodeRgbPng(37, 23, colours)));
  // Cut short.
  Bytes cut = GifFile(37, 23, palette16, small);
  cut.resize(cut.size() / 2);
  Write(folder / "gif-cut", Cat({Control(0, false, true)}, cut));
  cut = JpegFile(48, 30);
  cut.resize(cut.size() * 2 / 3);
  Write(folder / "jpeg-cut", Cat({Control(1, false, true)}, cut));
}

// The window's settings as the program writes them, and a few a person might.
void SettingsFiles(const fs::path& corpus) {
  const fs::path folder = corpus / "fuzz_settings";
  Write(folder / "written", Text(SettingsText({false, PixelSize{1092, 859}})));
  Write(folder / "defaults", Text(SettingsText({})));
  Write(folder / "edited", Text("# mine\r\n strip = on \r\n\nwindow=800x600\ncolour=blue\n"));
  Write(folder / "damaged", Text("strip=on\nwindow=800x\n"));
}

}  // namespace
}  // namespace vellamor

int main(int argc, char** argv) {
  using namespace vellamor;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus CORPUS\n");
    return 2;
  }
  const fs::path corpus = argv[1];
  const fs::path scratch = corpus / "scratch";
  fs::create_directories(scratch);
  ScreenAndPaletteFiles(corpus, scratch);
  DrawTexts(corpus);
  TextScreens(corpus, VELLAMOR_STAGED_DATA);
  KeyScripts(corpus);
  Fonts(corpus);
  RescueRecords(corpus);
  SettingsFiles(corpus);
  PictureFiles(corpus);
  fs::remove_all(scratch);
  return 0;
}
