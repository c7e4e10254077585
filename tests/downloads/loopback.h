#pragma once

#include <cstdint>
#include <string>

namespace torv::downloads::testing {

// The address that "localhost" names.
inline constexpr char kLocalhost[] = "127.0.0.1";

// An address of loopback's 127.0.0.0/8 other than 127.0.0.1, picked at
// random, on which 'port' was free to bind a moment ago. Each run's servers
// take addresses of their own, so runs side by side never meet, even on a
// fixed port.
std::string FreeLoopbackAddress(int port);

// A TCP port on 'address' that nothing listened on a moment ago.
int FreePort(const std::string& address = kLocalhost);

// A socket listening on 127.0.0.1 at a port the system chose; closed with
// the object.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Port() const { return port_; }
  // The system's socket: a file descriptor on POSIX, a SOCKET on Windows.
  std::intptr_t Native() const { return socket_; }

 private:
  std::intptr_t socket_ = -1;
  int port_ = 0;
};

// A server that accepts connections at the kernel and never says a word.
class SilentServer {
 public:
  int Port() const { return listener_.Port(); }
  std::string Server() const { return "localhost:" + std::to_string(Port()); }

 private:
  LoopbackListener listener_;
};

}  // namespace torv::downloads::testing
