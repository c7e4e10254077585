#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tests/downloads/scripted_https_server.h"

namespace torv::downloads::testing {

// A server that answers from the files nginx serves (Servers()), except
// 'endlessUri', whose body goes on with 'tail' (ScriptedHttpsServer::kEndless
// or kTrickledEndless); an empty 'endlessUri' makes it an honest server.
std::unique_ptr<ScriptedHttpsServer> SiteWithEndless(const std::string& endlessUri, std::string_view tail);

}  // namespace torv::downloads::testing
