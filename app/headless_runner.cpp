/*
 * Plays a key script through the whole program without a window and turns what is left into data a
 * caller can compare. RunHeadless checks the script, rewinds it, runs a ProgramStack on a
 * HeadlessBackend and gathers the last screen, the editor state, the title, the status strip and
 * the sounds in one RunResult. The writers after it take that result, or only its adapter, as
 * const, so they can be called in any order once the run is over. The JSON is put together by
 * hand, piece by piece, with small helpers for strings and lists of numbers.
 */
#include "app/headless_runner.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "app/program.h"
#include "app/program_stack.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/palette_tables.h"
#include "platform/png_file.h"
#include "platform/render_rgb.h"

namespace vellamor {

// options.keyStream is borrowed and comes before options.keys, which is read only when the pointer
// is null.
RunResult RunHeadless(const RunOptions& options) {
  std::istringstream text;
  std::istream* script = options.keyStream;
  if (script == nullptr) {
    text.str(options.keys);
    script = &text;
  }
  // A bad script is refused before any of its keys is typed; then it is read again
  // as the program asks for keys.
  const std::istream::pos_type first = script->tellg();
  CheckKeyScript(*script);
  // A stream that has met its end may carry the fail bit, and seekg does nothing while that is
  // set.
  script->clear();
  // tellg gives -1 where the stream has no position, as with a pipe. The error is a runtime_error,
  // not an invalid_argument, so that callers can tell it from a bad script.
  if (first == std::istream::pos_type(-1) || !script->seekg(first)) {
    throw std::runtime_error("the key script cannot be read a second time");
  }
  // Made only after the seek, so that the first key it reads is the script's first.
  HeadlessBackend backend{KeyScriptReader(*script)};
  backend.SetFirstStart(options.firstStart);
  // Declared outside the block because the program works directly on result.adapter and
  // result.state: they outlive it and need no copying back.
  RunResult result;
  {
    const std::optional<StartPicture>& picture = options.startPicture;
    // Every changed frame is looked at: runs are the same however fast the machine.
    ProgramStack program(backend, result.adapter, result.state,
                         ConsoleConfig{options.workingDirectory, options.dataDirectory},
                         options.stateFolder,
                         picture ? picture->folder / picture->name : std::filesystem::path(),
                         std::chrono::milliseconds(0));
    result.rescueRecordProblem = program.waiting.Problem();
    const ProgramEnding ending =
        program.Run(StartRequest{options.startMode, picture ? &*picture : nullptr});
    result.ended = ending.endedByProgram;
    result.closed = ending.closed;
    result.rescue = ending.rescue;
    program.titled.Refresh();
    // The window shows a notice in the title while it lasts.
    result.title =
        backend.Notice().empty() ? program.titled.Title() : "Vellamor - " + backend.Notice();
  }
  result.statusView = backend.Status();
  if (backend.StripShown()) result.status = StatusText(result.statusView);
  if (backend.OverlayShown()) result.overlay = result.statusView.overlay;
  result.tones = backend.TakeTones();
  result.bells = backend.Bells();
  return result;
}

namespace {

// A string as a JSON string, in well-formed UTF-8 whatever its bytes.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : WellFormedUtf8(text)) {
    // JSON demands escapes only for the quote, the backslash and codes below 32. The bytes of
    // longer UTF-8 characters are 128 or more and pass through unchanged.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 32) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A row of the text grid as UTF-8: a cell never written (0) as a blank, every other
// code as the character code page 437 shows for it.
std::string TextRowUtf8(const std::array<std::uint8_t, kTextColumns>& row) {
  std::string out;
  for (std::uint8_t code : row) {
    if (code == 0) {
      out += ' ';
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

template <typename Range>
std::string JsonList(const Range& values) {
  std::ostringstream out;
  out << '[';
  bool first = true;
  for (const auto& v : values) {
    if (!first) out << ',';
    first = false;
    // Without the cast a std::uint8_t of 65 would be printed as the letter A.
    out << static_cast<long long>(v);
  }
  out << ']';
  return out.str();
}

}  // namespace

// Members are written in a fixed order, each with its own comma, and the state object closes the
// dump; a new member therefore goes before it.
void WriteDumpJson(std::ostream& out, const RunResult& result) {
  const AdapterState& a = result.adapter;
  const EditorState& s = result.state;
  out << "{\n";
  out << "  \"screenMode\": " << a.mode << ",\n";
  out << "  \"width\": " << a.geometry.width << ",\n";
  out << "  \"height\": " << a.geometry.height << ",\n";
  out << "  \"ended\": " << (result.ended ? "true" : "false") << ",\n";
  out << "  \"title\": " << JsonString(result.title) << ",\n";
  out << "  \"status\": " << JsonString(result.status) << ",\n";
  out << "  \"overlay\": [";
  for (std::size_t i = 0; i < result.overlay.size(); ++i) {
    out << (i ? "," : "") << "\n    " << JsonString(result.overlay[i]);
  }
  // An empty overlay closes its bracket at once and gives [].
  out << (result.overlay.empty() ? "" : "\n  ") << "],\n";
  out << "  \"text\": [\n";
  for (int r = 0; r < kTextRows; ++r) {
    out << "    " << JsonString(TextRowUtf8(a.text.grid[static_cast<std::size_t>(r)]))
        << (r + 1 < kTextRows ? ",\n" : "\n");
  }
  out << "  ],\n";
  out << "  \"textAttrs\": [";
  if (a.mode == 0) {
    out << "\n";
    for (int r = 0; r < kTextRows; ++r) {
      std::vector<int> attrs;
      for (int c = 0; c < kTextColumns; ++c) {
        // Each cell takes two bytes and the attribute is the second. If a row had 80 columns, row
        // 1, column 2 would be cell 82, its attribute at index 165.
        attrs.push_back(a.textMemory[static_cast<std::size_t>((r * kTextColumns + c) * 2 + 1)]);
      }
      out << "    " << JsonList(attrs) << (r + 1 < kTextRows ? ",\n" : "\n");
    }
    out << "  ";
  }
  out << "],\n";
  out << "  \"tones\": [";
  for (std::size_t i = 0; i < result.tones.size(); ++i) {
    out << (i ? ", " : "") << '[' << result.tones[i].frequencyHz << ", "
        << result.tones[i].durationTicks << ']';
  }
  out << "],\n";
  out << "  \"bells\": " << result.bells << ",\n";
  out << "  \"history\": {\"back\": " << s.history.StepsBack()
      << ", \"forward\": " << s.history.StepsForward() << "},\n";
  out << "  \"state\": {\n";
  // The comma is part of every field, which is right only because paletteValues follows the last
  // one.
  auto field = [&](const char* name, long long value) {
    out << "    \"" << name << "\": " << value << ",\n";
  };
  // Before a mode is chosen the mode fields are 0.
  const bool moded = s.HasMode();
  field("screenMode", moded ? s.ScreenMode() : 0);
  field("cursorX", s.cursorX);
  field("cursorY", s.cursorY);
  field("stepSize", s.stepSize);
  field("drawColour", s.drawColour);
  field("markColour", moded ? s.Mode().markColour : 0);
  field("lineMode", static_cast<int>(s.lineMode));
  field("anchorX", s.anchorX);
  field("anchorY", s.anchorY);
  field("undoReady", s.undoReady ? 1 : 0);
  field("clipReady", s.clipReady ? 1 : 0);
  field("clipWidth", s.clipWidth);
  field("clipHeight", s.clipHeight);
  field("maxX", moded ? s.MaxX() : 0);
  field("maxY", moded ? s.MaxY() : 0);
  field("maxColour", moded ? s.MaxColour() : 0);
  field("modeChoice", moded ? static_cast<int>(s.Mode().colourClass) : 0);
  // Written without a comma, since it may be the last member; rgbValues brings the comma along
  // when it is there.
  out << "    \"paletteValues\": " << JsonList(s.paletteValues);
  if (moded && s.Mode().HasColourTables() && !s.rgbValues.empty()) {
    out << ",\n    \"rgbValues\": [";
    for (std::size_t i = 0; i < s.rgbValues.size(); ++i) {
      out << (i ? "," : "") << JsonList(s.rgbValues[i]);
    }
    out << "]";
  }
  out << "\n  }\n}\n";
}

std::string DumpJson(const RunResult& result) {
  std::ostringstream out;
  WriteDumpJson(out, result);
  return out.str();
}

std::vector<std::uint8_t> AttributeBytes(const AdapterState& adapter) {
  if (!adapter.geometry.graphics) return {};
  return adapter.pixels;
}

bool WritePng(const AdapterState& adapter, const std::filesystem::path& path) {
  const int width = adapter.geometry.width;
  const int height = adapter.geometry.height;
  // Tested before the buffer is sized: a negative width turned into std::size_t would ask for an
  // enormous one.
  if (width <= 0 || height <= 0) return false;
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width) * height);
  RenderRgb(adapter, rgb.data());
  // Only a BasicError from the PNG writer becomes false; other exceptions go on to the caller, as
  // does whatever RenderRgb throws.
  try {
    WriteRgbPng(path, width, height, rgb);
  } catch (const BasicError&) {
    return false;
  }
  return true;
}

}  // namespace vellamor
