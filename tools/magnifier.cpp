// The magnifier runs in two phases. Placing: a 50 x 50 grid marker, put with XOR so a
// second put removes it, is moved over the picture. Editing: the screen shows the
// area at actual size and enlarged; every change goes to the actual-size copy, which
// is the truth, and its enlarged cell. On Esc the copy is captured, the picture from
// before editing is put back and the copy written over the area.
#include "tools/magnifier.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/cursor.h"
#include "core/moments.h"
#include "core/undo.h"
#include "platform/keys.h"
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

// Moves the area's top-left corner, keeping the whole area on the screen.
void MoveArea(EditorState& s, Direction direction) {
  switch (direction) {
    case Direction::kRight:
      s.cursorX = std::min(s.cursorX + s.stepSize, s.MaxX() - kAreaReach);
      break;
    case Direction::kLeft:
      s.cursorX = std::max(s.cursorX - s.stepSize, 0);
      break;
    case Direction::kUp:
      s.cursorY = std::max(s.cursorY - s.stepSize, 0);
      break;
    case Direction::kDown:
      s.cursorY = std::min(s.cursorY + s.stepSize, s.MaxY() - kAreaReach);
      break;
  }
}

void ShowPlacing(EditorState& s) {
  s.moment.line = "Magnifier: place the 50 x 50 area at " + std::to_string(s.cursorX) + ", " +
                  std::to_string(s.cursorY) + ": arrows move it, Enter edits it, Esc leaves";
}

// Phase 1. Returns true when the user confirmed the area with Enter; the marker is
// removed either way and the cursor stays hidden.
bool PlaceArea(Editor& editor) {
  EditorState& s = editor.state;
  const MomentScope moment(s.moment, Moment{"",
                                            {{"arrows", "move the area"},
                                             {"+ -", "the step: 1, 10 or 100"},
                                             {"Enter", "edit the area enlarged"},
                                             {"Esc", "leave; nothing changes"}}});
  s.cursorX = std::min(s.cursorX, s.MaxX() - kAreaReach);
  s.cursorY = std::min(s.cursorY, s.MaxY() - kAreaReach);
  ToggleMarker(editor);
  for (;;) {
    ShowPlacing(s);
    const std::string key = UpperCaseKey(editor.con.PollKey());
    const Key named = DecodeKey(key);
    if (named == Key::kEscape || named == Key::kEnter) {
      ToggleMarker(editor);
      return named == Key::kEnter;
    }
    if (TakeStepKey(editor, key, s.stepSize)) continue;
    if (const std::optional<Direction> direction = ArrowDirection(named)) {
      ToggleMarker(editor);
      MoveArea(s, *direction);
      ToggleMarker(editor);
    }
  }
}

// Moves the zoom cursor within the area.
void MoveZoomCursor(Direction direction, int step, int& x, int& y) {
  switch (direction) {
    case Direction::kUp:
      y = std::max(y - step, 0);
      break;
    case Direction::kDown:
      y = std::min(y + step, kAreaReach);
      break;
    case Direction::kRight:
      x = std::min(x + step, kAreaReach);
      break;
    case Direction::kLeft:
      x = std::max(x - step, 0);
      break;
  }
}

// The zoom cursor's pixel in the picture, the colour it has and the drawing colour.
void ShowEditing(Editor& editor, int x, int y) {
  const EditorState& s = editor.state;
  std::string line = "Magnifier: " + std::to_string(s.cursorX + x) + ", " +
                     std::to_string(s.cursorY + y) + " is colour " +
                     std::to_string(editor.gfx.ReadPixel(x + kCopyLeft, y + kCopyTop)) +
                     "; drawing " + ColourText(s, s.drawColour) + "; Esc writes it back";
  if (line != s.moment.line) editor.state.moment.line = std::move(line);
}

// Phase 2: edits the area until Esc and writes it back.
void EditArea(Editor& editor) {
  EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  const MomentScope moment(s.moment,
                           Moment{"",
                                  {{"arrows", "move the zoom cursor"},
                                   {"+ -", "its step: 1 or 10"},
                                   {"Space, Enter", "paint the pixel in the drawing colour"},
                                   {"F1", "colour chooser"},
                                   {"F2", "pick the colour under the zoom cursor"},
                                   {"F", "fill up to a border colour"},
                                   {"Esc", "write the area back into the picture"}}});
  gfx.Capture(s.cursorX, s.cursorY, s.cursorX + kAreaReach, s.cursorY + kAreaReach, s.zoomImage);
  TakeSnapshot(editor);
  s.undoReady = true;

  const MagnifierCells cells = MagnifierCellSize(s);
  DrawMagnifierView(editor, cells);
  DrawAllMagnifiedCells(editor, cells);
  int x = kMagnifiedSize / 2;
  int y = kMagnifiedSize / 2;
  int zoomStep = 1;
  DrawZoomCursor(editor, cells, x, y, 15);

  for (;;) {
    ShowEditing(editor, x, y);
    const std::string key = UpperCaseKey(editor.con.PollKey());
    const Key named = DecodeKey(key);
    if (named == Key::kEscape) break;
    if (const std::optional<Direction> direction = ArrowDirection(named)) {
      DrawZoomCursor(editor, cells, x, y, 0);
      MoveZoomCursor(*direction, zoomStep, x, y);
      DrawZoomCursor(editor, cells, x, y, 15);
    } else if (TakeStepKey(editor, key, zoomStep, kLargestZoomStep)) {
      continue;
    } else if (named == Key::kEnter || named == Key::kSpace) {
      DrawMagnifiedCell(editor, cells, x, y, s.drawColour);
      gfx.SetPixel(x + kCopyLeft, y + kCopyTop, s.drawColour);
    } else if (named == Key::kF1) {
      ColourChooser(editor);
    } else if (named == Key::kF2) {
      s.drawColour = gfx.ReadPixel(x + kCopyLeft, y + kCopyTop);
    } else if (key == "F") {
      const int borderColour = ChooseColour(editor, kBorderColourQuestion);
      FillMagnifiedArea(editor, cells, x, y, s.drawColour, borderColour);
    }
  }

  gfx.Capture(kCopyLeft, kCopyTop, kCopyLeft + kAreaReach, kCopyTop + kAreaReach, s.zoomImage);
  RestoreSnapshot(editor);
  gfx.Put(s.cursorX, s.cursorY, s.zoomImage, PutAction::kReplace);
}

}  // namespace

void Magnifier(Editor& editor) {
  ToggleCursor(editor);
  if (PlaceArea(editor)) EditArea(editor);
  ToggleCursor(editor);
}

}  // namespace vellamor
