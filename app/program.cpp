/*
 * Starts the editor by one of three routes, then enters the main loop again after each BasicError
 * or failed allocation. A ProgramEnd passes both of those handlers and is caught in RunToEnd. That
 * function has the picture rescued only when the program did not end itself and the backend
 * reports a close.
 */
#include "app/program.h"

#include <new>

#include "app/error_handler.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "core/picture_history.h"
#include "platform/errors.h"

namespace vellamor {

namespace {

void Start(Editor& editor, const StartRequest& start) {
  // A start picture wins over modeDigit, because it brings its own mode.
  if (start.picture != nullptr) {
    SetUpMode(editor, *start.picture->mode);
    PutInStartPicture(editor, *start.picture);
  } else if (start.modeDigit != 0) {
    SetUpMode(editor, ModeOfDigit(start.modeDigit));
  } else {
    StartUp(editor);
  }
}

}  // namespace

void RunProgram(Editor& editor, PictureWatch& watch, const StartRequest& start) {
  Start(editor, start);
  StartHistory(editor);
  watch.AtMainLoop();
  // The watch must already count the screen as the picture here, or the baseline would have none
  // to hash.
  watch.TakeBaseline(editor.state, editor.gfx.Adapter());
  for (;;) {
    try {
      MainLoop(editor, watch);
    } catch (const BasicError& error) {
      HandleError(editor, error.code);
    } catch (const std::bad_alloc&) {
      HandleError(editor, error_code::kOutOfMemory);
    }
  }
}

ProgramEnding RunToEnd(Editor& editor, PictureWatch& watch, const StartRequest& start,
                       const Backend& backend, const RescuePlaces& places) {
  ProgramEnding ending;
  try {
    RunProgram(editor, watch, start);
  } catch (const ProgramEnd& end) {
    ending.endedByProgram = end.endedByProgram;
  }
  ending.closed = !ending.endedByProgram && backend.CloseRequested();
  if (ending.closed) {
    ending.rescue = RescuePicture(editor.state, editor.gfx.Adapter(), watch, places);
  }
  return ending;
}

}  // namespace vellamor
