#pragma once
// The clips a world can play, by name: synthesised from recipes (built on first use) or added
// directly (tests, WAV files).
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_disk_cache.h"
#include "platform/audio/sound_recipe.h"

namespace vr {

class AudioClips {
public:
    // Reads every recipe of a sounds file ({ "clipName": recipe, ... }). Recipes that parse are
    // kept even when others fail; each problem goes to `errors`, prefixed with `file`.
    bool AddRecipes(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);
    bool LoadRecipes(const std::string& path, std::vector<std::string>& errors);

    void Add(AudioClip clip);
    // A WAV file converted to mono 16-bit at 44.1 kHz.
    bool LoadWav(const std::string& name, const std::string& path, std::string& error);

    // The clip, built now if it is still a recipe; nullptr (and one logged error) if there is
    // none or its recipe renders nothing.
    std::shared_ptr<const AudioClip> Get(const std::string& name);
    // Builds a recipe now; false with `error` if it cannot be built.
    bool Build(const std::string& name, std::string& error);

    bool Has(const std::string& name) const { return clips_.count(name) || recipes_.count(name); }

    // Off: recipes give clips of the right length without rendering their samples, for a run that
    // plays no sound (headless) and would spend most of a second synthesising what nobody hears.
    // Clips already built keep their samples. A recipe's own faults then go unreported.
    void KeepSamples(bool keep) { keepSamples_ = keep; }

    // Starts rendering the long recipes of a sounds file (at least `minSeconds`) on a worker
    // thread, into the cache every AudioClips of the process shares; a Get or Build of one still
    // being rendered waits for it. Call it first thing at start-up so a music loop is ready by
    // the time a scene asks for it instead of holding up the first frame. With `loopsOnly`, just
    // the loops (the music and ambience a scene starts as it loads): the one-shots can wait for a
    // second call once the first frame is up, rather than compete with it for the cores. Returns
    // how many recipes it started on (0 if the file cannot be read); ones already built or under
    // way are skipped.
    static int PrebuildInBackground(const std::string& soundsFile, float minSeconds = 2,
                                    bool loopsOnly = false);
    std::vector<std::string> Names() const;

    // Where every library of the process keeps the samples of its long recipes between runs
    // (off until set; tests leave it off). Set it before the first clip is built.
    static void UseDiskCache(ClipDiskCache cache);
    // What a built clip is known by, in the process and on disk: its name and recipe text.
    static std::string RecipeKey(const std::string& name, const nlohmann::json& recipe);
    // Recipes at least this long are read back from the disk cache rather than rendered: a short
    // one renders faster than a file opens.
    static constexpr float kDiskCacheMinSeconds = 1.0f;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::map<std::string, SoundRecipe> recipes_;
    std::map<std::string, std::string> recipeKeys_;  // recipe text, to share built clips
    std::map<std::string, std::string> failed_;
    bool keepSamples_ = true;
};

}  // namespace vr
