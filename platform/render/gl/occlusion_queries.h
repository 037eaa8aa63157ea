#pragma once
// Occlusion queries behind OcclusionVisibility: leaves the large shapes found hidden out of the
// frame's batches, and tests the bounds due this frame (colour and depth writes off) against the
// depth the world left, one query each, read back in a later frame so nothing waits on the GPU.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/occlusion_visibility.h"
#include "platform/render/render_scene.h"

namespace vr {

class OcclusionQueries {
public:
    // Shapes whose bounding sphere is smaller on screen than this share of its height (radius) are
    // just drawn: testing them would cost about what it saves (64 pixels at 720).
    static constexpr float kTestShare = 0.09f;
    // Bounds reaching closer to the eye than this (metres) are not tested: the near plane would
    // cut their front away.
    static constexpr float kNearMargin = 0.3f;

    OcclusionQueries() = default;
    ~OcclusionQueries() { Release(); }
    OcclusionQueries(const OcclusionQueries&) = delete;
    OcclusionQueries& operator=(const OcclusionQueries&) = delete;

    bool Init(std::string& error);
    void Release();

    // Reads the answers that have come in; call once a frame before Visible.
    void Collect();
    // `batches` without the large shapes found hidden (`batches` itself when none is), and notes
    // which bounds are due for a test. `heightsPerUnit`: screen heights per metre at one metre away.
    // Shapes with a hull in `outlines` are always drawn: the hull shows through where they are missing.
    const std::vector<MeshBatch>& Visible(const std::vector<MeshBatch>& batches,
                                          const std::vector<MeshBatch>& outlines, const Mat4& viewProj,
                                          float heightsPerUnit);
    // Tests the bounds due this frame against the depth drawn so far: call after the world and
    // before anything that does not write depth. Returns the draw calls made.
    int TestBounds();

    // Off, nothing is tested or left out (for measuring what the tests save).
    void SetEnabled(bool on) { enabled_ = on; }

    size_t leftOut() const { return leftOutIds_.size(); }
    // The shapes (InstanceData::source) left out of the last frame.
    const std::vector<const void*>& leftOutIds() const { return leftOutIds_; }

private:
    struct Test {
        const void* id = nullptr;
        Mat4 model{1};
        Mat4 viewProj{1};
        GLuint query = 0;
    };
    OcclusionVisibility visibility_;
    std::vector<Test> due_, inFlight_;
    std::vector<GLuint> freeQueries_;
    std::vector<MeshBatch> kept_;
    std::vector<const void*> leftOutIds_, outlined_;
    Mat4 viewProj_{1};
    GLuint program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
    GLint mvp_ = -1;
    GLsizei indexCount_ = 0;
    bool enabled_ = true;
    int64_t frames_ = 0;
};

}  // namespace vr
