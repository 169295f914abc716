#include "update/decision.h"

#include <algorithm>
#include <random>

#include "notify/discovery.h"
#include "notify/launch.h"
#include "notify/paths.h"
#include "util/version.h"
#include "win/module.h"

namespace ostrel::update {
namespace {

using notify::IsVersionBelow;

win::Lock random_lock;
std::minstd_rand random_numbers;

}  // namespace

void SeedRandom(uint32_t seed) {
  const win::Locked locked(random_lock);
  random_numbers.seed(seed);
}

uint32_t NextRandom() {
  const win::Locked locked(random_lock);
  return random_numbers() % (RAND_MAX + 1);
}

UpdateDecision::Verdict UpdateDecision::CheckNeedUpdate(const Requirements& needs, bool silent) {
  uint32_t raised = 0;
  if (!needs.own_required_version.empty() &&
      util::GetModuleVersionString(win::ThisModule()) < needs.own_required_version) {
    raised |= kLibraryTooOld;
  }
  const UpdateDescription description = UpdateDescription::ReadLast();
  const std::wstring release_version = description.OfferedVersion(Channel::kRelease);
  const bool current = notify::IsNotifyVersionAtLeast(needs.required_version);
  if (current && silent) raised |= ChooseOptionalUpdate(description, needs, release_version);
  if (!current && !release_version.empty()) ChooseChannel(description, needs, release_version);
  flags_ |= raised;
  return current && raised == 0 ? Verdict::kNothingToUpdate : Verdict::kUpdateNeeded;
}

void UpdateDecision::ChooseChannel(const UpdateDescription& description, const Requirements& needs,
                                   const std::wstring& release_version) {
  const bool beta = IsVersionBelow(release_version, needs.required_version) ||
                    IsBetaWanted(description, needs, needs.required_version, /*force=*/false);
  flags_ |= beta ? kTakeBeta : kTakeRelease;
}

uint32_t UpdateDecision::ChooseOptionalUpdate(const UpdateDescription& description,
                                              const Requirements& needs,
                                              const std::wstring& release_version) {
  const std::wstring installed = util::GetFileVersionString(notify::GetPaths().notifier);
  if (!IsVersionBelow(installed, release_version)) {
    return IsBetaWanted(description, needs, installed, /*force=*/false) ? kTakeBeta : 0;
  }
  if (!PassReleaseRollout(description, needs.extension_id)) return 0;
  // The release gate has just set the stamp that both gates share.
  return IsBetaWanted(description, needs, installed, /*force=*/true) ? kTakeBeta : kTakeRelease;
}

bool UpdateDecision::IsBetaWanted(const UpdateDescription& description, const Requirements& needs,
                                  const std::wstring& base, bool force) {
  return !needs.extension_id.empty() && !needs.range_version.empty() && !base.empty() &&
         IsVersionBelow(base, description.OfferedVersion(Channel::kBeta)) &&
         PassBetaRollout(description, needs, force);
}

bool UpdateDecision::PassBetaRollout(const UpdateDescription& description,
                                     const Requirements& needs, bool force) {
  return PassGate(needs.extension_id, force, chance_.beta_draw,
                  [&] { return description.BetaPercent(needs.extension_id, needs.range_version); });
}

bool UpdateDecision::PassReleaseRollout(const UpdateDescription& description,
                                        const std::wstring& extension_id) {
  return PassGate(extension_id, /*force=*/false, chance_.release_draw,
                  [&] { return description.ReleasePercent(extension_id); });
}

bool UpdateDecision::PassGate(const std::wstring& extension_id, bool force, uint32_t (*draw)(),
                              const std::function<int()>& percent) {
  const std::wstring& state_file = notify::GetPaths().state_file;
  const uint32_t now = chance_.now();
  const win::Locked locked(stamp_lock_);
  if (!force && now <= notify::ReadDailyStamp(state_file, extension_id)) return false;
  // Draws run from 1 to 99, so that 0 per cent never passes.
  const int drawn = std::max(static_cast<int>(draw() % 100), 1);
  const bool passed = drawn <= percent();
  if (ex2_flag_) notify::WriteDailyStamp(state_file, extension_id, now);
  return passed;
}

}  // namespace ostrel::update
