// The rescued pictures that wait from earlier runs: the notes of the rescue record
// (app/rescue_record.h) whose files are still there. Read at start; a note goes when
// its file is found gone, and when the program loads that file or saves over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/rescue_record.h"

namespace vellamor {

class WaitingRescues {
 public:
  WaitingRescues() = default;
  // Reads the record of the state folder (none when empty). The notes of files that
  // are gone (or are no files), and of loadedAtStart (the picture the program starts
  // with), are dropped from the record on disk too, as are damaged lines and the
  // oldest notes beyond a thousand.
  explicit WaitingRescues(const std::filesystem::path& stateFolder,
                          const std::filesystem::path& loadedAtStart = {});

  // Newest first.
  const std::vector<RescueNote>& Notes() const { return notes_; }
  // One line for standard error about the record (damaged lines, a record that
  // cannot be read), or "".
  const std::string& Problem() const { return problem_; }

  // The file was loaded or saved over: its note goes, here and in the record on disk.
  // Returns whether it had one.
  bool Taken(const std::filesystem::path& file);

  // WaitingLine of the notes for a program in that working folder, now.
  std::string Line(const std::filesystem::path& workingFolder) const;

 private:
  std::filesystem::path stateFolder_;
  std::vector<RescueNote> notes_;
  std::string problem_;
};

// "21 Dec 10:42" in the local time zone; with the year when it is not that of now.
std::string ShownTime(std::int64_t time, std::int64_t now);

// The line for the mode menu's status strip and the window title:
//
//   A rescued picture is waiting: RESCUE.scn in ~/Pictures, 21 Dec 10:42,
//   320 x 200 256 colours — load it from the menu with C
//
// (one line, in well-formed UTF-8), with "and its full path" after "with C" when the
// rescue is not in the working folder. "" without a note.
std::string WaitingLine(const std::vector<RescueNote>& newestFirst,
                        const std::filesystem::path& workingFolder,
                        const std::filesystem::path& home, std::int64_t now);

// What `vellamor --rescued` prints: a line a rescue, newest first, with its full
// path, time and mode ("?" for a control character in the path); or, in one line,
// that none waits.
std::string RescueList(const std::vector<RescueNote>& newestFirst, std::int64_t now);

// Seconds since 1970 now.
std::int64_t TimeNow();

}  // namespace vellamor
