// ConsoleServices: the text console, keyboard, speaker, random numbers, files and
// the command interpreter, as the editor uses them.
//
// Text goes to the 80 x 25 text memory in mode 0 and is drawn with the adapter's
// 8 x 8 (8 x 14 at 350 lines) font on graphics screens, opaque: the foreground
// attribute on attribute 0. Rows and columns count from 1. Failures throw
// BasicError with the numbers of the BASIC runtime.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics_services.h"

namespace vellamor {

enum class LineEnd { kNewLine, kStay };
enum class FileOrigin {
  kUser,      // a path the user typed, relative to the working directory
  kResource,  // a fixed resource: the working directory first, then the data directory
};

struct ConsoleConfig {
  std::filesystem::path workingDirectory = ".";
  std::filesystem::path dataDirectory;  // installed (or staged) resources
};

class ConsoleServices {
 public:
  ConsoleServices(GraphicsServices& graphics, Backend& backend, ConsoleConfig config);
  ~ConsoleServices();
  ConsoleServices(const ConsoleServices&) = delete;
  ConsoleServices& operator=(const ConsoleServices&) = delete;

  // --- Text screen -------------------------------------------------------------
  // Colours for later printing and clearing; background < 0 keeps the current one.
  void SetColour(int foreground, int background = -1);
  // Clears the text area to the background colour and homes the cursor in it.
  void Clear();
  // Moves the text cursor; column <= 0 keeps the current column.
  void Locate(int row, int column = 0);
  int CursorRow() const;
  int CursorColumn() const;
  int Columns() const;  // 80, or 40 on 320-wide graphics screens
  // Printing scrolls within rows top..bottom; SetTextArea(1, 25) restores the whole screen.
  void SetTextArea(int top, int bottom);
  void Print(std::string_view text, LineEnd end = LineEnd::kNewLine);
  // An integer as a blank or "-", the digits, a blank.
  void PrintNumber(long value, LineEnd end = LineEnd::kNewLine);
  // PRINT USING "###.##%": two decimals right-aligned in six places, then "%"
  // ("%" in front when the number does not fit).
  void PrintPercent(double value, LineEnd end = LineEnd::kNewLine);

  // --- Keyboard and speaker ----------------------------------------------------
  std::string PollKey();
  std::string WaitKey();
  bool ShiftHeld();
  // Prompts: print the prompt, then edit one line (echo, Backspace) ended by Enter.
  std::string PromptText(std::string_view prompt);  // blanks trimmed at both ends
  int PromptInteger(std::string_view prompt);       // error 6 outside -32768..32767
  double PromptReal(std::string_view prompt);
  std::string PromptLine(std::string_view prompt);  // the typed line unchanged
  void Tone(double frequencyHz, double durationTicks);
  void Bell();
  // Uniform in [0, 1); never seeded, so every run gives the same sequence.
  double Random();

  // --- Files (one open at a time) ------------------------------------------------
  // Binary: read and write, created when missing. Written data reaches the disk
  // only when the file is closed, through a temporary file renamed over the target.
  void OpenBinary(std::string_view name, FileOrigin origin = FileOrigin::kUser);
  void OpenText(std::string_view name, FileOrigin origin = FileOrigin::kUser);
  std::int32_t Length();
  bool AtEnd();
  std::int64_t ReadAt(std::int64_t offset, int byteCount);  // 2, 4 or 8, little-endian
  void WriteAt(std::int64_t offset, int byteCount, std::int64_t value);
  void ReadBytesAt(std::int64_t offset, std::span<std::uint8_t> out);
  void WriteBytesAt(std::int64_t offset, std::span<const std::uint8_t> data);
  // Empties the open binary file. Like every write it reaches the disk only when the
  // file is closed, so the previous content stays until the new one is complete.
  void EmptyFile();
  // The next line; error 14 when it is longer than kMaxStringLength.
  std::string ReadLine();
  // The first maxLength characters of the next line; the rest of the line is skipped.
  std::string ReadLineCapped(std::size_t maxLength);
  std::string ReadField();  // ends at a comma or line end; leading blanks dropped
  // Closes every open file, writing what was changed. discardChanges drops unwritten
  // changes instead (the error handler abandons a failed command this way).
  void CloseAll(bool discardChanges = false);
  void Delete(std::string_view name);
  // Runs "dir PATTERN /w" and returns what it prints: a listing of the matching files,
  // one name a word. With ">FILE" at the end the listing goes to that file instead,
  // and the result is empty.
  std::string RunCommand(std::string_view commandLine);
  // Fills the text memory from a 7-byte BSAVE header and its bytes, or a raw image.
  void LoadTextScreen(std::string_view name, FileOrigin origin = FileOrigin::kResource);
  // The names, without the extension, of the regular files with that extension (any
  // case) in the working folder, then those of the data folder that the working folder
  // does not have, each folder's in order; as a resource of that name would be found.
  std::vector<std::string> ResourceNames(std::string_view extension) const;
  // A short notice in the window's title ("saved CASTLE.scn"), UTF-8.
  void Notify(const std::string& notice) { backend_.Notify(notice); }
  [[noreturn]] void End();

  GraphicsServices& Graphics() { return graphics_; }

 private:
  struct OpenFile;
  std::filesystem::path Resolve(std::string_view name, FileOrigin origin, bool mustExist) const;
  OpenFile& Current();

  GraphicsServices& graphics_;
  Backend& backend_;
  ConsoleConfig config_;
  std::uint64_t randomState_ = 0x2545F4914F6CDD1DULL;
  std::unique_ptr<OpenFile> file_;
};

}  // namespace vellamor
