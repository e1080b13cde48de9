/*
 * Carries out the drawing commands at the cursor or on a region the user selects. Chained lines
 * and boxes run from a stored anchor to the cursor. The region commands first call SelectRegion
 * and return at once when it reports -1 for cancelled, before they change the picture or the
 * clipboard.
 */
#include "core/drawing_commands.h"

#include <cstdint>
#include <string>

#include "core/cursor.h"
#include "core/picture_prompt.h"
#include "core/undo.h"
#include "platform/numeric_text.h"
#include "region/region_intensity.h"
#include "region/select_region.h"
#include "tools/colour_chooser.h"

namespace vellamor {

void StartChain(Editor& editor, int lineMode) {
  EditorState& s = editor.state;
  s.lineMode = lineMode;
  s.anchorX = s.cursorX;
  s.anchorY = s.cursorY;
}

void DrawChainSegment(Editor& editor) {
  EditorState& s = editor.state;
  if (s.lineMode != 1 && s.lineMode != 2) return;
  // The cursor is off the screen while the line is drawn; otherwise the next XOR would leave marks
  // where the line crossed it.
  ToggleCursor(editor);
  editor.gfx.Line(s.cursorX, s.cursorY, s.anchorX, s.anchorY, s.drawColour,
                  s.lineMode == 1 ? LineKind::kSegment : LineKind::kOutlineBox);
  // The next segment starts where this one ended.
  s.anchorX = s.cursorX;
  s.anchorY = s.cursorY;
  ToggleCursor(editor);
}

void DrawDot(Editor& editor) {
  editor.gfx.SetPixel(editor.state.cursorX, editor.state.cursorY, editor.state.drawColour);
}

void PickColour(Editor& editor) {
  editor.state.drawColour = editor.gfx.ReadPixel(editor.state.cursorX, editor.state.cursorY);
}

void FillCommand(Editor& editor) {
  EditorState& s = editor.state;
  // Saved because the chooser works on drawColour: its choice serves as Fill's second colour, and
  // the drawing colour is then put back.
  const int fillColour = s.drawColour;
  ColourChooser(editor);
  editor.gfx.Fill(s.cursorX, s.cursorY, fillColour, s.drawColour);
  s.drawColour = fillColour;
}

void CopyRegionCommand(Editor& editor) {
  EditorState& s = editor.state;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, shiftHeld = 0, cancelled = 0;
  SelectRegion(editor, x1, y1, x2, y2, shiftHeld, cancelled);
  if (cancelled == -1) return;
  editor.gfx.Capture(x1, y1, x2, y2, s.clipImage);
  s.clipWidth = x2 - x1 + 1;
  s.clipHeight = y2 - y1 + 1;
  s.clipReady = 1;
  // With Shift held the copy becomes a cut. The region is cleared only after the capture, or the
  // clipboard would hold the blank.
  if (shiftHeld != 0) editor.gfx.Line(x1, y1, x2, y2, 0, LineKind::kFilledBox);
}

void SprayCommand(Editor& editor) {
  EditorState& s = editor.state;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, shiftHeld = 0, cancelled = 0;
  SelectRegion(editor, x1, y1, x2, y2, shiftHeld, cancelled);
  if (cancelled == -1) return;
  const std::int32_t w = x2 - x1 + 1;
  const std::int32_t h = y2 - y1 + 1;
  // One dot for every ten pixels: a 20 x 10 region gets 20. Dots may fall on the same pixel.
  const int count = RoundHalfEven(static_cast<double>(w * h) / 10.0);
  for (int i = 0; i < count; ++i) {
    int x = x1 + static_cast<int>(editor.con.Random() * w);
    int y = y1 + static_cast<int>(editor.con.Random() * h);
    editor.gfx.SetPixel(x, y, s.drawColour);
  }
}

int PromptIntensityFactor(Editor& editor) {
  return LeadingInteger(PromptOverPicture(editor, "Enter Intensity Factor:"));
}

void IntensityCommand(Editor& editor) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, shiftHeld = 0, cancelled = 0;
  SelectRegion(editor, x1, y1, x2, y2, shiftHeld, cancelled);
  if (cancelled == -1) return;
  // Undo is withdrawn only once a region is accepted, so cancelling leaves it usable.
  editor.state.undoReady = 0;
  const int factor = PromptIntensityFactor(editor);
  AdjustRegionIntensity(editor, factor, x1, y1, x2, y2);
}

}  // namespace vellamor
