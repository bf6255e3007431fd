// The stores the game is distributed through; the analytics service is told the first one's name.
#pragma once

#include <optional>
#include <string>

namespace lantern {

enum class Channel {
    Emberstore = 0,
    Tidemart = 1,
};

// "Emberstore" or "Tidemart".
inline const char* ChannelName(Channel channel) {
    return channel == Channel::Tidemart ? "Tidemart" : "Emberstore";
}
// The channel of that name; none for any other text.
inline std::optional<Channel> ChannelFromName(const std::string& name) {
    for (Channel c : {Channel::Emberstore, Channel::Tidemart})
        if (name == ChannelName(c)) return c;
    return std::nullopt;
}

}  // namespace lantern
