// Each input is a script. What the parser accepts must be in time order with finite numbers, and
// must play into the input router without harm, the way a scripted run feeds it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/input_script.h"
#include "app/script_player.h"
#include "platform/core/log.h"
#include "platform/input/input_router.h"
#include "platform/input/input_state.h"

namespace {

void Fail(const vr::app::ScriptCommand& c, const char* what) {
    std::fprintf(stderr, "accepted script command on line %d: %s\n", c.line, what);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vr::Log::SetPrintLevel(vr::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vr::app::ScriptParse parse = vr::app::ParseScript(text, "fuzz.txt");
    if (!parse.ok()) {
        if (!parse.commands.empty()) __builtin_trap();  // a bad script runs not at all
        return 0;
    }
    using K = vr::app::ScriptCommand::Kind;
    double last = 0;
    int lastLine = 0;
    for (const vr::app::ScriptCommand& c : parse.commands) {
        if (!std::isfinite(c.time) || c.time < last) Fail(c, "time out of order");
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) Fail(c, "position not finite");
        if (c.line <= lastLine) Fail(c, "line numbers out of order");
        const bool isKey = c.kind == K::KeyDown || c.kind == K::KeyUp || c.kind == K::KeyPress;
        if (isKey && vr::InputState::KeyFromName(c.key) == vr::kNoKey) Fail(c, "unknown key");
        if (c.kind == K::Tap && (c.x < 0 || c.x > 1 || c.y < 0 || c.y > 1)) Fail(c, "tap outside the window");
        last = c.time;
        lastLine = c.line;
    }
    vr::InputState state;
    vr::InputRouter router(state, nullptr);
    vr::app::ScriptPlayer player(parse.commands);
    player.clickTaker = [](vr::Vec2) { return false; };
    // Halfway first, so commands are also applied in more than one batch.
    player.Apply(last / 2, router, vr::Vec2{1280, 720});
    player.Apply(last, router, vr::Vec2{1280, 720});
    if (!player.finished()) __builtin_trap();
    vr::Log::Clear();
    return 0;
}
