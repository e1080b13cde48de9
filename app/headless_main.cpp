// vellamor-headless: runs the real program on the headless backend.
//
//   vellamor-headless [--dir DIR] [--data DIR] [--keys FILE|-] [--png FILE]
//                     [--attrs FILE] [--dump FILE]
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "app/data_directory.h"
#include "app/headless_runner.h"
#include "platform/errors.h"

namespace {

int Usage(const std::string& message) {
  std::cerr << "vellamor-headless: " << message << "\n"
            << "usage: vellamor-headless [--dir DIR] [--data DIR] [--keys FILE|-] [--png FILE]"
               " [--attrs FILE] [--dump FILE]\n";
  return 2;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vellamor;
  RunOptions options;
  options.dataDirectory = DataDirectory();
  std::optional<std::string> keysPath, pngPath, attrsPath, dumpPath;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) return Usage("missing value after " + option);
    std::string value = argv[++i];
    if (option == "--dir") {
      options.workingDirectory = value;
    } else if (option == "--data") {
      options.dataDirectory = value;
    } else if (option == "--keys") {
      keysPath = value;
    } else if (option == "--png") {
      pngPath = value;
    } else if (option == "--attrs") {
      attrsPath = value;
    } else if (option == "--dump") {
      dumpPath = value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  if (!std::filesystem::is_directory(options.workingDirectory)) {
    return Usage("not a folder: " + options.workingDirectory.string());
  }
  if (keysPath) {
    std::stringstream script;
    if (*keysPath == "-") {
      script << std::cin.rdbuf();
    } else {
      std::ifstream in(*keysPath, std::ios::binary);
      if (!in) return Usage("cannot read key script " + *keysPath);
      script << in.rdbuf();
    }
    options.keys = script.str();
  }

  RunResult result;
  try {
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

  if (!result.rescue.message.empty())
    std::cerr << "vellamor-headless: " << result.rescue.message << "\n";
  bool ok = true;
  if (pngPath && !WritePng(result.adapter, *pngPath)) {
    std::cerr << "vellamor-headless: cannot write " << *pngPath << "\n";
    ok = false;
  }
  if (attrsPath) {
    std::vector<std::uint8_t> attrs = AttributeBytes(result.adapter);
    if (!WriteFile(*attrsPath, std::string(attrs.begin(), attrs.end()))) {
      std::cerr << "vellamor-headless: cannot write " << *attrsPath << "\n";
      ok = false;
    }
  }
  if (dumpPath && !WriteFile(*dumpPath, DumpJson(result))) {
    std::cerr << "vellamor-headless: cannot write " << *dumpPath << "\n";
    ok = false;
  }
  return ok ? 0 : 3;
}
