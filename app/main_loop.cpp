// The main loop polls the keyboard without waiting and compares the upper-cased key
// string with the key table in order; the first entry that is equal runs. Around
// each command the loop hides and shows the cursor and takes the undo snapshot as
// the table says, so that no capture or drawing ever sees the inverted pixel.
#include "app/main_loop.h"

#include <string>
#include <vector>

#include "app/drawing_commands.h"
#include "core/cursor.h"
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
      {FunctionKey(1), Wrap::kNone, ColourChooser},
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
  for (;;) {
    watch.AtMainLoop();
    const std::string rawKey = editor.con.PollKey();
    if (rawKey.empty()) continue;
    const std::string commandKey = UpperCaseKey(rawKey);
    watch.BeforeCommand(editor.state, editor.gfx.Adapter(), commandKey == KeyString(Key::kEscape));
    DispatchCommand(editor, commandKey);
  }
}

}  // namespace vellamor
