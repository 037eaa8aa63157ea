/*
 * Wraps draw calls in sample-count queries and adds the results to running totals per program.
 * Draw opens a query and notes its program, DrawDone closes it, and EndFrame reads the results and
 * empties the list for the next frame. Query objects are reused, so the pool grows only to the
 * largest number of draws in one frame.
 */
#include "app/window/ui_gl_stats.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace vr::app {

UiGlStats::~UiGlStats() {
    if (print_ && frames_ > 0) {
        const double screen = viewport_[2] > 0 && viewport_[3] > 0 ? double(viewport_[2]) * viewport_[3] : 1;
        const double n = double(frames_);
        uint64_t samples = 0, triangles = 0, draws = 0;
        for (const Totals& t : totals_) {
            samples += t.samples;
            triangles += t.triangles;
            draws += t.draws;
        }
        std::fprintf(
            stderr,
            "ui_stats frames=%llu samples=%.0f screens=%.3f triangles=%.0f draws=%.1f switches=%.1f\n",
            static_cast<unsigned long long>(frames_), samples / n, samples / n / screen, triangles / n,
            draws / n, switches_ / n);
        for (int p = 0; p < kPrograms; ++p)
            std::fprintf(stderr, "ui_stats %s samples=%.0f screens=%.3f triangles=%.0f draws=%.1f\n",
                         kNames[p], totals_[p].samples / n, totals_[p].samples / n / screen,
                         totals_[p].triangles / n, totals_[p].draws / n);
    }
    if (!queries_.empty()) glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

void UiGlStats::Draw(int program, unsigned indices) {
    // The size of pending_ is also the index of the next free query, so one is created only when
    // this frame has used them all.
    if (pending_.size() == queries_.size()) {
        unsigned q = 0;
        glGenQueries(1, &q);
        queries_.push_back(q);
    }
    glBeginQuery(GL_SAMPLES_PASSED, queries_[pending_.size()]);
    pending_.push_back(program);
    totals_[program].triangles += indices / 3;
    ++totals_[program].draws;
}

void UiGlStats::DrawDone() {
    glEndQuery(GL_SAMPLES_PASSED);
}

void UiGlStats::EndFrame() {
    for (size_t i = 0; i < pending_.size(); ++i) {
        GLuint64 samples = 0;
        // Blocks until the result is ready; entry i of pending_ names the program that query i
        // measured.
        glGetQueryObjectui64v(queries_[i], GL_QUERY_RESULT, &samples);
        totals_[pending_[i]].samples += samples;
    }
    pending_.clear();
    glGetIntegerv(GL_VIEWPORT, viewport_);
    ++frames_;
}

}  // namespace vr::app
