// One editor on a backend: the graphics and console services over an adapter, and
// the Editor over them and the state; the backend attends to its window during long
// drawing. The window, the headless runner and the tests all set the machine up
// through it.
#pragma once

#include "core/editor_state.h"
#include "platform/backend.h"

namespace vellamor {

struct Session {
  Session(AdapterState& adapter, EditorState& state, Backend& backend, ConsoleConfig config)
      : gfx(adapter), con(gfx, backend, std::move(config)), editor{state, gfx, con} {
    // Long drawing keeps the window taking its events: a close ends it there.
    gfx.SetAttend([&backend] { backend.Attend(); });
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  GraphicsServices gfx;
  ConsoleServices con;
  Editor editor;
};

}  // namespace vellamor
