// vellamor: the paint program in a window.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/editor_state.h"
#include "core/program.h"
#include "platform/errors.h"
#include "platform/sdl_backend.h"

namespace {

// The resources beside the executable (the build tree), else the installed ones,
// found relative to the executable so that any install prefix works.
std::filesystem::path DataDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const std::filesystem::path& candidate :
         {exe.parent_path() / "data", exe.parent_path() / ".." / VELLAMOR_DATA_SUBDIR}) {
      if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
  }
  return VELLAMOR_INSTALLED_DATA;
}

}  // namespace

int main() {
  using namespace vellamor;
  try {
    auto backend = MakeSdlBackend();
    AdapterState adapter;
    GraphicsServices graphics(adapter);
    ConsoleServices console(graphics, *backend, ConsoleConfig{".", DataDirectory()});
    EditorState state;
    Editor editor{state, graphics, console};
    RunProgram(editor);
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
