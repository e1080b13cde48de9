// Random key scripts: the keys a user might press anywhere, weighted towards the
// tools' own keys, for the tests that type at random in every mode.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace vellamor::support {

inline const std::vector<std::string>& RandomKeyPool() {
  static const std::vector<std::string> kKeys = {
      "{Up}",   "{Down}",   "{Left}",  "{Right}", "{Up}",
      "{Down}", "{Left}",   "{Right}", "{Enter}", "{Shift+Enter}",
      "{Esc}",  "{Space}",  "{Bksp}",  "{PgUp}",  "{PgDn}",
      "{F1}",   "{F2}",     "{F3}",    "{F4}",    "{F5}",
      "{F6}",   "+",        "-",       "L",       "B",
      "D",      "U",        "F",       "G",       "P",
      "C",      "Z",        "M",       "R",       "T",
      "S",      "W",        "l",       "d",       "a",
      "b",      "c",        "e",       "f",       "g",
      "h",      "n",        "y",       "0",       "1",
      "2",      "3",        "5",       "9",       "x",
      "-",      "{Ext:104}"};
  return kKeys;
}

// length keys drawn from the pool, and the extra keys when given, by a generator
// seeded with seed.
inline std::string RandomKeyScript(unsigned seed, int length,
                                   const std::vector<std::string>& extra = {}) {
  std::vector<std::string> pool = RandomKeyPool();
  pool.insert(pool.end(), extra.begin(), extra.end());
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::string script;
  for (int i = 0; i < length; ++i) script += pool[pick(random)];
  return script;
}

}  // namespace vellamor::support
