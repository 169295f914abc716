#include "download/user_agent.h"

#include "win/windows.h"

#include <urlmon.h>

#include "download/url_record.h"
#include "util/code_page.h"
#include "util/text.h"
#include "util/text_edit.h"
#include "win/lock.h"

namespace ostrel::download {
namespace {

constexpr wchar_t kToken[] = L"Orvantis";
constexpr size_t kAgentCapacity = kUrlCapacity;

win::Lock agent_lock;
wchar_t default_agent[kAgentCapacity];

}  // namespace

std::optional<std::wstring> AddUserAgentToken(const std::wstring& text) {
  if (util::FindNoCase(text, kToken) >= 0) return util::CutText(text, kAgentCapacity);
  if (!text.ends_with(L')')) return std::nullopt;
  return util::CutText(text.substr(0, text.size() - 1) + L"; " + kToken + L")", kAgentCapacity);
}

std::wstring GetDefaultUserAgent() {
  {
    const win::Locked locked(agent_lock);
    if (default_agent[0]) return default_agent;
  }
  // The system may load a library here, so no lock of ours is held meanwhile.
  char system_agent[kAgentCapacity] = {};
  DWORD size = kAgentCapacity - 1;
  if (FAILED(ObtainUserAgentString(0, system_agent, &size))) return {};
  std::wstring agent = AddUserAgentToken(util::MultiByteToWide(system_agent, CP_THREAD_ACP))
                           .value_or(std::wstring());
  const win::Locked locked(agent_lock);
  util::CopyText(agent, default_agent, kAgentCapacity);
  return agent;
}

}  // namespace ostrel::download
