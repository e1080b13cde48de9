// The main loop polls the keyboard without waiting and compares the upper-cased key
// string with the key table in order; the first entry that is equal runs. Around
// each command the loop hides and shows the cursor and takes the undo snapshot as
// the table says, so that no capture or drawing ever sees the inverted pixel.
#include "app/main_loop.h"

#include <string>
#include <vector>

#include "app/drawing_commands.h"
#include "app/history_keys.h"
#include "core/cursor.h"
#include "core/picture_history.h"
#include "core/undo.h"
#include "files/main_menu.h"
#include "palette/palette_tools.h"
#include "platform/keys.h"
#include "region/mirror_region.h"
#include "region/replace_colour.h"
#include "region/rotate_region.h"
#include "region/scale_region.h"
#include "region/trim_colour_bottom.h"
#include "text/text_tool.h"
#include "tools/colour_chooser.h"
#include "tools/ellipse_tool.h"
#include "tools/magnifier.h"
#include "tools/paste_tool.h"

namespace vellamor {

namespace {

// What the loop does around a command.
enum class Wrap {
  kNone,                  // the command looks after the cursor itself
  kHide,                  // hide, command, show
  kHideSnapshot,          // hide, snapshot (undoReady unchanged), command, show
  kHideSnapshotUndo,      // hide, snapshot, undoReady set, command, show
  kSnapshotUndoThenRun,   // hide, snapshot, undoReady set, show, then the command
  kHideRunShowClearUndo,  // hide, command, show, undoReady cleared
};

// Commands that exist only in the modes with the colour tables; in the other modes
// their keys do nothing at all, the cursor is not touched.
enum class Modes { kAll, kColourTablesOnly };

struct KeyEntry {
  std::string key;
  Wrap wrap;
  void (*command)(Editor&);
  Modes modes = Modes::kAll;
};

template <Direction kDirection>
void Move(Editor& e) {
  StepPoint(e.state, kDirection, e.state.stepSize, e.state.cursorX, e.state.cursorY);
}
void LargerStep(Editor& e) {
  ChangeStepWithTone(e, e.state.stepSize, StepChange::kLarger);
}
void SmallerStep(Editor& e) {
  ChangeStepWithTone(e, e.state.stepSize, StepChange::kSmaller);
}
void StartLines(Editor& e) {
  StartChain(e, ChainKind::kLines);
}
void StartBoxes(Editor& e) {
  StartChain(e, ChainKind::kBoxes);
}
void Paste(Editor& e) {
  if (e.state.clipReady) PasteTool(e);
}

void DrawingColour(Editor& e) {
  ColourChooser(e);
}

// Ctrl+S, as the keyboard gives it: control code 19; Ctrl+Y 25, Ctrl+Z 26.
constexpr std::string_view kSaveAgainKey = "\x13";
constexpr std::string_view kForwardKey = "\x19";
constexpr std::string_view kBackKey = "\x1a";

const std::vector<KeyEntry>& KeyTable() {
  static const std::vector<KeyEntry> kTable = {
      {KeyString(Key::kUp), Wrap::kHide, Move<Direction::kUp>},
      {KeyString(Key::kDown), Wrap::kHide, Move<Direction::kDown>},
      {KeyString(Key::kLeft), Wrap::kHide, Move<Direction::kLeft>},
      {KeyString(Key::kRight), Wrap::kHide, Move<Direction::kRight>},
      {"=", Wrap::kNone, LargerStep},
      {"+", Wrap::kNone, LargerStep},
      {"-", Wrap::kNone, SmallerStep},
      {"_", Wrap::kNone, SmallerStep},
      {"L", Wrap::kSnapshotUndoThenRun, StartLines},
      {"B", Wrap::kSnapshotUndoThenRun, StartBoxes},
      {"U", Wrap::kNone, Undo},
      {FunctionKey(1), Wrap::kNone, DrawingColour},
      {FunctionKey(2), Wrap::kHide, PickColour},
      {"F", Wrap::kHideSnapshotUndo, FillCommand},
      {"G", Wrap::kHideSnapshotUndo, CopyRegionCommand},
      {"P", Wrap::kNone, Paste},
      {"C", Wrap::kNone, EllipseTool},
      {"Z", Wrap::kNone, Magnifier},
      {KeyString(Key::kEnter), Wrap::kNone, DrawChainSegment},
      {KeyString(Key::kEscape), Wrap::kNone, MainMenu},
      {"D", Wrap::kHide, DrawDot},
      {"M", Wrap::kHideSnapshot, MirrorRegion},
      {"R", Wrap::kHideSnapshot, RotateRegion},
      {"T", Wrap::kHideSnapshot, ReplaceColour},
      {"S", Wrap::kHideSnapshot, ScaleRegion},
      {"W", Wrap::kHideSnapshot, TextTool},
      {FunctionKey(3), Wrap::kHideSnapshot, SprayCommand},
      {FunctionKey(4), Wrap::kHideRunShowClearUndo, PaletteTools, Modes::kColourTablesOnly},
      {FunctionKey(5), Wrap::kHide, IntensityCommand, Modes::kColourTablesOnly},
      {FunctionKey(6), Wrap::kHide, TrimColourBottom},
      {std::string(kSaveAgainKey), Wrap::kHide, SaveAgain},
      {std::string(kBackKey), Wrap::kNone, HistoryBackKey},
      {std::string(kForwardKey), Wrap::kNone, HistoryForwardKey},
  };
  return kTable;
}

void Run(Editor& editor, const KeyEntry& entry) {
  const bool hides = entry.wrap != Wrap::kNone;
  const bool snapshot = entry.wrap == Wrap::kHideSnapshot ||
                        entry.wrap == Wrap::kHideSnapshotUndo ||
                        entry.wrap == Wrap::kSnapshotUndoThenRun;
  const bool setsUndo =
      entry.wrap == Wrap::kHideSnapshotUndo || entry.wrap == Wrap::kSnapshotUndoThenRun;
  if (hides) ToggleCursor(editor);
  if (snapshot) TakeSnapshot(editor);
  if (setsUndo) editor.state.undoReady = true;
  if (entry.wrap == Wrap::kSnapshotUndoThenRun) {
    ToggleCursor(editor);
    entry.command(editor);
    return;
  }
  entry.command(editor);
  if (hides) ToggleCursor(editor);
  if (entry.wrap == Wrap::kHideRunShowClearUndo) editor.state.undoReady = false;
}

}  // namespace

const std::vector<KeyHint>& MainLoopKeys() {
  static const std::vector<KeyHint> kKeys = {
      {"arrows", "move the cursor by the step size"},
      {"+ -", "step size 1, 10 or 100 (also = and _)"},
      {"L B", "start a chain of lines or boxes at the cursor"},
      {"Enter", "draw the chain's next line or box to the cursor"},
      {"D", "a dot at the cursor"},
      {"U", "undo (one level)"},
      {"Ctrl+Z", "back one step of the history (Shift: forward)"},
      {"Ctrl+Y", "forward one step of the history"},
      {"F1", "colour chooser: the drawing colour and the palette"},
      {"F2", "pick the colour under the cursor"},
      {"F", "fill up to a border colour chosen in the chooser"},
      {"G", "copy a region (Shift+Enter at the end cuts it)"},
      {"P", "paste the copied region"},
      {"C", "ellipse around the cursor"},
      {"Z", "magnifier"},
      {"M R", "mirror, rotate a region"},
      {"T S", "replace a colour in, scale a region"},
      {"W", "text in a stroke font"},
      {"F3", "spray dots over a region"},
      {"F4", "palette tools (256-colour mode)"},
      {"F5", "brighten or darken a region (256-colour mode)"},
      {"F6", "trim the bottom of runs of the drawing colour"},
      {"Ctrl+S", "save again to the screen file in the title"},
      {"Esc", "the menu: files, palettes, file list, manual, quit"},
  };
  return kKeys;
}

void DispatchCommand(Editor& editor, std::string_view commandKey) {
  if (commandKey.empty()) return;
  for (const KeyEntry& entry : KeyTable()) {
    if (entry.key != commandKey) continue;
    if (entry.modes == Modes::kColourTablesOnly && !editor.state.Mode().HasColourTables()) return;
    Run(editor, entry);
    return;
  }
}

void MainLoop(Editor& editor, PictureWatch& watch) {
  NoteHistory(editor);  // what the error handler left, when it sent the program back here
  for (;;) {
    watch.AtMainLoop();
    const std::string rawKey = editor.con.PollKey();
    if (rawKey.empty()) continue;
    const std::string commandKey = UpperCaseKey(rawKey);
    // The menu, and Ctrl+S with no file yet, hold the picture in screenStore.
    const bool menu = commandKey == KeyString(Key::kEscape) ||
                      (commandKey == kSaveAgainKey && editor.state.pictureFile.name.empty());
    watch.BeforeCommand(editor.state, editor.gfx.Adapter(), menu);
    DispatchCommand(editor, commandKey);
    NoteHistory(editor);
  }
}

}  // namespace vellamor
