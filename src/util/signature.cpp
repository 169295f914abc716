#include "util/signature.h"

#include "win/windows.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "util/file.h"
#include "util/listed_handle.h"
#include "util/settings.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

/// The ways in which a chain fails to show that a trusted root vouches for the signer's name.
constexpr DWORD kBrokenChain = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN |
                               CERT_TRUST_IS_NOT_SIGNATURE_VALID |
                               CERT_TRUST_INVALID_BASIC_CONSTRAINTS | CERT_TRUST_IS_REVOKED;

/// The system's verdict on one file, and the state that it keeps for it.
class Verification {
 public:
  explicit Verification(const wchar_t* path, HANDLE file)
      : file_{.cbStruct = sizeof file_, .pcwszFilePath = path, .hFile = file} {
    data_.cbStruct = sizeof data_;
    data_.dwUIChoice = WTD_UI_NONE;
    // Revocation is looked up as the system's policy says, but only in what the system has
    // already fetched: a download here would hold up an export or an unload for as long as the
    // network takes.
    data_.fdwRevocationChecks = WTD_REVOKE_NONE;
    data_.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
    data_.dwUnionChoice = WTD_CHOICE_FILE;
    data_.pFile = &file_;
    accepted_ = Ask(WTD_STATEACTION_VERIFY) == ERROR_SUCCESS;
  }
  Verification(const Verification&) = delete;
  Verification& operator=(const Verification&) = delete;
  ~Verification() { Ask(WTD_STATEACTION_CLOSE); }

  /// Null unless the system accepted the signature. Lives as long as this object.
  const CRYPT_PROVIDER_SGNR* Signer() const {
    CRYPT_PROVIDER_DATA* provider =
        accepted_ ? WTHelperProvDataFromStateData(data_.hWVTStateData) : nullptr;
    CRYPT_PROVIDER_SGNR* signer =
        provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    return signer && signer->dwError == ERROR_SUCCESS ? signer : nullptr;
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

/// The certificates from the signer's up to the root, or nothing when a trusted root does not
/// vouch for them: a trust provider may accept a signature whoever issued its certificate.
std::vector<const CERT_CONTEXT*> SoundChain(const CRYPT_PROVIDER_SGNR& signer) {
  const CERT_CHAIN_CONTEXT* chain = signer.pChainContext;
  if (!chain || chain->cChain == 0 || (chain->TrustStatus.dwErrorStatus & kBrokenChain)) return {};
  const CERT_SIMPLE_CHAIN& simple = *chain->rgpChain[0];
  std::vector<const CERT_CONTEXT*> certificates;
  for (DWORD i = 0; i < simple.cElement; ++i) {
    certificates.push_back(simple.rgpElement[i]->pCertContext);
  }
  return certificates;
}

/// Whether the certificate's extended key usage, and what the store adds to it, allow `usage`.
/// A certificate that names no usage at all allows every one.
bool AllowsUsage(const CERT_CONTEXT* certificate, const char* usage) {
  DWORD size = 0;
  if (!CertGetEnhancedKeyUsage(certificate, 0, nullptr, &size)) return false;
  std::vector<BYTE> bytes(size);
  auto* usages = reinterpret_cast<CERT_ENHKEY_USAGE*>(bytes.data());
  if (!CertGetEnhancedKeyUsage(certificate, 0, usages, &size)) return false;
  if (usages->cUsageIdentifier == 0) return GetLastError() == static_cast<DWORD>(CRYPT_E_NOT_FOUND);
  return std::any_of(usages->rgpszUsageIdentifier,
                     usages->rgpszUsageIdentifier + usages->cUsageIdentifier,
                     [&](const char* named) { return std::strcmp(named, usage) == 0; });
}

/// A certificate without a key usage may sign; one with it must say so.
bool MaySign(const CERT_CONTEXT* certificate) {
  BYTE usage = 0;
  return !CertGetIntendedKeyUsage(X509_ASN_ENCODING, certificate->pCertInfo, &usage,
                                  sizeof usage) ||
         (usage & CERT_DIGITAL_SIGNATURE_KEY_USAGE);
}

/// When the signature counts as made. A signer's own word for its time proves nothing, so that
/// is the present unless a time stamp that the system verified vouches for another.
FILETIME SigningTime(const CRYPT_PROVIDER_SGNR& signer) {
  if (signer.csCounterSigners > 0) {
    const CRYPT_PROVIDER_SGNR& stamp = signer.pasCounterSigners[0];
    const std::vector<const CERT_CONTEXT*> chain = SoundChain(stamp);
    if (stamp.dwError == ERROR_SUCCESS && !chain.empty() &&
        AllowsUsage(chain.front(), szOID_PKIX_KP_TIMESTAMP_SIGNING)) {
      return signer.sftVerifyAsOf;
    }
  }
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return now;
}

/// The name as the certificate gives it, whole: a NUL inside it is part of it.
std::wstring SimpleDisplayName(const CERT_CONTEXT* certificate) {
  const DWORD capacity =
      CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
  std::wstring name(capacity, L'\0');
  const DWORD written = CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr,
                                           name.data(), capacity);
  // The count includes the terminating NUL.
  name.resize(written > 0 ? written - 1 : 0);
  return name;
}

bool VerifySigner(const std::wstring& path, HANDLE file) {
  const Verification verification(path.c_str(), file);
  const CRYPT_PROVIDER_SGNR* signer = verification.Signer();
  if (!signer) return false;
  std::vector<const CERT_CONTEXT*> chain = SoundChain(*signer);
  if (chain.empty()) return false;
  // The system may have judged the chain at a time that the signer merely claims.
  FILETIME signed_at = SigningTime(*signer);
  const bool valid_then = std::ranges::all_of(chain, [&](const CERT_CONTEXT* certificate) {
    return CertVerifyTimeValidity(&signed_at, certificate->pCertInfo) == 0;
  });
  const bool for_code = std::ranges::all_of(chain, [](const CERT_CONTEXT* certificate) {
    return AllowsUsage(certificate, szOID_PKIX_KP_CODE_SIGNING);
  });
  if (!valid_then || !for_code || !MaySign(chain.front())) return false;
  const std::wstring name = SimpleDisplayName(chain.front());
  return std::ranges::any_of(GetSettings().signers, [&](const std::wstring& signer_name) {
    return EqualsNoCase(signer_name, name);
  });
}

}  // namespace

bool VerifyFileSigner(const std::wstring& path) {
  // Opened here rather than by the system, which would keep its own handle until the check is
  // closed: a thread that the unload ends in the check would leave the file unwritable for good.
  const ListedHandle file(
      OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING).Release());
  return file && VerifySigner(path, file.Get());
}

bool IsTrustedFile(const HeldFile& file) { return VerifySigner(file.Path(), file.Handle()); }

win::UniqueModule LoadTrustedLibrary(const std::wstring& path, const std::wstring& own_folder) {
  const HeldFile library = HoldFile(path, own_folder);
  if (!library || !IsTrustedFile(library)) return {};
  // The system opens the file anew: for reading, which the hold allows, and not for writing.
  return win::UniqueModule(LoadLibraryW(library.Path().c_str()));
}

}  // namespace ostrel::util
