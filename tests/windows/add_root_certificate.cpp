// Puts the certificates of a PEM file into the machine's root store, as an
// administrator installs a company's authority. The Wine stage installs its
// test authority into the throwaway prefix with it.
//
// Usage: torv_add_root_certificate.exe <PEM file>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/pem.h"
#include "platform/windows/crypto_handles.h"

int main(int argc, char** argv) {
  using torv::platform::windows::CertStore;
  if (argc != 2) {
    std::fputs("usage: torv_add_root_certificate.exe <PEM file>\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pem{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto certificates = torv::platform::PemBlocks(pem, "CERTIFICATE");
  const CertStore root(
      CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"ROOT"));
  if (certificates.empty() || !root.Valid()) {
    std::fputs("add root certificate: no certificate, or no root store\n", stderr);
    return 1;
  }
  for (const auto& der : certificates) {
    if (!CertAddEncodedCertificateToStore(
            root.Get(), X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
            static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, nullptr)) {
      std::fprintf(stderr, "add root certificate: refused (error %lu)\n", GetLastError());
      return 1;
    }
  }
  return 0;
}
