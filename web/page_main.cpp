// vellamor on a web page: the program on the page's backend (page_backend.h), in the
// working folder that the browser keeps (page_runtime.js), with the shipped data
// preloaded at /data.
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/program.h"
#include "app/program_stack.h"
#include "app/state_folder.h"
#include "platform/errors.h"
#include "web/page_backend.h"
#include "web/page_functions.h"
#include "web/page_rescue.h"

namespace {

using namespace vellamor;

constexpr auto kTitleInterval = std::chrono::milliseconds(250);
const std::filesystem::path kWorkingFolder = "/home/web_user/pictures";
const std::filesystem::path kDataFolder = "/data";

std::string Run() {
  const std::filesystem::path folder = kWorkingFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  PageRescue* rescue = nullptr;
  std::unique_ptr<Backend> page = MakePageBackend(folder, [&rescue] {
    // From the browser's event, while the program waits: nothing may escape into it.
    try {
      if (rescue != nullptr) rescue->Hidden();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "vellamor: the picture could not be kept: %s\n", error.what());
    }
  });
  AdapterState adapter;
  EditorState state;
  ProgramStack program(*page, adapter, state, ConsoleConfig{folder, kDataFolder}, StateFolder(), {},
                       kTitleInterval);
  const std::string& problem = program.waiting.Problem();
  if (!problem.empty()) std::fprintf(stderr, "vellamor: %s\n", problem.c_str());
  PageRescue pageRescue(state, adapter, program.watch, program.places);
  rescue = &pageRescue;
  const ProgramEnding ending = program.Run({});
  rescue = nullptr;
  return ending.rescue.message;
}

}  // namespace

int main() {
  // Emscripten starts with a umask of 0777, which would give every file written mode 0:
  // unreadable once the browser's storage brings it back.
  ::umask(022);
  std::string message = "The program has ended. Reload the page to start it again.";
  try {
    const std::string rescued = Run();
    if (!rescued.empty()) message = rescued;
  } catch (const BasicError& error) {
    message = "The program stopped with error " + std::to_string(error.code) + ".";
  } catch (const std::exception& error) {
    message = std::string("The program stopped: ") + error.what();
  }
  std::fprintf(stderr, "vellamor: %s\n", message.c_str());
  vellamor_page_ended(message.c_str());
  return 0;
}
