// The signature check on CNG under Wine, with keys and a signature that the
// host's openssl tool made for this run (the Wine stage's host side), as a
// maker signs a release.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/signature.h"
#include "tests/downloads/host_files.h"
#include "tests/windows/wine_stage.h"

namespace torv::platform {
namespace {

using downloads::testing::ReadHostFile;

std::string Material(const char* name) {
  return ReadHostFile(windows_testing::StagePath("TORV_TEST_SIGNING") / name);
}

class CngVerifierTest : public ::testing::Test {
 protected:
  std::unique_ptr<SignatureVerifier> verifier_ = CreateSignatureVerifier();
  std::string key_ = Material("update-public.pem");
  std::string message_ = Material("message.bin");
  std::string signature_ = Material("message.sig");
};

TEST_F(CngVerifierTest, AcceptsOnlyTheSignedBytesWithTheSignersKey) {
  ASSERT_TRUE(verifier_->Verify(key_, message_, signature_));

  std::string changed = message_;
  changed[changed.size() / 2] ^= 1;
  EXPECT_FALSE(verifier_->Verify(key_, changed, signature_));
  EXPECT_FALSE(verifier_->Verify(key_, message_ + "\n", signature_));
  EXPECT_FALSE(verifier_->Verify(Material("other-public.pem"), message_, signature_));
}

TEST_F(CngVerifierTest, SignatureThatIsNotStrictDerFailsClosed) {
  std::string flipped = signature_;
  flipped[flipped.size() - 3] ^= 0x10;
  std::string longer = signature_;
  longer[1] = static_cast<char>(longer[1] + 1);
  const std::string cases[] = {
      flipped,                                      // a bit of s
      signature_.substr(0, signature_.size() - 1),  // cut short
      signature_ + '\0',                            // a byte after the sequence
      longer + '\0',                                // a stray byte inside the sequence
      std::string(64, '\x11'),                      // raw r||s, as CNG itself writes it
      "",
  };
  for (const auto& signature : cases) {
    SCOPED_TRACE(signature.size());
    EXPECT_FALSE(verifier_->Verify(key_, message_, signature));
  }
}

TEST_F(CngVerifierTest, KeyThatIsNoP256PublicKeyIsAnError) {
  const std::string keys[] = {
      Material("p384-public.pem"),     Material("ed25519-public.pem"), "not a key", "",
      key_.substr(0, key_.size() / 2),
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_THROW(verifier_->Verify(key, message_, signature_), PlatformError);
  }
}

}  // namespace
}  // namespace torv::platform
