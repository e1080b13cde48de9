/*
 * Sets the editor's screen mode, then rebuilds palette and picture from the editor state in the
 * order the rule asks for. The mode comes first because Put reads the buffer's header by the
 * current mode's geometry.
 */
#include "palette/picture_put_back.h"

#include <cstddef>
#include <cstdint>

#include "palette/colour_tables.h"
#include "platform/errors.h"

namespace vellamor {

void PutBackPicture(Editor& editor, PutBackRule rule) {
  const EditorState& s = editor.state;
  GraphicsServices& gfx = editor.gfx;
  gfx.SetMode(s.ScreenMode());
  switch (rule) {
    case PutBackRule::kWholePalette:
      ApplyPalette(editor);
      gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
      return;
    case PutBackRule::kEntriesSet:
      // The picture is already drawn if a palette value is refused below.
      gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
      for (int i = 0; i <= s.MaxColour(); ++i) {
        const std::int32_t value = s.paletteValues[static_cast<std::size_t>(i)];
        if (value != 0) gfx.SetPalette(i, value);
      }
      return;
    case PutBackRule::kNeverFail:
      for (int i = 1; i <= s.MaxColour(); ++i) {
        // The try sits inside the loop so that one refused value does not stop later entries.
        try {
          gfx.SetPalette(i, s.paletteValues[static_cast<std::size_t>(i)]);
        } catch (const BasicError&) {
          // A value the adapter refuses keeps the mode's default colour.
        }
      }
      try {
        gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
      } catch (const BasicError&) {
        // screenStore holds no whole picture yet: the screen stays cleared.
      }
      return;
  }
}

}  // namespace vellamor
