#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace torv::downloads::testing {

// True when something accepts connections on 127.0.0.1:'port'.
bool AcceptsOnLoopback(int port);

// A server program that a test starts and ends, by its PID, with the object.
class ServerProcess {
 public:
  // Starts 'argv' (argv[0] looked up on PATH) and waits until it accepts on
  // 127.0.0.1:'port'. A server that ends first throws, with 'whyEnded()' in
  // the message.
  ServerProcess(const std::vector<std::string>& argv, int port, const std::function<std::string()>& whyEnded);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

 private:
  pid_t pid_ = 0;
};

}  // namespace torv::downloads::testing
