// Region selection with a rubber band.
//
// The picture under the current rectangle is kept in screenStore. Every change
// puts it back (which removes the band, since the band lies inside the rectangle),
// moves a corner, captures the new rectangle and draws the band again: the outline
// and a line from the centre to the corner that the arrow keys move. The keys are
// compared as read, so only the capital "L" and "D" brighten or darken.
#include "region/select_region.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/cursor.h"
#include "platform/keys.h"
#include "region/region_intensity.h"

namespace vellamor {
namespace {

constexpr int kBandAttribute = 15;  // shown by the adapter's rule in the 2- and 4-colour modes
constexpr int kBrighten = 2;
constexpr int kDarken = -2;

// The rectangle being marked and which of its corners the arrow keys move.
struct Band {
  Region region;
  bool movingSecond = true;
};

void RestorePicture(Editor& editor, const Band& band) {
  editor.gfx.Put(band.region.x1, band.region.y1, editor.state.screenStore, PutAction::kReplace);
}

void DrawBand(Editor& editor, const Band& band) {
  const Region& r = band.region;
  editor.gfx.Line(r.x1, r.y1, r.x2, r.y2, kBandAttribute, LineKind::kOutlineBox);
  const int centreX = RoundHalfEven((r.x1 + r.x2) / 2.0);
  const int centreY = RoundHalfEven((r.y1 + r.y2) / 2.0);
  const int cornerX = band.movingSecond ? r.x2 : r.x1;
  const int cornerY = band.movingSecond ? r.y2 : r.y1;
  editor.gfx.Line(centreX, centreY, cornerX, cornerY, kBandAttribute);
}

// Moves the moving corner by stepSize; it stops at the screen's edge or on the other corner.
void MoveCorner(const EditorState& s, Band& band, Direction direction) {
  const int step = s.stepSize;
  Region& r = band.region;
  if (band.movingSecond) {
    switch (direction) {
      case Direction::kDown:
        r.y2 = std::min(r.y2 + step, s.MaxY());
        break;
      case Direction::kRight:
        r.x2 = std::min(r.x2 + step, s.MaxX());
        break;
      case Direction::kUp:
        r.y2 = std::max(r.y2 - step, r.y1);
        break;
      case Direction::kLeft:
        r.x2 = std::max(r.x2 - step, r.x1);
        break;
    }
  } else {
    switch (direction) {
      case Direction::kDown:
        r.y1 = std::min(r.y1 + step, r.y2);
        break;
      case Direction::kRight:
        r.x1 = std::min(r.x1 + step, r.x2);
        break;
      case Direction::kUp:
        r.y1 = std::max(r.y1 - step, 0);
        break;
      case Direction::kLeft:
        r.x1 = std::max(r.x1 - step, 0);
        break;
    }
  }
}

// The selection's keys: those of the moment's use, and "L" and "D" where they work.
Moment SelectionMoment(const EditorState& s, SelectionUse use) {
  Moment moment{std::string(kSelectionLine),
                {{"arrows", "move the corner at the end of the line from the centre"},
                 {"+ -", "the step: 1, 10 or 100"},
                 {"Space", "move the other corner"},
                 {"Enter", "take the region"}}};
  if (use == SelectionUse::kCopy) moment.keys.push_back({"Shift+Enter", "take it and cut it"});
  moment.keys.push_back({"Esc", "give up; nothing changes"});
  if (s.Mode().HasColourTables()) {
    moment.keys.push_back({"L D", "brighten or darken the region (capital letters)"});
  }
  return moment;
}

// The rectangle's corners after the line.
void ShowBand(EditorState& s, const Band& band) {
  const Region& r = band.region;
  s.moment.line = std::string(kSelectionLine) + "   " + std::to_string(r.x1) + ", " +
                  std::to_string(r.y1) + " to " + std::to_string(r.x2) + ", " +
                  std::to_string(r.y2) + " (" + std::to_string(r.Width()) + " x " +
                  std::to_string(r.Height()) + ")";
}

void Move(Editor& editor, Band& band, Direction direction) {
  RestorePicture(editor, band);
  MoveCorner(editor.state, band, direction);
  const Region& r = band.region;
  editor.gfx.Capture(r.x1, r.y1, r.x2, r.y2, editor.state.screenStore);
  DrawBand(editor, band);
  ShowBand(editor.state, band);
}

}  // namespace

Selection SelectRegion(Editor& editor, SelectionUse use) {
  EditorState& s = editor.state;
  const MomentScope moment(s.moment, SelectionMoment(s, use));
  Band band{{s.cursorX, s.cursorY, s.cursorX, s.cursorY}};
  ShowBand(s, band);
  editor.gfx.Capture(s.cursorX, s.cursorY, s.cursorX, s.cursorY, s.screenStore);

  for (;;) {
    const std::string key = editor.con.PollKey();
    const Key named = DecodeKey(key);
    if (named == Key::kNone) continue;
    if (named == Key::kEscape) {
      RestorePicture(editor, band);
      return {band.region, SelectionEnd::kCancelled};
    }
    if (key == "L" || key == "D") {
      // The intensity adjustment works on the 256-colour tables only; in the other
      // modes the two keys are ignored and the selection goes on.
      if (!s.Mode().HasColourTables()) continue;
      RestorePicture(editor, band);
      AdjustRegionIntensity(editor, key == "L" ? kBrighten : kDarken, band.region);
      return {band.region, SelectionEnd::kIntensityApplied};
    }
    if (named == Key::kEnter) {
      RestorePicture(editor, band);
      return {band.region, editor.con.ShiftHeld() ? SelectionEnd::kCut : SelectionEnd::kConfirmed};
    }
    if (TakeStepKey(editor, key, s.stepSize)) continue;
    if (const std::optional<Direction> direction = ArrowDirection(named)) {
      Move(editor, band, *direction);
    } else if (named == Key::kSpace) {
      // The rectangle is unchanged, so the saved picture under it stays valid.
      band.movingSecond = !band.movingSecond;
      RestorePicture(editor, band);
      DrawBand(editor, band);
    }
  }
}

}  // namespace vellamor
