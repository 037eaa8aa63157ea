#pragma once
// The kinds shared by tools, items and quests. The numbers are stored in content, so they never move.
#include <array>
#include <string_view>

#include "platform/core/enum_names.h"

namespace vr::game {

// The kind of a tool. `none` is what a customer wears before any tool touched them.
enum class Features : int {
    Scanner = 0,
    Headphone = 1,
    BoxingGlove = 2,
    Facelock = 3,
    HorseMask = 4,
    DrunkMeter = 5,
    Helmet = 6,
    XrayScanner = 7,
    HaireMachine = 8,
    FeverChecker = 9,
    BaseBall = 10,
    Razor = 11,
    Knucle = 12,
    JetBag = 13,
    ApprovalStamp = 14,
    RejectionStamp = 15,
    BaseballBat = 16,
    none = 17,
};

// What a quest waits for.
enum class QuestObjectiveType : int {
    PickItem = 0,
    UseItem = 1,
    ApproveCustomer = 2,
    RejectCustomer = 3,
};

}  // namespace vr::game

namespace vr {

template <>
struct EnumNames<game::Features> {
    static constexpr std::array<std::string_view, 18> names{
        "Scanner", "Headphone",   "BoxingGlove",   "Facelock",       "HorseMask",   "DrunkMeter",
        "Helmet",  "XrayScanner", "HaireMachine",  "FeverChecker",   "BaseBall",    "Razor",
        "Knucle",  "JetBag",      "ApprovalStamp", "RejectionStamp", "BaseballBat", "none"};
};

template <>
struct EnumNames<game::QuestObjectiveType> {
    static constexpr std::array<std::string_view, 4> names{"PickItem", "UseItem", "ApproveCustomer",
                                                           "RejectCustomer"};
};

}  // namespace vr
