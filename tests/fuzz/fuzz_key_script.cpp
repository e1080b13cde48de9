// The headless runner's key scripts: any text is either refused as a bad script or
// parsed, and a short parsed script runs the whole program from the mode menu in a
// folder of its own, then dumps what it left. Input: the script.
//
// Names typed at the prompts may reach other folders, so a script whose keys hold a
// folder separator is only parsed: the run must never write outside its folder.
#include <stdexcept>

#include "app/headless_runner.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

constexpr std::size_t kMostKeysRun = 80;

bool MayLeaveTheFolder(const std::vector<ScriptedKey>& keys) {
  for (const ScriptedKey& key : keys) {
    if (key.key.find_first_of("/\\") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptedKey> keys;
  try {
    keys = ParseKeyScript(script);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  if (keys.size() > kMostKeysRun || MayLeaveTheFolder(keys)) return 0;

  const std::filesystem::path& folder = fuzz::EmptyWorkFolder();
  const RunResult result = RunHeadless(RunOptions{folder, fuzz::StagedData(), script});
  const std::string dump = DumpJson(result);
  fuzz::Require(!dump.empty() && dump.front() == '{', "the dump is a JSON object");
  if (result.state.HasMode()) {
    const EditorState& s = result.state;
    fuzz::Require(s.cursorX >= 0 && s.cursorX <= s.MaxX(), "cursorX on the screen");
    fuzz::Require(s.cursorY >= 0 && s.cursorY <= s.MaxY(), "cursorY on the screen");
    fuzz::Require(s.stepSize == 1 || s.stepSize == 10 || s.stepSize == 100, "step 1, 10, 100");
  }
  return 0;
}
