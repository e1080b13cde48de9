// Keeping the picture when the program is ended from outside: the window closed, or
// a signal. A picture that differs from the one last saved or loaded (or from the
// empty start picture) is written, with its palette and cursor, as a screen file of
// the current mode into the working folder, under the first free name of RESCUE.scn,
// RESCUE1.scn ... RESCUE99.scn, never over an earlier rescue, through the same
// atomic writer as every save. Nothing is written after the user chose to quit
// without saving.
#pragma once

#include <filesystem>
#include <string>

#include "app/picture_watch.h"
#include "core/editor_state.h"

namespace vellamor {

struct RescueResult {
  enum class Outcome {
    kNotNeeded,  // nothing differs, there is no picture, or the user chose to lose it
    kWritten,
    kFailed,  // no free name, or the file could not be written; nothing else is harmed
  };
  Outcome outcome = Outcome::kNotNeeded;
  std::filesystem::path path;  // the file written, or the one that failed
  std::string message;         // one line for standard error; empty when not needed
};

// The first free rescue name in the folder, or "" when all hundred are taken. A name
// is taken when an entry of the folder has it, ignoring letter case.
std::string FreeRescueName(const std::filesystem::path& folder);

RescueResult RescuePicture(const EditorState& state, const AdapterState& screen,
                           PictureWatch& watch, const std::filesystem::path& folder);

}  // namespace vellamor
