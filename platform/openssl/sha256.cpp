#include "platform/sha256.h"

#include <openssl/evp.h>

#include "platform/errors.h"
#include "platform/hex_digits.h"
#include "platform/openssl/openssl_handles.h"

namespace torv::platform {
namespace {

void Check(int result) {
  if (result != 1) throw PlatformError("Не удалось вычислить контрольную сумму SHA-256");
}

}  // namespace

struct Sha256::State {
  openssl::DigestContext context{EVP_MD_CTX_new()};
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  if (!state_->context.Valid()) Check(0);
  Check(EVP_DigestInit_ex(state_->context.Get(), EVP_sha256(), nullptr));
}

Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) {
  Check(EVP_DigestUpdate(state_->context.Get(), bytes.data(), bytes.size()));
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  Check(EVP_DigestFinal_ex(state_->context.Get(), digest, &length));
  return HexDigits(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 digest;
  digest.Update(bytes);
  return digest.HexDigest();
}

}  // namespace torv::platform
