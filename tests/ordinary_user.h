// Permissions do not bind the super-user, and the tests often run as the super-user.
// A test of what a write-protected file or folder does takes the part of an ordinary
// user for the steps that must meet the permissions.
//
// As the super-user, OrdinaryUser hands a test folder and everything in it over to
// user and group 65534 (nobody, nogroup) and takes that identity as the real and the
// effective one, without supplementary groups; the super-user's identity is kept as
// the saved one only, to come back at the end. The kernel then checks every access,
// access(2) included, as it does for any other user who owns the folder. For anyone
// but the super-user it does nothing: the permissions bind already.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vellamor::support {

class OrdinaryUser {
 public:
  // Hands folder over and becomes its owner. Problem() says why not when that cannot
  // be had: without the right to change owners or identity (a container, a user
  // namespace without 65534), or with folder out of an ordinary user's reach.
  explicit OrdinaryUser(const std::filesystem::path& folder) {
    if (::geteuid() != 0 || !HandOver(folder) || !Become()) return;
    CheckReach(folder);
  }
  ~OrdinaryUser() { ComeBack(); }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // Empty when the steps that follow meet the permissions as an ordinary user does.
  const std::string& Problem() const { return problem_; }

 private:
  static constexpr uid_t kUser = 65534;
  static constexpr gid_t kGroup = 65534;

  bool HandOver(const std::filesystem::path& folder) {
    std::error_code ec;
    bool handed = ::lchown(folder.c_str(), kUser, kGroup) == 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         handed && !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      handed = ::lchown(it->path().c_str(), kUser, kGroup) == 0;
    }
    if (!handed) return Fail("cannot hand the test folder to user 65534: chown");
    if (ec) problem_ = "cannot walk the test folder: " + ec.message();
    return !ec;
  }

  bool Become() {
    if (::getresuid(&uid_[0], &uid_[1], &uid_[2]) != 0) return Fail("getresuid");
    if (::getresgid(&gid_[0], &gid_[1], &gid_[2]) != 0) return Fail("getresgid");
    const int count = ::getgroups(0, nullptr);
    if (count < 0) return Fail("getgroups");
    groups_.resize(static_cast<std::size_t>(count));
    if (::getgroups(count, groups_.data()) < 0) return Fail("getgroups");
    switched_ = true;  // from here on, ComeBack puts back what was changed
    if (::setgroups(0, nullptr) != 0) return Fail("setgroups");
    if (::setresgid(kGroup, kGroup, gid_[1]) != 0) return Fail("setresgid");
    if (::setresuid(kUser, kUser, uid_[1]) != 0) return Fail("setresuid");
    return true;
  }

  void CheckReach(const std::filesystem::path& folder) {
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) == 0) return;
    problem_ = folder.string() + " is out of an ordinary user's reach";
    ComeBack();
  }

  bool Fail(const char* what) {
    if (problem_.empty()) problem_ = std::string(what) + ": " + std::strerror(errno);
    ComeBack();
    return false;
  }

  // The super-user's identity and groups again. A change of identity left the process
  // undumpable, which would keep the sanitizer build's leak checker from attaching.
  void ComeBack() {
    if (!switched_) return;
    switched_ = false;
    // The saved identity first: the right to set the others comes with it.
    const bool back = ::seteuid(uid_[1]) == 0 && ::setresuid(uid_[0], uid_[1], uid_[2]) == 0 &&
                      ::setresgid(gid_[0], gid_[1], gid_[2]) == 0 &&
                      ::setgroups(groups_.size(), groups_.data()) == 0 &&
                      ::prctl(PR_SET_DUMPABLE, 1) == 0;
    if (!back)
      ADD_FAILURE() << "cannot take back the super-user's identity: " << std::strerror(errno);
  }

  bool switched_ = false;
  uid_t uid_[3] = {};
  gid_t gid_[3] = {};
  std::vector<gid_t> groups_;
  std::string problem_;
};

}  // namespace vellamor::support
