// The headless runner's key scripts: any text is either refused as a bad script or
// read, the keys read as the program asks for them being those of the whole script
// parsed at once; and a short script runs the whole program from the mode menu in a
// folder of its own, then dumps what it left, which must be JSON in well-formed
// UTF-8. Input: the script.
//
// Names typed at the prompts may reach other folders, so a script whose keys hold a
// folder separator is only read: the run must never write outside its folder.
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/json_check.h"

using namespace vellamor;

namespace {

constexpr std::size_t kMostKeysRun = 80;

bool MayLeaveTheFolder(const std::vector<ScriptedKey>& keys) {
  for (const ScriptedKey& key : keys) {
    if (key.key.find_first_of("/\\") != std::string::npos) return true;
  }
  return false;
}

// The keys of a script no longer than kMostKeysRun, read one at a time; nullopt for
// a bad or a longer script.
std::optional<std::vector<ScriptedKey>> ShortScript(const std::string& script) {
  std::istringstream text(script);
  KeyScriptReader reader(text);
  std::vector<ScriptedKey> keys;
  try {
    while (std::optional<ScriptedKey> key = reader.Next()) {
      if (keys.size() == kMostKeysRun) return std::nullopt;
      keys.push_back(*key);
    }
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<ScriptedKey>> keys = ShortScript(script);
  if (!keys) return 0;
  const std::vector<ScriptedKey> parsed = ParseKeyScript(script);
  fuzz::Require(parsed.size() == keys->size(), "the keys read are the keys parsed");
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    fuzz::Require(parsed[i].key == (*keys)[i].key && parsed[i].shift == (*keys)[i].shift &&
                      parsed[i].close == (*keys)[i].close,
                  "the keys read are the keys parsed");
  }
  if (MayLeaveTheFolder(*keys)) return 0;

  const std::filesystem::path& folder = fuzz::EmptyWorkFolder();
  const RunResult result = RunHeadless(RunOptions{folder, fuzz::StagedData(), script});
  const std::string dump = DumpJson(result);
  fuzz::Require(!dump.empty() && dump.front() == '{', "the dump is a JSON object");
  fuzz::Require(support::JsonProblem(dump).empty(), "the dump is JSON in well-formed UTF-8");
  if (result.state.HasMode()) {
    const EditorState& s = result.state;
    fuzz::Require(s.cursorX >= 0 && s.cursorX <= s.MaxX(), "cursorX on the screen");
    fuzz::Require(s.cursorY >= 0 && s.cursorY <= s.MaxY(), "cursorY on the screen");
    fuzz::Require(s.stepSize == 1 || s.stepSize == 10 || s.stepSize == 100, "step 1, 10, 100");
  }
  return 0;
}
