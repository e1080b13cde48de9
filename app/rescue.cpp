/*
 * Writes a changed picture as a screen file when the program is closed, trying the working folder
 * first and the state folder's rescue folder second. Each try comes back as a path and a reason,
 * and an empty reason means that the file was written. RescuePicture turns those tries into one
 * message, and after a successful write it adds a note to the rescue record if there is a state
 * folder.
 */
#include "app/rescue.h"

#include <span>

#include "app/rescue_record.h"
#include "app/state_folder.h"
#include "app/waiting_rescues.h"
#include "files/colour_file_layout.h"
#include "files/palette_files.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_error_text.h"
#include "platform/free_names.h"

namespace vellamor {
namespace {

// Numbers run from 0 to 99, so the last name is RESCUE99.scn.
constexpr int kMostRescues = 100;

std::string RescueName(int number) {
  return number == 0 ? std::string("RESCUE.scn") : "RESCUE" + std::to_string(number) + ".scn";
}

std::filesystem::path Absolute(const std::filesystem::path& path) {
  // The error_code form keeps this from throwing; on failure the path is used as it was given.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal();
}

std::string Shown(const std::filesystem::path& path) {
  std::string shown = Absolute(path).string();
  // A trailing slash is dropped for display, but a lone "/" stays, as it would otherwise become
  // empty.
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

// One folder's try: the file written, or why the folder could not take it.
struct Try {
  std::filesystem::path path;
  std::string whyNot;  // "" when written
};

Try WriteInto(const std::filesystem::path& folder, std::span<const std::uint8_t> bytes) {
  Try attempt;
  const std::string name = FreeRescueName(folder);
  // An empty name means that every number is taken. The path then carries the last name, so the
  // caller can still take its parent folder for the message.
  if (name.empty()) {
    attempt.path = folder / RescueName(kMostRescues - 1);
    attempt.whyNot = "RESCUE.scn to RESCUE" + std::to_string(kMostRescues - 1) + ".scn all exist";
    return attempt;
  }
  attempt.path = folder / name;
  try {
    ReplaceFile(attempt.path, bytes);
  } catch (const BasicError& error) {
    attempt.whyNot = FileErrorReason(error.code, attempt.path);
  }
  return attempt;
}

Try WriteIntoStateFolder(const std::filesystem::path& stateFolder,
                         std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = RescueFolder(stateFolder);
  try {
    // The folder has to exist before a free name is sought in it. On failure a path with the first
    // name is returned, so that parent_path() still gives the rescue folder.
    MakePrivateFolders(folder);
  } catch (const BasicError& error) {
    return {folder / RescueName(0), FileErrorReason(error.code)};
  }
  return WriteInto(folder, bytes);
}

}  // namespace

std::string FreeRescueName(const std::filesystem::path& folder) {
  return FirstFreeName(folder, 0, kMostRescues - 1, RescueName, NameMatch::kIgnoringCase);
}

RescueResult RescuePicture(const EditorState& state, const AdapterState& screen,
                           PictureWatch& watch, const RescuePlaces& places) {
  RescueResult result;
  // The user's choice to quit without saving is tested first, so the picture is not even compared
  // in that case.
  if (state.pictureFile.quitWithoutSaving || !watch.Differs(state, screen)) return result;
  const std::optional<HeldPicture> picture = watch.Take(state, screen);
  if (!picture) return result;
  const std::vector<std::uint8_t> bytes = EncodeScreenFile(
      state.Mode(), picture->cursorX, picture->cursorY, TablesOf(state), picture->imageBlock);

  const std::string working = Shown(places.workingFolder);
  const Try first = WriteInto(places.workingFolder, bytes);
  // Set before the outcome is known, so a total failure still reports the file that the working
  // folder refused; a successful fallback replaces it below.
  result.path = first.path;
  if (first.whyNot.empty()) {
    result.outcome = RescueResult::Outcome::kWritten;
    result.message = "the picture was not saved; it is kept in " + Shown(result.path) +
                     " (load it from the menu: Esc, then C)";
  } else if (places.stateFolder.empty()) {
    result.outcome = RescueResult::Outcome::kFailed;
    result.message = "the picture was not saved and could not be kept, so it is lost: " + working +
                     " could not take it (" + first.whyNot +
                     ") and there is no state folder to fall back on (neither XDG_STATE_HOME "
                     "nor HOME names a folder)";
    return result;
  } else {
    const Try second = WriteIntoStateFolder(places.stateFolder, bytes);
    if (!second.whyNot.empty()) {
      result.outcome = RescueResult::Outcome::kFailed;
      result.message =
          "the picture was not saved and could not be kept, so it is lost: " + working +
          " could not take it (" + first.whyNot + "), nor could " +
          Shown(second.path.parent_path()) + " (" + second.whyNot + ")";
      return result;
    }
    result.outcome = RescueResult::Outcome::kWritten;
    result.path = second.path;
    result.inStateFolder = true;
    result.message = "the picture was not saved and " + working + " could not take it (" +
                     first.whyNot + "); it is kept in " + Shown(result.path) +
                     " instead (load it from the menu: Esc, then C, and that full path)";
  }

  // Without a state folder there is nowhere to keep the record, so noted stays false although the
  // picture was written.
  if (places.stateFolder.empty()) return result;
  try {
    // The path is made absolute because the record's parser rejects relative ones, and the next
    // start may run from another folder.
    AddRescueNote(places.stateFolder, {Absolute(result.path), TimeNow(), state.Mode().digit});
    result.noted = true;
  } catch (const BasicError& error) {
    // A failed note does not undo the rescue: the outcome stays kWritten and only the message
    // grows.
    result.message += "; the next start will not know of it (" +
                      Shown(RecordFile(places.stateFolder)) + ": " +
                      FileErrorReason(error.code, RecordFile(places.stateFolder)) + ")";
  }
  return result;
}

}  // namespace vellamor
