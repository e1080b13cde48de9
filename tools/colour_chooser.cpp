// The colour chooser's common frame: the picture is captured whole into screenStore,
// the layout of the mode's colour class draws its panel and runs its keys, and on
// Esc or Enter the picture is put back. The cursor pixel is part of the capture, so
// it comes back with the picture.
#include "tools/colour_chooser.h"

#include "platform/errors.h"
#include "tools/chooser_common.h"

namespace vellamor {

namespace {

// Checked after the capture, so that an error leaves screenStore holding the
// picture for the error handler to restore.
void RequireUsableTables(const EditorState& s) {
  const auto colours = static_cast<std::size_t>(s.MaxColour()) + 1;
  bool usable =
      s.drawColour >= 0 && s.drawColour <= s.MaxColour() && s.paletteValues.size() >= colours;
  if (s.Mode().HasColourTables()) usable = usable && s.rgbValues.size() >= 256 && colours >= 256;
  if (!usable) throw BasicError(error_code::kIllegalFunctionCall);
}

}  // namespace

void ColourChooser(Editor& editor, std::string_view question) {
  EditorState& s = editor.state;
  const MomentScope moment(s.moment, Moment{std::string(question), {}});
  editor.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  RequireUsableTables(s);
  switch (s.Mode().colourClass) {
    case ColourClass::kCga4:
      chooser::RunLayout1(editor, question);
      break;
    case ColourClass::kCga2:
      chooser::RunLayout2(editor, question);
      break;
    case ColourClass::kEga16:
      chooser::RunLayout3(editor, question);
      break;
    case ColourClass::kEga64:
      chooser::RunLayout4(editor, question);
      break;
    case ColourClass::kVga256:
      chooser::RunLayout6(editor, question);
      break;
  }
  editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
}

int ChooseColour(Editor& editor, std::string_view question) {
  int& colour = editor.state.drawColour;
  const int kept = colour;
  ColourChooser(editor, question);
  const int chosen = colour;
  colour = kept;
  return chosen;
}

}  // namespace vellamor
