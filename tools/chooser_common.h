// Pieces shared by the colour chooser's layouts (private to the chooser): the keys
// they read, the wrapping rule, rectangles, and the five layouts themselves.
//
// Each layout draws its panel over the captured picture and runs its own key loop;
// it returns on Esc or Enter and leaves putting the picture back to ColourChooser.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/editor_state.h"
#include "platform/keys.h"

namespace vellamor::chooser {

// Shows the chooser's colour after the question on the strip's line (core/moment.h),
// then polls the keyboard once and decodes the key; Key::kNone when no key waits.
Key PollChooserKey(Editor& editor, std::string_view question);
// Esc and Enter both leave the chooser, in every layout: there is no cancel.
bool LeavesChooser(Key key);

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

// The layouts, by modeChoice; each sets the moment's keys to its own and asks its
// question on the strip.
void RunLayout1(Editor& editor, std::string_view question);  // 4 colours, 320 x 200
void RunLayout2(Editor& editor, std::string_view question);  // 2 colours, 640 x 200
void RunLayout3(Editor& editor, std::string_view question);  // 16 colours, 200 lines
void RunLayout4(Editor& editor, std::string_view question);  // 16 of 64 colours, 640 x 350
void RunLayout6(Editor& editor, std::string_view question);  // 256 colours, 320 x 200

}  // namespace vellamor::chooser
