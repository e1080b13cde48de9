// Loading palette files in every mode: replacing and merging from the menu, and the
// default palette file as start-up reads and applies it. Whatever the menu's load
// left is saved and loaded again, which must give back the same palette. Input: one
// byte choosing the mode, one choosing the load (replace, merge, default file), then
// the file.
#include <optional>
#include <string>

#include "files/main_menu.h"
#include "files/palette_files.h"
#include "palette/colour_tables.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int digit = 1 + data[0] % 6;
  const int load = data[1] % 3;
  const std::filesystem::path& folder = fuzz::EmptyWorkFolder();
  const std::span file(data + 2, size - 2);

  if (load == 2) {
    // Start-up reads it in the 256-colour mode (a message or an error takes a key);
    // in every mode it is read again as start-up would read it.
    fuzz::WriteFile(folder / "Vellamor.pal", file);
    std::optional<fuzz::FuzzEditor> e;
    try {
      e.emplace(digit, "kk", folder);
    } catch (const ProgramEnd&) {
      return 0;
    }
    fuzz::RunWithErrorHandler(e->editor, [&] {
      LoadPaletteFile(e->editor, PaletteLoad::kDefaultFile);
      ApplyPalette(e->editor);
    });
    fuzz::RequireEditorInvariants(*e);
    return 0;
  }
  fuzz::WriteFile(folder / "f.PAL", file);
  const std::string roundTrip = "Dg{Enter}Eg{Enter}k{Esc}";
  fuzz::FuzzEditor e(digit, (load == 0 ? "Ef{Enter}k{Esc}" : "Ff{Enter}k{Esc}") + roundTrip,
                     folder);
  fuzz::RunWithErrorHandler(e.editor, [&] { MainMenu(e.editor); });
  fuzz::RequireEditorInvariants(e);
  const fuzz::Saved loaded = fuzz::WhatASaveKeeps(e, false);
  fuzz::RunWithErrorHandler(e.editor, [&] { MainMenu(e.editor); });
  fuzz::Require(fuzz::WhatASaveKeeps(e, false) == loaded, "a saved palette loads as it was");
  return 0;
}
