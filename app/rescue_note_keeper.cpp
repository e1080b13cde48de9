/*
 * Compares the count of completed saves and loads at each frame and settles the waiting rescue
 * before passing the frame on, so the backend behind it already sees the new line.
 */
#include "app/rescue_note_keeper.h"

#include "platform/file_access.h"

namespace vellamor {

RescueNoteKeeper::RescueNoteKeeper(Backend& inner, EditorState& state, WaitingRescues& waiting,
                                   std::filesystem::path workingFolder)
    : ForwardingBackend(inner),
      state_(state),
      waiting_(waiting),
      workingFolder_(std::move(workingFolder)),
      seenSavesAndLoads_(state.pictureFile.savesAndLoads) {}

void RescueNoteKeeper::Present(const AdapterState& adapter) {
  if (state_.pictureFile.savesAndLoads != seenSavesAndLoads_) {
    // Stored before the lookup, so one save or load is looked up once, however many frames follow.
    seenSavesAndLoads_ = state_.pictureFile.savesAndLoads;
    // After a save or load the name is the one typed in the program.
    if (!waiting_.Notes().empty() &&
        waiting_.Taken(LookUpIgnoringCase(workingFolder_, state_.pictureFile.name))) {
      state_.waitingRescue = waiting_.Line(workingFolder_);
    }
  }
  inner_.Present(adapter);
}

}  // namespace vellamor
