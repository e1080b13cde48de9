// What the window's status strip and key overlay show (platform/status_view.h), made
// from the editor's state.
//
// In the main loop (an empty moment line) the strip tells the mode, as the mode menu
// names it, the cursor, the step size, the drawing colour (a swatch of the colour the
// window shows for it, then ColourText), and the screen file with " *" while the
// picture differs from it, as the title does:
//
//   320 x 200, 256 colours  x 160, y 100  step 10  ■ colour 15 = 63, 63, 63  untitled *
//
// Inside a tool or a prompt, and at the mode menu, the strip is the moment's line. At
// the mode menu and in the main loop a rescued picture that waits is told of after
// that, and on the first start "F12: keys" ends the strip. The overlay's lines are the
// moment's keys, the main loop's key table in the main loop: "KEYS  what they do".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/adapter_state.h"
#include "platform/status_view.h"

namespace vellamor {

// What the strip needs besides the state.
struct StripFacts {
  bool firstStart = false;    // Backend::FirstStart: the strip tells where the keys are
  bool differs = false;       // the picture differs from its screen file
  std::uint32_t drawRgb = 0;  // the drawing colour as the window shows it (ShownColour)
};

// The strip's closing hint on the first start.
inline constexpr const char* kKeysHint = "F12: keys";

StatusView MakeStatusView(const EditorState& state, const StripFacts& facts);
// Its two halves: the strip's parts, and the overlay's lines.
std::vector<StatusPart> StatusParts(const EditorState& state, const StripFacts& facts);
std::vector<std::string> StatusOverlay(const EditorState& state);

// The overlay's lines for keys: the keys, two blanks, what they do.
std::vector<std::string> OverlayLines(const std::vector<KeyHint>& keys);

// The colour (0xRRGGBB) that the window shows for an attribute of the adapter's screen.
std::uint32_t ShownColour(const AdapterState& adapter, int attribute);

}  // namespace vellamor
