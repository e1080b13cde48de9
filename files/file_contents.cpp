/*
 * Reads a file whole through the console services, from open to close.
 */
#include "files/file_contents.h"

namespace vellamor {

std::optional<std::vector<std::uint8_t>> ReadFileContents(Editor& editor, std::string_view name,
                                                          FileOrigin origin) {
  ConsoleServices& con = editor.con;
  con.OpenBinary(name, origin);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(con.Length()));
  con.ReadBytesAt(0, bytes);
  con.CloseAll();
  // No bytes means nothing to load, so callers need only one test.
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace vellamor
