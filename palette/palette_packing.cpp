#include "palette/palette_packing.h"

#include "core/moments.h"
#include "palette/colour_tables.h"
#include "palette/palette_entries.h"

namespace vellamor {

void EliminateUnusedColours(Editor& editor) {
  EditorState& s = editor.state;
  CountAndShowPalette(editor);
  editor.con.Locate(10, 1);
  editor.con.Print("Eliminating unused colors.");
  for (int c = 0; c < kPaletteEntries; ++c) {
    if (!InUse(s, c)) ClearEntry(s, c);
  }
  ApplyPalette(editor);  // no pixel has a cleared colour: the picture stays as it is
  ForgetUndo(s);
}

void CompressPalette(Editor& editor) {
  EditorState& s = editor.state;
  CountAndShowPalette(editor);
  ResetColourMap(s);
  for (int i = 0; i < kPaletteEntries; ++i) {
    if (InUse(s, i)) continue;
    int j = i + 1;
    while (j < kPaletteEntries && !InUse(s, j)) ++j;
    if (j == kPaletteEntries) break;  // no used colour above i is left
    MoveEntry(s, j, i);
    // The colour is in use at i from now on, and j is free for a later colour.
    s.colourCounts[static_cast<std::size_t>(i)] = s.colourCounts[static_cast<std::size_t>(j)];
    s.colourCounts[static_cast<std::size_t>(j)] = 0;
  }
  RedrawThroughColourMap(editor);
}

namespace {

void PressAnyKey(Editor& editor) {
  const MomentScope moment(editor.state.moment,
                           AnyKeyMoment("Remap: press a key to go back to the palette tools"));
  editor.con.Print("Press any key...");
  editor.con.WaitKey();
}

}  // namespace

void RemapToNewPosition(Editor& editor, PaletteToolsStay& stay, int start) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  if (start == 0) {
    con.Print("You must be stupid.");
    const MomentScope moment(s.moment,
                             AnyKeyMoment("Remap: 0 is no position; press a key to go back"));
    con.WaitKey();
    return;
  }
  if (start < 0) {
    con.Print("The lowest number you can remap to is 1.");
    PressAnyKey(editor);
    return;
  }
  CountColours(editor);
  stay.coloursUsed = ColoursInUse(s);
  const int highestStart = 255 - stay.coloursUsed;
  if (start > highestStart) {
    con.Print("The highest number you can remap to is", LineEnd::kStay);
    con.PrintNumber(highestStart, LineEnd::kStay);
    con.Print(".");
    PressAnyKey(editor);
    return;
  }

  ResetColourMap(s);
  // p is the next entry of the block. It holds no colour still to place: that entry
  // was never used, its colour has moved on already, or it is colour i itself.
  int p = start;
  const auto place = [&](int i) {
    if (!InUse(s, i)) return;
    if (p != i) {
      MoveEntry(s, i, p);
      s.colourCounts[static_cast<std::size_t>(p)] = s.colourCounts[static_cast<std::size_t>(i)];
    }
    ++p;
  };
  for (int i = start; i < kPaletteEntries; ++i) place(i);
  for (int i = 0; i < start; ++i) place(i);
  RedrawThroughColourMap(editor);
}

}  // namespace vellamor
