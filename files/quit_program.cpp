// Quitting. After the save question the end screen "vellamor.end", a memory image of
// the colour text screen, is loaded over the menu, and the program ends on the next
// key, leaving the end screen on the display.
//
// Quitting must always be possible, so an end screen that cannot be shown (missing,
// unreadable, in neither image format) does not go to the error handler, which would
// send the user back to the picture: a plain end screen of our own is drawn instead.
// The screen is cleared before the image is loaded, so that an image shorter than the
// screen never leaves parts of the menu showing around it.
#include "files/quit_program.h"

#include <string>
#include <string_view>

#include "core/moments.h"
#include "files/screen_files.h"
#include "platform/ascii.h"
#include "platform/errors.h"

namespace vellamor {
namespace {

constexpr std::string_view kEndScreenFile = "vellamor.end";

void PrintCentred(ConsoleServices& con, int row, std::string_view text) {
  con.Locate(row, static_cast<int>((80 - text.size()) / 2) + 1);
  con.Print(text, LineEnd::kStay);
}

void ShowPlainEndScreen(ConsoleServices& con) {
  con.SetColour(7, 0);
  con.Clear();
  con.SetColour(15, 0);
  PrintCentred(con, 10, "Vellamor");
  con.SetColour(7, 0);
  PrintCentred(con, 12, "Thank you for painting with Vellamor.");
  PrintCentred(con, 14, "Press any key to leave.");
}

void ShowEndScreen(ConsoleServices& con) {
  con.SetColour(7, 0);
  con.Clear();
  try {
    con.LoadTextScreen(kEndScreenFile, FileOrigin::kResource);
  } catch (const BasicError&) {
    ShowPlainEndScreen(con);
  }
}

}  // namespace

void QuitProgram(Editor& editor) {
  ConsoleServices& con = editor.con;
  con.SetColour(15);
  con.Print("Do you wish to save your image before quitting? (Y/N/C to Cancel)");
  const MomentScope moment(
      editor.state.moment,
      Moment{"Quit: save the picture first? Y saves it, N does not, C goes back",
             {{"Y", "save the picture, then quit"},
              {"N", "quit without saving"},
              {"C", "back to the menu"}}});
  for (;;) {
    const std::string key = UpperAscii(con.WaitKey());
    if (key == "Y") {
      SaveScreenFile(editor);
      break;
    }
    if (key == "N") {
      editor.state.pictureFile.quitWithoutSaving = true;
      break;
    }
    if (key == "C") return;
  }
  ShowEndScreen(con);
  editor.state.moment = AnyKeyMoment("The end: press a key to leave Vellamor");
  con.WaitKey();
  con.SetColour(7, 0);
  con.Locate(23);
  con.End();
}

}  // namespace vellamor
