// A whole editor on a given backend, set up for a ModeTable row (digit 1..6) without
// going through the mode menu: how tests and benchmarks drive tools in-process.
#pragma once

#include <filesystem>
#include <utility>

#include "core/editor_state.h"
#include "core/startup.h"
#include "platform/backend.h"

namespace vellamor {

struct EditorOnBackend {
  EditorOnBackend(Backend& backend, int digit, std::filesystem::path workingDirectory = ".",
                  std::filesystem::path dataDirectory = VELLAMOR_STAGED_DATA)
      : gfx(adapter),
        con(gfx, backend, ConsoleConfig{std::move(workingDirectory), std::move(dataDirectory)}),
        editor{state, gfx, con} {
    SetUpMode(editor, ModeTable()[static_cast<std::size_t>(digit - 1)]);
  }
  EditorOnBackend(const EditorOnBackend&) = delete;
  EditorOnBackend& operator=(const EditorOnBackend&) = delete;

  AdapterState adapter;
  GraphicsServices gfx;
  ConsoleServices con;
  EditorState state;
  Editor editor;
};

}  // namespace vellamor
