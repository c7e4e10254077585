#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "platform/unique_resource.h"

// OpenSSL's objects, each freed by its own function.
namespace torv::platform::openssl {

struct FreeBio {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct FreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeDigestContext {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct FreeCertificate {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FreeCertificateStore {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};

using Bio = UniqueResource<BIO*, FreeBio>;
using Key = UniqueResource<EVP_PKEY*, FreeKey>;
using DigestContext = UniqueResource<EVP_MD_CTX*, FreeDigestContext>;
using Certificate = UniqueResource<X509*, FreeCertificate>;
using CertificateStore = UniqueResource<X509_STORE*, FreeCertificateStore>;

}  // namespace torv::platform::openssl
