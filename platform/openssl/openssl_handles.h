#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "platform/unique_resource.h"

// OpenSSL's objects, each freed by its own function.
namespace torv::platform::openssl {

using Bio = UniqueResource<BIO*, CloseWith<BIO_free>>;
using Key = UniqueResource<EVP_PKEY*, CloseWith<EVP_PKEY_free>>;
using DigestContext = UniqueResource<EVP_MD_CTX*, CloseWith<EVP_MD_CTX_free>>;
using Certificate = UniqueResource<X509*, CloseWith<X509_free>>;
using CertificateStore = UniqueResource<X509_STORE*, CloseWith<X509_STORE_free>>;

}  // namespace torv::platform::openssl
