// The console's file services: one file open at a time, held in memory.
//
// A binary file is read whole when it is opened and written back only when it is
// closed, through a temporary file renamed over the target, so a save that fails
// half-way (full disk, write-protected folder) leaves the previous file as it was.
// A missing binary file is created only if something is written to it. Text files
// are read only; ReadLine and ReadField walk through them as LINE INPUT # and
// INPUT # did. Names are looked up ignoring case, relative to the working directory.
// Only regular files are opened, written or deleted (see file_access.h).
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vellamor {
namespace fs = std::filesystem;

struct ConsoleServices::OpenFile {
  fs::path path;
  std::vector<std::uint8_t> bytes;
  bool text = false;
  bool readOnly = false;  // a resource: never written back
  bool changed = false;
  std::size_t position = 0;  // text: the next character; binary: just past the last read
  std::size_t end = 0;       // text: where the characters end (a Ctrl+Z mark or the size)
};

namespace {

constexpr std::uint8_t kEndOfTextMark = 0x1A;  // Ctrl+Z, which DOS editors put at the end

bool IsLineEnd(std::uint8_t c) {
  return c == '\r' || c == '\n';
}

void CheckBinary(bool isText) {
  if (isText) throw BasicError(error_code::kBadFileMode);
}

void CheckText(bool isText) {
  if (!isText) throw BasicError(error_code::kBadFileMode);
}

void CheckValueAccess(std::int64_t offset, int byteCount) {
  if (offset < 0 || (byteCount != 2 && byteCount != 4 && byteCount != 8)) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
}

// Error 62 unless count bytes from offset lie inside the file.
std::size_t CheckInside(std::int64_t offset, std::size_t count, std::size_t size) {
  if (offset < 0) throw BasicError(error_code::kIllegalFunctionCall);
  if (static_cast<std::uint64_t>(offset) > size ||
      count > size - static_cast<std::size_t>(offset)) {
    throw BasicError(error_code::kInputPastEnd);
  }
  return static_cast<std::size_t>(offset);
}

// Grows bytes (with zeros) so that count bytes fit from offset; returns the offset.
std::size_t MakeRoom(std::vector<std::uint8_t>& bytes, std::int64_t offset, std::size_t count) {
  if (offset < 0 || offset > kMaxFileBytes ||
      count > static_cast<std::size_t>(kMaxFileBytes - offset)) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  const std::size_t start = static_cast<std::size_t>(offset);
  if (bytes.size() < start + count) bytes.resize(start + count, 0);
  return start;
}

std::string TakeText(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  if (to - from > kMaxStringLength) throw BasicError(error_code::kOutOfStringSpace);
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                     bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// Where the line that starts at from ends: at its CR or LF, or at end.
std::size_t LineEndFrom(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t end) {
  const auto line = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(end), IsLineEnd);
  return static_cast<std::size_t>(line - bytes.begin());
}

// Moves past one comma or one line end (CR LF counts as one) at i.
std::size_t SkipDelimiter(const std::vector<std::uint8_t>& bytes, std::size_t i, std::size_t end) {
  if (i >= end) return i;
  if (bytes[i] == ',' || bytes[i] == '\n') return i + 1;
  if (bytes[i] == '\r') return (i + 1 < end && bytes[i + 1] == '\n') ? i + 2 : i + 1;
  return i;
}

}  // namespace

ConsoleServices::ConsoleServices(GraphicsServices& graphics, Backend& backend, ConsoleConfig config)
    : graphics_(graphics), backend_(backend), config_(std::move(config)) {
  std::error_code ec;
  fs::path working = fs::absolute(config_.workingDirectory, ec);
  if (!ec) config_.workingDirectory = std::move(working);
  if (!config_.dataDirectory.empty()) {
    fs::path data = fs::absolute(config_.dataDirectory, ec);
    if (!ec) config_.dataDirectory = std::move(data);
  }
}

// Unwritten changes are dropped: the program is ending, possibly in the middle of a
// command, and a half-done save must not replace a good file.
ConsoleServices::~ConsoleServices() {
  CloseAll(true);
}

fs::path ConsoleServices::Resolve(std::string_view name, FileOrigin origin, bool mustExist) const {
  CheckFileName(name);
  fs::path found = LookUpIgnoringCase(config_.workingDirectory, name);
  if (origin == FileOrigin::kResource && !EntryExists(found) && !config_.dataDirectory.empty()) {
    fs::path installed = LookUpIgnoringCase(config_.dataDirectory, name);
    if (EntryExists(installed)) found = std::move(installed);
  }
  CheckParentFolder(found);
  if (mustExist && !EntryExists(found)) throw BasicError(error_code::kFileNotFound);
  return found;
}

ConsoleServices::OpenFile& ConsoleServices::Current() {
  if (!file_) throw BasicError(error_code::kBadFileNameOrNumber);
  return *file_;
}

void ConsoleServices::OpenBinary(std::string_view name, FileOrigin origin) {
  CloseAll();
  auto file = std::make_unique<OpenFile>();
  file->path = Resolve(name, origin, false);
  file->readOnly = origin == FileOrigin::kResource;
  ReadWholeFile(file->path, file->bytes);  // a missing file starts empty, unwritten
  file_ = std::move(file);
}

void ConsoleServices::OpenText(std::string_view name, FileOrigin origin) {
  CloseAll();
  auto file = std::make_unique<OpenFile>();
  file->path = Resolve(name, origin, true);
  if (!ReadWholeFile(file->path, file->bytes)) throw BasicError(error_code::kFileNotFound);
  file->text = true;
  file->readOnly = true;
  file->end = file->bytes.size();
  for (std::size_t i = 0; i < file->bytes.size(); ++i) {
    if (file->bytes[i] == kEndOfTextMark) {
      file->end = i;
      break;
    }
  }
  file_ = std::move(file);
}

std::int32_t ConsoleServices::Length() {
  return static_cast<std::int32_t>(Current().bytes.size());
}

bool ConsoleServices::AtEnd() {
  const OpenFile& file = Current();
  return file.position >= (file.text ? file.end : file.bytes.size());
}

std::int64_t ConsoleServices::ReadAt(std::int64_t offset, int byteCount) {
  OpenFile& file = Current();
  CheckBinary(file.text);
  CheckValueAccess(offset, byteCount);
  const std::size_t count = static_cast<std::size_t>(byteCount);
  const std::size_t start = CheckInside(offset, count, file.bytes.size());
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    value |= std::uint64_t{file.bytes[start + i]} << (8 * i);
  }
  file.position = start + count;
  const int unused = 64 - 8 * byteCount;  // sign-extend 16- and 32-bit values
  return static_cast<std::int64_t>(value << unused) >> unused;
}

void ConsoleServices::WriteAt(std::int64_t offset, int byteCount, std::int64_t value) {
  OpenFile& file = Current();
  CheckBinary(file.text);
  CheckValueAccess(offset, byteCount);
  if (file.readOnly) throw BasicError(error_code::kPermissionDenied);
  const std::size_t count = static_cast<std::size_t>(byteCount);
  const std::size_t start = MakeRoom(file.bytes, offset, count);
  const auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < count; ++i) {
    file.bytes[start + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  file.changed = true;
}

void ConsoleServices::ReadBytesAt(std::int64_t offset, std::span<std::uint8_t> out) {
  OpenFile& file = Current();
  CheckBinary(file.text);
  const std::size_t start = CheckInside(offset, out.size(), file.bytes.size());
  std::copy_n(file.bytes.begin() + static_cast<std::ptrdiff_t>(start), out.size(), out.begin());
  file.position = start + out.size();
}

void ConsoleServices::WriteBytesAt(std::int64_t offset, std::span<const std::uint8_t> data) {
  OpenFile& file = Current();
  CheckBinary(file.text);
  if (offset < 0) throw BasicError(error_code::kIllegalFunctionCall);
  if (file.readOnly) throw BasicError(error_code::kPermissionDenied);
  if (data.empty()) return;
  const std::size_t start = MakeRoom(file.bytes, offset, data.size());
  std::copy(data.begin(), data.end(), file.bytes.begin() + static_cast<std::ptrdiff_t>(start));
  file.changed = true;
}

void ConsoleServices::EmptyFile() {
  OpenFile& file = Current();
  CheckBinary(file.text);
  if (file.readOnly) throw BasicError(error_code::kPermissionDenied);
  file.bytes.clear();
  file.position = 0;
  file.changed = true;
}

std::string ConsoleServices::ReadLine() {
  OpenFile& file = Current();
  CheckText(file.text);
  if (file.position >= file.end) throw BasicError(error_code::kInputPastEnd);
  const std::size_t lineEnd = LineEndFrom(file.bytes, file.position, file.end);
  std::string line = TakeText(file.bytes, file.position, lineEnd);
  file.position = SkipDelimiter(file.bytes, lineEnd, file.end);
  return line;
}

std::string ConsoleServices::ReadLineCapped(std::size_t maxLength) {
  OpenFile& file = Current();
  CheckText(file.text);
  if (file.position >= file.end) throw BasicError(error_code::kInputPastEnd);
  const std::size_t lineEnd = LineEndFrom(file.bytes, file.position, file.end);
  const std::size_t kept = std::min({lineEnd - file.position, maxLength, kMaxStringLength});
  std::string line = TakeText(file.bytes, file.position, file.position + kept);
  file.position = SkipDelimiter(file.bytes, lineEnd, file.end);
  return line;
}

// A field starting with a double quote runs to the closing quote, commas and line ends
// included; anything between that quote and the next delimiter is dropped.
std::string ConsoleServices::ReadField() {
  OpenFile& file = Current();
  CheckText(file.text);
  if (file.position >= file.end) throw BasicError(error_code::kInputPastEnd);
  const std::vector<std::uint8_t>& bytes = file.bytes;
  std::size_t i = file.position;
  while (i < file.end && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
  const auto isDelimiter = [&](std::size_t at) { return bytes[at] == ',' || IsLineEnd(bytes[at]); };
  std::string field;
  if (i < file.end && bytes[i] == '"') {
    const std::size_t start = ++i;
    while (i < file.end && bytes[i] != '"') ++i;
    field = TakeText(bytes, start, i);
    while (i < file.end && !isDelimiter(i)) ++i;
  } else {
    const std::size_t start = i;
    while (i < file.end && !isDelimiter(i)) ++i;
    field = TakeText(bytes, start, i);
  }
  file.position = SkipDelimiter(bytes, i, file.end);
  return field;
}

void ConsoleServices::CloseAll(bool discardChanges) {
  // The file counts as closed whatever happens next, so later commands can open files.
  std::unique_ptr<OpenFile> file = std::move(file_);
  if (!file || discardChanges || !file->changed) return;
  ReplaceFile(file->path, file->bytes);
}

void ConsoleServices::Delete(std::string_view name) {
  const fs::path path = Resolve(name, FileOrigin::kUser, false);
  if (file_ && file_->path == path) throw BasicError(error_code::kFileAlreadyOpen);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return;  // deleting what is not there is fine
  // A symbolic link is removed itself, never what it names.
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) {
    throw BasicError(error_code::kBadFileName);
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw BasicError(errno == EISDIR ? error_code::kBadFileName : ErrorForErrno(errno));
  }
}

void ConsoleServices::End() {
  CloseAll(true);
  throw ProgramEnd{true};
}

}  // namespace vellamor
