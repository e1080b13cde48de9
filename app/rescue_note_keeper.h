// Keeps EditorState::waitingRescue true while the program runs. It sits in front of
// the title keeper, so that the title and the status strip see the change in the
// same frame: after every save or load that completed (PictureFileNotes::savesAndLoads)
// it looks up the file, as the console's file service did, in the working folder;
// when that is a waiting rescue, its note goes and the line names the next one, or
// nothing. Everything else goes through to the backend behind it unchanged.
#pragma once

#include <cstdint>
#include <filesystem>

#include "app/waiting_rescues.h"
#include "core/editor_state.h"
#include "platform/forwarding_backend.h"

namespace vellamor {

class RescueNoteKeeper final : public ForwardingBackend {
 public:
  // state.waitingRescue is already waiting.Line(workingFolder).
  RescueNoteKeeper(Backend& inner, EditorState& state, WaitingRescues& waiting,
                   std::filesystem::path workingFolder);

  void Present(const AdapterState& adapter) override;

 private:
  EditorState& state_;
  WaitingRescues& waiting_;
  std::filesystem::path workingFolder_;
  std::uint64_t seenSavesAndLoads_ = 0;
};

}  // namespace vellamor
