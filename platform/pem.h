#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torv::platform {

// The DER bytes of every "-----BEGIN <label>-----" block of 'text', in order.
// Text outside the blocks is ignored, as the openssl tool ignores it. Empty
// when a block of that label is cut off or its base64 is damaged: a text that
// is partly unreadable is not trusted for the rest.
std::vector<std::string> PemBlocks(std::string_view text, std::string_view label);

// The one block of 'label' in 'text'; none when there is no such block or
// more than one.
std::optional<std::string> SinglePemBlock(std::string_view text, std::string_view label);

}  // namespace torv::platform
