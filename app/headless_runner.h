// Runs the real program on the headless backend and describes what it left.
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/rescue.h"
#include "app/start_picture.h"
#include "core/editor_state.h"
#include "platform/headless_backend.h"

namespace vellamor {

struct RunOptions {
  std::filesystem::path workingDirectory = ".";
  std::filesystem::path dataDirectory;  // the resource fallback; empty: none
  std::string keys;                     // a key script
  // When set, the key script is read from here instead, as the program asks for keys
  // (after a first reading for errors: the stream must be able to seek back).
  std::istream* keyStream = nullptr;
  int startMode = 0;  // 1..6: start in that mode, without the mode menu
  std::optional<StartPicture> startPicture = std::nullopt;  // start with this screen file
  // The state folder (app/state_folder.h): where a rescue goes when the working
  // directory cannot take it, and the record of the rescues that wait. Empty: none.
  std::filesystem::path stateFolder = {};
  // Whether the run is a first start (Backend::FirstStart): the strip then ends with
  // "F12: keys". A headless run remembers nothing, but has no first start either.
  bool firstStart = false;
};

// Everything a run leaves behind.
struct RunResult {
  AdapterState adapter;
  EditorState state;
  ToneRecord tones;
  int bells = 0;
  bool ended = false;                // the program ended by itself (quit, out of memory)
  bool closed = false;               // the key script closed the window ({Close})
  std::string title;                 // the window title at the end, or the notice shown then
  std::string status;                // the status strip's text at the end; "" while hidden
  std::vector<std::string> overlay;  // the key overlay's lines at the end; none unless shown
  StatusView statusView;             // the strip and overlay as last set, shown or not
  RescueResult rescue;               // what a close kept of the picture, and where
  std::string rescueRecordProblem;   // a line for standard error about the rescue record
};

// Starts the program at the mode menu (or as options.startMode or startPicture say)
// and runs it until the key script is used up (at the next poll or wait), closes the
// window ({Close}: the picture is then rescued as the window program does) or the
// program ends. As the window program does, it tells of the rescues that wait in the
// state folder (EditorState::waitingRescue) and lets go of one when it is loaded. Throws
// std::invalid_argument for a bad key script, before any key is typed.
RunResult RunHeadless(const RunOptions& options);

// The JSON dump of a run (screenMode, width, height, ended, title, status, overlay,
// text, textAttrs, tones, bells, state), in UTF-8.
void WriteDumpJson(std::ostream& out, const RunResult& result);
std::string DumpJson(const RunResult& result);
// The graphics screen's attributes, one byte per pixel, row by row (empty in text mode).
std::vector<std::uint8_t> AttributeBytes(const AdapterState& adapter);
// The screen as displayed, palette applied, as a PNG file. Returns false on failure.
bool WritePng(const AdapterState& adapter, const std::filesystem::path& path);

}  // namespace vellamor
