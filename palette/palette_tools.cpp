// The palette tools' key loop. Every option reads and changes the picture held in
// screenStore; the options that renumber colours (B, C, D and F) recolour it through
// colourMap and keep the result there again. An option that prompts asks before it
// changes anything, so an answer the prompt refuses leaves the picture and the
// palette as they were.
#include "palette/palette_tools.h"

#include <string>

#include "palette/palette_entries.h"
#include "palette/palette_joining.h"
#include "palette/palette_packing.h"
#include "palette/palette_tools_menu.h"
#include "platform/keys.h"

namespace vellamor {

void PaletteTools(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  if (!s.Mode().HasColourTables()) return;

  PaletteToolsStay stay;
  editor.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  DrawPaletteToolsMenu(editor, stay);
  for (;;) {
    const std::string key = UpperCaseKey(con.PollKey());
    if (key == "A") {
      EliminateUnusedColours(editor);
    } else if (key == "B") {
      CompressPalette(editor);
    } else if (key == "C") {
      CombineSimilarColours(editor, con.PromptInteger("Enter range (0-63):"));
    } else if (key == "D") {
      EliminateRareColours(editor, con.PromptInteger("Number of pixels?:"));
    } else if (key == "E") {
      CountAndShowPalette(editor);
      stay.coloursUsed = ColoursInUse(s);
    } else if (key == "F") {
      RemapToNewPosition(editor, stay, con.PromptInteger("Starting Position:"));
    } else if (DecodeKey(key) == Key::kEscape) {
      editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
      return;
    } else if (key == "G") {
      editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
      con.WaitKey();
    } else {
      continue;  // no key, or one that is no option: the menu stays as it is
    }
    DrawPaletteToolsMenu(editor, stay);
  }
}

}  // namespace vellamor
