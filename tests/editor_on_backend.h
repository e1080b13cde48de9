// A whole editor on a given backend, set up for a ModeTable row (digit 1..6) without
// going through the mode menu: how tests and benchmarks drive tools in-process.
#pragma once

#include <filesystem>
#include <utility>

#include "app/session.h"
#include "app/startup.h"
#include "core/editor_state.h"
#include "platform/backend.h"

namespace vellamor {

struct EditorOnBackend {
  EditorOnBackend(Backend& backend, int digit, std::filesystem::path workingDirectory = ".",
                  std::filesystem::path dataDirectory = VELLAMOR_STAGED_DATA)
      : session(adapter, state, backend,
                ConsoleConfig{std::move(workingDirectory), std::move(dataDirectory)}) {
    SetUpMode(editor, ModeOfDigit(digit));
  }
  EditorOnBackend(const EditorOnBackend&) = delete;
  EditorOnBackend& operator=(const EditorOnBackend&) = delete;

  AdapterState adapter;
  EditorState state;
  Session session;
  GraphicsServices& gfx = session.gfx;
  ConsoleServices& con = session.con;
  Editor& editor = session.editor;
};

}  // namespace vellamor
