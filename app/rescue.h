// Keeping the picture when the program is ended from outside: the window closed, or
// a signal. A picture that differs from the one last saved or loaded (or from the
// empty start picture) is written, with its palette and cursor, as a screen file of
// the current mode under the first free name of RESCUE.scn, RESCUE1.scn ...
// RESCUE99.scn, never over an earlier rescue, through the same atomic writer as every
// save: into the working folder, or, when that cannot take it (read-only, full, gone,
// every name taken), into the rescue folder of the state folder. Only when neither
// can take it is the picture lost, and nothing is left half-written in either. Every
// rescue is noted in the rescue record (app/rescue_record.h) for the next start.
// Nothing is written after the user chose to quit without saving.
#pragma once

#include <filesystem>
#include <string>

#include "app/picture_watch.h"
#include "core/editor_state.h"

namespace vellamor {

// Where a rescue may go. A working folder alone has no state folder to fall back on.
struct RescuePlaces {
  RescuePlaces(std::filesystem::path working, std::filesystem::path state = {})  // NOLINT
      : workingFolder(std::move(working)), stateFolder(std::move(state)) {}
  std::filesystem::path workingFolder;
  std::filesystem::path stateFolder;  // app/state_folder.h; empty: none to fall back on
};

struct RescueResult {
  enum class Outcome {
    kNotNeeded,  // nothing differs, there is no picture, or the user chose to lose it
    kWritten,
    kFailed,  // lost: neither folder could take it; nothing else is harmed
  };
  Outcome outcome = Outcome::kNotNeeded;
  std::filesystem::path path;  // the file written, or the one the working folder refused
  bool inStateFolder = false;  // written in the state folder's rescue folder
  bool noted = false;          // noted in the rescue record
  std::string message;         // one line for standard error; empty when not needed
};

// The first free rescue name in the folder, or "" when all hundred are taken. A name
// is taken when an entry of the folder has it, ignoring letter case.
std::string FreeRescueName(const std::filesystem::path& folder);

RescueResult RescuePicture(const EditorState& state, const AdapterState& screen,
                           PictureWatch& watch, const RescuePlaces& places);

}  // namespace vellamor
