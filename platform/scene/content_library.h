#pragma once
// Finds and parses content files: templates (cached) and scenes, from disk or from in-memory text.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vr {

// VR_CONTENT_DIR if set, else the source tree's content/ folder.
std::string ContentRoot();

struct ContentDoc {
    std::string file;  // as shown in errors: "scenes/MainMenu.json"
    nlohmann::json json;
};

class ContentLibrary {
public:
    explicit ContentLibrary(std::string root = ContentRoot());

    const std::string& root() const { return root_; }

    // In-memory files (tests); they shadow files on disk with the same name.
    void AddTemplate(const std::string& name, std::string text, std::string file = "");
    void AddScene(const std::string& name, std::string text, std::string file = "");

    // Template by name (templates/<name>.json); nullptr with `error` set if missing or malformed.
    const ContentDoc* Template(const std::string& name, std::string& error);
    // Scene by name (scenes/<name>.json), parsed afresh.
    std::optional<ContentDoc> Scene(const std::string& name, std::string& error);
    // A scene fragment (scenes/<relative>, e.g. "gameplay/customers.json"): {"objects": [...]}.
    // In-memory fragments (tests) are added with AddScene under their relative path.
    std::optional<ContentDoc> Fragment(const std::string& relative, std::string& error);

    // Build index -> scene name, from scenes/scenes.json unless set here.
    void SetBuildOrder(std::vector<std::string> names);
    std::optional<std::vector<std::string>> BuildOrder(std::string& error);

    // Every name on disk or in memory.
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> SceneNames() const;

    // Parses text; on failure `error` says "<file>: malformed JSON at line L, column C: ...".
    static bool Parse(const std::string& text, const std::string& file, nlohmann::json& out,
                      std::string& error);

private:
    struct Source {
        std::string text;
        std::string file;
    };
    struct CachedTemplate {
        std::optional<ContentDoc> doc;
        std::string error;
    };
    bool ReadFile(const std::string& relative, std::string& text) const;
    std::vector<std::string> NamesOnDisk(const std::string& folder) const;

    std::string root_;
    std::map<std::string, Source> templateSources_;
    std::map<std::string, Source> sceneSources_;
    std::map<std::string, CachedTemplate> templates_;
    std::optional<std::vector<std::string>> buildOrder_;
};

}  // namespace vr
