#include "util/signature.h"

#include "win/windows.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>

#include "util/file.h"
#include "util/settings.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

constexpr DWORD kNameCapacity = 512;

/// The ways in which a chain fails to show that a trusted root vouches for the signer's name.
constexpr DWORD kBrokenChain = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN |
                               CERT_TRUST_IS_NOT_SIGNATURE_VALID |
                               CERT_TRUST_INVALID_BASIC_CONSTRAINTS;

/// The system's verdict on one file, and the state that it keeps for it.
class Verification {
 public:
  explicit Verification(const wchar_t* path)
      : file_{.cbStruct = sizeof file_, .pcwszFilePath = path} {
    data_.cbStruct = sizeof data_;
    data_.dwUIChoice = WTD_UI_NONE;
    data_.fdwRevocationChecks = WTD_REVOKE_NONE;
    data_.dwProvFlags = WTD_REVOCATION_CHECK_NONE | WTD_CACHE_ONLY_URL_RETRIEVAL;
    data_.dwUnionChoice = WTD_CHOICE_FILE;
    data_.pFile = &file_;
    accepted_ = Ask(WTD_STATEACTION_VERIFY) == ERROR_SUCCESS;
  }
  Verification(const Verification&) = delete;
  Verification& operator=(const Verification&) = delete;
  ~Verification() { Ask(WTD_STATEACTION_CLOSE); }

  /// Null unless both the signature and its chain are sound. Lives as long as this object.
  const CERT_CONTEXT* SigningCertificate() const {
    CRYPT_PROVIDER_DATA* provider =
        accepted_ ? WTHelperProvDataFromStateData(data_.hWVTStateData) : nullptr;
    CRYPT_PROVIDER_SGNR* signer =
        provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    // A trust provider may accept a signature whoever issued its certificate.
    if (!signer || !signer->pChainContext ||
        (signer->pChainContext->TrustStatus.dwErrorStatus & kBrokenChain)) {
      return nullptr;
    }
    const CRYPT_PROVIDER_CERT* first = WTHelperGetProvCertFromChain(signer, 0);
    return first ? first->pCert : nullptr;
  }

 private:
  LONG Ask(DWORD state_action) {
    GUID policy = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    data_.dwStateAction = state_action;
    return WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &data_);
  }

  WINTRUST_FILE_INFO file_;
  WINTRUST_DATA data_{};
  bool accepted_ = false;
};

}  // namespace

bool VerifyFileSigner(const std::wstring& path) {
  const Verification verification(path.c_str());
  const CERT_CONTEXT* certificate = verification.SigningCertificate();
  if (!certificate) return false;
  wchar_t name[kNameCapacity] = {};
  CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, kNameCapacity);
  return std::ranges::any_of(GetSettings().signers, [&](const std::wstring& signer) {
    return EqualsNoCase(signer, name);
  });
}

win::UniqueHandle HoldFile(const std::wstring& path) {
  return OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

}  // namespace ostrel::util
