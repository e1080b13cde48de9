// Every test of this program, and every program a test starts, works with a home
// and a state folder of its own, made for the run and removed after it: no test
// reads or writes the user's own ~/.local/state (the rescue record) or other files
// of the real home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace vellamor {
namespace {

class PrivateHome : public ::testing::Environment {
 public:
  void SetUp() override {
    std::random_device seed;
    home_ = std::filesystem::temp_directory_path() /
            ("vellamor-home-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home_ / ".local" / "state").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

 private:
  std::filesystem::path home_;
};

const ::testing::Environment* const kPrivateHome =
    ::testing::AddGlobalTestEnvironment(new PrivateHome);

}  // namespace
}  // namespace vellamor
