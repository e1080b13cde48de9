// vellamor-headless: runs the real program on the headless backend.
//
//   vellamor-headless [--dir DIR] [--data DIR] [--keys FILE|-] [--png FILE]
//                     [--attrs FILE] [--dump FILE]
//   vellamor-headless --help | --version
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_directory.h"
#include "app/headless_command_line.h"
#include "app/headless_runner.h"
#include "app/state_folder.h"
#include "platform/errors.h"

namespace {

// Returns the exit status, so that main can hand it straight on. Status 2 means the request was
// refused (arguments, folder or key script); a fault in the run or an output that cannot be
// written gives 3.
int Usage(const std::string& message) {
  std::cerr << "vellamor-headless: " << message << "\n" << vellamor::HeadlessUsageLine() << "\n";
  return 2;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WriteDump(const std::string& path, const vellamor::RunResult& result) {
  std::ofstream out(path, std::ios::binary);
  vellamor::WriteDumpJson(out, result);
  // Forces the buffered end of the dump out before the stream's state is read. Without it a full
  // disk might show only in the destructor, after true had been returned.
  out.flush();
  return static_cast<bool>(out);
}

// The runner reads a key script twice (for errors, then the keys), so a script from
// a pipe or a terminal is first copied into a temporary file that has no name: disk,
// not memory, however long the script. Where no such file can be made it is kept in
// memory. Null when the copy failed.
std::unique_ptr<std::istream> Seekable(std::istream& in) {
  // mkstemp writes over the six X's in place, so the name has to be a string of our own that can
  // be changed.
  std::string name = (std::filesystem::temp_directory_path() / "vellamor-keys-XXXXXX").string();
  const int descriptor = mkstemp(name.data());
  if (descriptor >= 0) {
    close(descriptor);
    bool copied = false;
    {
      std::ofstream out(name, std::ios::binary | std::ios::trunc);
      std::vector<char> buffer(1 << 16);
      // The byte count decides, not the stream's state: the last, short block sets the fail bit
      // yet still holds data. A script of 70000 bytes comes as 65536, then 4464, then 0, which
      // ends the loop.
      while (out && in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())).gcount()) {
        out.write(buffer.data(), in.gcount());
      }
      copied = static_cast<bool>(out);
    }
    // Opened only after the block above has closed the writer, so that its last buffered bytes are
    // in the file.
    auto file = std::make_unique<std::ifstream>(name, std::ios::binary);
    std::error_code ignored;
    // The open stream keeps the data reachable once the name is gone, and the disk space is freed
    // when the stream closes. It is removed before the copy is judged, so a failed copy leaves no
    // file behind either.
    std::filesystem::remove(name, ignored);
    if (copied && *file) return file;
    return nullptr;
  }
  auto text = std::make_unique<std::stringstream>();
  *text << in.rdbuf();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vellamor;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const HeadlessCommandLine line = ParseHeadlessCommandLine(arguments);
  switch (line.action) {
    case CommandAction::kHelp:
      std::cout << HeadlessHelpText();
      return 0;
    case CommandAction::kVersion:
      std::cout << HeadlessVersionText();
      return 0;
    case CommandAction::kUsageError:
      return Usage(line.error);
    case CommandAction::kRun:
      break;
  }
  RunOptions options;
  options.workingDirectory = line.dir;
  options.dataDirectory = line.data ? std::filesystem::path(*line.data) : DataDirectory();
  options.stateFolder = StateFolder();
  if (!std::filesystem::is_directory(options.workingDirectory)) {
    return Usage("not a folder: " + options.workingDirectory.string());
  }
  // Declared out here because options.keyStream is a bare pointer: the stream must live until
  // RunHeadless returns.
  std::unique_ptr<std::istream> keys;
  if (line.keys) {
    if (*line.keys == "-") {
      keys = Seekable(std::cin);
    } else {
      auto in = std::make_unique<std::ifstream>(*line.keys, std::ios::binary);
      if (!*in) return Usage("cannot read key script " + *line.keys);
      // A regular file can seek and is read directly; a named pipe or a device goes through the
      // copy, as standard input does.
      keys = std::filesystem::is_regular_file(*line.keys) ? std::move(in) : Seekable(*in);
    }
    if (!keys) return Usage("cannot read key script " + *line.keys);
    options.keyStream = keys.get();
  }

  RunResult result;
  try {
    // The handler for std::invalid_argument must stay ahead of the one for std::exception, its
    // base class, or a bad script would end with 3 instead of 2.
    result = RunHeadless(options);
  } catch (const std::invalid_argument& error) {
    return Usage(std::string("bad key script: ") + error.what());
  } catch (const BasicError& error) {
    std::cerr << "vellamor-headless: internal fault: unhandled error " << error.code << "\n";
    return 3;
  } catch (const std::exception& error) {
    std::cerr << "vellamor-headless: internal fault: " << error.what() << "\n";
    return 3;
  }

  if (!result.rescueRecordProblem.empty())
    std::cerr << "vellamor-headless: " << result.rescueRecordProblem << "\n";
  if (!result.rescue.message.empty())
    std::cerr << "vellamor-headless: " << result.rescue.message << "\n";
  bool ok = true;
  // A failed output does not stop the ones after it; each is tried, and ok remembers the failure
  // for the exit status.
  if (line.png && !WritePng(result.adapter, *line.png)) {
    std::cerr << "vellamor-headless: cannot write " << *line.png << "\n";
    ok = false;
  }
  if (line.attrs) {
    // In text mode there are no bytes, so the file is written empty and counts as a success.
    std::vector<std::uint8_t> attrs = AttributeBytes(result.adapter);
    if (!WriteFile(*line.attrs, std::string(attrs.begin(), attrs.end()))) {
      std::cerr << "vellamor-headless: cannot write " << *line.attrs << "\n";
      ok = false;
    }
  }
  if (line.dump && !WriteDump(*line.dump, result)) {
    std::cerr << "vellamor-headless: cannot write " << *line.dump << "\n";
    ok = false;
  }
  return ok ? 0 : 3;
}
