#pragma once

#include <filesystem>
#include <string>

namespace torv::downloads::testing {

struct CertificateFiles {
  std::filesystem::path certificate;
  std::filesystem::path key;
};

// A certificate authority made for one test run with the openssl tool.
class TestCa {
 public:
  // Writes the authority's files into 'folder' under 'name'.
  TestCa(std::filesystem::path folder, std::string name);
  // PEM file of the authority's certificate.
  const std::filesystem::path& Certificate() const { return certificate_; }
  // A server certificate for 'host', signed by this authority: a DNS name,
  // or an IPv4 address as an IP subject alternative name.
  CertificateFiles IssueServer(const std::string& host) const;

 private:
  std::filesystem::path folder_;
  std::string name_;
  std::filesystem::path certificate_;
  std::filesystem::path key_;
};

}  // namespace torv::downloads::testing
