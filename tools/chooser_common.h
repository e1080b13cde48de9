// Pieces shared by the colour chooser's layouts (private to the chooser): the keys
// they read, the wrapping rule, rectangles, and the five layouts themselves.
//
// Each layout draws its panel over the captured picture and runs its own key loop;
// it returns on Esc or Enter and leaves putting the picture back to ColourChooser.
#pragma once

#include <cstdint>

#include "core/editor_state.h"

namespace vellamor::chooser {

enum class ChooserKey { kNone, kUp, kDown, kLeft, kRight, kSpace, kLeave, kOther };

// Polls the keyboard once. kNone when no key waits, kLeave for Esc and Enter, kOther
// for any key that is none of the named ones.
ChooserKey PollChooserKey(Editor& editor);

// Closes a range by wrapping: above high becomes low, below low becomes high.
int Wrap(int value, int low, int high);

// A rectangle with both corners included.
struct Box {
  int x1;
  int y1;
  int x2;
  int y2;
};

void Outline(Editor& editor, const Box& box, int colour);
void Filled(Editor& editor, const Box& box, int colour);

// paletteValues(attribute); BasicError(5) for an attribute outside the table.
std::int32_t PaletteEntry(const EditorState& state, int attribute);

// The layouts, by modeChoice.
void RunLayout1(Editor& editor);  // 4 colours, 320 x 200
void RunLayout2(Editor& editor);  // 2 colours, 640 x 200
void RunLayout3(Editor& editor);  // 16 colours, 200 lines, 320 or 640 wide
void RunLayout4(Editor& editor);  // 16 of 64 colours, 640 x 350
void RunLayout6(Editor& editor);  // 256 colours, 320 x 200

}  // namespace vellamor::chooser
