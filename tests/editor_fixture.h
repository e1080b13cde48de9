// Test helpers: a temporary folder, and a whole editor on the headless backend that
// a test can set up for a mode and drive in-process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/startup.h"
#include "core/editor_state.h"
#include "platform/headless_backend.h"
#include "tests/editor_on_backend.h"

namespace vellamor::support {

// A fresh folder below the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("vellamor-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The scripted backend, made before the editor that uses it.
struct ScriptedBackend {
  explicit ScriptedBackend(const std::string& keys) : backend(ParseKeyScript(keys)) {}
  HeadlessBackend backend;
};

// A whole editor on the headless backend, set up for a ModeTable row (digit 1..6)
// without going through the mode menu. Keys for the waits and polls of what a test
// runs come from the script.
class EditorMachine : public ScriptedBackend, public EditorOnBackend {
 public:
  explicit EditorMachine(int digit, const std::string& keys = "",
                         std::filesystem::path workingDirectory = ".",
                         std::filesystem::path dataDirectory = VELLAMOR_STAGED_DATA)
      : ScriptedBackend(keys),
        EditorOnBackend(backend, digit, std::move(workingDirectory), std::move(dataDirectory)) {}
};

// The text grid's row (1..25) as a string, trailing blanks and NULs removed.
inline std::string TextRow(const AdapterState& adapter, int row) {
  std::string s;
  for (std::uint8_t c : adapter.text.grid[static_cast<std::size_t>(row - 1)]) {
    s += c == 0 ? ' ' : static_cast<char>(c);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline int PixelAt(const AdapterState& adapter, int x, int y) {
  return adapter.pixels[static_cast<std::size_t>(y) * adapter.geometry.width + x];
}

// Runs the program from the mode menu with a key script.
inline RunResult RunKeys(const std::string& keys, const std::filesystem::path& dir = ".",
                         const std::filesystem::path& data = VELLAMOR_STAGED_DATA) {
  return RunHeadless(RunOptions{dir, data, keys});
}

}  // namespace vellamor::support
