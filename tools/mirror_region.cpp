/*
 * Copies a selected region, flipped, to the place right beside the side named by an arrow key.
 * MirrorRegion takes the corners from SelectRegion, waits until SideOfKey recognises a key and
 * hands over to MirrorArea, which leaves the region itself unchanged.
 */
#include "tools/mirror_region.h"

#include <optional>
#include <string>

#include "platform/key_strings.h"
#include "region/select_region.h"

namespace vellamor {

namespace {

// An arrow arrives as two characters, a zero and then its code; other strings, the empty one
// included, give nullopt.
std::optional<MirrorSide> SideOfKey(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  switch (key[1]) {
    case key_code::kUp:
      return MirrorSide::kAbove;
    case key_code::kDown:
      return MirrorSide::kBelow;
    case key_code::kLeft:
      return MirrorSide::kLeft;
    case key_code::kRight:
      return MirrorSide::kRight;
    default:
      return std::nullopt;
  }
}

bool OnScreen(const EditorState& s, int x, int y) {
  return x >= 0 && y >= 0 && x <= s.maxX && y <= s.maxY;
}

}  // namespace

void MirrorArea(Editor& editor, int x1, int y1, int x2, int y2, MirrorSide side) {
  const EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  // The mirrored positions never lie inside the region, so reading and writing in one
  // pass gives the same result in any order.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int mx = x;
      int my = y;
      switch (side) {
        case MirrorSide::kAbove:
          // The edge row lands next to the region: with y1 = 10, row 10 goes to 9 and row 12 to 7.
          my = 2 * y1 - 1 - y;
          break;
        case MirrorSide::kBelow:
          my = 2 * y2 + 1 - y;
          break;
        case MirrorSide::kLeft:
          mx = 2 * x1 - 1 - x;
          break;
        case MirrorSide::kRight:
          mx = 2 * x2 + 1 - x;
          break;
      }
      // A mirror image that reaches past the screen edge is cut off there, pixel by pixel.
      if (!OnScreen(s, x, y) || !OnScreen(s, mx, my)) continue;
      gfx.SetPixel(mx, my, gfx.ReadPixel(x, y));
    }
  }
}

void MirrorRegion(Editor& editor) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, shiftHeld = 0, cancelled = 0;
  SelectRegion(editor, x1, y1, x2, y2, shiftHeld, cancelled);
  if (cancelled == -1) return;
  for (;;) {
    const std::string key = editor.con.PollKey();
    if (key == "\x1b") return;
    if (const std::optional<MirrorSide> side = SideOfKey(key)) {
      MirrorArea(editor, x1, y1, x2, y2, *side);
      return;
    }
  }
}

}  // namespace vellamor
