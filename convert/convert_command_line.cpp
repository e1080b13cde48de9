/*
 * Declares the converter's options and turns the arguments into a ConvertCommandLine. One
 * ConvertOptions object holds the declarations together with the variables they fill, so the parse
 * and the help text draw on the same list. Values are kept as text at first, checked by validators
 * during the parse, and turned into numbers and enum values only when the outcome is to run.
 * Whether the options suit the files is left to the caller.
 */
#include "convert/convert_command_line.h"

#include "platform/ascii.h"
#include "platform/command_options.h"

namespace vellamor {
namespace {

constexpr const char* kUsage =
    "Usage: vellamor-convert [OPTION]... INPUT OUTPUT\n"
    "       vellamor-convert --to FORMAT [OPTION]... INPUT...";
constexpr const char* kAbout =
    R"(Convert Vellamor screen files (.scn) and palette files (.PAL) to and from PNG
images and GIMP palettes (.gpl), and pictures of other programs to screen files.
The kind of each file comes from its extension.

  PICTURE.scn  -> OUT.png   indexed PNG in the colours the screen shows
  IMAGE.png    -> OUT.scn   picture of screen mode N (--mode is required); also
                            .jpg, .gif, .bmp, .pcx, .lbm/.iff, .tga, .webp, .tif
  PALETTE.PAL  -> OUT.gpl   GIMP palette, one entry per attribute
  PICTURE.scn  -> OUT.gpl   the picture's palette as a GIMP palette
  PICTURE.scn  -> OUT.pcx   indexed PCX, GIF, BMP or IFF ILBM (.lbm/.iff; --pbm
                            for the chunky PBM) in the colours the screen shows
  PALETTE.gpl  -> OUT.PAL   palette file of screen mode N (--mode is required)
  PICTURE.scn  -> OUT.BAS   BASIC program that shows the picture, with the memory
                            images it loads beside it (OUT0.BSV, ...))";
constexpr const char* kFooter =
    "Exit status: 0 on success, 1 if a conversion failed, 2 on bad usage.";

// What the options hold as typed, before they become the command line's values.
struct Given {
  // mode, scale and to stay empty when their option is not given, which is how
  // ParseConvertCommandLine tells an absent option from a typed one.
  std::string mode;
  std::string scale;
  bool aspect = false;
  bool dither = false;
  bool fit = false;
  bool pbm = false;
  std::string to;
};

CLI::Validator KnownFormat() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // CLI11 takes an empty result as acceptance and any other text as the error message.
        // Asking ExtensionOfFormat keeps this check in step with the later lookup of the
        // extension.
        if (ExtensionOfFormat(text)) return "";
        return "takes png, scn, gpl, pal, pcx, lbm, iff, gif, bmp or bas, not '" + text + "'";
      },
      "", "KnownFormat");
}

// The converter's options, declared once for the parse and the help.
struct ConvertOptions {
  // The declarations refer to given and files by address, so the object must be parsed where it
  // was built; a copy would still fill the variables of the first one.
  ConvertOptions();
  CommandOptions options{"vellamor-convert", kUsage, kAbout};
  Given given;
  std::vector<std::string> files;
};

ConvertOptions::ConvertOptions() {
  CLI::App& app = options.App();
  // A name without dashes makes this a positional argument, and the vector gathers however many
  // there are. The count is checked later, since it depends on --to.
  app.add_option("FILE", files, "the input and output files, each of the kind its extension says");
  app.add_option("--mode", given.mode,
                 "screen mode by its menu digit: 1 CGA 320x200x4, 2 CGA 640x200x2,\n"
                 "3 EGA 320x200x16, 4 EGA 640x200x16, 5 EGA 640x350x16 of 64,\n"
                 "6 VGA 320x200x256")
      ->type_name("N")
      ->check(WholeNumberIn(1, 6));
  // The check follows kMaxScale, but the range in the help text is written out, so the two must be
  // changed together.
  app.add_option("--scale", given.scale, "PNG output: enlarge N times in both directions (1-16)")
      ->type_name("N")
      ->check(WholeNumberIn(1, kMaxScale));
  options.AddSwitch("--aspect", given.aspect,
                    "PNG output: stretch the rows to the 4:3 shape of the monitor");
  options.AddSwitch("--dither", given.dither,
                    "picture input: error diffusion instead of the nearest colour");
  options.AddSwitch("--fit", given.fit,
                    "picture input: scale a larger image down to fit, centred on black");
  options.AddSwitch("--pbm", given.pbm,
                    "IFF output: the chunky PBM form instead of the planar ILBM");
  app.add_option("--to", given.to,
                 "write each INPUT beside itself as FORMAT (png, scn, gpl, pal, pcx, lbm,\n"
                 "gif, bmp or bas)")
      ->type_name("FORMAT")
      ->check(KnownFormat());
  options.AddVersion();
  app.footer(kFooter);
}

}  // namespace

// The dot is optional and case does not matter: png and .PNG both give .png. Formats that are only
// read, such as jpg, give nullopt, and that is what makes --to refuse them. Each format added here
// is accepted by --to at once, so the text in KnownFormat and the help must follow.
std::optional<std::string> ExtensionOfFormat(std::string_view format) {
  const std::string upper = UpperAscii(format);
  if (upper == "PNG" || upper == ".PNG") return ".png";
  if (upper == "SCN" || upper == ".SCN") return ".scn";
  if (upper == "GPL" || upper == ".GPL") return ".gpl";
  if (upper == "PAL" || upper == ".PAL") return ".PAL";
  if (upper == "PCX" || upper == ".PCX") return ".pcx";
  if (upper == "LBM" || upper == ".LBM") return ".lbm";
  if (upper == "IFF" || upper == ".IFF") return ".iff";
  if (upper == "GIF" || upper == ".GIF") return ".gif";
  if (upper == "BMP" || upper == ".BMP") return ".bmp";
  if (upper == "BAS" || upper == ".BAS") return ".BAS";
  return std::nullopt;
}

ConvertCommandLine ParseConvertCommandLine(std::span<const std::string_view> arguments) {
  ConvertOptions declared;
  const CommandOutcome outcome = declared.options.Parse(arguments);
  const Given& given = declared.given;
  ConvertCommandLine line;
  line.action = outcome.action;
  line.error = outcome.error;
  // For help, version and usage errors the other fields keep their defaults, so the caller must
  // look at action first.
  if (line.action != CommandAction::kRun) return line;
  line.files = declared.files;
  // The validators have accepted the text by now, so std::stoi meets a whole number from 1 to 6
  // here and from 1 to kMaxScale below, and does not throw.
  if (!given.mode.empty()) line.modeDigit = std::stoi(given.mode);
  if (!given.scale.empty()) {
    line.png.scale = std::stoi(given.scale);
    line.scaleGiven = true;
  }
  line.png.aspect = given.aspect;
  if (given.dither) line.dithering = Dithering::kErrorDiffusion;
  if (given.fit) line.fitting = Fitting::kFit;
  line.pbm = given.pbm;
  if (!given.to.empty()) line.toFormat = given.to;
  return line;
}

std::string ConvertHelpText() {
  // The options are declared afresh just for their text; nothing is parsed.
  return ConvertOptions().options.Help();
}

std::string ConvertVersionText() {
  return VersionLine("vellamor-convert");
}

}  // namespace vellamor
