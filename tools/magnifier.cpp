// The magnifier runs in two phases. Placing: a 50 x 50 grid marker, put with XOR so a
// second put removes it, is moved over the picture. Editing: the screen shows the
// area at actual size and enlarged; every change goes to the actual-size copy, which
// is the truth, and its enlarged cell. On Esc the copy is captured, the picture from
// before editing is put back and the copy written over the area.
#include "tools/magnifier.h"

#include <algorithm>
#include <string>

#include "core/cursor.h"
#include "core/main_loop.h"
#include "core/undo.h"
#include "platform/key_strings.h"
#include "tools/colour_chooser.h"
#include "tools/magnifier_view.h"

namespace vellamor {

namespace {

constexpr int kAreaReach = kMagnifiedSize - 1;  // the area's far corner from its top left
constexpr int kLargestZoomStep = 10;

void ToggleMarker(Editor& editor) {
  editor.gfx.Put(editor.state.cursorX, editor.state.cursorY, editor.state.gridImage,
                 PutAction::kXor);
}

// Phase 1. Returns true when the user confirmed the area with Enter; the marker is
// removed either way and the cursor stays hidden.
bool PlaceArea(Editor& editor) {
  EditorState& s = editor.state;
  s.cursorX = std::min(s.cursorX, s.maxX - kAreaReach);
  s.cursorY = std::min(s.cursorY, s.maxY - kAreaReach);
  ToggleMarker(editor);
  for (;;) {
    const std::string key = UpperCaseKey(editor.con.PollKey());
    if (key == "\x1b" || key == "\r") {
      ToggleMarker(editor);
      return key == "\r";
    }
    if (key == "+" || key == "=") {
      ChangeStepWithTone(editor, s.stepSize, StepChange::kLarger);
    } else if (key == "-" || key == "_") {
      ChangeStepWithTone(editor, s.stepSize, StepChange::kSmaller);
    } else if (IsExtendedKey(key, key_code::kRight) || IsExtendedKey(key, key_code::kLeft) ||
               IsExtendedKey(key, key_code::kUp) || IsExtendedKey(key, key_code::kDown)) {
      ToggleMarker(editor);
      if (IsExtendedKey(key, key_code::kRight))
        s.cursorX = std::min(s.cursorX + s.stepSize, s.maxX - kAreaReach);
      if (IsExtendedKey(key, key_code::kLeft)) s.cursorX = std::max(s.cursorX - s.stepSize, 0);
      if (IsExtendedKey(key, key_code::kUp)) s.cursorY = std::max(s.cursorY - s.stepSize, 0);
      if (IsExtendedKey(key, key_code::kDown))
        s.cursorY = std::min(s.cursorY + s.stepSize, s.maxY - kAreaReach);
      ToggleMarker(editor);
    }
  }
}

int ChangeZoomStep(Editor& editor, int step, StepChange change) {
  step = change == StepChange::kLarger ? std::min(step * 10, kLargestZoomStep)
                                       : std::max(RoundHalfEven(step / 10.0), 1);
  editor.con.Tone(step * 2 + 200, 1);
  return step;
}

// Phase 2: edits the area until Esc and writes it back.
void EditArea(Editor& editor) {
  EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  gfx.Capture(s.cursorX, s.cursorY, s.cursorX + kAreaReach, s.cursorY + kAreaReach, s.zoomImage);
  TakeSnapshot(editor);
  s.undoReady = 1;

  const MagnifierCells cells = MagnifierCellSize(s);
  DrawMagnifierView(editor, cells);
  DrawAllMagnifiedCells(editor, cells);
  int x = kMagnifiedSize / 2;
  int y = kMagnifiedSize / 2;
  int zoomStep = 1;
  DrawZoomCursor(editor, cells, x, y, 15);

  for (;;) {
    const std::string key = UpperCaseKey(editor.con.PollKey());
    if (key == "\x1b") break;
    if (IsExtendedKey(key, key_code::kUp) || IsExtendedKey(key, key_code::kDown) ||
        IsExtendedKey(key, key_code::kRight) || IsExtendedKey(key, key_code::kLeft)) {
      DrawZoomCursor(editor, cells, x, y, 0);
      if (IsExtendedKey(key, key_code::kUp)) y = std::max(y - zoomStep, 0);
      if (IsExtendedKey(key, key_code::kDown)) y = std::min(y + zoomStep, kAreaReach);
      if (IsExtendedKey(key, key_code::kRight)) x = std::min(x + zoomStep, kAreaReach);
      if (IsExtendedKey(key, key_code::kLeft)) x = std::max(x - zoomStep, 0);
      DrawZoomCursor(editor, cells, x, y, 15);
    } else if (key == "=" || key == "+") {
      zoomStep = ChangeZoomStep(editor, zoomStep, StepChange::kLarger);
    } else if (key == "-" || key == "_") {
      zoomStep = ChangeZoomStep(editor, zoomStep, StepChange::kSmaller);
    } else if (key == "\r" || key == " ") {
      DrawMagnifiedCell(editor, cells, x, y, s.drawColour);
      gfx.SetPixel(x + kCopyLeft, y + kCopyTop, s.drawColour);
    } else if (IsExtendedKey(key, 59)) {
      ColourChooser(editor);
    } else if (IsExtendedKey(key, 60)) {
      s.drawColour = gfx.ReadPixel(x + kCopyLeft, y + kCopyTop);
    } else if (key == "F") {
      const int fillColour = s.drawColour;
      ColourChooser(editor);
      FillMagnifiedArea(editor, cells, x, y, fillColour, s.drawColour);
      s.drawColour = fillColour;
    }
  }

  gfx.Capture(kCopyLeft, kCopyTop, kCopyLeft + kAreaReach, kCopyTop + kAreaReach, s.zoomImage);
  gfx.Put(0, 0, s.undoImage, PutAction::kReplace);
  gfx.Put(s.cursorX, s.cursorY, s.zoomImage, PutAction::kReplace);
}

}  // namespace

void Magnifier(Editor& editor) {
  ToggleCursor(editor);
  if (PlaceArea(editor)) EditArea(editor);
  ToggleCursor(editor);
}

}  // namespace vellamor
