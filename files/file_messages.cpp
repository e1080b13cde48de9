/*
 * Prints a message in colour 12, then waits for a key before returning.
 */
#include "files/file_messages.h"

namespace vellamor {

void ShowFileMessage(Editor& editor, std::string_view message) {
  editor.con.SetColour(12);
  editor.con.Print(message);
  editor.con.SetColour(15);
  editor.con.Print("Press any key...");
  editor.con.Bell();
  editor.con.WaitKey();
}

}  // namespace vellamor
