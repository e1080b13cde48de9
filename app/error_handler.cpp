// The error handler. Every failure of the services arrives here as an error code,
// after the command that raised it has been abandoned (the exception unwound it).
// Files that the command had open are closed without writing their unfinished
// changes. The handler itself must never fail: a picture or palette that cannot be
// put back (screenStore never filled, a palette value the adapter refuses) is left
// as the mode switch made it rather than raising a second error.
#include "app/error_handler.h"

#include "core/cursor.h"
#include "core/moments.h"
#include "palette/picture_put_back.h"
#include "platform/code_page.h"
#include "platform/errors.h"

namespace vellamor {

std::string ErrorMessage(int errorCode) {
  using namespace error_code;
  switch (errorCode) {
    case kOutOfMemory:
      return "Not enough memory to continue.";
    case kOutOfStringSpace:
      return "Area is too large.";
    case kBadFileNameOrNumber:
    case kBadFileName:
      return "Bad file name.";
    case kDiskFull:
      return "Disk is full.";
    case kPermissionDenied:
      return "Disk write protected.";
    case kDiskNotReady:
      return "The disk is not ready.";
    case kDiskMediaError:
    case kPathFileAccessError:
      return "Bad disk.";
    case kPathNotFound:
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
  editor.state.moment =
      AnyKeyMoment(ErrorMessage(error_code::kOutOfMemory) + " Press a key to end Vellamor.");
  editor.con.Print(ErrorMessage(error_code::kOutOfMemory));
  editor.con.Print("Press a key");
  editor.con.WaitKey();
  editor.con.End();
}

void HandleAreaTooLarge(Editor& editor) {
  EditorState& s = editor.state;
  editor.gfx.Capture(0, 0, s.MaxX(), 16, s.screenStore);
  // The message goes on the top row, inside the saved strip, so that putting the
  // strip back removes all of it.
  editor.con.Locate(1, 1);
  editor.con.Print(ErrorMessage(error_code::kOutOfStringSpace));
  {
    const MomentScope moment(s.moment, AnyKeyMoment(ErrorMessage(error_code::kOutOfStringSpace) +
                                                    " Press a key to go back to the picture."));
    editor.con.WaitKey();
  }
  editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
  ToggleCursor(editor);
}

}  // namespace

void HandleError(Editor& editor, int errorCode) {
  EditorState& s = editor.state;
  editor.con.CloseAll(true);
  if (errorCode == error_code::kOutOfMemory) EndForLackOfMemory(editor);
  // "Area is too large." is raised while the picture is on the graphics screen; on the
  // text screen it is reported like any other failure.
  if (errorCode == error_code::kOutOfStringSpace && editor.gfx.Mode() == s.ScreenMode()) {
    HandleAreaTooLarge(editor);
    return;
  }
  // A font made to keep the program busy is named, so that the user knows which.
  const std::string message = errorCode == error_code::kTooMuchDrawing
                                  ? "Font " + s.fontName + " draws too much."
                                  : ErrorMessage(errorCode);
  editor.con.Print(message);
  editor.con.Print("Press a key");
  {
    const MomentScope moment(s.moment, AnyKeyMoment(TextToHostName(message) +
                                                    " Press a key to go back to the picture."));
    editor.con.WaitKey();
  }

  PutBackPicture(editor, PutBackRule::kNeverFail);
  ToggleCursor(editor);
}

void HandleStartUpError(Editor& editor, int errorCode) {
  editor.con.CloseAll(true);
  if (errorCode == error_code::kOutOfMemory) EndForLackOfMemory(editor);
  editor.con.Print(ErrorMessage(errorCode));
  editor.con.Print("Press a key");
  const MomentScope moment(editor.state.moment,
                           AnyKeyMoment(ErrorMessage(errorCode) + " Press a key to go on."));
  editor.con.WaitKey();
}

}  // namespace vellamor
