#include "rig/authority.h"

#include "win/windows.h"

#include <wincrypt.h>

#include <stdexcept>

#include "rig/files.h"
#include "win/unique.h"

namespace ostrel::rig {
namespace {

void CloseStore(HCERTSTORE store) { CertCloseStore(store, 0); }

}  // namespace

void TrustRigAuthority() {
  const std::string certificate = ReadBytes(BinaryPath(L"pki/authority.der"));
  const win::Unique<HCERTSTORE, CloseStore> roots(
      CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root"));
  if (!roots ||
      !CertAddEncodedCertificateToStore(roots.Get(), X509_ASN_ENCODING,
                                        reinterpret_cast<const BYTE*>(certificate.data()),
                                        certificate.size(), CERT_STORE_ADD_USE_EXISTING, nullptr)) {
    throw std::runtime_error("cannot install the rig's certificate authority");
  }
}

}  // namespace ostrel::rig
