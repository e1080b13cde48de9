#include "palette/palette_tools_menu.h"

#include "palette/colour_tables.h"

namespace vellamor {

int MenuTextColour(const EditorState& state, int previous) {
  int brightest = previous;
  int brightestSum = 0;
  for (int c = 0; c < 256; ++c) {
    const auto& rgb = state.rgbValues[static_cast<std::size_t>(c)];
    const int sum = rgb[0] + rgb[1] + rgb[2];
    if (sum > brightestSum) {
      brightest = c;
      brightestSum = sum;
    }
  }
  return brightest;
}

void DrawPaletteToolsMenu(Editor& editor, PaletteToolsStay& stay) {
  ConsoleServices& con = editor.con;
  con.Clear();
  stay.textColour = MenuTextColour(editor.state, stay.textColour);
  con.SetColour(stay.textColour);
  ShowCurrentPalette(editor);  // leaves the text cursor at column 1 of row 2
  // The title on the bottom row, where ending the line would scroll the screen.
  con.Locate(25);
  con.Print("Tintaver Environment v1.0", LineEnd::kStay);
  // Row 10 goes on from the column after the title, so the line wraps onto row 11.
  con.Locate(10);
  con.Print("'ESC' to return to Vellamor");
  con.Print("");
  for (const char* option :
       {"A> Eliminate unused colors", "B> Compress Palette", "C> Combine Similar Colors",
        "D> Eliminate Rarely Used Colors", "E> Count Colors Used", "F> Remap to New Position",
        "G> View the Picture"}) {
    con.Print(option);
  }
  if (stay.coloursUsed != 0) {
    con.Print("");
    con.Print("Colors Used:", LineEnd::kStay);
    con.PrintNumber(stay.coloursUsed);
  }
}

}  // namespace vellamor
