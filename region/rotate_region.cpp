// The rotation does not compute turned positions itself: it encodes the region as
// runs of the drawing language and lets the language's turn angle turn every run
// and every move as it draws them from the region's centre. Turned rows may leave
// single pixels between them unpainted; those keep the colour 0 of the erase.
#include "region/rotate_region.h"

#include <array>
#include <string>

#include "core/moments.h"
#include "core/picture_prompt.h"
#include "platform/numeric_text.h"
#include "region/rotation_text.h"
#include "region/select_region.h"

namespace vellamor {
namespace {

// The "Angle:" prompt on the top strip of the picture.
int PromptAngle(Editor& editor) {
  const MomentScope moment(
      editor.state.moment,
      TypingMoment("Rotate: type the angle in degrees (positive turns anticlockwise), "
                   "Enter takes it"));
  return LeadingInteger(PromptOverPicture(editor, "Angle:"));
}

}  // namespace

int TurnAngleInRange(int angle) {
  if (angle >= -360 && angle <= 360) return angle;
  return angle % 360;  // the remainder keeps the sign: the same direction
}

void RotateArea(Editor& editor, const Region& region) {
  const auto [x1, y1, x2, y2] = region;
  const std::string runs = EncodeRegionRuns(editor.gfx, region);
  const int angle = TurnAngleInRange(PromptAngle(editor));
  editor.gfx.Line(x1, y1, x2, y2, 0, LineKind::kFilledBox);
  // Setting the centre pixel puts the pen there; a half-pixel centre rounds to even.
  editor.gfx.SetPixel((x1 + x2) / 2.0, (y1 + y2) / 2.0, 0);
  const std::array<DrawVariable, 1> variables = {DrawVariable{kAngleVariable, angle}};
  editor.gfx.Draw(std::string(kTurnPrefix) + runs, variables);
}

void RotateRegion(Editor& editor) {
  const Selection selection = SelectRegion(editor);
  if (selection.Cancelled()) return;
  RotateArea(editor, selection.region);
}

}  // namespace vellamor
