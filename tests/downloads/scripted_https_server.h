#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/downloads/loopback.h"
#include "tests/downloads/test_ca.h"

namespace torv::downloads::testing {

// An HTTPS server on 127.0.0.1 that answers every request with the exact
// bytes its script returns for the request's head, then closes the
// connection. For heads that nginx would never send. With 'byteInterval'
// it sends the head at once and then the body one byte at a time, pausing
// that long after each.
class ScriptedHttpsServer {
 public:
  // An answer that ends with one of these goes on after its other bytes
  // with 'x' bytes until the client hangs up: at full speed, or one byte
  // every 100 ms.
  static constexpr std::string_view kEndless = "\x01endless\x01";
  static constexpr std::string_view kTrickledEndless = "\x01trickled endless\x01";

  using Script = std::function<std::string(const std::string& requestHead)>;
  ScriptedHttpsServer(const TestCa& ca, Script script,
                      std::chrono::milliseconds byteInterval = std::chrono::milliseconds(0));
  ~ScriptedHttpsServer();
  ScriptedHttpsServer(const ScriptedHttpsServer&) = delete;
  ScriptedHttpsServer& operator=(const ScriptedHttpsServer&) = delete;

  std::string Server() const { return "localhost:" + std::to_string(listener_.Port()); }
  // The heads of the requests answered so far.
  std::vector<std::string> Requests() const;

 private:
  void Serve(void* context);
  void Answer(void* context, int connection);
  void Send(void* ssl, const std::string& answer) const;

  Script script_;
  std::chrono::milliseconds byteInterval_;
  LoopbackListener listener_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
  std::vector<std::thread> connections_;  // joined when the server stops
};

}  // namespace torv::downloads::testing
