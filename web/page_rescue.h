// The rescue of the page: when the page is hidden or closed with a picture that
// differs from the one saved, the picture is written into the working folder as the
// window writes it on close (app/rescue.h), for the next visit to offer. A page that is
// only hidden may come back, so the rescue follows the picture: each hide writes it
// again when it has changed since (under a new name, then the older rescue of this
// visit goes, file and note), and once the picture is saved the rescue of this visit
// goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/picture_watch.h"
#include "app/rescue.h"
#include "core/editor_state.h"

namespace vellamor {

class PageRescue {
 public:
  PageRescue(const EditorState& state, const AdapterState& screen, PictureWatch& watch,
             RescuePlaces places)
      : state_(state), screen_(screen), watch_(watch), places_(std::move(places)) {}

  // The page is hidden or closing.
  void Hidden();

 private:
  void RemoveEarlier(const std::filesystem::path& keep);
  // The picture as the rescue writes it.
  std::vector<std::uint8_t> ScreenFileOf(const HeldPicture& picture) const;

  const EditorState& state_;
  const AdapterState& screen_;
  PictureWatch& watch_;
  RescuePlaces places_;
  std::filesystem::path earlier_;      // this visit's last rescue, or empty
  std::vector<std::uint8_t> rescued_;  // the screen file written there
};

}  // namespace vellamor
