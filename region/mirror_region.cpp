/*
 * Copies the pixels of a marked rectangle, reflected, into the area beside one of its sides. The
 * interactive command gets the rectangle from the selection, polls until an arrow or Esc arrives,
 * and passes the side on to the pixel loop, which reads and writes the screen directly.
 */
#include "region/mirror_region.h"

#include <optional>
#include <string>

#include "platform/keys.h"
#include "region/select_region.h"

namespace vellamor {

namespace {

bool OnScreen(const EditorState& s, int x, int y) {
  return x >= 0 && y >= 0 && x <= s.MaxX() && y <= s.MaxY();
}

}  // namespace

void MirrorArea(Editor& editor, const Region& region, Direction side) {
  const EditorState& s = editor.state;
  const auto [x1, y1, x2, y2] = region;
  GraphicsServices& gfx = editor.gfx;
  // The mirrored positions never lie inside the region, so reading and writing in one
  // pass gives the same result in any order.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int mx = x;
      int my = y;
      switch (side) {
        case Direction::kUp:
          // With y1 = 10, row 10 goes to row 9 and row 12 to row 7; without the 1, row 10 would
          // map onto itself.
          my = 2 * y1 - 1 - y;
          break;
        case Direction::kDown:
          my = 2 * y2 + 1 - y;
          break;
        case Direction::kLeft:
          mx = 2 * x1 - 1 - x;
          break;
        case Direction::kRight:
          mx = 2 * x2 + 1 - x;
          break;
      }
      if (!OnScreen(s, x, y) || !OnScreen(s, mx, my)) continue;
      gfx.SetPixel(mx, my, gfx.ReadPixel(x, y));
    }
  }
}

void MirrorRegion(Editor& editor) {
  const Selection selection = SelectRegion(editor);
  // A selection ended by "L" or "D" does not count as cancelled, so the arrow is still awaited.
  if (selection.Cancelled()) return;
  const MomentScope moment(
      editor.state.moment,
      Moment{"Mirror: press the arrow of the side to mirror the region beside, Esc gives up",
             {{"arrows", "mirror the region beside that side"}, {"Esc", "give up"}}});
  for (;;) {
    const std::string key = editor.con.PollKey();
    if (DecodeKey(key) == Key::kEscape) return;
    if (const std::optional<Direction> side = ArrowDirection(key)) {
      MirrorArea(editor, selection.region, *side);
      return;
    }
  }
}

}  // namespace vellamor
