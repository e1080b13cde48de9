// The main loop polls the keyboard without waiting and compares the upper-cased key
// string with the key table in order; the first entry that is equal runs. Around
// each command the loop hides and shows the cursor and takes the undo snapshot as
// the table says, so that no capture or drawing ever sees the inverted pixel.
#include "core/main_loop.h"

#include <functional>
#include <string_view>

#include "core/cursor.h"
#include "core/drawing_commands.h"
#include "core/undo.h"
#include "files/main_menu.h"
#include "palette/palette_tools.h"
#include "platform/key_strings.h"
#include "region/rotate_region.h"
#include "region/scale_region.h"
#include "text/text_tool.h"
#include "tools/colour_chooser.h"
#include "tools/ellipse_tool.h"
#include "tools/magnifier.h"
#include "tools/mirror_region.h"
#include "tools/paste_tool.h"
#include "tools/replace_colour.h"
#include "tools/trim_colour_bottom.h"

namespace vellamor {

// Works on a copy, so the caller keeps the key as typed. The second character of an extended key
// is shifted as well: 104 ('h') becomes 72 ('H') and then matches an entry with that code.
std::string UpperCaseKey(const std::string& key) {
  std::string upper = key;
  for (char& c : upper) {
    // The plain range test leaves every byte outside a to z alone, whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

namespace {

// What the loop does around a command.
enum class Wrap {
  kNone,              // the command looks after the cursor itself
  kHide,              // hide, command, show
  // The new snapshot replaces the last one. If undoReady is already 1, U brings back the picture
  // from just before this command; if it is 0, U does nothing unless the command sets it.
  kHideSnapshot,      // hide, snapshot (undoReady unchanged), command, show
  kHideSnapshotUndo,  // hide, snapshot, undoReady = 1, command, show
};

// The key must be written in upper case here, since it is compared with a string that has already
// been upper-cased.
struct KeyEntry {
  std::string key;
  Wrap wrap;
  std::function<void(Editor&)> command;
};

// Runs under kHide: the cursor is an XOR at cursorX, cursorY, so it has to be taken off at the old
// position before these change and put on again at the new one.
void Move(Editor& editor, Direction direction) {
  EditorState& s = editor.state;
  StepPoint(s, direction, s.stepSize, s.cursorX, s.cursorY);
}

// Built once, on the first call, and searched from the top, so of two entries with an equal key
// only the upper one would ever run.
const std::vector<KeyEntry>& KeyTable() {
  static const std::vector<KeyEntry> kTable = {
      {ExtendedKey(key_code::kUp), Wrap::kHide, [](Editor& e) { Move(e, Direction::kUp); }},
      {ExtendedKey(key_code::kDown), Wrap::kHide, [](Editor& e) { Move(e, Direction::kDown); }},
      {ExtendedKey(key_code::kLeft), Wrap::kHide, [](Editor& e) { Move(e, Direction::kLeft); }},
      {ExtendedKey(key_code::kRight), Wrap::kHide, [](Editor& e) { Move(e, Direction::kRight); }},
      {"=", Wrap::kNone,
       [](Editor& e) { ChangeStepWithTone(e, e.state.stepSize, StepChange::kLarger); }},
      {"+", Wrap::kNone,
       [](Editor& e) { ChangeStepWithTone(e, e.state.stepSize, StepChange::kLarger); }},
      {"-", Wrap::kNone,
       [](Editor& e) { ChangeStepWithTone(e, e.state.stepSize, StepChange::kSmaller); }},
      {"_", Wrap::kNone,
       [](Editor& e) { ChangeStepWithTone(e, e.state.stepSize, StepChange::kSmaller); }},
      {"L", Wrap::kNone,
       [](Editor& e) {
         // The snapshot needs the cursor hidden, but StartChain is entered with it shown.
         // kHideSnapshotUndo would keep it hidden until the command returned, so the entry does
         // the steps itself.
         ToggleCursor(e);
         TakeSnapshot(e);
         e.state.undoReady = 1;
         ToggleCursor(e);
         StartChain(e, 1);
       }},
      {"B", Wrap::kNone,
       [](Editor& e) {
         // The same order as for L; only the number handed to StartChain differs.
         ToggleCursor(e);
         TakeSnapshot(e);
         e.state.undoReady = 1;
         ToggleCursor(e);
         StartChain(e, 2);
       }},
      {"U", Wrap::kNone, Undo},
      {ExtendedKey(key_code::kF1), Wrap::kNone, ColourChooser},
      {ExtendedKey(key_code::kF2), Wrap::kHide, PickColour},
      {"F", Wrap::kHideSnapshotUndo, FillCommand},
      {"G", Wrap::kHideSnapshotUndo, CopyRegionCommand},
      {"P", Wrap::kNone,
       [](Editor& e) {
         // Until clipReady is 1 the key does nothing, and the cursor is not touched.
         if (e.state.clipReady == 1) PasteTool(e);
       }},
      {"C", Wrap::kNone, EllipseTool},
      {"Z", Wrap::kNone, Magnifier},
      {"\r", Wrap::kNone, DrawChainSegment},
      {"\x1b", Wrap::kNone, MainMenu},
      {"D", Wrap::kHide, DrawDot},
      {"M", Wrap::kHideSnapshot, MirrorRegion},
      {"R", Wrap::kHideSnapshot, RotateRegion},
      {"T", Wrap::kHideSnapshot, ReplaceColour},
      {"S", Wrap::kHideSnapshot, ScaleRegion},
      {"W", Wrap::kHideSnapshot, TextTool},
      {ExtendedKey(key_code::kF3), Wrap::kHideSnapshot, SprayCommand},
      {ExtendedKey(key_code::kF4), Wrap::kNone,
       [](Editor& e) {
         // Leaves before the first toggle, so that the toggles stay in pairs and the cursor stays
         // shown.
         if (e.state.screenMode != 13) return;
         ToggleCursor(e);
         PaletteTools(e);
         ToggleCursor(e);
         // The snapshot holds attributes but no colours. With undoReady at 0, U returns at once.
         e.state.undoReady = 0;
       }},
      {ExtendedKey(key_code::kF5), Wrap::kNone,
       [](Editor& e) {
         // The same test as for F4, but undoReady stays as it is here, so an earlier snapshot can
         // still be put back.
         if (e.state.screenMode != 13) return;
         ToggleCursor(e);
         IntensityCommand(e);
         ToggleCursor(e);
       }},
      {ExtendedKey(key_code::kF6), Wrap::kHide, TrimColourBottom},
  };
  return kTable;
}

}  // namespace

// An empty key means that the poll found nothing. A command that throws skips the closing
// ToggleCursor, so whoever catches the exception finds the cursor as the command left it.
void DispatchCommand(Editor& editor, const std::string& commandKey) {
  if (commandKey.empty()) return;
  for (const KeyEntry& entry : KeyTable()) {
    if (entry.key != commandKey) continue;
    // Hiding comes before the snapshot. Otherwise the inverted pixel would be kept in it, and U
    // would bring it back at the old position after the cursor had moved.
    if (entry.wrap != Wrap::kNone) ToggleCursor(editor);
    if (entry.wrap == Wrap::kHideSnapshot || entry.wrap == Wrap::kHideSnapshotUndo) {
      TakeSnapshot(editor);
    }
    // Set before the command runs, so the command may still clear it, and the snapshot stays
    // usable if the command throws.
    if (entry.wrap == Wrap::kHideSnapshotUndo) editor.state.undoReady = 1;
    entry.command(editor);
    if (entry.wrap != Wrap::kNone) ToggleCursor(editor);
    return;
  }
}

void MainLoop(Editor& editor) {
  for (;;) {
    editor.state.rawKey = editor.con.PollKey();
    editor.state.commandKey = UpperCaseKey(editor.state.rawKey);
    DispatchCommand(editor, editor.state.commandKey);
  }
}

}  // namespace vellamor
