// vellamor-headless as a command, and its key scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "app/headless_command_line.h"
#include "platform/errors.h"
#include "platform/headless_backend.h"
#include "tests/editor_fixture.h"
#include "tests/json_check.h"

namespace vellamor {
namespace {

using support::TempFolder;

// Builds the two-byte string a script gives for an extended key: a zero byte, then the code. The
// zero is added as a counted character because a plain "\0" literal would convert to an empty
// string. Ext(72), for instance, is what {Up} must give.
std::string Ext(int code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

TEST(KeyScript, NamedRepeatedShiftedAndCodedKeys) {
  // The newline after a gives no key, and {Up*3} fills indexes 2 to 4, so {Shift+Enter} lands at 5
  // and {Ext:104} at 6.
  std::vector<ScriptedKey> keys = ParseKeyScript(
      "a\n{Enter}{Up*3}{Shift+Enter}{Ext:104}{Chr:7}{F1}{F10}{F12}{LBrace}{RBrace}{Bksp}{Space}");
  std::vector<std::string> strings;
  for (const auto& k : keys) strings.push_back(k.key);
  EXPECT_EQ(strings,
            (std::vector<std::string>{"a", "\r", Ext(72), Ext(72), Ext(72), "\r", Ext(104), "\x07",
                                      Ext(59), Ext(68), Ext(134), "{", "}", "\b", " "}));
  // Both Enter keys have the same string, so only the flag tells them apart. Index 6 checks that
  // shift does not carry over to the key after it.
  EXPECT_FALSE(keys[1].shift);
  EXPECT_TRUE(keys[5].shift);
  EXPECT_FALSE(keys[6].shift);
}

TEST(KeyScript, RejectsBadScripts) {
  for (const char* bad : {"{Enter", "{Nope}", "{Ext:300}", "{Up*x}", "{Chr:}", "{F13}"}) {
    EXPECT_THROW(ParseKeyScript(bad), std::invalid_argument) << bad;
  }
}

TEST(KeyScript, SaysWhatIsWrongWithABadScript) {
  // The messages also fix which check wins. {Chr:} has no number to read, while {Chr:-1} reads as
  // a number and then fails on its range. {Nope*0} is refused for its name although a repeat of
  // zero would give no keys, and {Up*1000000}x goes over the limit by a single key.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ab{Enter", "unclosed { in key script"},
      {"{Nope}", "unknown key {Nope}"},
      {"{Shift+Nope*3}", "unknown key {Shift+Nope*3}"},
      {"{Ext:300}", "bad code in {Ext:300}"},
      {"{Chr:-1}", "bad code in {Chr:-1}"},
      {"{Up*x}", "bad number in key {Up*x}"},
      {"{Chr:}", "bad number in key {Chr:}"},
      {"{Up*-2}", "negative repeat in key {Up*-2}"},
      {"{Nope*0}", "unknown key {Nope*0}"},
      {"{Up*1000000}x", "key script of more than 1000000 keys"},
      {"{Close*1000001}", "key script of more than 1000000 keys"},
  };
  for (const auto& [script, message] : cases) {
    try {
      ParseKeyScript(script);
      // Without this, a script accepted by mistake would throw nothing and the case would pass
      // unnoticed.
      ADD_FAILURE() << script << " was taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), message) << script;
    }
  }
}

// Read as the program asks: the same keys as the whole script parsed at once, a
// repeat handed out as one run.
TEST(KeyScriptReader, GivesTheKeysOfTheParsedScript) {
  for (const std::string script :
       {"", "\n\r", "ab\nc", "{Up*3}x{Shift+Enter}{Esc*0}{F12}", "{Close}{Up}", "{Chr:0}{Ext:72}",
        "{LBrace*2}}{RBrace}", "{Shift+Close*2}a"}) {
    const std::vector<ScriptedKey> parsed = ParseKeyScript(script);
    std::istringstream text(script);
    KeyScriptReader reader(text);
    std::vector<ScriptedKey> read;
    while (std::optional<ScriptedKey> key = reader.Next()) read.push_back(*key);
    // Must stop the test on a mismatch, since the loop below uses the indexes of one vector on the
    // other.
    ASSERT_EQ(read.size(), parsed.size()) << script;
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].key, parsed[i].key) << script << " key " << i;
      EXPECT_EQ(read[i].shift, parsed[i].shift) << script << " key " << i;
      EXPECT_EQ(read[i].close, parsed[i].close) << script << " key " << i;
    }
    // The count is of keys, not of runs: {Up*3} adds three to it.
    EXPECT_EQ(reader.KeysRead(), parsed.size()) << script;
  }
}

TEST(KeyScriptReader, HandsOutARepeatWithoutWritingItOut) {
  std::istringstream text("{Up*1000000}");
  KeyScriptReader reader(text);
  // NextRun gives the key once with its count, where Next would give it a million times. The count
  // here is exactly the limit, so it must still be accepted.
  const std::optional<ScriptedRun> run = reader.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->count, 1'000'000u);
  EXPECT_EQ(run->key.key, Ext(72));
  EXPECT_FALSE(reader.NextRun());
  // The reader has taken the first stream to its end, so the check needs a fresh one. It returns
  // the number of keys with repeats counted in full.
  std::istringstream again("{Up*1000000}");
  EXPECT_EQ(CheckKeyScript(again), 1'000'000u);
}

TEST(ToneRecord, GivesBackEveryToneInTheOrderPlayed) {
  // Two kinds share the frequency 220 and three share the duration 1, so a record that told tones
  // apart by one field alone would fail.
  const std::vector<RecordedTone> kinds = {{400, 1}, {202, 1}, {220, 1}, {220, 2.5}, {800, 4.55}};
  std::vector<RecordedTone> played;
  ToneRecord record;
  for (std::size_t i = 0; i < 5000; ++i) {
    // The index mixes repeats with changes: i = 1, 2, 3 picks kinds 1, 4, 4, and i = 7 and 8 both
    // pick kind 0. The order therefore has runs of equal tones without being one short cycle.
    played.push_back(kinds[(i * i + i / 7) % kinds.size()]);
    record.push_back(played.back());
  }
  ASSERT_EQ(record.size(), played.size());
  std::size_t i = 0;
  for (const RecordedTone& tone : record) {
    EXPECT_EQ(tone.frequencyHz, played[i].frequencyHz) << i;
    EXPECT_EQ(tone.durationTicks, played[i].durationTicks) << i;
    ++i;
  }
  // The loop compares only the tones the iterator yields, so this catches one that stops early.
  EXPECT_EQ(i, played.size());
}

// The shift state belongs to the last key taken, by PollKey or WaitKey alike. Asking for it does
// not clear it, and polling once the script has run out throws ProgramEnd.
TEST(HeadlessBackend, ShiftHoldsUntilTheNextKeyIsTaken) {
  HeadlessBackend backend(ParseKeyScript("{Shift+Enter}x"));
  EXPECT_FALSE(backend.ShiftHeld());
  backend.PollKey();
  EXPECT_TRUE(backend.ShiftHeld());
  EXPECT_TRUE(backend.ShiftHeld());
  backend.WaitKey();
  EXPECT_FALSE(backend.ShiftHeld());
  EXPECT_THROW(backend.PollKey(), ProgramEnd);
}

// The arguments go to the shell unquoted, so callers can add redirections, and paths in them must
// hold no spaces. The wait status from std::system has to be unpacked; -1 stands for a process
// that did not exit normally, which no real exit status can equal.
int RunCommand(const std::string& arguments) {
  std::string command = std::string(VELLAMOR_HEADLESS_BINARY) + " " + arguments + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, so a dump that was not written shows up
// as a failed search in the caller.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HeadlessCommand, WritesDumpAttributesAndPicture) {
  TempFolder dir;
  {
    // The inner block closes the stream, which flushes the keys to disk before the command reads
    // them.
    std::ofstream keys(dir / "keys.txt");
    keys << "1{Right}+";
  }
  std::string args = "--dir " + dir.Path().string() + " --keys " + (dir / "keys.txt").string() +
                     " --png " + (dir / "s.png").string() + " --attrs " +
                     (dir / "s.attrs").string() + " --dump " + (dir / "s.json").string();
  ASSERT_EQ(RunCommand(args), 0);
  std::string dump = ReadText(dir / "s.json");
  EXPECT_NE(dump.find("\"screenMode\": 1,"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"ended\": false"), std::string::npos);
  EXPECT_NE(dump.find("\"cursorX\": 170"), std::string::npos);
  EXPECT_NE(dump.find("\"tones\": [[400, 1]]"), std::string::npos);
  EXPECT_NE(dump.find("\"paletteValues\": [0,11,13,15]"), std::string::npos);
  std::vector<std::uint8_t> attrs = support::ReadBytes(dir / "s.attrs");
  ASSERT_EQ(attrs.size(), 320u * 200u);
  // The attributes are one byte per pixel, row after row, so 100 * 320 + 170 = 32170 is column 170
  // of row 100. The column is the cursorX found in the dump above.
  EXPECT_EQ(attrs[100 * 320 + 170], 3);
  std::vector<std::uint8_t> png = support::ReadBytes(dir / "s.png");
  // Stops the test before the index below if the file is missing or short. A PNG signature is
  // eight bytes, with P as its second.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
}

TEST(HeadlessCommand, ReadsKeysFromStandardInputAndDumpsTheTextScreen) {
  TempFolder dir;
  // The pipe has to come before the binary, so RunCommand does not fit. The shell reports the
  // status of the last command in a pipeline, here the binary.
  std::string command = "printf 'q' | " + std::string(VELLAMOR_HEADLESS_BINARY) + " --dir " +
                        dir.Path().string() + " --keys - --dump " + (dir / "d.json").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string dump = ReadText(dir / "d.json");
  EXPECT_NE(dump.find("\"screenMode\": 0,"), std::string::npos);
  EXPECT_NE(dump.find("\"Select the screen mode:"), std::string::npos);
  // 30 is 1 * 16 + 14: background 1, blue, in the high four bits and foreground 14, yellow, in the
  // low four.
  EXPECT_NE(dump.find("[30,30,30"), std::string::npos);  // yellow on blue
}

TEST(HeadlessCommand, FailsOnABadOptionOrScript) {
  TempFolder dir;
  EXPECT_NE(RunCommand("--bogus x"), 0);
  EXPECT_NE(RunCommand("--dir"), 0);
  EXPECT_NE(RunCommand("--dir " + (dir / "missing").string()), 0);
  {
    std::ofstream keys(dir / "bad.txt");
    keys << "{Nope}";
  }
  EXPECT_NE(RunCommand("--dir " + dir.Path().string() + " --keys " + (dir / "bad.txt").string()),
            0);
  EXPECT_NE(RunCommand("--keys " + (dir / "absent.txt").string()), 0);
}

// A bad key anywhere in the script is found before any key is typed: the keys before
// it save nothing, and no output is written; from a file, a pipe or standard input.
TEST(HeadlessCommand, RefusesABadScriptBeforeTypingAnyKey) {
  TempFolder dir;
  // Typed as far as the x keys, this script would leave SAVED.scn behind. The 5000 keys put the
  // bad one far from the start, so checking only the beginning of the script is not enough.
  const std::string script = "1D{Esc}BSAVED{Enter}{Esc}" + std::string(5000, 'x') + "{Nope}";
  {
    std::ofstream keys(dir / "late.keys");
    keys << script;
  }
  const std::string outputs = " --dir " + dir.Path().string() + " --dump " +
                              (dir / "d.json").string() + " --png " + (dir / "s.png").string();
  const std::string binary = VELLAMOR_HEADLESS_BINARY;
  const std::string late = (dir / "late.keys").string();
  // A pipe cannot be rewound, so a script checked to its end has to be kept for the typing that
  // follows. The redirected file covers standard input that is not a pipe.
  for (const std::string& command :
       {binary + " --keys " + late + outputs,
        "cat " + late + " | " + binary + " --keys -" + outputs,
        "cat " + late + " | " + binary + " --keys /dev/stdin" + outputs,
        binary + " --keys - <" + late + outputs}) {
    // The redirection comes last, so in a pipeline it takes the errors of the binary and not those
    // of cat. Each run overwrites err.txt, so the message found is its own.
    const int status = std::system((command + " 2>" + (dir / "err.txt").string()).c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 2) << command;
    EXPECT_NE(ReadText(dir / "err.txt").find("bad key script: unknown key {Nope}"),
              std::string::npos)
        << command;
    EXPECT_FALSE(std::filesystem::exists(dir / "SAVED.scn")) << command;
    EXPECT_FALSE(std::filesystem::exists(dir / "d.json")) << command;
    EXPECT_FALSE(std::filesystem::exists(dir / "s.png")) << command;
  }
}

TEST(HeadlessCommand, ReadsAScriptFromAPipeAsFromAFile) {
  TempFolder dir;
  const std::string script = "3{Right*7}D{Down*2}{Shift+Enter}B{Right}{Enter}";
  {
    std::ofstream keys(dir / "k.keys");
    keys << script;
  }
  const std::string binary = VELLAMOR_HEADLESS_BINARY;
  const std::string file = (dir / "k.keys").string();
  // Runs one command and returns its dump. Each call gets its own file name, so a run that writes
  // nothing cannot be mistaken for an earlier one.
  const auto dump = [&](const std::string& command, const std::string& name) {
    EXPECT_EQ(std::system((command + " --dir " + dir.Path().string() + " --dump " +
                           (dir / name).string() + " 2>/dev/null")
                              .c_str()),
              0)
        << command;
    return ReadText(dir / name);
  };
  const std::string fromFile = dump(binary + " --keys " + file, "file.json");
  // Ties the command to the same script run inside the test process; the two piped runs are then
  // compared with the file's dump.
  EXPECT_EQ(fromFile, DumpJson(support::RunKeys(script, dir.Path())));
  EXPECT_EQ(dump("cat " + file + " | " + binary + " --keys -", "pipe.json"), fromFile);
  EXPECT_EQ(dump("cat " + file + " | " + binary + " --keys /dev/stdin", "fifo.json"), fromFile);
}

TEST(HeadlessDump, IsJsonInUtf8WhateverTheNameTyped) {
  TempFolder dir;
  // Eleven runs cover the codes 1 to 255 in groups of 24, which keeps each typed name short. The
  // last starts at 241 and is cut off at 255 by the std::min.
  for (int first = 1; first < 256; first += 24) {
    std::string keys = "1D{Esc}B";
    for (int code = first; code < std::min(first + 24, 256); ++code) {
      // Enter, Esc and backspace are left out because they act on the entry instead of adding a
      // character. Writing the rest as {Chr:n} lets codes such as 123, the opening brace, through
      // without starting a key name.
      if (code != 13 && code != 27 && code != 8) keys += "{Chr:" + std::to_string(code) + "}";
    }
    keys += "{Enter}{Esc}";
    const std::string dump = DumpJson(support::RunKeys(keys, dir.Path()));
    EXPECT_EQ(support::JsonProblem(dump), "") << keys << "\n" << dump;
  }
}

TEST(JsonProblem, FindsWhatIsNotJsonInUtf8) {
  EXPECT_EQ(support::JsonProblem(R"( {"a": [1, -2.5e3, true, null, "x\u00e9\n"], "": {}} )"), "");
  EXPECT_EQ(support::JsonProblem("\"\xE2\x82\xAC \xF0\x9F\x8E\xA8\""), "");
  // Besides broken syntax, the list has a raw control character, a two-byte sequence cut short, an
  // encoded surrogate and an overlong slash. The last three fail as UTF-8, not as JSON grammar.
  for (const char* bad : {"{\"a\" 1}", "[1,]", "01", "\"\x01\"", "\"\xC3\"", "\"\xED\xA0\x80\"",
                          "\"\xC0\xAF\"", "\"\\x\"", "{} {}", "nul", "\"open"}) {
    EXPECT_NE(support::JsonProblem(bad), "") << bad;
  }
}

TEST(HeadlessCommand, HelpAndVersionEndAtOnceWithStatusZero) {
  EXPECT_EQ(RunCommand("--help >/dev/null"), 0);
  // Help must win even after another option has been read with its value.
  EXPECT_EQ(RunCommand("--dump x.json -h >/dev/null"), 0);
  EXPECT_EQ(RunCommand("--version >/dev/null"), 0);
  const std::string help = HeadlessHelpText();
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the usage line.
  EXPECT_EQ(help.rfind(HeadlessUsageLine() + "\n", 0), 0u) << help;
  for (const char* option : {"--dir DIR", "--data DIR", "--keys FILE", "--png FILE", "--attrs FILE",
                             "--dump FILE", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(HeadlessCommandLine, TakesEveryOption) {
  // Covers both ways to give a value, as the next argument and after an equals sign. The lone dash
  // must be taken as the value of --keys, not as an option.
  const std::vector<std::string_view> arguments{"--dir", "D",      "--data=R", "--keys",
                                                "-",     "--png",  "s.png",    "--attrs",
                                                "s.a",   "--dump", "s.json"};
  const HeadlessCommandLine line = ParseHeadlessCommandLine(arguments);
  ASSERT_EQ(line.action, CommandAction::kRun) << line.error;
  EXPECT_EQ(line.dir, "D");
  EXPECT_EQ(line.data, "R");
  EXPECT_EQ(line.keys, "-");
  EXPECT_EQ(line.png, "s.png");
  EXPECT_EQ(line.attrs, "s.a");
  EXPECT_EQ(line.dump, "s.json");
  // With no arguments the folder defaults to the current one and the other values stay unset.
  const HeadlessCommandLine none = ParseHeadlessCommandLine({});
  EXPECT_EQ(none.dir, ".");
  EXPECT_FALSE(none.data || none.keys || none.png || none.attrs || none.dump);
}

TEST(HeadlessCommandLine, SaysWhatIsWrong) {
  // The first case has two things the parser could object to, and the error must name the unknown
  // option, not the x after it.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--bogus", "x"}, "unknown option --bogus"},
      {{"--dir"}, "--dir needs a value"},
      {{"script.keys"}, "unexpected argument script.keys"},
  };
  for (const auto& [arguments, error] : cases) {
    const HeadlessCommandLine line = ParseHeadlessCommandLine(arguments);
    EXPECT_EQ(line.action, CommandAction::kUsageError) << error;
    EXPECT_EQ(line.error, error);
  }
}

}  // namespace
}  // namespace vellamor
