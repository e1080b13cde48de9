// Writes the shipped stroke fonts: ROMAN, SCRIPT, GOTHIC, SERIF, ITALIC, FUTURA and
// SMALL from the Hershey fonts, SYSTEM from the adapter's 8 x 8 font.
//
//   make_stroke_fonts HERSHEY_FOLDER OUTPUT_FOLDER
//
// A font file (NAME.FNT) is 95 lines ended by CR LF: the glyph strings, in the
// drawing language, of the characters 32 (the space) to 126 ("~"). Every glyph
// follows the same conventions, so that the text tool only has to run the strings
// one after another:
//
// - The pen starts at the top-left corner of the character's cell, whose top is the
//   top of the font's tallest glyph, and ends at the top-left corner of the next cell
//   on the same line: the last move is a blank move by (advance, 0) from the first
//   corner.
// - Every move is relative (the B prefix, M with a sign on x, U D L R E F G H), so
//   a glyph works from any pen position and follows the turn angle in force.
// - One unit is one pixel at scale 4. At a scale that is not a multiple of 4 the
//   drawing language truncates every move's steps, so moves that add up to nothing
//   at scale 4 need not add up to nothing there. But it truncates toward zero, and
//   turns symmetrically, so a move and its negation always cancel. A glyph is
//   therefore written as anchors: each anchor is reached from the glyph's origin by
//   one blank move, the segments that start there are drawn out with N (which puts
//   the pen back where the segment began), and the blank negation of the reaching
//   move takes the pen back to the origin. Only the last move, the advance, is ever
//   truncated away from what it says: a line of text keeps its row at every scale,
//   and each glyph sits where it would drawn alone. Inside the glyph every anchor is
//   where the scale puts its point, and the far end of a segment within a pixel of
//   its point (more in a turned direction of a mode whose pixels are not square,
//   where the aspect correction stretches the truncation).
// - Every point where segments meet is an anchor, so that the segments ending there
//   touch the one that starts there at any scale; so is every point on the cell's
//   left and right edges, where the script letters' joining strokes meet the next
//   cell's at the same pixel; and every dot. A segment with two free ends is drawn
//   from its first point. At multiples of 4 the segments are exactly those of the
//   strokes, pixel for pixel.
// - The ink stays inside the cell: columns 0 to advance (a stroke may touch the
//   next cell's first column, where the script letters join) and rows 0 to
//   height - 1.
// - Every character has a glyph; one that the source lacks gets a plain box.
//
// Hershey glyphs (.jhf, James Hurt's format) are records of a five-column number,
// a three-column count of coordinate pairs and the pairs, continued over as many
// lines as they need. A pair is two characters whose codes less 'R' give x and y
// (y grows downwards); the first pair holds the left and right edges of the glyph,
// and the pair " R" lifts the pen. The files used here hold the characters 32 to
// 127 in order. A glyph whose strokes reach past its edges (a few italic and
// script letters) gets its cell widened to hold them; in the script font, a joining
// stroke that started at the old left edge is then drawn on from the new one.
//
// SMALL is the simplex roman at half size: every point is halved and rounded as an
// absolute position in the cell before the strokes are written, so strokes that met
// still meet.
//
// SYSTEM draws each 8 x 8 glyph as its runs of set pixels: across, down and along
// both diagonals (runs of two pixels or more), and a dot for every pixel that no run
// covers. At scale 4 that is exactly the text screen's cell; at larger scales the
// runs keep the strokes joined.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace {

constexpr int kFirstCode = 32;
constexpr int kGlyphCount = 95;  // 32..126

struct Failure {
  std::string message;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

using Stroke = std::vector<Point>;

// One character: strokes in cell coordinates (0, 0 the cell's top-left corner).
struct Glyph {
  std::vector<Stroke> strokes;
  int advance = 0;
};

struct Font {
  std::array<Glyph, kGlyphCount> glyphs;
  int height = 0;  // rows of the cell
};

// --- Hershey fonts --------------------------------------------------------------

// A glyph as the source gives it: its edges and its strokes, in source coordinates.
struct SourceGlyph {
  int left = 0;
  int right = 0;
  std::vector<Stroke> strokes;
};

int FieldNumber(const std::string& text, std::size_t at, std::size_t width,
                const std::string& what) {
  int value = 0;
  bool digits = false;
  for (std::size_t i = at; i < at + width; ++i) {
    const char c = text[i];
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') throw Failure{"bad " + what + " field"};
    value = value * 10 + (c - '0');
    digits = true;
  }
  if (!digits) throw Failure{"empty " + what + " field"};
  return value;
}

std::vector<SourceGlyph> ReadHershey(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path.string()};
  // Records run on over line ends, so the line ends are dropped first.
  std::string text;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    if (*it != '\r' && *it != '\n') text += *it;
  }
  std::vector<SourceGlyph> glyphs;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.size() - at < 10) throw Failure{path.string() + ": truncated record"};
    FieldNumber(text, at, 5, "glyph number");
    const int pairs = FieldNumber(text, at + 5, 3, "pair count");
    at += 8;
    if (pairs < 1 || text.size() - at < 2 * static_cast<std::size_t>(pairs)) {
      throw Failure{path.string() + ": truncated glyph " + std::to_string(glyphs.size())};
    }
    SourceGlyph glyph;
    glyph.left = text[at] - 'R';
    glyph.right = text[at + 1] - 'R';
    bool penUp = true;
    for (int k = 1; k < pairs; ++k) {
      const char x = text[at + 2 * static_cast<std::size_t>(k)];
      const char y = text[at + 2 * static_cast<std::size_t>(k) + 1];
      if (x == ' ' && y == 'R') {
        penUp = true;
        continue;
      }
      if (penUp) glyph.strokes.emplace_back();
      penUp = false;
      glyph.strokes.back().push_back(Point{x - 'R', y - 'R'});
    }
    at += 2 * static_cast<std::size_t>(pairs);
    glyphs.push_back(std::move(glyph));
  }
  if (glyphs.size() < kGlyphCount) {
    throw Failure{path.string() + ": only " + std::to_string(glyphs.size()) + " glyphs"};
  }
  glyphs.resize(kGlyphCount);
  return glyphs;
}

// A closed rectangle from (x1, y1) to (x2, y2).
Stroke Box(int x1, int y1, int x2, int y2) {
  return Stroke{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
}

// The stand-in for a character that the source lacks.
Glyph SubstituteBox(int advance, int height) {
  Glyph glyph;
  glyph.advance = std::max(advance, 4);
  glyph.strokes.push_back(Box(1, height / 4, glyph.advance - 1, height * 3 / 4));
  return glyph;
}

// Whether the lower-case letters join up, as in the script font.
enum class Joins { kSeparate, kJoined };

Font FromHershey(const std::vector<SourceGlyph>& source, Joins joins) {
  int top = 0;
  int bottom = 0;
  bool anyInk = false;
  for (const SourceGlyph& glyph : source) {
    for (const Stroke& stroke : glyph.strokes) {
      for (const Point& p : stroke) {
        top = anyInk ? std::min(top, p.y) : p.y;
        bottom = anyInk ? std::max(bottom, p.y) : p.y;
        anyInk = true;
      }
    }
  }
  if (!anyInk) throw Failure{"a font without strokes"};
  Font font;
  font.height = bottom - top + 1;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const SourceGlyph& from = source[i];
    const int code = kFirstCode + static_cast<int>(i);
    if (from.strokes.empty() && code != ' ') {
      font.glyphs[i] = SubstituteBox(from.right - from.left, font.height);
      continue;
    }
    int left = from.left;
    int right = from.right;
    for (const Stroke& stroke : from.strokes) {
      for (const Point& p : stroke) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
      }
    }
    Glyph& glyph = font.glyphs[i];
    glyph.advance = right - left;
    for (const Stroke& stroke : from.strokes) {
      const Point start{stroke[0].x - left, stroke[0].y - top};
      // A joining stroke that began at the old left edge is carried on to the new one.
      if (joins == Joins::kJoined && left < from.left && stroke[0].x == from.left) {
        glyph.strokes.push_back(Stroke{{0, start.y}, start});
      }
      Stroke& to = glyph.strokes.emplace_back();
      for (const Point& p : stroke) to.push_back(Point{p.x - left, p.y - top});
    }
  }
  return font;
}

// Half of a non-negative position, halves rounded up, so that every two source
// units become one (0 -> 0, 1 and 2 -> 1, 3 and 4 -> 2).
int Half(int value) {
  return (value + 1) / 2;
}

Font HalfSize(const Font& full) {
  Font half;
  half.height = 0;
  for (std::size_t i = 0; i < full.glyphs.size(); ++i) {
    const Glyph& from = full.glyphs[i];
    Glyph& to = half.glyphs[i];
    to.advance = Half(from.advance);
    for (const Stroke& stroke : from.strokes) {
      Stroke& halved = to.strokes.emplace_back();
      for (const Point& p : stroke) {
        const Point q{Half(p.x), Half(p.y)};
        half.height = std::max(half.height, q.y + 1);
        if (halved.empty() || halved.back() != q) halved.push_back(q);
      }
    }
  }
  return half;
}

// --- The adapter's 8 x 8 font ---------------------------------------------------

Font FromBitmap() {
  constexpr int kSize = 8;
  Font font;
  font.height = kSize;
  for (int i = 0; i < kGlyphCount; ++i) {
    const auto& rows = vellamor::kFont8x8[kFirstCode + i];
    const auto set = [&](int x, int y) {
      return x >= 0 && x < kSize && y >= 0 && y < kSize && ((rows[y] >> (7 - x)) & 1) != 0;
    };
    std::array<std::array<bool, kSize>, kSize> covered{};
    Glyph& glyph = font.glyphs[static_cast<std::size_t>(i)];
    glyph.advance = kSize;
    constexpr Point kDirections[] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (const Point d : kDirections) {
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          // A run starts at a set pixel whose neighbour before it is clear.
          if (!set(x, y) || set(x - d.x, y - d.y)) continue;
          int length = 1;
          while (set(x + length * d.x, y + length * d.y)) ++length;
          if (length < 2) continue;
          for (int k = 0; k < length; ++k) covered[y + k * d.y][x + k * d.x] = true;
          glyph.strokes.push_back(Stroke{{x, y}, {x + (length - 1) * d.x, y + (length - 1) * d.y}});
        }
      }
    }
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (set(x, y) && !covered[y][x]) glyph.strokes.push_back(Stroke{{x, y}});
      }
    }
    // The strokes in reading order of their first points, as the string lists them.
    std::stable_sort(glyph.strokes.begin(), glyph.strokes.end(),
                     [](const Stroke& a, const Stroke& b) {
                       return a[0].y != b[0].y ? a[0].y < b[0].y : a[0].x < b[0].x;
                     });
    if (glyph.strokes.empty() && kFirstCode + i != ' ') glyph = SubstituteBox(kSize, kSize);
  }
  return font;
}

// --- Glyph strings ----------------------------------------------------------------

// One relative move by (dx, dy), as a letter move where one fits.
std::string Move(int dx, int dy) {
  const auto n = [](int v) { return std::to_string(v < 0 ? -v : v); };
  if (dx == 0 && dy <= 0) return "U" + n(dy);
  if (dx == 0) return "D" + n(dy);
  if (dy == 0) return (dx > 0 ? "R" : "L") + n(dx);
  if (dx == dy) return (dx > 0 ? "F" : "H") + n(dx);
  if (dx == -dy) return (dx > 0 ? "E" : "G") + n(dx);
  return std::string("M") + (dx < 0 ? "-" : "+") + n(dx) + "," + std::to_string(dy);
}

// A segment between two distinct points of a glyph, ends in either order.
struct Segment {
  Point a;
  Point b;
};

bool SameSegment(const Segment& s, const Point& a, const Point& b) {
  return (s.a == a && s.b == b) || (s.a == b && s.b == a);
}

// The glyph as anchors, each reached from the origin with one blank move, its
// segments drawn out from it with N and the pen taken back with the negated move.
std::string GlyphString(const Glyph& glyph) {
  std::vector<Segment> segments;
  std::vector<Point> dots;
  for (const Stroke& stroke : glyph.strokes) {
    if (stroke.empty()) continue;
    bool drawn = false;
    for (std::size_t k = 1; k < stroke.size(); ++k) {
      const Point a = stroke[k - 1];
      const Point b = stroke[k];
      if (a == b) continue;
      drawn = true;
      const bool known = std::any_of(segments.begin(), segments.end(),
                                     [&](const Segment& s) { return SameSegment(s, a, b); });
      if (!known) segments.push_back(Segment{a, b});
    }
    if (!drawn) dots.push_back(stroke[0]);
  }
  // Every point where segments meet is an anchor, so that whatever the truncation the
  // segments that end there touch one that starts there exactly; so is every point on
  // the cell's left and right edges, where joining strokes meet the neighbour cells',
  // and every dot.
  std::vector<Point> anchors;
  const auto isAnchor = [&](Point p) {
    return std::find(anchors.begin(), anchors.end(), p) != anchors.end();
  };
  const auto degree = [&](Point p) {
    return std::count_if(segments.begin(), segments.end(),
                         [&](const Segment& s) { return s.a == p || s.b == p; });
  };
  const auto anchorIfNeeded = [&](Point p) {
    if (isAnchor(p)) return;
    if (degree(p) > 1 || p.x == 0 || p.x == glyph.advance) anchors.push_back(p);
  };
  // In drawing order, so that the string reads as the strokes go.
  for (const Segment& s : segments) {
    anchorIfNeeded(s.a);
    anchorIfNeeded(s.b);
    // A segment with two free ends (a stroke of one segment) is drawn from its start.
    if (!isAnchor(s.a) && !isAnchor(s.b)) anchors.push_back(s.a);
  }
  for (const Point& p : dots) {
    if (!isAnchor(p)) anchors.push_back(p);
  }
  // A segment is drawn from its first point when that is an anchor, else from its
  // last. An anchor left with nothing to draw (a dot, or a point where segments only
  // end) sets its own pixel, which the segments ending there touch.
  std::string out;
  const auto blank = [&](int dx, int dy) {
    if (dx != 0 || dy != 0) out += "B" + Move(dx, dy);
  };
  for (const Point& anchor : anchors) {
    blank(anchor.x, anchor.y);
    bool drawn = false;
    for (const Segment& s : segments) {
      const bool fromA = s.a == anchor;
      const bool fromB = s.b == anchor && !isAnchor(s.a);
      if (!fromA && !fromB) continue;
      const Point to = fromA ? s.b : s.a;
      out += "N" + Move(to.x - anchor.x, to.y - anchor.y);
      drawn = true;
    }
    if (!drawn) out += "R0";
    blank(-anchor.x, -anchor.y);
  }
  blank(glyph.advance, 0);
  return out;
}

void WriteFont(const Font& font, const std::filesystem::path& path) {
  std::string text;
  for (const Glyph& glyph : font.glyphs) text += GlyphString(glyph) + "\r\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) throw Failure{"cannot write " + path.string()};
}

struct HersheyFont {
  const char* fileName;
  const char* source;
  Joins joins;
};

constexpr HersheyFont kHersheyFonts[] = {
    {"ROMAN.FNT", "rowmans.jhf", Joins::kSeparate},
    {"SCRIPT.FNT", "scripts.jhf", Joins::kJoined},
    {"GOTHIC.FNT", "gothiceng.jhf", Joins::kSeparate},
    {"SERIF.FNT", "timesr.jhf", Joins::kSeparate},
    {"ITALIC.FNT", "timesi.jhf", Joins::kSeparate},
    {"FUTURA.FNT", "futural.jhf", Joins::kSeparate},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_stroke_fonts HERSHEY_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path hershey = argv[1];
  const std::filesystem::path output = argv[2];
  try {
    for (const HersheyFont& f : kHersheyFonts) {
      const Font font = FromHershey(ReadHershey(hershey / f.source), f.joins);
      WriteFont(font, output / f.fileName);
      if (std::string(f.fileName) == "ROMAN.FNT") WriteFont(HalfSize(font), output / "SMALL.FNT");
    }
    WriteFont(FromBitmap(), output / "SYSTEM.FNT");
  } catch (const Failure& failure) {
    std::fprintf(stderr, "make_stroke_fonts: %s\n", failure.message.c_str());
    return 1;
  }
  return 0;
}
