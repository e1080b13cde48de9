// vellamor: the paint program in a window.
#include <cstdio>
#include <exception>

#include "app/data_directory.h"
#include "app/program.h"
#include "app/session.h"
#include "platform/errors.h"
#include "platform/sdl_backend.h"

int main() {
  using namespace vellamor;
  try {
    auto backend = MakeSdlBackend();
    AdapterState adapter;
    EditorState state;
    Session session(adapter, state, *backend, ConsoleConfig{".", DataDirectory()});
    RunProgram(session.editor);
  } catch (const ProgramEnd&) {
    return 0;
  } catch (const BasicError& error) {
    std::fprintf(stderr, "vellamor: unhandled error %d\n", error.code);
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vellamor: %s\n", error.what());
    return 1;
  }
}
