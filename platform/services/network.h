#pragma once
// Whether the internet looks reachable. Tests and the headless world set it by hand.
#include <optional>

namespace vr {

class Network {
public:
    static bool IsReachable();
    // Forces the answer (nullopt goes back to asking the system).
    static void SetOverride(std::optional<bool> reachable);

    // The system's answer: a default route on a non-loopback interface.
    static bool SystemHasDefaultRoute();
};

}  // namespace vr
