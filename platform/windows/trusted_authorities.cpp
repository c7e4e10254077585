#include "platform/windows/trusted_authorities.h"

#include <winhttp.h>

#include "platform/pem.h"

namespace torv::platform::windows {
namespace {

// The SSL policy for a server certificate chain, the host name included.
bool PolicyHolds(PCCERT_CHAIN_CONTEXT chain, const std::wstring& host, bool allowUnknownRoot) {
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.fdwChecks = allowUnknownRoot ? SECURITY_FLAG_IGNORE_UNKNOWN_CA : 0;
  ssl.pwszServerName = const_cast<wchar_t*>(host.c_str());
  CERT_CHAIN_POLICY_PARA policy{};
  policy.cbSize = sizeof policy;
  policy.dwFlags = allowUnknownRoot ? CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG : 0;
  policy.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof status;
  return CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
         status.dwError == 0;
}

}  // namespace

TrustedAuthorities::TrustedAuthorities(std::string_view extraPem)
    : hasExtra_(!extraPem.empty()), extra_(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr)) {
  if (!extra_.Valid()) return;
  const auto certificates = PemBlocks(extraPem, "CERTIFICATE");
  for (const auto& der : certificates) {
    if (!CertAddEncodedCertificateToStore(extra_.Get(), X509_ASN_ENCODING,
                                          reinterpret_cast<const BYTE*>(der.data()),
                                          static_cast<DWORD>(der.size()), CERT_STORE_ADD_ALWAYS, nullptr))
      return;
  }
  readable_ = !hasExtra_ || !certificates.empty();
}

bool TrustedAuthorities::Trust(PCCERT_CONTEXT server, const std::wstring& host) const {
  if (!readable_ || server == nullptr) return false;
  // The intermediates the server sent, and the extra authorities, for
  // building the chain.
  CertStore candidates(CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr));
  if (!candidates.Valid() || !CertAddStoreToCollection(candidates.Get(), extra_.Get(), 0, 0) ||
      (server->hCertStore != nullptr &&
       !CertAddStoreToCollection(candidates.Get(), server->hCertStore, 0, 0)))
    return false;
  char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
  char* usages[] = {serverAuth};
  CERT_CHAIN_PARA parameters{};
  parameters.cbSize = sizeof parameters;
  parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
  parameters.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT built = nullptr;
  if (!CertGetCertificateChain(nullptr, server, nullptr, candidates.Get(), &parameters, 0, nullptr, &built))
    return false;
  const CertChain chain(built);
  // The chain's own faults are looked at first: some policy checks pass a
  // chain that stops short of any root.
  const DWORD faults = chain.Get()->TrustStatus.dwErrorStatus;
  if (faults == CERT_TRUST_NO_ERROR) return PolicyHolds(chain.Get(), host, false);
  if (!hasExtra_ || faults != CERT_TRUST_IS_UNTRUSTED_ROOT || chain.Get()->cChain != 1) return false;
  // Nothing wrong with the chain but its root, and that root is one of ours.
  const CERT_SIMPLE_CHAIN* simple = chain.Get()->rgpChain[0];
  if (simple->cElement == 0) return false;
  const PCCERT_CONTEXT root = simple->rgpElement[simple->cElement - 1]->pCertContext;
  const CertContext ours(
      CertFindCertificateInStore(extra_.Get(), X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, root, nullptr));
  return ours.Valid() && PolicyHolds(chain.Get(), host, true);
}

}  // namespace torv::platform::windows
