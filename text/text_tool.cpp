// The text tool. The questions are asked on the text screen, so the whole picture
// waits in screenStore meanwhile; every way out puts it back, and so does the error
// handler when reading the font or drawing fails.
#include "text/text_tool.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/moments.h"
#include "files/file_names.h"
#include "palette/picture_put_back.h"
#include "platform/ascii.h"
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

// The fonts that come with the program, in the order FONTS.txt lists them: the
// plain roman, the one most asked for, first.
constexpr std::array<std::string_view, 8> kShippedFonts = {"ROMAN",  "SCRIPT", "GOTHIC", "SERIF",
                                                           "ITALIC", "FUTURA", "SMALL",  "SYSTEM"};

// A font's place on the prompt's line: the others (the user's own) first, as the folder
// orders them, then the shipped ones in their order.
std::size_t FontRank(const std::string& name) {
  const std::string upper = UpperAscii(name);
  const auto at = std::find(kShippedFonts.begin(), kShippedFonts.end(), upper);
  return at == kShippedFonts.end() ? 0 : 1 + static_cast<std::size_t>(at - kShippedFonts.begin());
}

// "Font name:" and the fonts that can be named, as LoadFontFile finds them.
Moment FontMoment(const ConsoleServices& con) {
  std::vector<std::string> names = con.ResourceNames(".FNT");
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return FontRank(a) < FontRank(b);
  });
  std::string line = "Font name:";
  for (const std::string& name : names) line += " " + name;
  Moment moment = TypingMoment(std::move(line));
  moment.keys.push_back({"Enter at once", "no text: back to the picture"});
  return moment;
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
  const MomentScope moment(s.moment, FontMoment(con));
  const std::string typed = con.PromptText("Font name:");
  if (typed.empty() || !LoadFontFile(editor, WithDefaultExtension(typed, ".FNT"))) {
    RestorePicture(editor);
    return;
  }
  s.moment = TypingMoment("Text: type the text to draw from the cursor, Enter takes it");
  const std::string text = con.PromptLine("Text:");
  s.moment = TypingMoment("Scale: type the size of the letters, 4 is normal, Enter takes it");
  const int scale = con.PromptInteger("Scale (Normal is 4):");
  RestorePicture(editor);
  DrawFontText(editor, text, scale);
}

}  // namespace vellamor
