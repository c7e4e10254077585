#pragma once

#include <sys/types.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace torv::downloads::testing {

// True when something accepts connections on 'address':'port'.
bool AcceptsOnLoopback(const std::string& address, int port);

// A server program ended before it listened (a port taken, a tool missing).
class ServerEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A server program that a test starts and ends, by its PID, with the object.
class ServerProcess {
 public:
  // Starts 'argv' (argv[0] looked up on PATH) and waits until it accepts on
  // 'address':'port'. A server that ends first throws ServerEnded, with
  // 'whyEnded()' in the message.
  ServerProcess(const std::vector<std::string>& argv, const std::string& address, int port,
                const std::function<std::string()>& whyEnded);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

 private:
  pid_t pid_ = 0;
};

}  // namespace torv::downloads::testing
