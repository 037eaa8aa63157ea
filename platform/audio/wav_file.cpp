/*
 * Writes a 44-byte header and then the clip's samples, with each number going through Put.
 */
#include "platform/audio/wav_file.h"

#include <cstdint>
#include <fstream>

namespace vr {

namespace {
// Sends the low bytes of v, least significant first, whatever the host's byte order: 0x1234 in 2
// bytes goes out as 34 12.
void Put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(clip.pcm.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field, so 100 samples give 36 + 200 = 236.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);  // chunk size
    Put(out, 1, 2);   // PCM
    Put(out, 1, 2);   // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);  // bytes per second
    Put(out, 2, 2);         // block align
    Put(out, 16, 2);        // bits
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (int16_t v : clip.pcm) Put(out, static_cast<uint16_t>(v), 2);
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace vr
