// The text tool. The questions are asked on the text screen, so the whole picture
// waits in screenStore meanwhile; every way out puts it back, and so does the error
// handler when reading the font or drawing fails.
#include "text/text_tool.h"

#include <string>

#include "files/file_names.h"
#include "palette/picture_put_back.h"
#include "platform/errors.h"
#include "text/font_file.h"

namespace vellamor {

namespace {

// Back to the picture: the mode, screenStore, every palette entry that is set (the
// others keep the mode's colours, in the 256-colour mode too), and the pixel under
// the cursor cleared, which also puts the pen there.
void RestorePicture(Editor& editor) {
  PutBackPicture(editor, PutBackRule::kEntriesSet);
  editor.gfx.SetPixel(editor.state.cursorX, editor.state.cursorY, 0);
}

}  // namespace

void DrawFontText(Editor& editor, std::string_view text, int scale) {
  const EditorState& s = editor.state;
  const DrawWorkLimit limit(editor.gfx, kTextDrawWork);
  editor.gfx.Draw("c" + std::to_string(s.drawColour) + "s" + std::to_string(scale));
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126) throw BasicError(error_code::kSubscriptOutOfRange);
    editor.gfx.Draw(s.fontGlyphs[code]);
  }
}

void TextTool(Editor& editor) {
  EditorState& s = editor.state;
  ConsoleServices& con = editor.con;
  editor.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  editor.gfx.SetMode(0);
  con.SetColour(14, 0);
  con.Clear();
  const std::string typed = con.PromptText("Font name:");
  if (typed.empty() || !LoadFontFile(editor, WithDefaultExtension(typed, ".FNT"))) {
    RestorePicture(editor);
    return;
  }
  const std::string text = con.PromptLine("Text:");
  const int scale = con.PromptInteger("Scale (Normal is 4):");
  RestorePicture(editor);
  DrawFontText(editor, text, scale);
}

}  // namespace vellamor
