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
#include "tools/colour_chooser.h"
#include "tools/magnifier_view.h"

namespace vellamor {

namespace {

constexpr int kAreaReach = kMagnifiedSize - 1;  // the area's far corner from its top left
constexpr int kLargestZoomStep = 10;

bool IsExtended(const std::string& key, int code) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == code;
}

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
    } else if (IsExtended(key, 77) || IsExtended(key, 75) || IsExtended(key, 72) ||
               IsExtended(key, 80)) {
      ToggleMarker(editor);
      if (IsExtended(key, 77)) s.cursorX = std::min(s.cursorX + s.stepSize, s.maxX - kAreaReach);
      if (IsExtended(key, 75)) s.cursorX = std::max(s.cursorX - s.stepSize, 0);
      if (IsExtended(key, 72)) s.cursorY = std::max(s.cursorY - s.stepSize, 0);
      if (IsExtended(key, 80)) s.cursorY = std::min(s.cursorY + s.stepSize, s.maxY - kAreaReach);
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
    if (IsExtended(key, 72) || IsExtended(key, 80) || IsExtended(key, 77) || IsExtended(key, 75)) {
      DrawZoomCursor(editor, cells, x, y, 0);
      if (IsExtended(key, 72)) y = std::max(y - zoomStep, 0);
      if (IsExtended(key, 80)) y = std::min(y + zoomStep, kAreaReach);
      if (IsExtended(key, 77)) x = std::min(x + zoomStep, kAreaReach);
      if (IsExtended(key, 75)) x = std::max(x - zoomStep, 0);
      DrawZoomCursor(editor, cells, x, y, 15);
    } else if (key == "=" || key == "+") {
      zoomStep = ChangeZoomStep(editor, zoomStep, StepChange::kLarger);
    } else if (key == "-" || key == "_") {
      zoomStep = ChangeZoomStep(editor, zoomStep, StepChange::kSmaller);
    } else if (key == "\r" || key == " ") {
      DrawMagnifiedCell(editor, cells, x, y, s.drawColour);
      gfx.SetPixel(x + kCopyLeft, y + kCopyTop, s.drawColour);
    } else if (IsExtended(key, 59)) {
      ColourChooser(editor);
    } else if (IsExtended(key, 60)) {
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
