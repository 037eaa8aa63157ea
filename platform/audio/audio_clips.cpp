/*
 * Turns clip names into shared, read-only clips. Recipes are parsed up front and kept as text keys
 * plus settings; the first Get or Build of a name looks in the process-wide cache, then for longer
 * recipes on disk, and renders only if both miss. A background worker can fill the same
 * process-wide cache early, and Build waits for a key the worker has pending. One mutex guards the
 * state shared between libraries and is released while rendering, whereas each library's own maps
 * have no lock.
 */
#include "platform/audio/audio_clips.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/core/log.h"

namespace vr {

namespace {
// Built recipes are shared by every library in the process: rendering is deterministic, and
// tests make many worlds that all want the same few clips.
std::mutex gCacheMutex;
// Signalled after each key leaves Pending(), whether its render succeeded or failed.
std::condition_variable gCacheReady;
std::map<std::string, std::shared_ptr<const AudioClip>>& BuiltCache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    return cache;
}
// Recipe keys a worker is rendering right now (guarded by gCacheMutex).
std::set<std::string>& Pending() {
    static std::set<std::string> pending;
    return pending;
}

// Workers are joined when the process ends, before the cache they fill goes away (statics die
// in reverse order, and this one is made after the cache).
struct Workers {
    std::vector<std::thread> threads;
    ~Workers() {
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
};
// The two calls look idle but fix the order of construction: both statics must exist before
// `workers`, so that its destructor joins the threads while they are still alive.
Workers& BackgroundWorkers() {
    BuiltCache();
    Pending();
    static Workers workers;
    return workers;
}

// Guarded by gCacheMutex.
ClipDiskCache& DiskCache() {
    static ClipDiskCache cache;
    return cache;
}

// The clip of a recipe: its samples from the disk cache when a run before rendered them, else
// rendered now (and kept there for the next run).
bool Render(const std::string& key, const SoundRecipe& recipe, AudioClip& clip, std::string& error) {
    if (recipe.duration < AudioClips::kDiskCacheMinSeconds) return BuildSound(recipe, clip, error);
    // Copies the cache settings under the lock so that file access and rendering run without it.
    // The mutex is not recursive, so callers must not hold it when they call Render.
    const ClipDiskCache disk = [] {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        return DiskCache();
    }();
    if (disk.Load(key, clip)) {
        // The name and group come from the recipe, whatever the load left in the clip.
        clip.name = recipe.name;
        clip.group = recipe.group;
        return true;
    }
    if (!BuildSound(recipe, clip, error)) return false;
    disk.Store(key, clip);
    return true;
}
}  // namespace

// The name is part of the key because a built clip carries its name, so equal recipes under two
// names must not share one. Changing any recipe value changes the text, and so stops older samples
// from matching.
std::string AudioClips::RecipeKey(const std::string& name, const nlohmann::json& recipe) {
    return name + "\n" + recipe.dump();
}

void AudioClips::UseDiskCache(ClipDiskCache cache) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    DiskCache() = std::move(cache);
}

// Selects the work under the lock, then hands the whole list to one new thread. A file that is
// missing, malformed or not an object gives 0, and with minSeconds 2 a recipe of 1.5 seconds is
// passed over.
int AudioClips::PrebuildInBackground(const std::string& soundsFile, float minSeconds, bool loopsOnly) {
    std::ifstream in(soundsFile);
    if (!in) return 0;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) return 0;
    std::vector<std::pair<std::string, SoundRecipe>> work;
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            std::vector<std::string> problems;  // reported by the library that loads the file
            SoundRecipe recipe;
            if (!ParseSoundRecipe(it.key(), it.value(), recipe, problems) || recipe.duration < minSeconds ||
                (loopsOnly && !recipe.loop))
                continue;
            std::string key = RecipeKey(it.key(), it.value());
            // The insert both tests and claims the key: it fails if another call has the key
            // pending, so no two workers take the same recipe at once.
            if (BuiltCache().count(key) || !Pending().insert(key).second) continue;
            work.emplace_back(std::move(key), std::move(recipe));
        }
    }
    if (work.empty()) return 0;
    const int count = static_cast<int>(work.size());
    Workers& workers = BackgroundWorkers();
    // Guards the thread list against another caller adding to it. The new thread may already be
    // rendering, but it cannot publish a clip until this lock is released.
    std::lock_guard<std::mutex> lock(gCacheMutex);
    workers.threads.emplace_back([work = std::move(work)]() {
        for (const auto& [key, recipe] : work) {
            AudioClip clip;
            std::string error;
            // A recipe that fails is left to the library that asks for it, which says why.
            bool ok = Render(key, recipe, clip, error);
            std::lock_guard<std::mutex> built(gCacheMutex);
            if (ok) BuiltCache()[key] = std::make_shared<const AudioClip>(std::move(clip));
            // Erased on failure too, otherwise a Build waiting for this key would never wake.
            // Doing it per recipe lets that Build go on without waiting for the rest of the list.
            Pending().erase(key);
            gCacheReady.notify_all();
        }
    });
    return count;
}

// A recipe that fails to parse leaves any earlier one of the same name in place, and makes the
// result false even though the others are stored.
bool AudioClips::AddRecipes(const nlohmann::json& doc, const std::string& file,
                            std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back(file + ": expected an object of clip recipes by name");
        return false;
    }
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::vector<std::string> problems;
        SoundRecipe recipe;
        if (!ParseSoundRecipe(it.key(), it.value(), recipe, problems)) {
            ok = false;
            for (auto& p : problems) errors.push_back(file + ": " + p);
            continue;
        }
        recipeKeys_[it.key()] = RecipeKey(it.key(), it.value());
        recipes_[it.key()] = std::move(recipe);
        // Forgetting the built clip and any remembered failure makes the next Get build from the
        // new recipe. Whoever still holds the old clip's pointer keeps that clip.
        clips_.erase(it.key());
        failed_.erase(it.key());
    }
    return ok;
}

bool AudioClips::LoadRecipes(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(path + ": malformed JSON");
        return false;
    }
    return AddRecipes(doc, path, errors);
}

void AudioClips::Add(AudioClip clip) {
    // Copied before the clip is moved from, since the name is still needed as the map key.
    std::string name = clip.name;
    recipes_.erase(name);
    failed_.erase(name);
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

bool AudioClips::LoadWav(const std::string& name, const std::string& path, std::string& error) {
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &data, &length)) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 1,
                          synth::kSampleRate) < 0) {
        error = path + ": " + SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place and the data may grow on the way, for instance doubling from 8-bit to
    // 16-bit, so the buffer is len_mult times the input length.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::copy(data, data + length, work.begin());
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    // len_cvt holds the size after a conversion; without one the loaded length stands. The
    // division below drops an odd trailing byte.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    AudioClip clip;
    clip.name = name;
    clip.pcm.resize(bytes / sizeof(int16_t));
    std::memcpy(clip.pcm.data(), work.data(), clip.pcm.size() * sizeof(int16_t));
    Add(std::move(clip));
    return true;
}

// Tries the cheap answers first: a clip already here, then a remembered failure, then the recipe.
// An unknown name sets `error` but is not remembered here; Get does that.
bool AudioClips::Build(const std::string& name, std::string& error) {
    if (clips_.count(name)) return true;
    if (auto f = failed_.find(name); f != failed_.end()) {
        error = f->second;
        return false;
    }
    auto r = recipes_.find(name);
    if (r == recipes_.end()) {
        error = "no clip named \"" + name + "\"";
        return false;
    }
    if (!keepSamples_) {
        // Kept out of the process's cache, where another library would take it for the real clip.
        AudioClip clip;
        clip.name = name;
        clip.group = r->second.group;
        // With no samples stored, length() falls back to this count, so the clip still lasts as
        // long as its recipe says.
        clip.frames = synth::SamplesFor(r->second.duration);
        clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
        return true;
    }
    // AddRecipes fills both maps together, so a name found in recipes_ has its key here.
    const std::string& key = recipeKeys_[name];
    {
        std::unique_lock<std::mutex> lock(gCacheMutex);
        // Waits for this key alone and gives up the lock meanwhile. If the worker failed, the key
        // is in neither place afterwards, and the render below runs again to obtain the error.
        gCacheReady.wait(lock, [&] { return Pending().count(key) == 0; });
        if (auto c = BuiltCache().find(key); c != BuiltCache().end()) {
            clips_[name] = c->second;
            return true;
        }
    }
    AudioClip clip;
    if (!Render(key, r->second, clip, error)) {
        failed_[name] = error;
        return false;
    }
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        BuiltCache()[key] = shared;
    }
    clips_[name] = std::move(shared);
    return true;
}

std::shared_ptr<const AudioClip> AudioClips::Get(const std::string& name) {
    if (auto c = clips_.find(name); c != clips_.end()) return c->second;
    // Read before Build, which records a render failure itself; checked afterwards, the first
    // failure would look old and go unlogged.
    const bool knownFailure = failed_.count(name) > 0;
    std::string error;
    if (!Build(name, error)) {
        if (!knownFailure) {
            Log::Error("Audio: {0}", error);
            failed_[name] = error;  // say it once, not on every play
        }
        return nullptr;
    }
    return clips_[name];
}

std::vector<std::string> AudioClips::Names() const {
    std::vector<std::string> out;
    for (auto& [n, c] : clips_) out.push_back(n);
    // A built recipe is in both maps, so it is skipped here to list its name once. The two sorted
    // runs still need sorting together.
    for (auto& [n, r] : recipes_)
        if (!clips_.count(n)) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace vr
