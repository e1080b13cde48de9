// The menu. On entry the picture goes into screenStore, where the file options work
// on it, and the 80 x 25 text screen shows the options. Leaving with Esc puts the
// picture back with the palette and cursor then in force; "A" leaves a cleared screen.
#include "files/main_menu.h"

#include <string>

#include "core/cursor.h"
#include "core/picture_history.h"
#include "core/shown_file_name.h"
#include "files/list_screen_files.h"
#include "files/palette_files.h"
#include "files/quit_program.h"
#include "files/screen_files.h"
#include "files/view_manual.h"
#include "palette/colour_tables.h"
#include "palette/picture_put_back.h"
#include "platform/keys.h"

namespace vellamor {

namespace {

constexpr int kTitleColour = 9;    // light blue
constexpr int kCreditColour = 14;  // yellow
constexpr int kBlack = 0;

void DrawMenu(Editor& editor) {
  ConsoleServices& con = editor.con;
  editor.gfx.SetMode(0);
  con.SetColour(kCreditColour, kBlack);
  con.Clear();
  con.Locate(25, 1);
  // The bottom row: ending the line there would scroll the screen.
  con.Print("Vellamor - a keyboard paint program for CGA, EGA and VGA screens", LineEnd::kStay);
  con.SetColour(kTitleColour);
  con.Locate(1, 33);
  con.Print("Vellamor Menu");
  con.Locate(3, 18);
  con.Print("<ESC> to return to Vellamor, <Q> to Quit");
  con.Locate(5, 1);
  for (const char* option :
       {"A> Clear Screen", "B> Save Screen", "C> Load Screen", "D> Save Palette", "E> Load Palette",
        "F> Merge Palette", "G> List Files", "H> View the manual"}) {
    con.Print(option);  // the text cursor ends at row 13, column 1, for the options
  }
}

// What the menu's keys do, for the status strip and the key overlay.
Moment MenuMoment() {
  return {"Menu: a letter A to H, Q quits, Esc goes back to the picture",
          {{"A", "clear the screen and go back to it"},
           {"B", "save the picture (a screen file, .scn)"},
           {"C", "load a picture"},
           {"D", "save the palette (.PAL)"},
           {"E", "load a palette"},
           {"F", "merge a palette: its colours that are not black"},
           {"G", "list the screen files"},
           {"H", "the manual"},
           {"Q", "quit"},
           {"Esc", "back to the picture"}}};
}

// Shows the graphics screen again, cleared, with the palette in force.
void ReturnToGraphics(Editor& editor) {
  editor.gfx.SetMode(editor.state.ScreenMode());
  ApplyPalette(editor);
}

}  // namespace

void MainMenu(Editor& editor) {
  EditorState& s = editor.state;
  const MomentScope moment(s.moment, MenuMoment());
  ToggleCursor(editor);  // the stored picture must not hold the cursor
  editor.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  DrawMenu(editor);

  // The file list hands back the key that ended it; that key runs at once, with
  // the list still on the screen.
  std::string handedOver;
  for (;;) {
    std::string key;
    if (!handedOver.empty()) {
      key = UpperCaseKey(handedOver);
      handedOver.clear();
    } else {
      key = UpperCaseKey(editor.con.PollKey());
      if (key.empty()) continue;
    }

    if (DecodeKey(key) == Key::kEscape) {
      PutBackPicture(editor, PutBackRule::kWholePalette);
      ToggleCursor(editor);
      return;
    }
    if (key == "A") {
      ReturnToGraphics(editor);  // screenStore stays off the screen: the picture is cleared
      ToggleCursor(editor);
      return;
    }
    if (key == "Q") {
      QuitProgram(editor);  // returns only when the user goes back to the menu
    } else if (key == "B") {
      SaveScreenFile(editor);
    } else if (key == "C") {
      LoadScreenFile(editor);
      NoteHistoryOfStore(editor);  // each load is a step, however long the menu stays
    } else if (key == "D") {
      SavePaletteFile(editor);
    } else if (key == "E") {
      LoadPaletteFile(editor, PaletteLoad::kReplace);
      NoteHistoryOfStore(editor);
    } else if (key == "F") {
      LoadPaletteFile(editor, PaletteLoad::kMerge);
      NoteHistoryOfStore(editor);
    } else if (key == "G") {
      handedOver = "*.scn";
      ListScreenFiles(editor, handedOver);
      continue;
    } else if (key == "H") {
      ViewManual(editor);
    } else {
      continue;  // any other key, extended keys too, does nothing
    }
    DrawMenu(editor);
  }
}

void SaveAgain(Editor& editor) {
  EditorState& s = editor.state;
  if (s.pictureFile.name.empty()) {
    editor.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
    DrawMenu(editor);
    SaveScreenFile(editor);
    PutBackPicture(editor, PutBackRule::kWholePalette);
  } else {
    editor.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
    SaveScreenFileAgain(editor);
  }
  if (!s.pictureFile.name.empty()) editor.con.Notify("saved " + ShownFileName(s.pictureFile));
}

}  // namespace vellamor
