// Region selection with a rubber band.
//
// The picture under the current rectangle is kept in screenStore. Every change
// puts it back (which removes the band, since the band lies inside the rectangle),
// moves a corner, captures the new rectangle and draws the band again: the outline
// and a line from the centre to the corner that the arrow keys move. The keys are
// compared as read, so only the capital "L" and "D" brighten or darken.
#include "region/select_region.h"

#include <algorithm>
#include <string>

#include "core/cursor.h"
#include "platform/key_strings.h"
#include "region/region_intensity.h"

namespace vellamor {
namespace {

constexpr int kBandAttribute = 15;  // shown by the adapter's rule in the 2- and 4-colour modes
constexpr int kBrighten = 2;
constexpr int kDarken = -2;

// The rectangle being marked and which of its corners the arrow keys move.
struct Selection {
  int& x1;
  int& y1;
  int& x2;
  int& y2;
  bool movingSecond = true;
};

void RestorePicture(Editor& editor, const Selection& sel) {
  editor.gfx.Put(sel.x1, sel.y1, editor.state.screenStore, PutAction::kReplace);
}

void DrawBand(Editor& editor, const Selection& sel) {
  editor.gfx.Line(sel.x1, sel.y1, sel.x2, sel.y2, kBandAttribute, LineKind::kOutlineBox);
  const int centreX = RoundHalfEven((sel.x1 + sel.x2) / 2.0);
  const int centreY = RoundHalfEven((sel.y1 + sel.y2) / 2.0);
  const int cornerX = sel.movingSecond ? sel.x2 : sel.x1;
  const int cornerY = sel.movingSecond ? sel.y2 : sel.y1;
  editor.gfx.Line(centreX, centreY, cornerX, cornerY, kBandAttribute);
}

// Moves the moving corner by stepSize; it stops at the screen's edge or on the other corner.
void MoveCorner(const EditorState& s, Selection& sel, Direction direction) {
  const int step = s.stepSize;
  if (sel.movingSecond) {
    switch (direction) {
      case Direction::kDown:
        sel.y2 = std::min(sel.y2 + step, s.maxY);
        break;
      case Direction::kRight:
        sel.x2 = std::min(sel.x2 + step, s.maxX);
        break;
      case Direction::kUp:
        sel.y2 = std::max(sel.y2 - step, sel.y1);
        break;
      case Direction::kLeft:
        sel.x2 = std::max(sel.x2 - step, sel.x1);
        break;
    }
  } else {
    switch (direction) {
      case Direction::kDown:
        sel.y1 = std::min(sel.y1 + step, sel.y2);
        break;
      case Direction::kRight:
        sel.x1 = std::min(sel.x1 + step, sel.x2);
        break;
      case Direction::kUp:
        sel.y1 = std::max(sel.y1 - step, 0);
        break;
      case Direction::kLeft:
        sel.x1 = std::max(sel.x1 - step, 0);
        break;
    }
  }
}

void Move(Editor& editor, Selection& sel, Direction direction) {
  RestorePicture(editor, sel);
  MoveCorner(editor.state, sel, direction);
  editor.gfx.Capture(sel.x1, sel.y1, sel.x2, sel.y2, editor.state.screenStore);
  DrawBand(editor, sel);
}

}  // namespace

void SelectRegion(Editor& editor, int& x1, int& y1, int& x2, int& y2, int& shiftHeld,
                  int& cancelled) {
  EditorState& s = editor.state;
  shiftHeld = 0;
  cancelled = 0;
  x1 = x2 = s.cursorX;
  y1 = y2 = s.cursorY;
  Selection sel{x1, y1, x2, y2};
  editor.gfx.Capture(x1, y1, x2, y2, s.screenStore);

  static const std::string kDown = ExtendedKey(key_code::kDown);
  static const std::string kRight = ExtendedKey(key_code::kRight);
  static const std::string kUp = ExtendedKey(key_code::kUp);
  static const std::string kLeft = ExtendedKey(key_code::kLeft);
  for (;;) {
    const std::string key = editor.con.PollKey();
    if (key.empty()) continue;
    if (key == "\x1b") {
      cancelled = -1;
      RestorePicture(editor, sel);
      return;
    }
    if (key == "L" || key == "D") {
      // The intensity adjustment works on the 256-colour tables only; in the other
      // modes the two keys are ignored and the selection goes on.
      if (s.screenMode != 13) continue;
      RestorePicture(editor, sel);
      AdjustRegionIntensity(editor, key == "L" ? kBrighten : kDarken, x1, y1, x2, y2);
      return;
    }
    if (key == "\r") {
      RestorePicture(editor, sel);
      if (editor.con.ShiftHeld()) shiftHeld = -1;
      return;
    }
    if (key == "=" || key == "+") {
      ChangeStepWithTone(editor, s.stepSize, StepChange::kLarger);
    } else if (key == "-" || key == "_") {
      ChangeStepWithTone(editor, s.stepSize, StepChange::kSmaller);
    } else if (key == kDown) {
      Move(editor, sel, Direction::kDown);
    } else if (key == kRight) {
      Move(editor, sel, Direction::kRight);
    } else if (key == kUp) {
      Move(editor, sel, Direction::kUp);
    } else if (key == kLeft) {
      Move(editor, sel, Direction::kLeft);
    } else if (key == " ") {
      // The rectangle is unchanged, so the saved picture under it stays valid.
      sel.movingSecond = !sel.movingSecond;
      RestorePicture(editor, sel);
      DrawBand(editor, sel);
    }
  }
}

}  // namespace vellamor
