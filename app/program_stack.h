// What every front end (the window, the web page, the headless runner) builds around
// its backend, in this order: the record of waiting rescues, the watch of the
// picture, the title and status strip over the backend, the rescue notes over them,
// and the editor's session on top; then the program runs to its end through them.
#pragma once

#include <chrono>
#include <filesystem>

#include "app/picture_watch.h"
#include "app/program.h"
#include "app/rescue.h"
#include "app/rescue_note_keeper.h"
#include "app/session.h"
#include "app/waiting_rescues.h"
#include "app/window_title.h"
#include "core/editor_state.h"
#include "platform/backend.h"
#include "platform/console_services.h"

namespace vellamor {

struct ProgramStack {
  // startFile: the screen file the program starts with, or empty (its rescue note, if
  // any, no longer waits). titleInterval: how often the title follows the picture.
  ProgramStack(Backend& backend, AdapterState& adapter, EditorState& state,
               const ConsoleConfig& config, const std::filesystem::path& stateFolder,
               const std::filesystem::path& startFile, std::chrono::milliseconds titleInterval)
      : places{config.workingDirectory, stateFolder},
        waiting(stateFolder, startFile),
        titled(backend, NoteWaiting(state), watch, titleInterval),
        keeper(titled, state, waiting, config.workingDirectory),
        session(adapter, state, keeper, config) {}
  ProgramStack(const ProgramStack&) = delete;
  ProgramStack& operator=(const ProgramStack&) = delete;

  ProgramEnding Run(const StartRequest& start) {
    return RunToEnd(session.editor, watch, start, keeper, places);
  }

  RescuePlaces places;
  WaitingRescues waiting;
  PictureWatch watch;
  TitledBackend titled;
  RescueNoteKeeper keeper;
  Session session;

 private:
  // The title and strip name the waiting rescue from the first frame.
  EditorState& NoteWaiting(EditorState& state) {
    state.waitingRescue = waiting.Line(places.workingFolder);
    return state;
  }
};

}  // namespace vellamor
