#pragma once
// Builds objects from scene and template content inside one load batch: every field (references
// included) is bound before any Awake runs, and on any error nothing stays behind.
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/scene/content_library.h"

namespace vr {

struct LoadResult {
    std::vector<GameObject*> roots;   // top-level objects created (empty on failure)
    std::vector<std::string> errors;  // each names the file, object path and field

    bool ok() const { return errors.empty(); }
    explicit operator bool() const { return ok(); }
    // All errors, one a line.
    std::string message() const;
};

// Adds a scene's objects to the world (the caller clears the previous scene first).
LoadResult LoadSceneObjects(World& world, ContentLibrary& library, const ContentDoc& scene);

// Creates an instance of a template under `parent` (or as a root); its root is roots[0].
LoadResult InstantiateTemplate(World& world, ContentLibrary& library, const std::string& templateName,
                               Transform* parent = nullptr);

// Checks content without running it: builds and binds everything, then destroys it before any hook runs.
LoadResult CheckScene(World& world, ContentLibrary& library, const ContentDoc& scene);
LoadResult CheckTemplate(World& world, ContentLibrary& library, const std::string& templateName);

}  // namespace vr
