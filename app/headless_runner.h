// Runs the real program on the headless backend and describes what it left.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/headless_backend.h"

namespace vellamor {

struct RunOptions {
  std::filesystem::path workingDirectory = ".";
  std::filesystem::path dataDirectory;  // the resource fallback; empty: none
  std::string keys;                     // a key script
};

// Everything a run leaves behind.
struct RunResult {
  AdapterState adapter;
  EditorState state;
  std::vector<RecordedTone> tones;
  int bells = 0;
  bool ended = false;  // the program ended by itself (quit, out of memory)
};

// Starts the program at the mode menu and runs it until the key script is used up
// (at the next poll or wait) or the program ends. Throws std::invalid_argument for
// a bad key script.
RunResult RunHeadless(const RunOptions& options);

// The JSON dump of a run (screenMode, width, height, ended, text, textAttrs, tones,
// bells, state).
std::string DumpJson(const RunResult& result);
// The graphics screen's attributes, one byte per pixel, row by row (empty in text mode).
std::vector<std::uint8_t> AttributeBytes(const AdapterState& adapter);
// The screen as displayed, palette applied, as a PNG file. Returns false on failure.
bool WritePng(const AdapterState& adapter, const std::filesystem::path& path);

}  // namespace vellamor
