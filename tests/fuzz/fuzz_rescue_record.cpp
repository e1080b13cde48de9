// The record of rescued pictures as a start finds it: any bytes in the state folder's
// "rescues" file. Read as text, every note kept is one that can be written back and
// read again as it was; read at start, the record never stops the program, its
// problem is one line, the notes that wait are the newest first and on disk again
// without a damaged line, the lines for the title, the status strip and --rescued
// hold no control character, and letting go of a note takes it off the record.
// Input: the record file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/rescue_record.h"
#include "app/waiting_rescues.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

// 21 Dec 2025, about noon: the "now" of the lines, the same on every run.
constexpr std::int64_t kNow = 1766318400;

bool SameNotes(const std::vector<RescueNote>& a, const std::vector<RescueNote>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const RescueNote& x, const RescueNote& y) {
                      return x.file == y.file && x.time == y.time && x.modeDigit == y.modeDigit;
                    });
}

bool HasControlCharacter(std::string_view text, bool lineBreaksAllowed) {
  return std::any_of(text.begin(), text.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 32 && !(lineBreaksAllowed && c == '\n')) || byte == 127;
  });
}

void CheckParse(std::string_view text) {
  const RescueRecord record = ParseRecord(text);
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  fuzz::Require(record.notes.size() + static_cast<std::size_t>(record.damagedLines) <= lines,
                "no more notes and damaged lines than lines");
  for (const RescueNote& note : record.notes) {
    fuzz::Require(note.file.is_absolute() && note.file.has_filename(), "a note's path is a file");
    fuzz::Require(note.modeDigit >= 1 && note.modeDigit <= 6, "a note's mode is 1 to 6");
    fuzz::Require(note.time >= 0, "a note's time is not before 1970");
  }
  const RescueRecord again = ParseRecord(RecordText(record.notes));
  fuzz::Require(again.damagedLines == 0, "the notes written back are read without damage");
  fuzz::Require(SameNotes(again.notes, record.notes), "the notes written back read the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckParse(text);

  const std::filesystem::path state = fuzz::EmptyWorkFolder() / "state";
  std::filesystem::create_directories(state);
  fuzz::WriteFile(RecordFile(state), std::span(data, size));
  WaitingRescues waiting(state);
  fuzz::Require(waiting.Problem().find('\n') == std::string::npos, "the problem is one line");
  const std::vector<RescueNote> notes = waiting.Notes();
  fuzz::Require(
      std::is_sorted(notes.begin(), notes.end(),
                     [](const RescueNote& a, const RescueNote& b) { return a.time > b.time; }),
      "the newest first");
  const RescueRecord onDisk = ReadRescueRecord(state);
  fuzz::Require(onDisk.damagedLines == 0, "no damaged line is written back");
  fuzz::Require(onDisk.notes.size() == notes.size(), "the record on disk holds the notes");

  const std::string line = WaitingLine(notes, "/", "/root", kNow);
  fuzz::Require(!HasControlCharacter(line, false), "the waiting line is one line");
  fuzz::Require(line.empty() == notes.empty(), "a line while a rescue waits");
  const std::string list = RescueList(notes, kNow);
  fuzz::Require(!HasControlCharacter(list, true), "the list has no control character");
  fuzz::Require(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')) ==
                    std::max<std::size_t>(notes.size(), 1),
                "the list has a line a rescue");

  if (!notes.empty()) {
    fuzz::Require(waiting.Taken(notes.front().file), "the newest note can be let go");
    for (const RescueNote& note : ReadRescueRecord(state).notes) {
      fuzz::Require(!SameFile(note.file, notes.front().file), "a note let go is off the record");
    }
  }
  return 0;
}
