/*
 * Checks a font's length through a binary open, then reopens it as text and fills the glyph table
 * by character code.
 */
#include "text/font_file.h"

#include "core/message.h"

namespace vellamor {

bool LoadFontFile(Editor& editor, std::string_view name) {
  ConsoleServices& con = editor.con;
  con.OpenBinary(name, FileOrigin::kResource);
  const bool empty = con.Length() == 0;
  con.CloseAll();
  if (empty) {
    ShowMessage(editor, "Font not found.");
    return false;
  }
  con.OpenText(name, FileOrigin::kResource);
  editor.state.fontName = name;
  // The first line goes to code 32, the 95th to 126.
  for (std::size_t code = 32; code <= 126; ++code) editor.state.fontGlyphs[code] = con.ReadLine();
  con.CloseAll();
  return true;
}

}  // namespace vellamor
