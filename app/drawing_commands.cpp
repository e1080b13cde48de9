/*
 * Carries out drawing commands on the shared EditorState, painting through editor.gfx. StartChain
 * sets the anchor that DrawChainSegment draws to and then moves on. The commands that work on an
 * area ask SelectRegion for it first and return at once when the selection is cancelled.
 */
#include "app/drawing_commands.h"

#include <cstdint>
#include <string>

#include "core/cursor.h"
#include "core/moments.h"
#include "core/picture_prompt.h"
#include "platform/numeric_text.h"
#include "region/region_intensity.h"
#include "region/select_region.h"
#include "tools/colour_chooser.h"

namespace vellamor {

void StartChain(Editor& editor, ChainKind kind) {
  EditorState& s = editor.state;
  s.lineMode = kind;
  s.anchorX = s.cursorX;
  s.anchorY = s.cursorY;
}

void DrawChainSegment(Editor& editor) {
  EditorState& s = editor.state;
  if (s.lineMode == ChainKind::kNone) return;
  // This call and the one at the end form a pair: a return added between them would leave the
  // cursor in the opposite state.
  ToggleCursor(editor);
  editor.gfx.Line(s.cursorX, s.cursorY, s.anchorX, s.anchorY, s.drawColour,
                  s.lineMode == ChainKind::kLines ? LineKind::kSegment : LineKind::kOutlineBox);
  // The end of one segment is the start of the next: with the anchor at (10,10) and the cursor at
  // (50,10), the next segment starts from (50,10).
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
  const int borderColour = ChooseColour(editor, kBorderColourQuestion);
  editor.gfx.Fill(s.cursorX, s.cursorY, s.drawColour, borderColour);
}

void CopyRegionCommand(Editor& editor) {
  EditorState& s = editor.state;
  const Selection selection = SelectRegion(editor, SelectionUse::kCopy);
  if (selection.Cancelled()) return;
  const Region& r = selection.region;
  editor.gfx.Capture(r.x1, r.y1, r.x2, r.y2, s.clipImage);
  s.clipWidth = r.Width();
  s.clipHeight = r.Height();
  // Set after Capture has returned, so if it throws, the size and this flag keep their earlier
  // values.
  s.clipReady = true;
  if (selection.end == SelectionEnd::kCut) {
    editor.gfx.Line(r.x1, r.y1, r.x2, r.y2, 0, LineKind::kFilledBox);
  }
}

void SprayCommand(Editor& editor) {
  EditorState& s = editor.state;
  const Selection selection = SelectRegion(editor);
  if (selection.Cancelled()) return;
  const Region& r = selection.region;
  const std::int32_t w = r.Width();
  const std::int32_t h = r.Height();
  // A region of 40 by 25 gives 100 dots, one of 5 by 1 gives 0.5 and so none. Positions may
  // repeat, so fewer pixels can change.
  const int count = RoundHalfEven(static_cast<double>(w * h) / 10.0);
  for (int i = 0; i < count; ++i) {
    int x = r.x1 + static_cast<int>(editor.con.Random() * w);
    int y = r.y1 + static_cast<int>(editor.con.Random() * h);
    editor.gfx.SetPixel(x, y, s.drawColour);
  }
}

int PromptIntensityFactor(Editor& editor) {
  const MomentScope moment(editor.state.moment,
                           TypingMoment("Intensity: type the factor (above 0 brightens, below 0 "
                                        "darkens), Enter takes it"));
  return LeadingInteger(PromptOverPicture(editor, "Enter Intensity Factor:"));
}

void IntensityCommand(Editor& editor) {
  const Selection selection = SelectRegion(editor);
  if (selection.Cancelled()) return;
  // Cleared only once a region is confirmed, so a cancelled selection leaves undoReady as it was.
  editor.state.undoReady = false;
  const int factor = PromptIntensityFactor(editor);
  AdjustRegionIntensity(editor, factor, selection.region);
}

}  // namespace vellamor
