#pragma once

#include "win/windows.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "notify/stamp.h"
#include "update/description.h"
#include "win/lock.h"

namespace ostrel::update {

/// What the caller of an export needs, and who it is.
struct Requirements {
  std::wstring extension_id;
  std::wstring range_version;
  std::wstring own_required_version;
  std::wstring required_version;
};

/// Decision flags.
constexpr uint32_t kTakeRelease = 1;
constexpr uint32_t kTakeBeta = 2;
constexpr uint32_t kLibraryTooOld = 4;

/// The library's own generator, 0 to 32767: the runtime's would be shared with the browser.
void SeedRandom(uint32_t seed);
uint32_t NextRandom();

/// Where the rollout gates get the time and their draws.
struct Chance {
  uint32_t (*now)() = notify::SecondsNow;
  uint32_t (*beta_draw)() = NextRandom;
  uint32_t (*release_draw)() = []() -> uint32_t { return GetTickCount(); };
};

/// Decides whether an update is due and from which channel, by an update description and the
/// rollout gates. Safe from any thread.
class UpdateDecision {
 public:
  constexpr explicit UpdateDecision(const Chance& chance = {}) : chance_(chance) {}

  /// Whether the notifier or this library has to be updated, by the description that was
  /// downloaded last. Only a `silent` caller is offered an update that it does not require.
  enum class Verdict { kUpdateNeeded, kNothingToUpdate };
  Verdict CheckNeedUpdate(const Requirements& needs, bool silent);

  /// Raises the flag of the channel that can meet the requirement, the beta's if that is wanted.
  void ChooseChannel(const UpdateDescription& description, const Requirements& needs,
                     const std::wstring& release_version);

  /// Whether a beta above `base` is on offer and its gate passes. `force` ignores the day's stamp.
  bool IsBetaWanted(const UpdateDescription& description, const Requirements& needs,
                    const std::wstring& base, bool force);

  /// The two gates share one stamp for each extension, and fail until it has expired.
  bool PassBetaRollout(const UpdateDescription& description, const Requirements& needs, bool force);
  bool PassReleaseRollout(const UpdateDescription& description, const std::wstring& extension_id);

  /// The flags are only ever raised, so they add up over the life of the process.
  uint32_t Flags() const { return flags_; }

  /// From now on a gate that draws sets its stamp. Raised by the two Load exports that take
  /// part in the rollout, so that a mere query does not use up the day's draw.
  void RaiseEx2Flag() { ex2_flag_ = true; }
  bool Ex2Flag() const { return ex2_flag_; }

 private:
  /// The flag of the optional update that this installation takes, or 0.
  uint32_t ChooseOptionalUpdate(const UpdateDescription& description, const Requirements& needs,
                                const std::wstring& release_version);
  /// The percentage is only looked up once the stamp has let the gate draw.
  bool PassGate(const std::wstring& extension_id, bool force, uint32_t (*draw)(),
                const std::function<int()>& percent);

  Chance chance_;
  std::atomic<uint32_t> flags_ = 0;
  std::atomic<bool> ex2_flag_ = false;
  win::Lock stamp_lock_;
};

}  // namespace ostrel::update
