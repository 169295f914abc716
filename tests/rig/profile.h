#pragma once

#include <string>
#include <vector>

namespace ostrel::rig {

/// The bytes of a stand-in program, such as "notifier.signer" (version 2.0.0.0),
/// "old_notifier.signer" (1.0.0.0), "installer.stranger" or the unsigned "installer".
/// "NAME.altered" is "NAME.signer" with one byte changed after signing.
std::string Program(const std::wstring& name);

/// A user who trusts the rig's authority and has never had a notifier. At the end of the scope
/// the stand-in programs are ended, and their files and registry values removed.
class Profile {
 public:
  Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  ~Profile();

  static void ForgetLaunches();
  static std::wstring NotifierPath();
  static void InstallNotifier(const std::wstring& program);

  /// Waits for the notifier's `count`th start and gives its arguments as it would parse them.
  /// Throws when that start does not come.
  static std::vector<std::wstring> AwaitNotifier(size_t count = 1);
};

}  // namespace ostrel::rig
