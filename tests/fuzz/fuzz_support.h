// What the fuzz targets share: a private working folder, files written into it, a
// whole editor on the headless backend, and the editor's invariants.
//
// Every target drives the real program code on one input. A fault shows as a
// sanitizer report, an exception that nothing should throw, or a broken invariant,
// which aborts with a message so that the fuzzer keeps the input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/error_handler.h"
#include "core/editor_state.h"
#include "files/colour_file_layout.h"
#include "platform/errors.h"
#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"

namespace vellamor::fuzz {

// Reports a broken invariant and aborts.
inline void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
  }
}

// A folder of this process's own below the temporary folder, emptied on each call
// and removed when the process ends.
inline const std::filesystem::path& EmptyWorkFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vellamor-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static std::filesystem::path made = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return made;
  }();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
  return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The shipped resources as the build staged them.
inline std::filesystem::path StagedData() {
  return VELLAMOR_STAGED_DATA;
}

// A whole editor in a ModeTable row's mode (digit 1..6) whose keys come from a script.
struct FuzzEditor {
  FuzzEditor(int digit, std::string_view keys, const std::filesystem::path& folder)
      : backend(ParseKeyScript(keys)), machine(backend, digit, folder, StagedData()) {}
  HeadlessBackend backend;
  EditorOnBackend machine;
  Editor& editor = machine.editor;
  EditorState& state = machine.state;
  AdapterState& adapter = machine.adapter;
};

// Runs a command of the main loop as the loop does: a failure goes to the error
// handler, and the run stops when the keys are used up.
template <typename Command>
void RunWithErrorHandler(Editor& editor, Command&& command) {
  try {
    command();
  } catch (const BasicError& error) {
    try {
      HandleError(editor, error.code);
    } catch (const ProgramEnd&) {
    }
  } catch (const ProgramEnd&) {
  }
}

// What must hold after any command: the cursor on the screen, every palette entry as
// the adapter takes it, DAC components of six bits, pixels of the mode's colours.
inline void RequireEditorInvariants(const FuzzEditor& e) {
  const EditorState& s = e.state;
  Require(s.cursorX >= 0 && s.cursorX <= s.MaxX(), "cursorX on the screen");
  Require(s.cursorY >= 0 && s.cursorY <= s.MaxY(), "cursorY on the screen");
  Require(s.paletteValues.size() == static_cast<std::size_t>(s.MaxColour() + 1),
          "one palette entry per colour");
  for (const std::int32_t value : s.paletteValues) {
    Require(ReducedPaletteValue(s.Mode(), value) == value, "palette entry in the mode's range");
  }
  for (const auto& rgb : s.rgbValues) {
    for (const std::uint8_t component : rgb) {
      Require(component <= 63, "colour-table component of six bits");
    }
  }
  const AdapterState& a = e.adapter;
  for (const std::uint8_t pixel : a.pixels) {
    Require(pixel <= a.geometry.maxAttribute, "pixel of the mode's colours");
  }
  for (const auto& entry : a.dac) {
    for (const std::uint8_t component : entry) Require(component <= 63, "DAC of six bits");
  }
}

// What a save keeps of the editor: the palette tables, the cursor and the screen.
struct Saved {
  std::vector<std::int32_t> paletteValues;
  std::vector<Rgb6> rgbValues;
  int cursorX = 0;
  int cursorY = 0;
  std::vector<std::uint8_t> pixels;
  bool operator==(const Saved&) const = default;
};

inline Saved WhatASaveKeeps(const FuzzEditor& e, bool withScreen) {
  return {e.state.paletteValues, e.state.rgbValues, e.state.cursorX, e.state.cursorY,
          withScreen ? e.adapter.pixels : std::vector<std::uint8_t>()};
}

}  // namespace vellamor::fuzz
