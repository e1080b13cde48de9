#include "app/waiting_rescues.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <span>

#include "app/state_folder.h"
#include "core/editor_state.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_error_text.h"

namespace vellamor {
namespace {

// Notes beyond these, the oldest, are let go: a record that long was not written by
// the program, and looking up each file would hold up the start.
constexpr std::size_t kMostNotes = 1000;

// Whether the file is no longer a rescue that can be loaded: not there, or not a file.
bool Gone(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::regular) return false;
  // Where it cannot be told (a folder that may not be read), the note stays.
  return ec != std::errc::permission_denied;
}

std::string DamagedLines(int count, const std::filesystem::path& record) {
  return (count == 1 ? std::string("1 damaged line") : std::to_string(count) + " damaged lines") +
         " of " + record.string() + " passed over";
}

// "320 x 200 256 colours": the mode as the mode menu names it, without its comma,
// which would read as one more part of the line.
std::string ModeWithoutComma(int modeDigit) {
  std::string mode = ModeOfDigit(modeDigit).title;
  const std::size_t comma = mode.find(',');
  if (comma != std::string::npos) mode.erase(comma, 1);
  return mode;
}

// One line, whatever the file is called: a control character shows as "?".
std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(),
      [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }, '?');
  return text;
}

}  // namespace

WaitingRescues::WaitingRescues(const std::filesystem::path& stateFolder,
                               const std::filesystem::path& loadedAtStart)
    : stateFolder_(stateFolder) {
  if (stateFolder_.empty()) return;
  RescueRecord record;
  try {
    record = ReadRescueRecord(stateFolder_);
  } catch (const BasicError& error) {
    problem_ = "the rescue record " + RecordFile(stateFolder_).string() +
               " cannot be read: " + FileErrorReason(error.code, RecordFile(stateFolder_));
    return;
  }
  const std::size_t letGo = record.notes.size() - std::min(record.notes.size(), kMostNotes);
  std::vector<RescueNote> kept;
  for (RescueNote& note : std::span(record.notes).subspan(letGo)) {
    if (Gone(note.file) || (!loadedAtStart.empty() && SameFile(note.file, loadedAtStart))) continue;
    kept.push_back(std::move(note));
  }
  if (record.damagedLines > 0)
    problem_ = DamagedLines(record.damagedLines, RecordFile(stateFolder_));
  if (kept.size() != record.notes.size() || record.damagedLines > 0) {
    try {
      WriteRescueRecord(stateFolder_, kept);
    } catch (const BasicError&) {
      // Left as it is: the next start tries again.
    }
  }
  notes_ = kept;
  // The newest first; of two at the same second, the one noted later.
  std::reverse(notes_.begin(), notes_.end());
  std::stable_sort(notes_.begin(), notes_.end(),
                   [](const RescueNote& a, const RescueNote& b) { return a.time > b.time; });
}

bool WaitingRescues::Taken(const std::filesystem::path& file) {
  const auto taken = [&](const RescueNote& note) { return SameFile(note.file, file); };
  if (std::none_of(notes_.begin(), notes_.end(), taken)) return false;
  std::erase_if(notes_, taken);
  try {
    std::vector<RescueNote> notes = ReadRescueRecord(stateFolder_).notes;
    std::erase_if(notes, taken);
    WriteRescueRecord(stateFolder_, notes);
  } catch (const BasicError&) {
    // The note stays on disk; the next start finds the file loaded, not gone, and
    // shows it again, which loses nothing.
  }
  return true;
}

std::string WaitingRescues::Line(const std::filesystem::path& workingFolder) const {
  return WaitingLine(notes_, workingFolder, HomeFolder(), TimeNow());
}

std::string ShownTime(std::int64_t time, std::int64_t now) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t at = static_cast<std::time_t>(time);
  const std::time_t current = static_cast<std::time_t>(now);
  std::tm local{};
  std::tm today{};
  if (localtime_r(&at, &local) == nullptr || localtime_r(&current, &today) == nullptr) return "";
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour % 24, local.tm_min % 60);
  std::string shown = std::to_string(local.tm_mday) + ' ' +
                      kMonths[static_cast<std::size_t>(local.tm_mon) % kMonths.size()];
  if (local.tm_year != today.tm_year) shown += ' ' + std::to_string(local.tm_year + 1900);
  return shown + ' ' + clock;
}

std::string WaitingLine(const std::vector<RescueNote>& newestFirst,
                        const std::filesystem::path& workingFolder,
                        const std::filesystem::path& home, std::int64_t now) {
  if (newestFirst.empty()) return "";
  const RescueNote& note = newestFirst.front();
  const std::filesystem::path folder = note.file.parent_path();
  std::string line = "A rescued picture is waiting: " + note.file.filename().string() + " in " +
                     WithTilde(folder, home) + ", " + ShownTime(note.time, now) + ", " +
                     ModeWithoutComma(note.modeDigit) + " \u2014 load it from the menu with C";
  if (!SameFile(folder, workingFolder)) line += " and its full path";
  // The title and the status strip take UTF-8; the host's names may be any bytes.
  return OneLine(WellFormedUtf8(line));
}

std::string RescueList(const std::vector<RescueNote>& newestFirst, std::int64_t now) {
  if (newestFirst.empty()) return "no rescued picture is waiting\n";
  std::string list;
  for (const RescueNote& note : newestFirst) {
    list += OneLine(note.file.string() + "  " + ShownTime(note.time, now) + "  " +
                    ModeOfDigit(note.modeDigit).title) +
            "\n";
  }
  return list;
}

std::int64_t TimeNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace vellamor
