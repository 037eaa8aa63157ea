/*
 * Answers whether the network looks reachable: a forced value wins, otherwise the kernel's routing
 * table is read afresh on each call.
 */
#include "platform/services/network.h"

#include <fstream>
#include <sstream>
#include <string>

namespace vr {

namespace {
std::optional<bool> g_override;
}

void Network::SetOverride(std::optional<bool> reachable) {
    g_override = reachable;
}

bool Network::IsReachable() {
    if (g_override) return *g_override;
    return SystemHasDefaultRoute();
}

bool Network::SystemHasDefaultRoute() {
    // Looks, without sending anything, for a route to 0.0.0.0 on a real interface.
    std::ifstream in("/proc/net/route");
    // Where the table cannot be opened, the answer is "no route".
    if (!in) return false;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string iface, dest;
        if (!(ls >> iface >> dest)) continue;
        // Destinations are printed in hex, eight digits for the four address bytes.
        if (dest == "00000000" && iface != "lo") return true;
    }
    return false;
}

}  // namespace vr
