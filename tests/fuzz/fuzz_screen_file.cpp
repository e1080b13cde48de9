// Loading a screen file from the menu, in every mode, on damaged and odd files: the
// menu's "C", the name, then Esc back to the picture, which puts the loaded image on
// the screen. Whatever the load left is then saved and loaded again, which must give
// back the same picture, palette and cursor. Input: one byte choosing the mode
// (ModeTable row), then the file.
#include "files/main_menu.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int digit = 1 + data[0] % 6;
  const std::filesystem::path& folder = fuzz::EmptyWorkFolder();
  fuzz::WriteFile(folder / "f.scn", std::span(data + 1, size - 1));

  // A key for a message, and Esc to leave the menu (or the handler's key and Esc);
  // then the round trip through "g.scn".
  fuzz::FuzzEditor e(digit, "Cf{Enter}k{Esc}Bg{Enter}Cg{Enter}k{Esc}", folder);
  fuzz::RunWithErrorHandler(e.editor, [&] { MainMenu(e.editor); });
  fuzz::RequireEditorInvariants(e);
  const fuzz::Saved loaded = fuzz::WhatASaveKeeps(e, true);
  fuzz::RunWithErrorHandler(e.editor, [&] { MainMenu(e.editor); });
  fuzz::Require(fuzz::WhatASaveKeeps(e, true) == loaded, "a saved picture loads as it was");
  return 0;
}
