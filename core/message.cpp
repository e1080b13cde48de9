/*
 * Shows one message on the screen and in the status strip together.
 */
#include "core/message.h"

#include <string>

#include "core/moments.h"

namespace vellamor {

namespace {

constexpr int kMessageColour = 12;  // light red
constexpr int kPromptColour = 15;   // bright white

}  // namespace

void ShowMessage(Editor& editor, std::string_view message) {
  // The scope lives past WaitKey, so the strip asks for the key until it comes, and an exception
  // restores the caller's moment too.
  const MomentScope moment(editor.state.moment,
                           AnyKeyMoment(std::string(message) + " Press a key to go on."));
  editor.con.SetColour(kMessageColour);
  editor.con.Print(message);
  editor.con.SetColour(kPromptColour);
  editor.con.Print("Press any key...");
  editor.con.Bell();
  editor.con.WaitKey();
}

}  // namespace vellamor
