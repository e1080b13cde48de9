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
//
// The watch keeps a copy of the picture and its hash, a sum over the picture's
// words. At the poll the copy follows the screen: only the rows that the adapter's
// change record (rowSerials) shows changed since the watch last looked, and the rows
// the cursor left and entered, are compared with the copy, and only the words that
// differ change the hash. A key that changes nothing, or only moves the cursor,
// costs no hashing. Before a command the copy follows the screen once more and then
// stays as it is while the command runs: it is the screen as the main loop showed
// it. Only the menu's picture, which has no change record, is hashed whole each
// time.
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

  // The picture's words mixed into hashes so far: what keeping the title has cost.
  std::uint64_t WordsHashed() const { return wordsHashed_; }

 private:
  // Brings picture_ up to date with the screen less the cursor; false when the
  // screen holds no picture of the state's mode.
  bool Follow(const EditorState& state, const AdapterState& screen);
  // The menu's picture into picture_, hashed whole; false when there is none.
  bool RenderStore(const EditorState& state);
  // Whether picture_ holds the picture as the running command began with it.
  bool HoldsShownPicture(const EditorState& state) const;
  // pixelHash_ from the whole of picture_.
  void SumAllRows();
  std::uint64_t PaletteHash(const EditorState& state);
  std::uint64_t Hash(const EditorState& state, const AdapterState& screen);

  PictureHeld held_ = PictureHeld::kNone;

  // The picture: the screen less the cursor as the watch last followed it.
  AdapterState picture_;
  bool hasPicture_ = false;
  // picture_ follows source_ row by row; when false, the next follow copies it whole.
  bool following_ = false;
  const AdapterState* source_ = nullptr;
  std::uint64_t sourceSerial_ = 0;  // its frameSerial when followed: later stamps are higher
  int cursorX_ = 0;                 // the cursor taken out of picture_
  int cursorY_ = 0;
  std::vector<std::uint8_t> cursorBytes_;
  std::vector<std::uint8_t> saved_;  // the cursor's rows before they are compared
  std::uint64_t pixelHash_ = 0;      // of picture_
  std::uint64_t wordsHashed_ = 0;

  // The colour tables as last hashed, and their hash.
  bool paletteHashed_ = false;
  bool paletteOfRgb_ = false;
  std::vector<std::uint8_t> paletteBytes_;
  std::uint64_t paletteHash_ = 0;

  std::optional<std::uint64_t> baseline_;
  std::uint64_t seenSavesAndLoads_ = 0;
};

}  // namespace vellamor
