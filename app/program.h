// The whole program: start-up, then the main loop, with the error handler around it;
// and how it ends, keeping the picture when the user closed the window.
#pragma once

#include <filesystem>
#include <optional>

#include "app/picture_watch.h"
#include "app/rescue.h"
#include "app/start_picture.h"
#include "core/editor_state.h"
#include "platform/backend.h"

namespace vellamor {

// How the program starts: at the mode menu, in a given mode, or with a screen file.
struct StartRequest {
  int modeDigit = 0;                      // 1..6 skips the mode menu; 0 asks
  const StartPicture* picture = nullptr;  // starts in its mode with its picture
};

// Runs until the program ends: returns normally never; ProgramEnd unwinds out of it.
[[noreturn]] void RunProgram(Editor& editor, PictureWatch& watch, const StartRequest& start = {});

struct ProgramEnding {
  bool endedByProgram = false;  // quit, or out of memory
  bool closed = false;          // the window was closed, or an end signal came
  RescueResult rescue;          // after a close
};

// Runs the program to its end. After a close (the backend's CloseRequested) the
// picture is rescued (app/rescue.h) when it differs from the one saved.
ProgramEnding RunToEnd(Editor& editor, PictureWatch& watch, const StartRequest& start,
                       const Backend& backend, const RescuePlaces& places);

}  // namespace vellamor
