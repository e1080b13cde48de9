#include "core/picture_prompt.h"

namespace vellamor {

std::string PromptOverPicture(Editor& editor, std::string_view prompt) {
  EditorState& s = editor.state;
  editor.gfx.Capture(0, 0, s.maxX, s.maxY, s.screenStore);
  editor.con.Locate(1, 1);
  std::string answer = editor.con.PromptLine(prompt);
  editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
  return answer;
}

}  // namespace vellamor
