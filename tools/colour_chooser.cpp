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
  const auto colours = static_cast<std::size_t>(s.maxColour) + 1;
  bool usable =
      s.drawColour >= 0 && s.drawColour <= s.maxColour && s.paletteValues.size() >= colours;
  if (s.modeChoice == 6) usable = usable && s.rgbValues.size() >= 256 && colours >= 256;
  if (!usable) throw BasicError(error_code::kIllegalFunctionCall);
}

}  // namespace

void ColourChooser(Editor& editor) {
  EditorState& s = editor.state;
  if (s.modeChoice < 1 || s.modeChoice > 6 || s.modeChoice == 5) return;

  editor.gfx.Capture(0, 0, s.maxX, s.maxY, s.screenStore);
  RequireUsableTables(s);
  switch (s.modeChoice) {
    case 1:
      chooser::RunLayout1(editor);
      break;
    case 2:
      chooser::RunLayout2(editor);
      break;
    case 3:
      chooser::RunLayout3(editor);
      break;
    case 4:
      chooser::RunLayout4(editor);
      break;
    default:
      chooser::RunLayout6(editor);
      break;
  }
  editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
}

}  // namespace vellamor
