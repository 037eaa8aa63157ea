/*
 * Flattens a frame's draw data into bytes and compares them with the bytes kept from the call
 * before. The two buffers trade places after each full comparison, so their memory is reused.
 */
#include "app/window/ui_frame_memory.h"

#include <imgui.h>

#include <cstring>

namespace vr::app {

namespace {
template <typename T>
void Append(std::vector<uint8_t>& out, const T* data, size_t count) {
    const size_t at = out.size(), bytes = count * sizeof(T);
    if (bytes == 0) return;
    out.resize(at + bytes);
    std::memcpy(out.data() + at, data, bytes);
}
}  // namespace

bool UiFrameMemory::SameAsLast(const ImDrawData* data) {
    scratch_.clear();
    if (data) {
        const float frame[4] = {data->DisplayPos.x, data->DisplayPos.y, data->DisplaySize.x,
                                data->DisplaySize.y};
        Append(scratch_, frame, 4);
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            // The sizes go in ahead of the contents, so the same bytes divided differently between
            // buffers cannot match.
            const int sizes[3] = {list->VtxBuffer.Size, list->IdxBuffer.Size, list->CmdBuffer.Size};
            Append(scratch_, sizes, 3);
            Append(scratch_, list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size));
            Append(scratch_, list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size));
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                // A callback draws something of its own: never the same.
                if (cmd.UserCallback) {
                    // With nothing remembered, the next frame counts as changed too.
                    bytes_.clear();
                    return false;
                }
                const float clip[4] = {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w};
                // Textures are compared by handle, so new pixels under an old handle go unnoticed.
                const uint64_t ids[4] = {reinterpret_cast<uint64_t>(cmd.TextureId), cmd.VtxOffset,
                                         cmd.IdxOffset, cmd.ElemCount};
                Append(scratch_, clip, 4);
                Append(scratch_, ids, 4);
            }
        }
    }
    // Empty memory never matches: the first call, one after Forget, and a second null frame in a
    // row all give false.
    const bool same = !bytes_.empty() && bytes_.size() == scratch_.size() &&
                      std::memcmp(bytes_.data(), scratch_.data(), bytes_.size()) == 0;
    bytes_.swap(scratch_);
    return same;
}

}  // namespace vr::app
