// Where the picture is while the program runs, and whether it differs from the one
// last saved, loaded or started with: what the window title and the rescue on close
// need to know.
//
// The picture is what the user sees as the picture. At the main loop's poll it is
// the screen less the cursor; while the menu runs, the picture the menu holds in
// screenStore (a load puts the loaded one there); inside any other tool, the screen
// as the main loop showed it just before the tool began. The main loop tells the
// watch which of them holds (AtMainLoop, BeforeCommand).
//
// Whether it differs is found by a hash of the picture's attributes and the colour
// tables that decide how it looks (rgbValues in the 256-colour mode, where
// paletteValues follow from them; paletteValues in the others), compared with the
// hash taken at start-up and after every completed save or load, which
// PictureFileNotes::savesAndLoads tells of. Nothing else needs to report changes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/editor_state.h"

namespace vellamor {

enum class PictureHeld {
  kNone,         // no picture yet: the mode menu and start-up
  kOnScreen,     // the main loop polls: the screen less the cursor
  kAsLastShown,  // a tool runs: the screen as the main loop showed it before
  kInStore,      // the menu runs: screenStore
};

// The picture as a screen file holds it.
struct HeldPicture {
  std::vector<std::uint8_t> imageBlock;  // the whole-screen image buffer
  int cursorX = 0;
  int cursorY = 0;
};

class PictureWatch {
 public:
  PictureHeld Held() const { return held_; }

  // The main loop is at its poll.
  void AtMainLoop() { held_ = PictureHeld::kOnScreen; }
  // The main loop is about to run a command; for the menu, menu is true.
  void BeforeCommand(const EditorState& state, const AdapterState& screen, bool menu);

  // The picture as it is now is the one saved, loaded or started with.
  void TakeBaseline(const EditorState& state, const AdapterState& screen);
  // Takes a new baseline when a save or load has completed since the last call;
  // returns whether it did.
  bool NoteSavesAndLoads(const EditorState& state, const AdapterState& screen);
  // Whether the picture differs from the baseline (after NoteSavesAndLoads).
  bool Differs(const EditorState& state, const AdapterState& screen);

  // The picture as a screen file would hold it; none before there is a picture.
  std::optional<HeldPicture> Take(const EditorState& state, const AdapterState& screen);

 private:
  // The picture's attributes into scratch_; false when there is none.
  bool Render(const EditorState& state, const AdapterState& screen);
  std::uint64_t Hash(const EditorState& state, const AdapterState& screen);

  PictureHeld held_ = PictureHeld::kNone;
  AdapterState shown_;  // the screen before the running command, cursor shown
  bool hasShown_ = false;
  int shownCursorX_ = 0;
  int shownCursorY_ = 0;
  AdapterState scratch_;
  std::optional<std::uint64_t> baseline_;
  std::uint64_t seenSavesAndLoads_ = 0;
};

}  // namespace vellamor
