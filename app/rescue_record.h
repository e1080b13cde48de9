// The record of rescued pictures: the text file "rescues" in the state folder
// (app/state_folder.h), from which the next start tells the user that a picture is
// waiting, and where.
//
// One line a rescue: when it was written (seconds since 1970, UTC), the digit of its
// mode, and the file's full path, each separated by one blank:
//
//   1766313720 6 /home/ann/Pictures/RESCUE.scn
//
// In the path a backslash is written "\\", a line break "\n" and a carriage return
// "\r" (a line may end in one, which is passed over). A line that does not read so,
// or whose path is longer than a path can be (4095 bytes), is damaged: it is passed
// over, and left out when the record is written again. The record is only ever replaced whole,
// through the atomic writer, and each change reads it again first, so that two programs ending
// together lose no note unless they write in the same instant.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vellamor {

struct RescueNote {
  std::filesystem::path file;  // absolute
  std::int64_t time = 0;       // seconds since 1970, UTC
  int modeDigit = 0;           // 1..6
};

struct RescueRecord {
  std::vector<RescueNote> notes;  // in the order of the file: oldest first
  int damagedLines = 0;
};

// Where the record and the rescues that the working folder could not take are kept.
std::filesystem::path RecordFile(const std::filesystem::path& stateFolder);
std::filesystem::path RescueFolder(const std::filesystem::path& stateFolder);

std::string RecordText(const std::vector<RescueNote>& notes);
RescueRecord ParseRecord(std::string_view text);

// The record on disk; none there is an empty one. Throws BasicError when it cannot
// be read.
RescueRecord ReadRescueRecord(const std::filesystem::path& stateFolder);
// Replaces the record, making the state folder first when it is missing. Throws
// BasicError.
void WriteRescueRecord(const std::filesystem::path& stateFolder,
                       const std::vector<RescueNote>& notes);
// Adds a note to the record as it is on disk now. Throws BasicError.
void AddRescueNote(const std::filesystem::path& stateFolder, const RescueNote& note);

// Whether two paths name the same file (through links, or in different spellings).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vellamor
