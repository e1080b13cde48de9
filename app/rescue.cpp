#include "app/rescue.h"

#include "files/colour_file_layout.h"
#include "files/palette_files.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_error_text.h"
#include "platform/free_names.h"

namespace vellamor {
namespace {

constexpr int kMostRescues = 100;

std::string RescueName(int number) {
  return number == 0 ? std::string("RESCUE.scn") : "RESCUE" + std::to_string(number) + ".scn";
}

std::string Shown(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute.lexically_normal()).string();
}

}  // namespace

std::string FreeRescueName(const std::filesystem::path& folder) {
  return FirstFreeName(folder, 0, kMostRescues - 1, RescueName, NameMatch::kIgnoringCase);
}

RescueResult RescuePicture(const EditorState& state, const AdapterState& screen,
                           PictureWatch& watch, const std::filesystem::path& folder) {
  RescueResult result;
  if (state.pictureFile.quitWithoutSaving || !watch.Differs(state, screen)) return result;
  const std::optional<HeldPicture> picture = watch.Take(state, screen);
  if (!picture) return result;

  const std::string name = FreeRescueName(folder);
  if (name.empty()) {
    result.outcome = RescueResult::Outcome::kFailed;
    result.path = folder / RescueName(kMostRescues - 1);
    result.message =
        "the picture was not saved and could not be kept: " + Shown(folder / "RESCUE") +
        ".scn to RESCUE" + std::to_string(kMostRescues - 1) + ".scn all exist";
    return result;
  }
  result.path = folder / name;
  try {
    ReplaceFile(result.path, EncodeScreenFile(state.Mode(), picture->cursorX, picture->cursorY,
                                              TablesOf(state), picture->imageBlock));
  } catch (const BasicError& error) {
    result.outcome = RescueResult::Outcome::kFailed;
    result.message = "the picture was not saved and could not be kept in " + Shown(result.path) +
                     ": " + FileErrorReason(error.code, result.path);
    return result;
  }
  result.outcome = RescueResult::Outcome::kWritten;
  result.message = "the picture was not saved; it is kept in " + Shown(result.path) +
                   " (load it from the menu: Esc, then C)";
  return result;
}

}  // namespace vellamor
