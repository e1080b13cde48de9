#include "core/message.h"

namespace vellamor {

namespace {

constexpr int kMessageColour = 12;  // light red
constexpr int kPromptColour = 15;   // bright white

}  // namespace

void ShowMessage(Editor& editor, std::string_view message) {
  editor.con.SetColour(kMessageColour);
  editor.con.Print(message);
  editor.con.SetColour(kPromptColour);
  editor.con.Print("Press any key...");
  editor.con.Bell();
  editor.con.WaitKey();
}

}  // namespace vellamor
