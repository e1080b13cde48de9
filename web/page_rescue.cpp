/*
 * Keeps one rescue file in step with the picture over repeated hides. Hidden() compares the
 * picture, encoded as a screen file, with the bytes of the last rescue, and if they differ or none
 * stands, leaves the decision to RescuePicture. Its outcome then updates earlier_ and rescued_,
 * which carry over to the next hide.
 */
#include "web/page_rescue.h"

#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "app/rescue_record.h"
#include "files/colour_file_layout.h"
#include "files/palette_files.h"
#include "platform/errors.h"

namespace vellamor {

void PageRescue::Hidden() {
  // Hidden, then closed: the same picture is not written twice.
  if (!earlier_.empty() && !state_.pictureFile.quitWithoutSaving &&
      watch_.Differs(state_, screen_) && std::filesystem::exists(earlier_)) {
    // Equal bytes count only while the earlier file still exists; had it been deleted, returning
    // here would leave no copy.
    if (const std::optional<HeldPicture> picture = watch_.Take(state_, screen_)) {
      if (ScreenFileOf(*picture) == rescued_) return;
    }
  }
  const RescueResult result = RescuePicture(state_, screen_, watch_, places_);
  switch (result.outcome) {
    case RescueResult::Outcome::kWritten:
      std::fprintf(stderr, "vellamor: %s\n", result.message.c_str());
      // Must come before earlier_ is assigned, since it reads the old path there; passing the new
      // path spares the file if both are the same.
      RemoveEarlier(result.path);
      earlier_ = result.path;
      if (const std::optional<HeldPicture> picture = watch_.Take(state_, screen_)) {
        rescued_ = ScreenFileOf(*picture);
      }
      break;
    case RescueResult::Outcome::kNotNeeded:
      // An empty path matches no earlier rescue, so whichever one stands is removed.
      RemoveEarlier({});
      earlier_.clear();
      break;
    case RescueResult::Outcome::kFailed:
      std::fprintf(stderr, "vellamor: %s\n", result.message.c_str());
      break;  // the earlier rescue stays: it is all there is
  }
}

std::vector<std::uint8_t> PageRescue::ScreenFileOf(const HeldPicture& picture) const {
  return EncodeScreenFile(state_.Mode(), picture.cursorX, picture.cursorY, TablesOf(state_),
                          picture.imageBlock);
}

void PageRescue::RemoveEarlier(const std::filesystem::path& keep) {
  if (earlier_.empty() || earlier_ == keep) return;
  std::error_code ec;
  std::filesystem::remove(earlier_, ec);
  if (places_.stateFolder.empty()) return;
  try {
    const RescueRecord record = ReadRescueRecord(places_.stateFolder);
    std::vector<RescueNote> notes;
    for (const RescueNote& note : record.notes) {
      if (note.file != earlier_) notes.push_back(note);
    }
    // Equal sizes mean no note named the file, so the record is left untouched.
    if (notes.size() != record.notes.size()) WriteRescueRecord(places_.stateFolder, notes);
  } catch (const BasicError&) {
    // The note of a file that is gone is dropped at the next start anyway.
  }
}

}  // namespace vellamor
