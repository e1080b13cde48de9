// The palette tools' key loop. Every option reads and changes the picture held in
// screenStore; the options that renumber colours (B, C, D and F) recolour it through
// colourMap and keep the result there again. An option that prompts asks before it
// changes anything, so an answer the prompt refuses leaves the picture and the
// palette as they were.
#include "palette/palette_tools.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/moments.h"
#include "core/picture_history.h"
#include "palette/palette_entries.h"
#include "palette/palette_joining.h"
#include "palette/palette_packing.h"
#include "palette/palette_tools_menu.h"
#include "platform/keys.h"

namespace vellamor {

namespace {

Moment PaletteToolsMoment() {
  return {"Palette tools: a letter A to G, Esc goes back to the picture",
          {{"A", "eliminate the unused colours"},
           {"B", "compress the palette: the used colours first"},
           {"C", "combine similar colours"},
           {"D", "eliminate rarely used colours"},
           {"E", "count the colours used"},
           {"F", "remap the used colours to a new position"},
           {"G", "view the picture"},
           {"Esc", "back to the picture"}}};
}

// One of the options' prompts, with its line on the status strip.
int Ask(Editor& editor, std::string line, std::string_view prompt) {
  const MomentScope moment(editor.state.moment, TypingMoment(std::move(line)));
  return editor.con.PromptInteger(prompt);
}

}  // namespace

void PaletteTools(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  if (!s.Mode().HasColourTables()) return;

  const MomentScope moment(s.moment, PaletteToolsMoment());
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
      CombineSimilarColours(
          editor, Ask(editor, "Combine similar colours: type how near (0 to 63), Enter takes it",
                      "Enter range (0-63):"));
    } else if (key == "D") {
      EliminateRareColours(
          editor, Ask(editor,
                      "Eliminate rare colours: type the fewest pixels a colour keeps, Enter "
                      "takes it",
                      "Number of pixels?:"));
    } else if (key == "E") {
      CountAndShowPalette(editor);
      stay.coloursUsed = ColoursInUse(s);
    } else if (key == "F") {
      RemapToNewPosition(editor, stay,
                         Ask(editor,
                             "Remap: type the colour number the used colours start at, Enter "
                             "takes it",
                             "Starting Position:"));
    } else if (DecodeKey(key) == Key::kEscape) {
      editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
      return;
    } else if (key == "G") {
      editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
      const MomentScope viewing(s.moment,
                                AnyKeyMoment("The picture: press a key to go back to the palette "
                                             "tools"));
      con.WaitKey();
    } else {
      continue;  // no key, or one that is no option: the menu stays as it is
    }
    NoteHistoryOfStore(editor);  // each option that changed something is a step
    DrawPaletteToolsMenu(editor, stay);
  }
}

}  // namespace vellamor
