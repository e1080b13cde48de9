// The error handler. Every failure of the services arrives here as an error code,
// after the command that raised it has been abandoned (the exception unwound it).
// Files that the command had open are closed without writing their unfinished
// changes. The handler itself must never fail: a picture or palette that cannot be
// put back (screenStore never filled, a palette value the adapter refuses) is left
// as the mode switch made it rather than raising a second error.
#include "core/error_handler.h"

#include "core/cursor.h"
#include "platform/errors.h"

namespace vellamor {

std::string ErrorMessage(int errorCode) {
  switch (errorCode) {
    case 7:
      return "Not enough memory to continue.";
    case 14:
      return "Area is too large.";
    case 52:
    case 64:
      return "Bad file name.";
    case 61:
      return "Disk is full.";
    case 70:
      return "Disk write protected.";
    case 71:
      return "The disk is not ready.";
    case 72:
    case 75:
      return "Bad disk.";
    case 76:
      return "Path not found.";
    default:
      break;
  }
  // A number prints with a blank (or "-") in the place of the sign.
  std::string digits = std::to_string(errorCode < 0 ? -static_cast<long>(errorCode) : errorCode);
  return std::string("Error #") + (errorCode < 0 ? "-" : " ") + digits;
}

namespace {

[[noreturn]] void EndForLackOfMemory(Editor& editor) {
  editor.con.Print(ErrorMessage(7));
  editor.con.Print("Press a key");
  editor.con.WaitKey();
  editor.con.End();
}

void HandleAreaTooLarge(Editor& editor) {
  EditorState& s = editor.state;
  editor.gfx.Capture(0, 0, s.maxX, 16, s.screenStore);
  // The message goes on the top row, inside the saved strip, so that putting the
  // strip back removes all of it.
  editor.con.Locate(1, 1);
  editor.con.Print(ErrorMessage(14));
  editor.con.WaitKey();
  editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
  ToggleCursor(editor);
}

}  // namespace

void HandleError(Editor& editor, int errorCode) {
  EditorState& s = editor.state;
  editor.con.CloseAll(true);
  if (errorCode == 7) EndForLackOfMemory(editor);
  // "Area is too large." is raised while the picture is on the graphics screen; on the
  // text screen it is reported like any other failure.
  if (errorCode == 14 && editor.gfx.Mode() == s.screenMode) {
    HandleAreaTooLarge(editor);
    return;
  }
  editor.con.Print(ErrorMessage(errorCode));
  editor.con.Print("Press a key");
  editor.con.WaitKey();

  editor.gfx.SetMode(s.screenMode);
  // Attribute 0 keeps the mode's default, except in mode 13, where it is a colour of
  // the picture like any other (the palette tools' packing fills it first).
  for (int i = s.screenMode == 13 ? 0 : 1; i <= s.maxColour; ++i) {
    try {
      editor.gfx.SetPalette(i, s.paletteValues[static_cast<std::size_t>(i)]);
    } catch (const BasicError&) {
      // A value the adapter refuses keeps the mode's default colour.
    }
  }
  try {
    editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
  } catch (const BasicError&) {
    // screenStore holds no whole picture yet: the screen stays cleared.
  }
  ToggleCursor(editor);
}

void HandleStartUpError(Editor& editor, int errorCode) {
  editor.con.CloseAll(true);
  if (errorCode == 7) EndForLackOfMemory(editor);
  editor.con.Print(ErrorMessage(errorCode));
  editor.con.Print("Press a key");
  editor.con.WaitKey();
}

}  // namespace vellamor
