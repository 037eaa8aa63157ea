// Any text the preference reader accepts must survive a write and a second read unchanged;
// any text it rejects must be rejected with a reason, never a throw. The same bytes also make a
// store of arbitrary keys (invalid UTF-8 included), whose written text must read back as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace {

void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "prefs round trip: %s\n--- written ---\n%s\n", what, text.c_str());
    __builtin_trap();
}

// Write, read back, write again: both reads and both writes must agree.
void CheckWriteRead(const std::map<std::string, int32_t>& values) {
    const std::string written = vr::PrefsStore::Serialize(values);
    std::map<std::string, int32_t> back;
    std::string error;
    if (!vr::PrefsStore::Parse(written, back, error))
        Fail(("own output rejected: " + error).c_str(), written);
    if (back != values) Fail("values changed", written);
    if (vr::PrefsStore::Serialize(back) != written) Fail("second write differs", written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vr::Log::SetPrintLevel(vr::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int32_t> parsed;
    std::string error;
    if (vr::PrefsStore::Parse(text, parsed, error))
        CheckWriteRead(parsed);
    else if (error.empty())
        Fail("rejected without a reason", text);

    FuzzedDataProvider bytes(data, size);
    std::map<std::string, int32_t> made;
    while (bytes.remaining_bytes() > 0) {
        std::string key = bytes.ConsumeRandomLengthString(64);
        made[key] = bytes.ConsumeIntegral<int32_t>();
    }
    CheckWriteRead(made);
    vr::Log::Clear();
    return 0;
}
