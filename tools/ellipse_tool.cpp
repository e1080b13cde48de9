// The ellipse tool: the arrow keys grow and shrink the two semi-axes of an ellipse
// centred on the cursor while it is shown live. The background under the ellipse is
// kept in screenStore, captured from the ellipse's bounding rectangle; every change
// puts it back, changes the axis, captures the new rectangle and draws again.
//
// With the cursor on or next to an edge the bounding rectangle can reach off the
// screen, and an axis grown on the first or last row or column is held at 0. The
// capture is therefore clipped to the screen and put back where it was taken, and
// an ellipse with a zero semi-axis is drawn as a line (one pixel when both are 0).
#include "tools/ellipse_tool.h"

#include <algorithm>
#include <string>

#include "core/cursor.h"
#include "core/undo.h"
#include "platform/keys.h"

namespace vellamor {

namespace {

struct LiveEllipse {
  int rx = 1;
  int ry = 1;
  // Top-left corner of the background held in screenStore.
  int storeX = 0;
  int storeY = 0;
};

void CaptureBackground(Editor& editor, LiveEllipse& ellipse) {
  EditorState& s = editor.state;
  const int x1 = std::max(0, s.cursorX - ellipse.rx);
  const int y1 = std::max(0, s.cursorY - ellipse.ry);
  const int x2 = std::min(s.MaxX(), s.cursorX + ellipse.rx);
  const int y2 = std::min(s.MaxY(), s.cursorY + ellipse.ry);
  editor.gfx.Capture(x1, y1, x2, y2, s.screenStore);
  ellipse.storeX = x1;
  ellipse.storeY = y1;
}

void RestoreBackground(Editor& editor, const LiveEllipse& ellipse) {
  editor.gfx.Put(ellipse.storeX, ellipse.storeY, editor.state.screenStore, PutAction::kReplace);
}

void DrawEllipse(Editor& editor, const LiveEllipse& ellipse) {
  const EditorState& s = editor.state;
  if (ellipse.rx == 0) {
    // No horizontal extent: the aspect ry / rx has no value, the outline is a vertical line.
    editor.gfx.Line(s.cursorX, s.cursorY - ellipse.ry, s.cursorX, s.cursorY + ellipse.ry,
                    s.drawColour);
    return;
  }
  // The radius is the longer semi-axis; the aspect ry / rx gives the other one.
  const float aspect = static_cast<float>(ellipse.ry) / static_cast<float>(ellipse.rx);
  const int radius = ellipse.rx < ellipse.ry ? ellipse.ry : ellipse.rx;
  editor.gfx.Ellipse(s.cursorX, s.cursorY, radius, aspect, s.drawColour);
}

enum class Axis { kGrowX, kShrinkX, kGrowY, kShrinkY };

// Growing keeps the bounding rectangle on the screen; shrinking keeps the axis at 1 or more.
void ChangeAxis(const EditorState& s, LiveEllipse& ellipse, Axis change, int step) {
  switch (change) {
    case Axis::kGrowX:
      ellipse.rx += step;
      if (s.cursorX + ellipse.rx > s.MaxX()) ellipse.rx = s.MaxX() - s.cursorX;
      if (s.cursorX - ellipse.rx < 0) ellipse.rx = s.cursorX;
      break;
    case Axis::kShrinkX:
      ellipse.rx = std::max(1, ellipse.rx - step);
      break;
    case Axis::kGrowY:
      ellipse.ry += step;
      if (s.cursorY + ellipse.ry > s.MaxY()) ellipse.ry = s.MaxY() - s.cursorY;
      if (s.cursorY - ellipse.ry < 0) ellipse.ry = s.cursorY;
      break;
    case Axis::kShrinkY:
      ellipse.ry = std::max(1, ellipse.ry - step);
      break;
  }
}

void ShowEllipse(EditorState& s, const LiveEllipse& ellipse) {
  s.moment.line = "Ellipse around " + std::to_string(s.cursorX) + ", " + std::to_string(s.cursorY) +
                  ", half-axes " + std::to_string(ellipse.rx) + " across, " +
                  std::to_string(ellipse.ry) +
                  " down: arrows size it, Enter keeps it, Esc takes it away";
}

void Redraw(Editor& editor, LiveEllipse& ellipse, Axis change, int step) {
  RestoreBackground(editor, ellipse);
  ChangeAxis(editor.state, ellipse, change, step);
  CaptureBackground(editor, ellipse);
  DrawEllipse(editor, ellipse);
  ShowEllipse(editor.state, ellipse);
}

}  // namespace

void EllipseTool(Editor& editor) {
  const MomentScope moment(editor.state.moment, Moment{"",
                                                       {{"Right Left", "wider, narrower"},
                                                        {"Down Up", "taller, shorter"},
                                                        {"+ -", "the step: 1, 10 or 100"},
                                                        {"Enter", "keep the ellipse"},
                                                        {"Esc", "take it away"}}});
  int axisStep = editor.state.stepSize;
  LiveEllipse ellipse;
  ShowEllipse(editor.state, ellipse);
  ToggleCursor(editor);
  // The snapshot leaves undoReady alone: "U" restores it only if an earlier command armed it.
  TakeSnapshot(editor);
  CaptureBackground(editor, ellipse);

  for (;;) {
    const std::string key = editor.con.PollKey();
    const Key named = DecodeKey(key);
    if (named == Key::kRight) {
      Redraw(editor, ellipse, Axis::kGrowX, axisStep);
    } else if (named == Key::kLeft) {
      Redraw(editor, ellipse, Axis::kShrinkX, axisStep);
    } else if (named == Key::kDown) {
      Redraw(editor, ellipse, Axis::kGrowY, axisStep);
    } else if (named == Key::kUp) {
      Redraw(editor, ellipse, Axis::kShrinkY, axisStep);
    } else if (TakeStepKey(editor, key, axisStep)) {
      continue;
    } else if (named == Key::kEnter) {
      break;
    } else if (named == Key::kEscape) {
      RestoreBackground(editor, ellipse);
      break;
    }
  }
  ToggleCursor(editor);
}

}  // namespace vellamor
