// vellamor-convert: the editor's pictures and palettes to and from PNG images and GIMP
// palettes, on the command line.
//
//   vellamor-convert [options] INPUT OUTPUT
//   vellamor-convert --to FORMAT [options] INPUT...
//
// The kind of each file comes from its extension (.scn, .PAL, .png, .gpl, in any case).
// Exit status 0 when every conversion succeeded, 1 when one failed, 2 for bad usage;
// every error is one line on standard error naming the file and the reason. Outputs
// are written whole to a temporary file and renamed over the target, so a failed
// conversion leaves no partial file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "core/editor_state.h"
#include "platform/ascii.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "vellamor-convert";
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    R"(Usage: vellamor-convert [OPTION]... INPUT OUTPUT
       vellamor-convert --to FORMAT [OPTION]... INPUT...
Convert Vellamor screen files (.scn) and palette files (.PAL) to and from PNG
images and GIMP palettes (.gpl). The kind of each file comes from its extension.

  PICTURE.scn  -> OUT.png   indexed PNG in the colours the screen shows
  IMAGE.png    -> OUT.scn   picture of screen mode N (--mode is required)
  PALETTE.PAL  -> OUT.gpl   GIMP palette, one entry per attribute
  PICTURE.scn  -> OUT.gpl   the picture's palette as a GIMP palette
  PALETTE.gpl  -> OUT.PAL   palette file of screen mode N (--mode is required)

Options:
  --mode N      screen mode by its menu digit: 1 CGA 320x200x4, 2 CGA 640x200x2,
                3 EGA 320x200x16, 4 EGA 640x200x16, 5 EGA 640x350x16 of 64,
                6 VGA 320x200x256
  --scale N     PNG output: enlarge N times in both directions (1-16)
  --aspect      PNG output: stretch the rows to the 4:3 shape of the monitor
  --dither      PNG input: error diffusion instead of the nearest colour
  --fit         PNG input: scale a larger image down to fit, centred on black
  --to FORMAT   write each INPUT beside itself as FORMAT (png, scn, gpl or pal)
  -h, --help    show this help and exit
      --version show the version and exit

Exit status: 0 on success, 1 if a conversion failed, 2 on bad usage.
)";

enum class Kind { kScreen, kPalette, kPng, kGimp, kUnknown };

// Expects the extension with its dot, as path::extension gives it. Case does not matter: ".Png" is
// compared as ".PNG". A name without an extension gives an empty string and so kUnknown.
Kind KindOfExtension(std::string_view extension) {
  const std::string upper = UpperAscii(extension);
  if (upper == ".SCN") return Kind::kScreen;
  if (upper == ".PAL") return Kind::kPalette;
  if (upper == ".PNG") return Kind::kPng;
  if (upper == ".GPL") return Kind::kGimp;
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
    case Kind::kUnknown:
      break;
  }
  return "an unknown kind of file";
}

// The extension --to FORMAT gives an output; the editor's own files keep its spelling.
std::optional<std::string> ExtensionOfFormat(std::string_view format) {
  // The format may be typed with or without the dot, in any case: "png", ".PNG" and "Png" all give
  // ".png".
  const std::string upper = UpperAscii(format);
  if (upper == "PNG" || upper == ".PNG") return ".png";
  if (upper == "SCN" || upper == ".SCN") return ".scn";
  if (upper == "GPL" || upper == ".GPL") return ".gpl";
  if (upper == "PAL" || upper == ".PAL") return ".PAL";
  return std::nullopt;
}

struct Options {
  // Empty until --mode is given. CheckJob makes sure that it is set for the outputs that need it,
  // and Convert dereferences it on the strength of that.
  std::optional<int> modeDigit;
  PngOptions png;
  // Recorded apart from the value, so that CheckJob can refuse even "--scale 1" when the output is
  // no PNG image.
  bool scaleGiven = false;
  Dithering dithering = Dithering::kNone;
  Fitting fitting = Fitting::kExactSize;
  std::optional<std::string> toFormat;
  std::vector<std::string> files;
};

// Thrown while the arguments are read and the jobs are checked. Main catches it before the first
// job runs and ends with status 2.
struct UsageError {
  std::string message;
};

// Accepts plain digits only, so "+5", "-1", " 5" and an empty text are refused, while "007" counts
// as 7. The name of the option is needed just for the message.
int WholeNumber(std::string_view option, std::string_view text, int low, int high) {
  int value = 0;
  // Three digits are enough for the ranges used here and keep stoi from overflowing: a long row of
  // digits becomes a usage error instead of an exception that Main does not catch.
  bool digits = !text.empty() && text.size() <= 3;
  for (const char c : text) digits = digits && c >= '0' && c <= '9';
  if (digits) value = std::stoi(std::string(text));
  if (!digits || value < low || value > high) {
    throw UsageError{std::string(option) + " takes a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + std::string(text) + "'"};
  }
  return value;
}

enum class Action { kConvert, kHelp, kVersion };

// Reads the arguments from left to right and fills options as it goes. Help and version return at
// once, so what stands to their right is not looked at, but a bad option to their left has already
// thrown.
Action ParseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // A lone "-" and an empty argument count as file names, and so does everything after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") return Action::kHelp;
    if (arg == "--version") return Action::kVersion;
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // "--scale=4" splits into the name "--scale" and the value "4". "--to=" has a value that is
    // empty, which differs from having none. The help and version tests above compare the whole
    // argument, so "--help=x" ends up as an unknown option.
    if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    // Without "=", the value is the next argument, and stepping i makes the loop pass over it. It
    // must therefore be called just once for an option. The next argument is taken even when it
    // starts with "-": "--mode --fit" complains about the value '--fit'.
    const auto takeValue = [&]() -> std::string_view {
      if (value) return *value;
      if (i + 1 >= args.size()) throw UsageError{std::string(name) + " needs a value"};
      return args[++i];
    };
    const auto noValue = [&] {
      if (value) throw UsageError{std::string(name) + " takes no value"};
    };
    if (name == "--mode") {
      options.modeDigit = WholeNumber(name, takeValue(), 1, 6);
    } else if (name == "--scale") {
      options.png.scale = WholeNumber(name, takeValue(), 1, kMaxScale);
      options.scaleGiven = true;
    } else if (name == "--aspect") {
      noValue();
      options.png.aspect = true;
    } else if (name == "--dither") {
      noValue();
      options.dithering = Dithering::kErrorDiffusion;
    } else if (name == "--fit") {
      noValue();
      options.fitting = Fitting::kFit;
    } else if (name == "--to") {
      options.toFormat = std::string(takeValue());
      // Checked here so that Jobs can dereference the result of ExtensionOfFormat without a test
      // of its own.
      if (!ExtensionOfFormat(*options.toFormat)) {
        throw UsageError{"--to takes png, scn, gpl or pal, not '" + *options.toFormat + "'"};
      }
    } else {
      throw UsageError{"unknown option '" + std::string(arg) + "'"};
    }
  }
  return Action::kConvert;
}

struct Job {
  fs::path input;
  fs::path output;
};

// The pairs listed here have to match the branches of Convert, which does not test for a pair that
// it cannot handle. A new conversion needs a change in both places.
bool Converts(Kind from, Kind to) {
  return (from == Kind::kScreen && (to == Kind::kPng || to == Kind::kGimp)) ||
         (from == Kind::kPng && to == Kind::kScreen) ||
         (from == Kind::kPalette && to == Kind::kGimp) ||
         (from == Kind::kGimp && to == Kind::kPalette);
}

// Refuses, before anything is read or written, what the options cannot do.
void CheckJob(const Job& job, const Options& options) {
  // The kinds are judged first, then the pair, then the options, so the message names the most
  // basic mistake. Only the names are examined; whether the input exists shows when the job runs.
  const Kind from = KindOf(job.input);
  const Kind to = KindOf(job.output);
  if (from == Kind::kUnknown) {
    throw UsageError{job.input.string() +
                     ": unknown kind of file (the extension must be .scn, .PAL, .png or .gpl)"};
  }
  if (to == Kind::kUnknown) {
    throw UsageError{job.output.string() +
                     ": unknown kind of file (the extension must be .scn, .PAL, .png or .gpl)"};
  }
  if (!Converts(from, to)) {
    throw UsageError{job.input.string() + ": cannot convert " + KindName(from) + " to " +
                     KindName(to)};
  }
  // The two outputs that need a mode are the ones Convert makes by calling ModeOfDigit.
  const bool needsMode = to == Kind::kScreen || to == Kind::kPalette;
  if (needsMode && !options.modeDigit) {
    throw UsageError{job.output.string() + ": --mode N is needed to write " + KindName(to)};
  }
  if (!needsMode && options.modeDigit) {
    throw UsageError{"--mode is only for writing .scn and .PAL files; a .scn keeps its own mode"};
  }
  if (to != Kind::kPng && (options.scaleGiven || options.png.aspect)) {
    throw UsageError{"--scale and --aspect are only for writing PNG images"};
  }
  // These two have no flag of their own as --scale has: a value other than the default shows that
  // the option was given.
  if (from != Kind::kPng &&
      (options.dithering != Dithering::kNone || options.fitting != Fitting::kExactSize)) {
    throw UsageError{"--dither and --fit are only for reading PNG images"};
  }
}

std::string FileErrorText(int code) {
  switch (code) {
    case error_code::kFileNotFound:
      return "no such file";
    case error_code::kDiskFull:
      return "disk full";
    case error_code::kBadFileName:
      return "bad file name";
    case error_code::kPermissionDenied:
      return "permission denied";
    case error_code::kDiskNotReady:
      return "device not ready";
    case error_code::kDiskMediaError:
    case error_code::kDeviceIoError:
      return "input/output error";
    case error_code::kPathFileAccessError:
      return "not a regular file, or larger than 256 MiB";
    case error_code::kPathNotFound:
      return "no such folder";
    default:
      return "file error " + std::to_string(code);
  }
}

// The failure of a single job, with the file that the message is to name. Main reports it and
// carries on with the next job.
struct FileFailure {
  fs::path file;
  std::string reason;
};

std::vector<std::uint8_t> ReadInput(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  try {
    if (!ReadWholeFile(path, bytes)) throw FileFailure{path, "no such file"};
  } catch (const BasicError& e) {
    // The error_code overload does not throw. If the folder test itself fails it answers false,
    // and the text for the original error is used.
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw FileFailure{path, "is a folder"};
    throw FileFailure{path, FileErrorText(e.code)};
  }
  return bytes;
}

// The first test recognises one file under two names, such as a link, but needs files that it can
// examine. The second compares the resolved paths and also works for names that do not exist yet:
// "a/../x.scn" and "x.scn" come out equal where a is a plain folder.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Works on bytes in memory and leaves reading and writing to RunJob. It expects a job that has
// passed CheckJob: the last return takes whatever the branches above did not claim to be a GIMP
// palette going to a palette file.
std::vector<std::uint8_t> Convert(const Job& job, const Options& options,
                                  const std::vector<std::uint8_t>& input) {
  const Kind from = KindOf(job.input);
  const Kind to = KindOf(job.output);
  if (from == Kind::kScreen && to == Kind::kPng) return ScreenFileToPng(input, options.png);
  if (from == Kind::kPng) {
    return PngToScreenFile(input, ModeOfDigit(*options.modeDigit), options.dithering,
                           options.fitting);
  }
  if (to == Kind::kGimp) {
    // The stem drops folder and extension, so "art/sunset.scn" passes "sunset". The flag tells a
    // screen file from a palette file, as both kinds come through this branch.
    const std::string text =
        ColourFileToGimpPalette(input, from == Kind::kScreen, job.input.stem().string());
    return {text.begin(), text.end()};
  }
  // The view shares the bytes of input without a copy, so it is good only as long as input is.
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  return GimpPaletteToPaletteFile(text, ModeOfDigit(*options.modeDigit));
}

// Compares the names before anything is read, so that a job cannot replace its own input. The
// output is written only after the whole conversion has succeeded. Read and conversion failures
// name the input, write failures the output; running out of memory is not caught here and passes
// on to Main.
void RunJob(const Job& job, const Options& options) {
  if (SameFile(job.input, job.output)) throw FileFailure{job.output, "is the input file itself"};
  const std::vector<std::uint8_t> input = ReadInput(job.input);
  std::vector<std::uint8_t> output;
  try {
    output = Convert(job, options, input);
  } catch (const ConvertError& e) {
    throw FileFailure{job.input, e.what()};
  } catch (const BasicError& e) {
    throw FileFailure{job.input, "cannot convert (error " + std::to_string(e.code) + ")"};
  }
  try {
    ReplaceFile(job.output, output);
  } catch (const BasicError& e) {
    std::error_code ec;
    const std::string reason =
        fs::is_directory(job.output, ec) ? "is a folder" : FileErrorText(e.code);
    throw FileFailure{job.output, "cannot write: " + reason};
  }
}

// Checks the whole list before handing it back, so one unsuitable file among ten stops the run
// before the first is converted.
std::vector<Job> Jobs(const Options& options) {
  std::vector<Job> jobs;
  if (options.toFormat) {
    if (options.files.empty()) throw UsageError{"--to needs at least one input file"};
    const std::string extension = *ExtensionOfFormat(*options.toFormat);
    for (const std::string& file : options.files) {
      fs::path output(file);
      // Replaces the last extension only and keeps the folder: "art/old.v2.scn" becomes
      // "art/old.v2.png".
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
  for (const Job& job : jobs) CheckJob(job, options);
  return jobs;
}

// Works in two stages. Usage errors in the first end the program with status 2 before a file is
// touched; in the second each job stands alone, and the status tells whether one of them failed.
int Main(int argc, char** argv) {
  Options options;
  std::vector<Job> jobs;
  try {
    switch (ParseArguments(argc, argv, options)) {
      case Action::kHelp:
        std::cout << kUsage;
        return EXIT_SUCCESS;
      case Action::kVersion:
        std::cout << kProgram << " " << VELLAMOR_VERSION << "\n";
        return EXIT_SUCCESS;
      case Action::kConvert:
        break;
    }
    jobs = Jobs(options);
  } catch (const UsageError& e) {
    std::cerr << kProgram << ": " << e.message << " (see " << kProgram << " --help)\n";
    return kBadUsage;
  }
  int status = EXIT_SUCCESS;
  // A failed job does not stop the ones after it, and a later success does not reset the status to
  // 0.
  for (const Job& job : jobs) {
    try {
      RunJob(job, options);
    } catch (const FileFailure& failure) {
      std::cerr << kProgram << ": " << failure.file.string() << ": " << failure.reason << "\n";
      status = kFailed;
    } catch (const std::bad_alloc&) {
      std::cerr << kProgram << ": " << job.input.string() << ": out of memory\n";
      status = kFailed;
    }
  }
  return status;
}

}  // namespace
}  // namespace vellamor

int main(int argc, char** argv) {
  return vellamor::Main(argc, argv);
}
