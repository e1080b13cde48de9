/*
 * Carries a command line from its parsed options to an exit status. The options become a list of
 * jobs, and the whole list is checked by file extension before the first job runs, so bad usage
 * leaves the disk untouched. A job reads its input whole, converts it in memory and then replaces
 * the output. Two exception types carry trouble up to RunConvertCommand: UsageError ends the run
 * before any job starts, while FileFailure ends only its own job, and the jobs after it still run.
 */
#include "convert/convert_command.h"

#include <filesystem>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "convert/basic_program.h"
#include "convert/bmp_writing.h"
#include "convert/conversions.h"
#include "convert/convert_command_line.h"
#include "convert/convert_error.h"
#include "convert/gif_writing.h"
#include "convert/ilbm_writing.h"
#include "convert/mode_colours.h"
#include "convert/pcx_writing.h"
#include "convert/picture_reading.h"
#include "core/editor_state.h"
#include "platform/ascii.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_error_text.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "vellamor-convert";

using Options = ConvertCommandLine;

// Thrown while the options and jobs are checked. The message leaves out the program name and the
// pointer to --help, which RunConvertCommand adds.
struct UsageError {
  std::string message;
};

// kPicture: a picture of another program that is read only (JPEG, GIF, ...); a PNG is
// read as one too.
enum class Kind { kScreen, kPalette, kPng, kGimp, kPicture, kBasic, kUnknown };

// Takes the extension with its dot, in any case. The five kinds with names of their own are tested
// before FormatOfExtension, so .png is kPng whether or not that function knows PNG too.
Kind KindOfExtension(std::string_view extension) {
  const std::string upper = UpperAscii(extension);
  if (upper == ".SCN") return Kind::kScreen;
  if (upper == ".PAL") return Kind::kPalette;
  if (upper == ".PNG") return Kind::kPng;
  if (upper == ".GPL") return Kind::kGimp;
  if (upper == ".BAS") return Kind::kBasic;
  if (FormatOfExtension(extension)) return Kind::kPicture;
  return Kind::kUnknown;
}

Kind KindOf(const fs::path& path) {
  return KindOfExtension(path.extension().string());
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kScreen:
      return "a screen file (.scn)";
    case Kind::kPalette:
      return "a palette file (.PAL)";
    case Kind::kPng:
      return "a PNG image (.png)";
    case Kind::kGimp:
      return "a GIMP palette (.gpl)";
    case Kind::kPicture:
      return "a picture of another program";
    case Kind::kBasic:
      return "a BASIC program (.BAS)";
    case Kind::kUnknown:
      break;
  }
  return "an unknown kind of file";
}

// Only the paths are kept; the kinds are worked out again from the extensions wherever they are
// needed.
struct Job {
  fs::path input;
  fs::path output;
};

// Whether a picture of another program's format is written here as well as read.
bool Written(const fs::path& path) {
  // An extension without a format leaves the optional empty, which equals none of the formats
  // below, so the answer is false.
  const std::optional<PictureFormat> format = FormatOfExtension(path.extension().string());
  return format == PictureFormat::kPcx || format == PictureFormat::kIff ||
         format == PictureFormat::kGif || format == PictureFormat::kBmp;
}

// The whole list of allowed pairs. No kind converts to itself, and a BASIC program can be written
// but not read. Convert leans on this list: a pair added here needs a branch there, or it falls
// through to the GIMP palette code at its end.
bool Converts(Kind from, Kind to) {
  return (from == Kind::kScreen &&
          (to == Kind::kPng || to == Kind::kGimp || to == Kind::kPicture || to == Kind::kBasic)) ||
         ((from == Kind::kPng || from == Kind::kPicture) && to == Kind::kScreen) ||
         (from == Kind::kPalette && to == Kind::kGimp) ||
         (from == Kind::kGimp && to == Kind::kPalette);
}

// Refuses, before anything is read or written, what the options cannot do.
void CheckJob(const Job& job, const Options& options) {
  // The first test that fails gives the one message the user sees, so unknown kinds are ruled out
  // before the pair and its options are looked at.
  const Kind from = KindOf(job.input);
  const Kind to = KindOf(job.output);
  if (from == Kind::kUnknown) {
    throw UsageError{job.input.string() +
                     ": unknown kind of file (the extension must be .scn, .PAL, .gpl or a "
                     "picture's: .png, .jpg, .gif, .bmp, .pcx, .lbm, .tga, .webp or .tif)"};
  }
  if (to == Kind::kUnknown) {
    throw UsageError{job.output.string() +
                     ": unknown kind of file (the extension must be .scn, .PAL, .png, .gpl, "
                     ".pcx, .lbm, .iff, .gif, .bmp or .BAS)"};
  }
  // Converts would accept a screen file to any kPicture, .jpg included. Without this test such a
  // job would reach the default case of ScreenFileToPicture and be written as IFF.
  if (to == Kind::kPicture && !Written(job.output)) {
    throw UsageError{job.output.string() +
                     ": pictures of that kind are only read; write a PNG image (.png), .pcx, "
                     ".lbm, .gif or .bmp"};
  }
  if (options.pbm && FormatOfExtension(job.output.extension().string()) != PictureFormat::kIff) {
    throw UsageError{"--pbm is only for writing IFF pictures (.lbm, .iff)"};
  }
  if (!Converts(from, to)) {
    throw UsageError{job.input.string() + ": cannot convert " + KindName(from) + " to " +
                     KindName(to)};
  }
  // A mode is asked for exactly when one of the editor's own files is written. Convert
  // dereferences options.modeDigit without a test on the strength of this check.
  const bool needsMode = to == Kind::kScreen || to == Kind::kPalette;
  if (needsMode && !options.modeDigit) {
    throw UsageError{job.output.string() + ": --mode N is needed to write " + KindName(to)};
  }
  if (!needsMode && options.modeDigit) {
    throw UsageError{"--mode is only for writing .scn and .PAL files; a .scn keeps its own mode"};
  }
  // scaleGiven is tested and not the scale itself, since --scale 1 equals the default and would go
  // unnoticed.
  if (to != Kind::kPng && (options.scaleGiven || options.png.aspect)) {
    throw UsageError{"--scale and --aspect are only for writing PNG images"};
  }
  if (from != Kind::kPng && from != Kind::kPicture &&
      (options.dithering != Dithering::kNone || options.fitting != Fitting::kExactSize)) {
    throw UsageError{"--dither and --fit are only for reading pictures (PNG, JPEG, ...)"};
  }
}

// The file named is the one at fault: the input, the output, or one of the images written beside a
// BASIC program.
struct FileFailure {
  fs::path file;
  std::string reason;
};

std::vector<std::uint8_t> ReadInput(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  try {
    // A false result is reported as a missing file. The FileFailure thrown here is not a
    // BasicError, so it passes the handler below untouched.
    if (!ReadWholeFile(path, bytes)) {
      throw FileFailure{path, FileErrorReason(error_code::kFileNotFound)};
    }
  } catch (const BasicError& e) {
    throw FileFailure{path, FileErrorReason(e.code, path)};
  }
  return bytes;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // The first test sees through links when both files exist. For an output that is not there yet
  // it gives false, and the normalised paths are compared instead. The error_code forms keep a
  // missing file from throwing.
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// The shape of the mode's pixels on a 4:3 screen, as x:y in lowest terms.
std::pair<int, int> PixelAspect(const ModeTableRow& mode) {
  // A pixel is 4 / width wide and 3 / height high, so the ratio is 4 * height to 3 * width. For
  // 320 x 200 that is 800:960, which divided by 160 gives 5:6; 640 x 200 gives 800:1920, or 5:12.
  const int x = 4 * mode.height;
  const int y = 3 * mode.width;
  const int common = std::gcd(x, y);
  return {x / common, y / common};
}

// A screen file as an indexed picture of another program's format: the attributes as
// the indices, the colours the screen shows as the palette.
std::vector<std::uint8_t> ScreenFileToPicture(std::span<const std::uint8_t> screenFile,
                                              PictureFormat format, bool pbm) {
  const ScreenPicture picture = ReadScreenPicture(screenFile);
  const ModeTableRow& mode = *picture.mode;
  const std::vector<std::uint32_t> palette = ShownColours(mode, picture.tables);
  switch (format) {
    case PictureFormat::kPcx:
      return EncodePcx(mode.width, mode.height, picture.attributes, palette);
    case PictureFormat::kBmp:
      return EncodeBmp(mode.width, mode.height, picture.attributes, palette);
    case PictureFormat::kGif:
      return EncodeGif(mode.width, mode.height, picture.attributes, palette);
    // Only IFF gets here, as CheckJob lets through no output format but the three above and this
    // one. A format added to Written needs its own case, or it would be written as IFF.
    default: {
      const auto [xAspect, yAspect] = PixelAspect(mode);
      return EncodeIff(mode.width, mode.height, picture.attributes, palette, xAspect, yAspect,
                       pbm ? IffForm::kPbm : IffForm::kIlbm);
    }
  }
}

std::vector<std::uint8_t> Convert(const Job& job, const Options& options,
                                  const std::vector<std::uint8_t>& input) {
  const Kind from = KindOf(job.input);
  const Kind to = KindOf(job.output);
  if (from == Kind::kScreen && to == Kind::kPng) return ScreenFileToPng(input, options.png);
  if (from == Kind::kScreen && to == Kind::kPicture) {
    // KindOf said kPicture because FormatOfExtension had a value for this extension, so the
    // optional is not empty.
    return ScreenFileToPicture(input, *FormatOfExtension(job.output.extension().string()),
                               options.pbm);
  }
  if (from == Kind::kPng || from == Kind::kPicture) {
    const PngImage picture =
        DecodePicture(input, FormatOfExtension(job.input.extension().string()));
    return EncodePicture(
        ConvertImage(picture, ModeOfDigit(*options.modeDigit), options.dithering, options.fitting));
  }
  // Reached from a screen file or a palette file; the flag tells the reader which of the two
  // layouts the bytes have. The palette takes the input's name without its extension.
  if (to == Kind::kGimp) {
    const std::string text =
        ColourFileToGimpPalette(input, from == Kind::kScreen, job.input.stem().string());
    return {text.begin(), text.end()};
  }
  // A GIMP palette to a palette file is the one pair left. The text is a view into input, with its
  // length given, so no closing null is needed.
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  return GimpPaletteToPaletteFile(text, ModeOfDigit(*options.modeDigit));
}

// The BASIC program and its memory images beside it; the images first, so that a
// program on disk always finds its images.
void WriteBasicProgram(const Job& job, const std::vector<std::uint8_t>& input) {
  // The output's name without its extension names the images too, so the program text and the
  // files beside it agree.
  const std::string stem = job.output.stem().string();
  BasicProgram program;
  try {
    program = MakeBasicProgram(ReadScreenPicture(input), job.input.filename().string(), stem);
  } catch (const ConvertError& e) {
    throw FileFailure{job.input, e.what()};
  } catch (const BasicError& e) {
    throw FileFailure{job.input, "cannot convert (error " + std::to_string(e.code) + ")"};
  }
  // The loop runs one step past the images: with two of them, k = 0 and 1 write images and k = 2
  // writes the program text. A failed write throws and ends the loop, so the program is not
  // written when one of its images could not be.
  for (std::size_t k = 0; k <= program.images.size(); ++k) {
    const bool last = k == program.images.size();
    const fs::path path = last ? job.output : job.output.parent_path() / BasicImageName(stem, k);
    const std::vector<std::uint8_t> bytes =
        last ? std::vector<std::uint8_t>(program.text.begin(), program.text.end())
             : program.images[k];
    try {
      ReplaceFile(path, bytes);
    } catch (const BasicError& e) {
      throw FileFailure{path, "cannot write: " + FileErrorReason(e.code, path)};
    }
  }
}

void RunJob(const Job& job, const Options& options) {
  // A name given twice is turned away earlier, as no kind converts to itself. This catches two
  // different names, such as links, that lead to one file, before the result could replace its own
  // source.
  if (SameFile(job.input, job.output)) throw FileFailure{job.output, "is the input file itself"};
  const std::vector<std::uint8_t> input = ReadInput(job.input);
  // BASIC output goes its own way because it may be several files, while Convert returns the bytes
  // of one.
  if (KindOf(job.output) == Kind::kBasic) {
    WriteBasicProgram(job, input);
    return;
  }
  std::vector<std::uint8_t> output;
  try {
    output = Convert(job, options, input);
  } catch (const ConvertError& e) {
    throw FileFailure{job.input, e.what()};
  } catch (const BasicError& e) {
    throw FileFailure{job.input, "cannot convert (error " + std::to_string(e.code) + ")"};
  }
  // Writing has a try block apart from the conversion's, so that a BasicError is charged to the
  // output here and to the input above.
  try {
    ReplaceFile(job.output, output);
  } catch (const BasicError& e) {
    throw FileFailure{job.output, "cannot write: " + FileErrorReason(e.code, job.output)};
  }
}

std::vector<Job> Jobs(const Options& options) {
  std::vector<Job> jobs;
  if (options.toFormat) {
    if (options.files.empty()) throw UsageError{"--to needs at least one input file"};
    // The parser accepts --to only when ExtensionOfFormat knows the format, so the optional holds
    // a value.
    const std::string extension = *ExtensionOfFormat(*options.toFormat);
    for (const std::string& file : options.files) {
      fs::path output(file);
      // Only the last extension is replaced and the directory stays: pics/a.b.scn with --to png
      // becomes pics/a.b.png.
      output.replace_extension(extension);
      jobs.push_back({file, output});
    }
  } else {
    if (options.files.size() != 2) {
      throw UsageError{options.files.size() < 2 ? "an input and an output file are needed"
                                                : "too many files (use --to for several inputs)"};
    }
    jobs.push_back({options.files[0], options.files[1]});
  }
  // Checked once the list is complete, so a bad last file stops the run before the first is
  // converted.
  for (const Job& job : jobs) CheckJob(job, options);
  return jobs;
}

}  // namespace

int RunConvertCommand(std::span<const std::string_view> arguments, std::ostream& out,
                      std::ostream& err) {
  const Options options = ParseConvertCommandLine(arguments);
  std::vector<Job> jobs;
  try {
    switch (options.action) {
      case CommandAction::kHelp:
        out << ConvertHelpText();
        return 0;
      case CommandAction::kVersion:
        out << ConvertVersionText();
        return 0;
      case CommandAction::kUsageError:
        // A parse error is thrown to join the errors from Jobs, so both are printed in one form
        // and give the same status.
        throw UsageError{options.error};
      case CommandAction::kRun:
        break;
    }
    jobs = Jobs(options);
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.message << " (see " << kProgram << " --help)\n";
    return kConvertBadUsage;
  }
  // Set on failure and not reset, so a later success does not hide an earlier failure.
  int status = 0;
  for (const Job& job : jobs) {
    try {
      RunJob(job, options);
    } catch (const FileFailure& failure) {
      err << kProgram << ": " << failure.file.string() << ": " << failure.reason << "\n";
      status = kConvertFailed;
    } catch (const std::bad_alloc&) {
      // Caught inside the loop, so a picture too large for memory fails alone and the next job
      // still gets its turn.
      err << kProgram << ": " << job.input.string() << ": out of memory\n";
      status = kConvertFailed;
    }
  }
  return status;
}

}  // namespace vellamor
