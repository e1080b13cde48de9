/*
 * Composes the text of the status strip and the key overlay from the editor state, without drawing
 * or changing anything. InMainLoop decides for both halves whether the main loop's own content is
 * shown or that of the current moment. The strip is a list of parts, each a text or a colour
 * swatch, and closing hints are joined to the last text so that they follow it directly.
 */
#include "app/status_strip.h"

#include <utility>

#include "app/main_loop.h"
#include "core/moments.h"
#include "core/shown_file_name.h"
#include "platform/render_rgb.h"

namespace vellamor {
namespace {

constexpr const char* kGap = "  ";  // between the strip's fields

StatusPart Text(std::string text) {
  return {std::move(text), std::nullopt};
}

// The main loop's fields; the last text part is left open for what follows.
void AddMainLoopFields(const EditorState& s, const StripFacts& facts,
                       std::vector<StatusPart>& parts) {
  parts.push_back(Text(std::string(s.Mode().title) + kGap + "x " + std::to_string(s.cursorX) +
                       ", y " + std::to_string(s.cursorY) + kGap + "step " +
                       std::to_string(s.stepSize) + kGap));
  // An empty text with a colour is a swatch. It needs a part of its own, which is why the fields
  // are split around it.
  parts.push_back({"", facts.drawRgb});
  const std::string name = ShownFileName(s.pictureFile);
  std::string rest = " " + ColourText(s, s.drawColour) + kGap;
  const std::size_t back = s.history.StepsBack();
  const std::size_t forward = s.history.StepsForward();
  // Left out while there is no step either way; three back and one forward read "history 3 back, 1
  // forward".
  if (back + forward > 0) {
    rest +=
        "history " + std::to_string(back) + " back, " + std::to_string(forward) + " forward" + kGap;
  }
  rest += (name.empty() ? "untitled" : name) + (facts.differs ? " *" : "");
  parts.push_back(Text(std::move(rest)));
}

// Both tests count: before a mode is chosen the line may be empty too, and the main loop's fields
// read s.Mode().
bool InMainLoop(const EditorState& s) {
  return s.HasMode() && s.moment.line.empty();
}

}  // namespace

StatusView MakeStatusView(const EditorState& state, const StripFacts& facts) {
  return {StatusParts(state, facts), StatusOverlay(state)};
}

std::vector<StatusPart> StatusParts(const EditorState& state, const StripFacts& facts) {
  std::vector<StatusPart> parts;
  const bool mainLoop = InMainLoop(state);
  if (mainLoop) {
    AddMainLoopFields(state, facts, parts);
  } else if (!state.moment.line.empty()) {
    parts.push_back(Text(state.moment.line));
  }
  // Joins text to the last part after a gap, so "untitled" becomes "untitled  F12: keys". A new
  // part is begun only when there is none yet or the last is a swatch, whose text must stay empty.
  const auto add = [&parts](const std::string& text) {
    if (parts.empty() || parts.back().swatchRgb) {
      parts.push_back(Text(text));
    } else {
      parts.back().text += kGap + text;
    }
  };
  // Inside a tool or prompt, with a mode set and a line of its own, the rescue is held back so
  // that the line stays short.
  if ((mainLoop || !state.HasMode()) && !state.waitingRescue.empty()) add(state.waitingRescue);
  if (facts.firstStart) add(kKeysHint);
  return parts;
}

std::vector<std::string> StatusOverlay(const EditorState& state) {
  // Keys set by the moment win even in the main loop; its own table fills in only when there are
  // none.
  return OverlayLines(InMainLoop(state) && state.moment.keys.empty() ? MainLoopKeys()
                                                                     : state.moment.keys);
}

std::vector<std::string> OverlayLines(const std::vector<KeyHint>& keys) {
  std::vector<std::string> lines;
  lines.reserve(keys.size());
  for (const KeyHint& key : keys) lines.push_back(key.keys + "  " + key.does);
  return lines;
}

std::uint32_t ShownColour(const AdapterState& adapter, int attribute) {
  // The mask keeps the index within 0 to 255: 256 becomes 0 and -1 becomes 255.
  return AttributeColours(adapter)[static_cast<std::size_t>(attribute) & 255u];
}

}  // namespace vellamor
