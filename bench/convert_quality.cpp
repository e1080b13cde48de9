// The converter against the best remap of ImageMagick: for each mode, dithered and
// not, the mean CIEDE2000 difference per pixel between each test picture and its
// conversion (both through a one-pixel blur for dithered results), beside the same
// for the best palette the mode allows remapped by ImageMagick (and, in the
// 256-colour mode, for pngquant), and the ratio.
//
// The peers' palettes: every CGA palette with every background (4 colours), every
// foreground (2 colours), the 16 standard colours (16 of 16), the 16 colours of
// ImageMagick's -colors 16 snapped to the nearest EGA colours or the 16 standard
// colours, whichever serves better (16 of 64), and the better of pngquant and
// ImageMagick's -colors 256 (256 colours). Each picture is stretched to the mode's
// screen, or fitted with black bars where its shape differs (--fit).
//
//   vellamor_convert_quality [--verbose] [--jobs N] [--modes DIGITS] [--peers FILE]
//                            [--converter PROGRAM] [PICTURE...]
//
// --modes 15 measures modes 1 and 5 only; --peers keeps the peers' results in FILE and
// takes them from there on the next run (delete it when the pictures or peers change).
// Without pictures, the Debian test pictures (tests/convert_test_pictures.h) that are
// installed. Needs ImageMagick's convert and pngquant.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/conversions.h"
#include "convert/image_scaling.h"
#include "convert/mode_colours.h"
#include "convert/nearest_colour.h"
#include "core/editor_state.h"
#include "platform/png_file.h"
#include "platform/render_rgb.h"
#include "tests/convert_picture_measures.h"
#include "tests/convert_test_pictures.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::MeanDe2000;

// Each row holds the values that follow the background in a 4-colour palette. The rows come in
// pairs whose values differ by 8, such as 11, 13, 15 and 3, 5, 7.
constexpr std::array<std::array<std::int32_t, 3>, 6> kCgaPalettes{{
    {11, 13, 15},
    {3, 5, 7},
    {10, 12, 14},
    {2, 4, 6},
    {11, 12, 15},
    {3, 4, 7},
}};

// A file that cannot be opened gives an empty vector here, not an exception.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// True only when the command ends with status 0. Its output is discarded, so callers can report
// that a tool failed but not why.
bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Each attribute is an index into the mode's shown colours, so it must be less than their number.
RgbImage ShownImage(const ScreenPicture& picture) {
  const std::vector<std::uint32_t> shown = ShownColours(*picture.mode, picture.tables);
  RgbImage image{picture.mode->width, picture.mode->height, {}};
  for (const std::uint8_t a : picture.attributes) image.pixels.push_back(shown[a]);
  return image;
}

// One picture in one mode: what the converter and its peers start from.
struct Task {
  // Points into the vector of pictures in Main, which must not grow once the tasks are made.
  const support::TestPicture* picture = nullptr;
  int digit = 0;
};

struct Result {
  double ours = 0;
  double peer = 0;
  double pngquant = 0;  // the 256-colour mode only
  double edges = 0;     // the correlation of the converter's edges with the source's
  // Written as the last field of a line in the peers' file and read back with >>, so a name must
  // not be empty or hold spaces.
  std::string peerPalette;
};

// Runs the other tools on one source picture and measures what they give. The files in the folder
// have fixed names and are overwritten by each call, so two threads must not share a folder. The
// source is held by reference and must outlive the object.
class Peer {
 public:
  Peer(fs::path folder, const RgbImage& source, bool dithered)
      : folder_(std::move(folder)), source_(source), dithered_(dithered) {
    // The folder must exist by now, as opening a file for writing does not create it; Measure
    // makes it first.
    WriteBytes(Source(), EncodeRgbPng(source.width, source.height, source.pixels));
  }

  fs::path Source() const { return folder_ / "source.png"; }

  // The error of ImageMagick's remap of the source to the palette.
  double Remap(const std::vector<std::uint32_t>& palette) {
    const fs::path paletteFile = folder_ / "palette.png";
    // The palette travels as a picture one pixel high with a pixel for each colour, so 4 colours
    // make a 4 x 1 PNG, from which -remap takes its colours.
    WriteBytes(paletteFile, EncodeRgbPng(static_cast<int>(palette.size()), 1, palette));
    const fs::path out = folder_ / "remapped.png";
    // In ImageMagick +dither turns dithering off, and the PNG24: prefix asks for plain RGB output
    // in place of a palette.
    if (!Run("convert " + Quoted(Source()) + (dithered_ ? " -dither FloydSteinberg" : " +dither") +
             " -remap " + Quoted(paletteFile) + " PNG24:" + Quoted(out))) {
      throw std::runtime_error("ImageMagick's convert failed");
    }
    return ErrorOf(out);
  }

  // The error of a result of another tool written to out.
  double ErrorOf(const fs::path& out) const {
    const RgbImage result = DecodePng(ReadBytes(out)).image;
    // The comparison goes pixel by pixel, so a result of another size is refused before it.
    if (result.width != source_.width || result.height != source_.height) {
      throw std::runtime_error("a peer's result has another size");
    }
    return MeanDe2000(source_, result, dithered_);
  }

  const fs::path& Folder() const { return folder_; }
  bool Dithered() const { return dithered_; }

 private:
  fs::path folder_;
  const RgbImage& source_;
  bool dithered_;
};

// Uses the same ShownColours as ShownImage does for the converter's pictures, so both sides are
// measured in the same colours.
std::vector<std::uint32_t> Shown(const ModeTableRow& mode, std::vector<std::int32_t> values) {
  ColourTables tables = EmptyTables(mode);
  tables.paletteValues = std::move(values);
  return ShownColours(mode, tables);
}

std::vector<std::uint32_t> StandardSixteen() {
  std::vector<std::uint32_t> colours;
  for (const Rgb6& c : StandardColours()) colours.push_back(DacColourRgb(c));
  return colours;
}

// The 16 colours of ImageMagick's own choice, each snapped to the nearest EGA colour.
std::vector<std::uint32_t> SnappedEgaColours(Peer& peer) {
  // -unique-colors leaves one pixel for each distinct colour, so the decoded picture is itself the
  // list of at most 16 colours.
  const fs::path out = peer.Folder() / "colours.png";
  if (!Run("convert " + Quoted(peer.Source()) +
           " +dither -colors 16 -unique-colors PNG24:" + Quoted(out))) {
    throw std::runtime_error("ImageMagick's convert failed");
  }
  std::vector<std::uint32_t> ega;
  // The table is filled in the order of the EGA values, and the index that Find returns is looked
  // up in this same table.
  for (int v = 0; v < 64; ++v) ega.push_back(DacColourRgb(EgaColour(v)));
  const NearestColour nearest(ega);
  std::vector<std::uint32_t> snapped;
  for (const std::uint32_t rgb : DecodePng(ReadBytes(out)).image.pixels) {
    const std::uint32_t e = ega[static_cast<std::size_t>(nearest.Find(rgb))];
    // Two of the colours may snap to the same EGA colour. It is kept once, so the palette can have
    // fewer than 16 entries.
    if (std::find(snapped.begin(), snapped.end(), e) == snapped.end()) snapped.push_back(e);
  }
  return snapped;
}

// Returns the least error among the palettes tried for the mode, and leaves the winner's name in
// result.peerPalette. In the 256-colour mode it also fills result.pngquant. Starting from the
// largest double lets the first candidate win, and the strict comparison keeps the earlier one on
// a tie. A digit outside 1 to 6 would return that starting value.
double BestPeer(const ModeTableRow& mode, Peer& peer, Result& result) {
  double best = std::numeric_limits<double>::max();
  const auto consider = [&](const std::vector<std::uint32_t>& palette, const std::string& name) {
    const double error = peer.Remap(palette);
    if (error < best) {
      best = error;
      result.peerPalette = name;
    }
  };
  switch (mode.digit) {
    case 1:
      // Six palettes with 16 backgrounds make 96 remaps for a picture. The first is named
      // "0,11,13,15".
      for (const auto& palette : kCgaPalettes) {
        for (std::int32_t background = 0; background < 16; ++background) {
          consider(Shown(mode, {background, palette[0], palette[1], palette[2]}),
                   std::to_string(background) + "," + std::to_string(palette[0]) + "," +
                       std::to_string(palette[1]) + "," + std::to_string(palette[2]));
        }
      }
      break;
    case 2:
      // Starts at 1 because foreground 0 would equal the background and leave a single colour, so
      // 15 remaps are made.
      for (std::int32_t foreground = 1; foreground < 16; ++foreground) {
        consider(Shown(mode, {0, foreground}), "0," + std::to_string(foreground));
      }
      break;
    case 3:
    case 4:
      consider(StandardSixteen(), "standard");
      break;
    case 5:
      consider(StandardSixteen(), "standard");
      consider(SnappedEgaColours(peer), "colors-16-snapped");
      break;
    case 6: {
      const fs::path out = peer.Folder() / "quantised.png";
      const std::string fs = peer.Dithered() ? "" : " --nofs";
      const auto pngquant = [&](const std::string& options) {
        // Both runs and the ImageMagick one below write the same file, which --force allows
        // pngquant to replace. Each error is therefore measured before the next command starts.
        if (!Run("pngquant --force" + fs + options + " --output " + Quoted(out) + " 256 -- " +
                 Quoted(peer.Source()))) {
          throw std::runtime_error("pngquant failed");
        }
        return peer.ErrorOf(out);
      };
      // pngquant as it is, with colours of 8 bits a component, and at the registers'
      // 6 bits, the expansion of which its posterisation follows.
      result.pngquant = pngquant("");
      best = pngquant(" --posterize 2");
      result.peerPalette = "pngquant";
      if (!Run("convert " + Quoted(peer.Source()) +
               (peer.Dithered() ? " -dither FloydSteinberg" : " +dither") +
               " -colors 256 -depth 6 -depth 8 PNG24:" + Quoted(out))) {
        throw std::runtime_error("ImageMagick's convert failed");
      }
      const double magick = peer.ErrorOf(out);
      if (magick < best) {
        best = magick;
        result.peerPalette = "colors-256";
      }
      break;
    }
    default:
      break;
  }
  return best;
}

// When error is not empty the figures mean nothing: Main prints the error and ends before any
// table is made.
struct Outcome {
  Task task;
  Result plain;
  Result dithered;
  std::string error;
};

// The peers' results of an earlier run, by picture, mode and dithering: the peers do
// not change while the converter does.
using PeerCache = std::map<std::string, Result>;

// ReadPeerCache builds the same text from the first three fields of a line, so the two must change
// together. Mode 6 dithered gives the path followed by " 6 d", and plain " 6 p".
std::string CacheKey(const Task& task, bool dithered) {
  return task.picture->path + " " + std::to_string(task.digit) + (dithered ? " d" : " p");
}

PeerCache ReadPeerCache(const fs::path& path) {
  PeerCache cache;
  // A file that does not exist yet reads as no lines, so a first run starts with an empty cache.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string file;
    std::string digit;
    std::string kind;
    Result r;
    // A line that lacks a field or has a malformed number is passed over, and its peers are then
    // measured again. The fields ours and edges are not stored, so they stay 0 in what is read.
    if (fields >> file >> digit >> kind >> r.peer >> r.pngquant >> r.peerPalette) {
      cache[file + " " + digit + " " + kind] = r;
    }
  }
  return cache;
}

// The converter's picture of the image, shown: by this build's library, or by the
// program at converter (another build, to compare with).
RgbImage OurPicture(const PngImage& png, const ModeTableRow& mode, Dithering dithering,
                    Fitting fitting, const fs::path& folder, const fs::path& converter) {
  if (converter.empty()) return ShownImage(ConvertImage(png, mode, dithering, fitting));
  const fs::path input = folder / "input.png";
  const fs::path screen = folder / "picture.scn";
  const fs::path shown = folder / "picture.png";
  WriteBytes(input, EncodeRgbPng(png.image.width, png.image.height, png.image.pixels));
  const std::string program = Quoted(converter);
  // The other program runs twice, from PNG to screen file and from screen file back to PNG. The ||
  // keeps the second run from starting when the first has failed.
  if (!Run(program + " " + Quoted(input) + " " + Quoted(screen) + " --mode " +
           std::to_string(mode.digit) + (dithering == Dithering::kNone ? "" : " --dither") +
           (fitting == Fitting::kFit ? " --fit" : "")) ||
      !Run(program + " " + Quoted(screen) + " " + Quoted(shown))) {
    throw std::runtime_error(converter.string() + " failed");
  }
  return DecodePng(ReadBytes(shown)).image;
}

// Measures one picture in one mode, plain and then dithered, against the same source. A picture
// that cannot be read comes back as text in error, while a failing tool throws and is turned into
// such text by the thread in Main.
Outcome Measure(const Task& task, const fs::path& folder, const PeerCache& cache,
                const fs::path& converter) {
  Outcome outcome{task, {}, {}, {}};
  const ModeTableRow& mode = ModeOfDigit(task.digit);
  const support::TestPicture& picture = *task.picture;
  // A fitted picture is read larger than the screen and fitted by the converter.
  const std::optional<RgbImage> read =
      picture.fit ? support::ReadScaledPicture(picture.path, 2 * mode.width, 2 * mode.width, true)
                  : support::ReadScaledPicture(picture.path, mode.width, mode.height, false);
  if (!read) {
    outcome.error = "cannot read " + picture.path;
    return outcome;
  }
  PngImage png;
  png.image = *read;
  // The results have the size of the screen, so a fitted picture is compared with its fitted form.
  // The converter itself still receives the unfitted png and does its own fitting.
  const RgbImage source = picture.fit ? FitToScreen(png.image, mode).screen : png.image;
  const Fitting fitting = picture.fit ? Fitting::kFit : Fitting::kExactSize;
  // Needed before OurPicture or Peer writes its files there.
  fs::create_directories(folder);
  for (const bool dithered : {false, true}) {
    Result& result = dithered ? outcome.dithered : outcome.plain;
    const Dithering dithering = dithered ? Dithering::kErrorDiffusion : Dithering::kNone;
    const RgbImage ours = OurPicture(png, mode, dithering, fitting, folder, converter);
    result.ours = MeanDe2000(source, ours, dithered);
    result.edges = support::EdgeCorrelation(source, ours);
    const auto cached = cache.find(CacheKey(task, dithered));
    // The converter's own figures are already measured at this point. Only the three peer fields
    // are taken from the cache, and the continue saves the costly runs of the other tools.
    if (cached != cache.end()) {
      result.peer = cached->second.peer;
      result.pngquant = cached->second.pngquant;
      result.peerPalette = cached->second.peerPalette;
      continue;
    }
    Peer peer(folder, source, dithered);
    result.peer = BestPeer(mode, peer, result);
  }
  return outcome;
}

std::string Fixed(double value, int decimals) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(decimals);
  text << value;
  return text.str();
}

// Reads the options, measures all tasks on several threads, saves the peers' results and prints
// the averages. Returns 2 for an unknown option or one without its value, 1 when there are no
// pictures or any task failed, and 0 otherwise.
int Main(int argc, char** argv) {
  bool verbose = false;
  std::string modes = "123456";
  fs::path peerFile;
  fs::path converter;
  // hardware_concurrency may return 0 when the number is not known, and at least one thread is
  // needed to do the tasks.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<support::TestPicture> pictures;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--verbose") {
      verbose = true;
    } else if (argument == "--jobs" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, which becomes 1 here. When --jobs is the last
      // argument, the test for a value fails and the usage branch is reached instead.
      jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (argument == "--modes" && i + 1 < argc) {
      modes = argv[++i];
    } else if (argument == "--converter" && i + 1 < argc) {
      // With an absolute path the shell runs this very file, where a bare name would be looked up
      // on PATH.
      converter = fs::absolute(argv[++i]);
    } else if (argument == "--peers" && i + 1 < argc) {
      peerFile = argv[++i];
    } else if (argument.starts_with("--")) {
      std::cerr << "usage: vellamor_convert_quality [--verbose] [--jobs N] [--modes DIGITS] "
                   "[--peers FILE] [--converter PROGRAM] [PICTURE...]\n";
      return 2;
    } else {
      pictures.push_back({argument, "", false});
    }
  }
  if (pictures.empty()) {
    for (const support::TestPicture& p : support::DebianTestPictures()) {
      if (fs::is_regular_file(p.path)) {
        pictures.push_back(p);
      } else {
        std::cerr << "skipped " << p.path << " (install " << p.package << ")\n";
      }
    }
  }
  if (pictures.empty()) {
    std::cerr << "vellamor_convert_quality: no pictures (scripts/install-deps.sh test)\n";
    return 1;
  }
  std::vector<Task> tasks;
  for (const support::TestPicture& p : pictures) {
    for (int digit = 1; digit <= 6; ++digit) {
      // Digits are looked up in the text, so their order does not matter and other characters are
      // ignored: "51" selects the same as "15".
      if (modes.find(static_cast<char>('0' + digit)) != std::string::npos) {
        tasks.push_back({&p, digit});
      }
    }
  }
  // The process number keeps the folders of runs at the same time apart.
  const fs::path work =
      fs::temp_directory_path() / ("vellamor-quality-" + std::to_string(::getpid()));
  const PeerCache cache = peerFile.empty() ? PeerCache{} : ReadPeerCache(peerFile);
  // Sized before the threads start, so each task has its own slot and threads write without a lock
  // or a reallocation.
  std::vector<Outcome> outcomes(tasks.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::min<std::size_t>(jobs, tasks.size()); ++t) {
    // t is captured by value, because the loop goes on changing it while the thread uses it to
    // name its folder.
    threads.emplace_back([&, t] {
      // The atomic counter hands out each index once. With 3 tasks and 2 threads, 0, 1 and 2 are
      // worked on, and 3 and 4 end the loops.
      for (std::size_t i = next++; i < tasks.size(); i = next++) {
        try {
          outcomes[i] = Measure(tasks[i], work / std::to_string(t), cache, converter);
        } catch (const std::exception& e) {
          // An exception that left the thread's function would end the whole program. The
          // assignment that threw left this slot with a null picture, so the task is set here for
          // the message below to read.
          outcomes[i].task = tasks[i];
          outcomes[i].error = e.what();
        }
      }
    });
  }
  // Has to come before the outcomes are read and before the threads' folders are removed.
  for (std::thread& thread : threads) thread.join();
  std::error_code ignored;
  // The overload with an error code does not throw on a failed removal, so leftover files do not
  // cost the results.
  fs::remove_all(work, ignored);

  bool failed = false;
  for (const Outcome& o : outcomes) {
    if (!o.error.empty()) {
      std::cerr << o.task.picture->Name() << " mode " << o.task.digit << ": " << o.error << "\n";
      failed = true;
    }
  }
  // Every failure is printed before this return. Going on would write the zeros of failed tasks to
  // the peers' file and count them in the averages.
  if (failed) return 1;
  if (!peerFile.empty()) {
    // Starts from what was read, so the entries of pictures and modes that this run did not
    // measure are kept.
    PeerCache updated = cache;
    for (const Outcome& o : outcomes) {
      updated[CacheKey(o.task, false)] = o.plain;
      updated[CacheKey(o.task, true)] = o.dithered;
    }
    std::ofstream out(peerFile);
    for (const auto& [key, r] : updated) {
      // The stream writes six significant digits, so a figure such as 3.14159265 comes back from
      // the file as 3.14159.
      out << key << " " << r.peer << " " << r.pngquant << " " << r.peerPalette << "\n";
    }
  }
  if (verbose) {
    std::printf("%-24s %4s  %-27s  %-27s  %s\n", "", "", "plain", "dithered", "peer palettes");
    std::printf("%-24s %4s  %6s %6s %6s %6s  %6s %6s %6s %6s\n", "picture", "mode", "ours", "peer",
                "ratio", "edges", "ours", "peer", "ratio", "edges");
    for (const Outcome& o : outcomes) {
      const Result& p = o.plain;
      const Result& d = o.dithered;
      std::printf("%-24s %4d  %6.2f %6.2f %6.3f %6.2f  %6.2f %6.2f %6.3f %6.2f  %s / %s\n",
                  o.task.picture->Name().substr(0, 24).c_str(), o.task.digit, p.ours, p.peer,
                  p.ours / p.peer, p.edges, d.ours, d.peer, d.ours / d.peer, d.edges,
                  p.peerPalette.c_str(), d.peerPalette.c_str());
    }
    std::printf("\n");
  }
  std::cout << "Mean CIEDE2000 per pixel over " << pictures.size()
            << " pictures (dithered: after a one-pixel blur); ratio = converter / peer\n";
  std::printf("%-4s %-6s %9s %7s %6s  %-22s %6s %9s %6s\n", "mode", "dither", "converter", "peer",
              "ratio", "worst picture (ratio)", "edges", "pngquant", "ratio");
  for (int digit = 1; digit <= 6; ++digit) {
    if (modes.find(static_cast<char>('0' + digit)) == std::string::npos) continue;
    for (const bool dithered : {false, true}) {
      double ours = 0;
      double peer = 0;
      double pngquant = 0;
      double worst = 0;
      // A correlation is at most 1, so the least value found replaces this.
      double edges = 1;
      std::string worstName;
      for (const Outcome& o : outcomes) {
        if (o.task.digit != digit) continue;
        const Result& r = dithered ? o.dithered : o.plain;
        ours += r.ours;
        peer += r.peer;
        pngquant += r.pngquant;
        edges = std::min(edges, r.edges);
        // A peer without error would mean a division by zero, so the ratio is then taken as 1.
        const double ratio = r.peer > 0 ? r.ours / r.peer : 1;
        if (ratio > worst) {
          worst = ratio;
          worstName = o.task.picture->Name().substr(0, 15);
        }
      }
      // Each picture has one outcome for each chosen mode, so the number of pictures is also the
      // number of outcomes summed here.
      const auto n = static_cast<double>(pictures.size());
      const std::string worstText = worstName + " (" + Fixed(worst, 2) + ")";
      // The ratio is that of the sums, not the mean of the pictures' ratios: errors of 1 against 2
      // and 9 against 3 give 10 / 5 = 2, not 1.75.
      std::printf("%-4d %-6s %9.3f %7.3f %6.3f  %-22s %6.2f", digit, dithered ? "yes" : "no",
                  ours / n, peer / n, ours / peer, worstText.c_str(), edges);
      // BestPeer fills pngquant only for mode 6, so in other modes the sum would be 0.
      if (digit == 6) std::printf(" %9.3f %6.3f", pngquant / n, ours / pngquant);
      std::printf("\n");
    }
  }
  std::cout << "edges: the least correlation of a picture's edges with its source's (near 0: it "
               "lost its shapes, or a plain picture of few colours thresholds a smooth one)\n";
  return 0;
}

}  // namespace
}  // namespace vellamor

int main(int argc, char** argv) {
  return vellamor::Main(argc, argv);
}
