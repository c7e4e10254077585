#pragma once

#include <string>
#include <string_view>

#include "platform/windows/crypto_handles.h"

namespace torv::platform::windows {

// The authorities that a client trusts: the system's store, and any extra
// ones. Every answer's certificate is checked here again after Windows' own
// check, since a kept-alive connection may have been opened, and checked,
// for another client. Fails closed: a text of extra authorities that holds
// no certificate, or one that Windows cannot read, trusts no server at all.
class TrustedAuthorities {
 public:
  // 'extraPem': certificates in PEM form; empty: the system's store alone.
  explicit TrustedAuthorities(std::string_view extraPem);
  TrustedAuthorities(const TrustedAuthorities&) = delete;
  TrustedAuthorities& operator=(const TrustedAuthorities&) = delete;

  // Whether Windows' own check must let a root it does not know through,
  // for this check to decide.
  bool HasExtra() const { return hasExtra_; }
  // Whether 'server' names 'host', serves as a server certificate, and
  // chains without a fault to a root of the system's store or to one of the
  // extra authorities.
  bool Trust(PCCERT_CONTEXT server, const std::wstring& host) const;

 private:
  bool hasExtra_;
  bool readable_ = false;
  CertStore extra_;
};

}  // namespace torv::platform::windows
