// The picture-skin shop on the real menu scene, and the patch the gameplay scene shows for the
// selected skin. Each run keeps its preferences in a directory of its own, so a "restart" is a new
// world on the same directory and a flush can be checked on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/skin_manager.h"
#include "game/menus/skin_print.h"
#include "game/state/static_player_prefs.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "tests/game/state/gameplay_scene.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr::game {
namespace {

constexpr const char* kBuy = "SkinShop/Card/BuyButton";
constexpr const char* kSelect = "SkinShop/Card/SelectButton";
constexpr const char* kLeft = "SkinShop/LeftButton";
constexpr const char* kRight = "SkinShop/RightButton";
constexpr const char* kBack = "SkinShop/BackButton";

// Launch may run several times in one test: each call builds a new world on the same directory, so
// only what was stored there carries over. Checks can look at the live shop, at the current
// preferences, or at the file through OnDisk.
class SkinShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        Network::SetOverride(true);
    }
    void TearDown() override {
        // The world goes first, so the scene is torn down while the forced network answer still
        // holds.
        world.reset();
        Network::SetOverride(std::nullopt);
    }

    // Starts the game on the menu scene with the data directory as it is; `seed` writes keys first
    // (as an earlier run would have) without flushing them.
    void Launch(const std::function<void()>& seed = {}) {
        // Assigning a new world directly would build it while the old one was still alive, with
        // both on one directory and one set of static instances.
        world.reset();
        world = std::make_unique<GameWorld>(WorldOptions{1, dir.path().string()});
        Log::Clear();
        // Seeding comes after the world has opened its directory and before the scene loads, so
        // the shop reads the seeded keys as it starts.
        if (seed) seed();
        Load("MainMenu");
    }
    void Load(const std::string& scene) {
        LoadResult loaded = SceneManager::Of(*world)->LoadSceneNow(scene);
        // A failed ASSERT leaves only this helper: the step is skipped, but the calling test
        // carries on unless it checks for itself.
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        world->Step();
    }
    void OpenShop() {
        ASSERT_TRUE(MainMenuController::instance);
        MainMenuController::instance->OpenSkinShop();
        world->Step();
        ASSERT_TRUE(world->Find("SkinShop")) << "the shop did not open";
    }
    // Presses a shop button as the player would: only a visible, interactable one reacts.
    bool Press(const char* path) {
        GameObject* go = world->Find(path);
        // A hidden button is not found and gives false. A path that is found must name an object
        // with a Button, because the component is used without a check.
        return go && go->GetComponent<Button>()->Press();
    }
    // Relies on Find passing over inactive objects: a switched-off button is still in the scene
    // but comes back null here.
    bool Visible(const char* path) const { return world->Find(path) != nullptr; }

    SkinManager& shop() const { return *SkinManager::instance; }
    // The index is a position in the catalogue, not a skin id; at() throws when it is out of
    // range.
    const SkinData& skin(int i) const { return *shop().skins.at(i); }
    int count() const { return static_cast<int>(shop().skins.size()); }
    std::string Shown() const { return shop().skinDisplay->sprite; }
    std::string Price() const { return shop().priceText->text; }

    // What the last flush left on disk.
    std::map<std::string, int32_t> OnDisk() const {
        // Reads the file into a separate store, so a value that was set but never flushed does not
        // show up. This is how the tests tell "stored" from "saved".
        PrefsStore disk;
        disk.LoadFromDir(dir.path());
        return disk.Values();
    }
    static bool Logged(const std::string& part, LogLevel level) {
        for (const LogRecord& r : Log::Records())
            if (r.level == level && r.text.find(part) != std::string::npos) return true;
        return false;
    }
    static int Get(const std::map<std::string, int32_t>& values, const std::string& key) {
        // A missing key reads as -1 so that it differs from a stored 0, which is the balance left
        // after paying the exact price.
        auto it = values.find(key);
        return it == values.end() ? -1 : it->second;
    }

    vr::testing::TempDir dir;
    std::unique_ptr<GameWorld> world;
};

TEST_F(SkinShopTest, TheCatalogueIsLaidOutForAShopThatStartsClosed) {
    Launch();
    EXPECT_FALSE(Visible("SkinShop")) << "the shop must wait for the menu's button";
    ASSERT_TRUE(SkinManager::instance);
    ASSERT_GE(count(), 8);
    std::set<int> ids;
    for (int i = 0; i < count(); ++i) {
        SCOPED_TRACE(skin(i).skinName);
        // insert reports false in second when the id is already in the set, so a repeated id fails
        // at the entry that repeats it.
        EXPECT_TRUE(ids.insert(skin(i).skinID).second) << "ids are shared only on purpose";
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(skin(i).skinSprite.rfind("skin_", 0), 0u);
        // Reachable in a few evenings at 5 coins an approval and 100 a day.
        EXPECT_GE(skin(i).price, 50);
        // At the upper limit of 600, approvals alone take 120 of them; one daily reward brings
        // that down to 100.
        EXPECT_LE(skin(i).price, 600);
    }
}

TEST_F(SkinShopTest, AFreshInstallShowsTheFirstSkinWithItsPriceAndTheBuyButton) {
    Launch();
    OpenShop();
    EXPECT_EQ(shop().CurrentSkinIndex(), 0);
    EXPECT_EQ(Shown(), skin(0).skinSprite);
    EXPECT_EQ(Price(), std::to_string(skin(0).price));
    EXPECT_TRUE(Visible(kBuy));
    EXPECT_FALSE(Visible(kSelect));
    EXPECT_FALSE(Visible("SkinShop/Card/Frame/SelectedMark"));
    EXPECT_EQ(shop().coinText->text, "0");
    for (int i = 0; i < count(); ++i) EXPECT_FALSE(skin(i).isOwned) << skin(i).skinName;
    EXPECT_FALSE(PlayerPrefs::HasKey(SkinManager::SelectedSkinKey)) << "opening the shop stores nothing";
}

// The daily reward pays on the main panel after the scene started: the shop opened next shows it.
TEST_F(SkinShopTest, TheShopShowsTheBalanceOfWhenItOpens) {
    Launch();
    MainMenuController::instance->ClaimDailyReward();
    OpenShop();
    // The first check ties the label to the stored balance, the second pins the amount of the
    // reward. Either alone would miss an error that changed both values together or only the
    // label.
    EXPECT_EQ(shop().coinText->text, std::to_string(StaticPlayerPrefs::PlayerCurrency()));
    EXPECT_EQ(shop().coinText->text, "100");
}

TEST_F(SkinShopTest, ABuyComparesTheBalanceWithThePrice) {
    struct Case {
        const char* name;
        int coinsOverPrice;
        bool bought;
    };
    // For a price of 100 the balances would be 99, 100 and 107: the first is refused, the second
    // leaves 0 and the third leaves 7. The middle row is the one that tells "at least" from "more
    // than".
    const Case cases[] = {
        {"one coin short", -1, false},
        {"exactly the price", 0, true},
        {"more than enough", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the skin bought in the previous case would already be owned here and the
        // buy button would be hidden.
        std::filesystem::remove(dir / PrefsStore::kFileName);
        Launch();
        OpenShop();
        const int price = skin(0).price;
        const int coins = price + c.coinsOverPrice;
        StaticPlayerPrefs::SetPlayerCurrency(coins);
        // Flushed before the snapshot, so the file already holds the coins and a later difference
        // can only come from the buy.
        StaticPlayerPrefs::SaveData();
        const auto before = OnDisk();
        Log::Clear();

        // The press succeeds in every case, since the button stays usable when coins are short.
        // The refusal happens inside the purchase.
        ASSERT_TRUE(Press(kBuy));

        EXPECT_EQ(Log::Contains("Not enough currency!"), !c.bought);
        EXPECT_EQ(skin(0).isOwned, c.bought);
        const auto after = OnDisk();
        if (c.bought) {
            // Read from disk with no SaveData call in between, so the purchase must have flushed
            // the new balance and the ownership itself.
            EXPECT_EQ(Get(after, "PlayerCurrency"), c.coinsOverPrice);
            EXPECT_EQ(Get(after, "OwnedSkins" + std::to_string(skin(0).skinID)), 1);
            EXPECT_EQ(Price(), "Owned");
            EXPECT_FALSE(Visible(kBuy));
            EXPECT_TRUE(Visible(kSelect));
            EXPECT_EQ(shop().coinText->text, std::to_string(c.coinsOverPrice));
        } else {
            EXPECT_EQ(after, before) << "a refused buy writes nothing";
            EXPECT_EQ(StaticPlayerPrefs::PlayerCurrency(), coins);
            EXPECT_FALSE(PlayerPrefs::HasKey(SkinManager::OwnedKey(skin(0).skinID)));
            EXPECT_EQ(Price(), std::to_string(price));
            EXPECT_TRUE(Visible(kBuy));
        }
    }
}

TEST_F(SkinShopTest, BuyingAnOwnedSkinOrSelectingAnUnownedOneChangesNothing) {
    Launch([] {
        PlayerPrefs::SetInt("OwnedSkins1", 1);
        StaticPlayerPrefs::SetPlayerCurrency(5000);
    });
    OpenShop();
    // The seed wrote its key before the catalogue was loaded; this confirms that id 1 really
    // belongs to the first skin.
    ASSERT_EQ(skin(0).skinID, 1);
    ASSERT_FALSE(skin(1).isOwned);
    // Taken from memory rather than from disk, so even a write that was never flushed would show
    // as a difference.
    const auto before = PlayerPrefs::Current().Values();

    shop().BuySkin();  // its button is hidden, the operation must hold on its own
    EXPECT_EQ(StaticPlayerPrefs::PlayerCurrency(), 5000);

    ASSERT_TRUE(Press(kRight));
    // The second skin is on show and not owned, so its select button is hidden. Calling the method
    // directly tests its own guard instead of the button's.
    shop().SelectSkin();
    EXPECT_FALSE(PlayerPrefs::HasKey(SkinManager::SelectedSkinKey));
    EXPECT_FALSE(Logged("Selected Skin:", LogLevel::Info));
    EXPECT_EQ(PlayerPrefs::Current().Values(), before);
}

TEST_F(SkinShopTest, BrowsingWalksTheCatalogueAndStopsAtBothEnds) {
    Launch();
    OpenShop();
    EXPECT_TRUE(Press(kLeft));  // pressable, but the first skin stays
    EXPECT_EQ(shop().CurrentSkinIndex(), 0);
    EXPECT_EQ(Shown(), skin(0).skinSprite);
    // With 8 skins, seven presses reach index 7 and the extra press after the loop must stay
    // there.
    for (int i = 1; i < count(); ++i) {
        ASSERT_TRUE(Press(kRight));
        EXPECT_EQ(Shown(), skin(i).skinSprite);
        EXPECT_EQ(Price(), std::to_string(skin(i).price));
    }
    ASSERT_TRUE(Press(kRight));
    EXPECT_EQ(shop().CurrentSkinIndex(), count() - 1) << "no wrap to the first skin";
    EXPECT_EQ(Shown(), skin(count() - 1).skinSprite);
    for (int i = count() - 2; i >= 0; --i) {
        ASSERT_TRUE(Press(kLeft));
        EXPECT_EQ(Shown(), skin(i).skinSprite);
    }
    ASSERT_TRUE(Press(kLeft));
    EXPECT_EQ(shop().CurrentSkinIndex(), 0) << "no wrap to the last skin";
    // The arrows remain visible at an end of the catalogue; only the index stops moving.
    EXPECT_TRUE(Visible(kLeft));
    EXPECT_TRUE(Visible(kRight));
}

TEST_F(SkinShopTest, ABoughtAndSelectedSkinSurvivesARestartAndIsWornInTheGame) {
    Launch([] { StaticPlayerPrefs::SetPlayerCurrency(1000); });
    OpenShop();
    ASSERT_TRUE(Press(kRight));
    ASSERT_TRUE(Press(kRight));
    // Copied out because the relaunch below destroys the world that owns these skins. The sprite
    // name is copied for the same reason.
    const int id = skin(2).skinID, price = skin(2).price;
    const std::string sprite = skin(2).skinSprite;
    ASSERT_TRUE(Press(kBuy));
    ASSERT_TRUE(Press(kSelect));
    EXPECT_TRUE(Log::Contains("Selected Skin: " + std::to_string(id)));
    EXPECT_TRUE(Visible("SkinShop/Card/Frame/SelectedMark"));
    // Durable at once: nothing else flushes before the player may quit.
    const auto disk = OnDisk();
    EXPECT_EQ(Get(disk, "OwnedSkins" + std::to_string(id)), 1);
    // The selection is stored as a position in the catalogue, here 2 after two presses to the
    // right, while ownership is stored under the skin's id.
    EXPECT_EQ(Get(disk, "SelectedSkin"), 2);
    EXPECT_EQ(Get(disk, "PlayerCurrency"), 1000 - price);

    ASSERT_TRUE(Press(kBack));
    world->Step();
    EXPECT_FALSE(Visible("SkinShop"));
    EXPECT_TRUE(Visible("MenuCanvas/MainMenuPanel"));
    // The main panel's own coin label must show the new balance on return, although the purchase
    // was made in the shop.
    EXPECT_EQ(MainMenuController::instance->coinTextMainMenu->text, std::to_string(1000 - price));

    // Launched without a seed, so the ownership and selection seen from here on can only come from
    // the directory.
    Launch();
    OpenShop();
    EXPECT_EQ(shop().CurrentSkinIndex(), 2) << "the shop opens on the stored selection";
    EXPECT_EQ(Shown(), sprite);
    EXPECT_EQ(Price(), "Owned");
    EXPECT_TRUE(Visible(kSelect));
    EXPECT_FALSE(Visible(kBuy));
    EXPECT_FALSE(skin(0).isOwned);

    // The same world changes scene, so the patch has to work out the skin from the stored
    // preferences, not from the shop.
    Load("Gameplay");
    SkinPrint* print = world->FindObjectOfType<SkinPrint>();
    ASSERT_TRUE(print);
    ASSERT_TRUE(print->Shown());
    EXPECT_EQ(print->Shown()->skinID, id);
    EXPECT_TRUE(Visible("SkinPatch/Patch"));
    EXPECT_EQ(print->picture->sprite, sprite);
}

TEST_F(SkinShopTest, AStoredSelectionOutsideTheCatalogueOpensTheFirstSkin) {
    // One value lies past the end and one below zero. The warning is expected for both, so -1 is
    // treated as a bad position and not as "nothing selected".
    for (int stored : {99, -1}) {
        SCOPED_TRACE(stored);
        Launch([stored] { PlayerPrefs::SetInt(SkinManager::SelectedSkinKey, stored); });
        OpenShop();
        EXPECT_EQ(shop().CurrentSkinIndex(), 0);
        EXPECT_EQ(Shown(), skin(0).skinSprite);
        EXPECT_TRUE(Logged("outside the catalogue", LogLevel::Warning));
        EXPECT_EQ(PlayerPrefs::GetInt(SkinManager::SelectedSkinKey, 0), stored)
            << "the shop reads, never repairs";
    }
}

bool Overlap(const Rect& a, const Rect& b) {
    // Rectangles count as overlapping only when they intrude by more than half a unit on both
    // axes, so shared edges and rounding pass. With a ending at x = 100, b starting at 99.6 is
    // clear and b starting at 99 overlaps.
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
           b.min.y < a.max.y - 0.5f;
}

// The two house-ad strips the window keeps at the top and bottom of the menu (app/window/ad_overlay).
std::vector<Rect> BannerStrips(float w, float h) {
    // At 1280x720 the width is min(640, 864) = 640 and the height max(24, 54) = 54. The strips
    // then span x 320 to 960, with y 7.2 to 61.2 for one and 658.8 to 712.8 for the other.
    const float bw = std::min(w * 0.5f, h * 1.2f), bh = std::max(24.0f, h * 0.075f);
    return {Rect{{(w - bw) * 0.5f, h - bh - h * 0.01f}, {(w + bw) * 0.5f, h - h * 0.01f}},
            Rect{{(w - bw) * 0.5f, h * 0.01f}, {(w + bw) * 0.5f, h * 0.01f + bh}}};
}

TEST_F(SkinShopTest, TheShopFitsPhoneAndDesktopScreensWithRoomyButtonsClearOfTheBanners) {
    const std::pair<float, float> screens[] = {{1280, 720}, {1280, 800}, {1920, 1080}};
    for (auto [w, h] : screens) {
        for (bool owned : {false, true}) {
            SCOPED_TRACE(std::to_string(int(w)) + "x" + std::to_string(int(h)) +
                         (owned ? " owned" : " for sale"));
            std::filesystem::remove(dir / PrefsStore::kFileName);
            Launch([owned] {
                if (owned) PlayerPrefs::SetInt("OwnedSkins1", 1);
            });
            OpenShop();
            UISystem* ui = world->GetSystem<UISystem>();
            ASSERT_TRUE(ui);
            ui->SetScreenSize(w, h);
            // No frame is stepped after the size change, so the layout is run by hand; the
            // rectangles read below would otherwise belong to the earlier size.
            ui->Layout();
            const Rect screen{{0, 0}, {w, h}};
            // The smaller ratio wins: 1280x800 gives min(0.667, 0.741) = 0.667, so a font size of
            // 30 counts as 20 on that screen.
            const float scale = std::min(w / 1920, h / 1080);
            GameObject* root = world->Find("SkinShop");

            std::vector<std::pair<std::string, Rect>> seen;
            for (Button* b : root->GetComponentsInChildren<Button>()) {
                if (!b->IsInteractable()) continue;
                const Rect r = b->GetComponent<RectTransform>()->screenRect();
                const std::string path = b->gameObject()->Path();
                EXPECT_GE(r.height(), 48.0f) << path;
                EXPECT_GE(r.width(), 48.0f) << path;
                EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << path;
                // Each button is compared with those already listed, which covers every pair once.
                for (auto& [other, o] : seen) EXPECT_FALSE(Overlap(r, o)) << path << " on " << other;
                seen.emplace_back(path, r);
            }
            EXPECT_EQ(seen.size(), 4u) << "back, left, right and one of buy / select";
            // Added after the pairwise check and the count of four: the picture and the texts may
            // share space with buttons, as a label does with its own, but they must stay clear of
            // the banners too.
            seen.emplace_back("picture", shop().skinDisplay->GetComponent<RectTransform>()->screenRect());
            for (Text* t : root->GetComponentsInChildren<Text>()) {
                if (t->text.empty()) continue;
                const std::string path = t->gameObject()->Path();
                EXPECT_GE(t->fontSize * scale, 18.0f) << path << " is too small to read";
                const Rect r = t->GetComponent<RectTransform>()->screenRect();
                EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << path;
                seen.emplace_back(path, r);
            }
            for (auto& [path, r] : seen)
                for (const Rect& banner : BannerStrips(w, h))
                    EXPECT_FALSE(Overlap(r, banner)) << path << " under a banner";
        }
    }
}

// The patch on the gameplay HUD, for what an earlier run may have stored.
TEST(SkinPrintTest, OnlyAnOwnedSelectedSkinIsWorn) {
    struct Case {
        const char* name;
        int selected;  // -2: no key
        std::vector<int> ownedIds;
        int shownIndex;  // -1: no patch
    };
    // The catalogue's ids are 1.. in order, so index i is skin id i + 1.
    const Case cases[] = {
        {"fresh install", -2, {}, -1},
        {"owned skin selected", 3, {2, 4}, 3},
        {"first skin bought, never selected", -2, {1}, 0},
        {"selection of a skin not owned", 3, {2}, -1},
        {"selection past the catalogue", 99, {1, 100}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameplayScene scene([&] {
            if (c.selected != -2) PlayerPrefs::SetInt(SkinManager::SelectedSkinKey, c.selected);
            for (int id : c.ownedIds) PlayerPrefs::SetInt(SkinManager::OwnedKey(id), 1);
        });
        scene.world.Step();
        SkinPrint* print = scene.world.FindObjectOfType<SkinPrint>();
        ASSERT_TRUE(print);
        std::vector<SkinData*> catalogue = print->catalogue->GetComponentsInChildren<SkinData>(true);
        ASSERT_GT(catalogue.size(), 4u);
        // Confirms the numbering that the case table is built on. The size check before it also
        // keeps the highest shownIndex, 3, within bounds.
        for (size_t i = 0; i < catalogue.size(); ++i) ASSERT_EQ(catalogue[i]->skinID, int(i) + 1);
        EXPECT_EQ(scene.world.Find("SkinPatch/Patch") != nullptr, c.shownIndex >= 0);
        if (c.shownIndex >= 0) {
            ASSERT_TRUE(print->Shown());
            EXPECT_EQ(print->Shown(), catalogue[c.shownIndex]);
            EXPECT_EQ(print->picture->sprite, catalogue[c.shownIndex]->skinSprite);
        } else {
            EXPECT_FALSE(print->Shown());
        }
    }
}

// The menu and the gameplay scene must mean the same skin by a stored position.
TEST(SkinCatalogueTest, TheShopAndTheGameplayPatchListTheSameSkinsInTheSameOrder) {
    // Each scene fills one list inside its own block, so the first world is gone before the second
    // is built.
    std::vector<std::string> shopOrder, patchOrder;
    {
        GameWorld world;
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        ASSERT_TRUE(SceneManager::Of(world)->LoadSceneNow("MainMenu").ok());
        world.Step();
        ASSERT_TRUE(SkinManager::instance);
        for (const Ref<SkinData>& s : SkinManager::instance->skins) {
            ASSERT_TRUE(s);
            // Id and sprite form one string, so comparing the lists catches a missing, swapped or
            // altered entry. Names and prices are not compared.
            shopOrder.push_back(std::to_string(s->skinID) + " " + s->skinSprite);
        }
    }
    {
        testing::GameplayScene scene;
        scene.world.Step();
        SkinPrint* print = scene.world.FindObjectOfType<SkinPrint>();
        ASSERT_TRUE(print);
        for (SkinData* s : print->catalogue->GetComponentsInChildren<SkinData>(true))
            patchOrder.push_back(std::to_string(s->skinID) + " " + s->skinSprite);
    }
    EXPECT_EQ(shopOrder, patchOrder);
}

// A second shop in one scene gives way to the first, which keeps running the screen.
TEST(SkinManagerTest, ASecondShopRemovesItsOwnObject) {
    GameWorld world;
    GameObject* first = world.CreateObject("Shop");
    SkinManager* kept = first->AddComponent<SkinManager>();
    // This step lets the first shop settle in as the instance before the second one exists.
    world.Step();
    GameObject* second = world.CreateObject("Shop2");
    second->AddComponent<SkinManager>();
    world.Step();
    EXPECT_EQ(SkinManager::instance.Get(), kept);
    // The whole object has to go, not just the extra component.
    EXPECT_FALSE(world.Find("Shop2"));
    EXPECT_TRUE(world.Find("Shop"));
}

// Ownership is stored by id, so two entries sharing one are bought together.
TEST(SkinManagerTest, EntriesSharingAnIdAreOwnedTogetherAtTheNextStart) {
    auto build = [](World& world) {
        GameObject* go = world.CreateObject("Shop");
        std::vector<Ref<SkinData>> skins;
        for (int i = 0; i < 2; ++i) {
            auto* s =
                world.CreateObject("Skin" + std::to_string(i), &go->transform())->AddComponent<SkinData>();
            // Both entries get the same id and therefore the same ownership key.
            s->skinID = 7;
            s->price = 10;
            skins.emplace_back(s);
        }
        SkinManager* shop = go->AddComponent<SkinManager>();
        shop->skins = skins;
        // The shop reads ownership during this step, so the skin list has to be filled before it.
        world.Step();
        return shop;
    };
    // Outlives both worlds below, so the second one finds the purchase made in the first without
    // any file.
    PrefsStore store;
    PlayerPrefs::Use(&store);
    {
        World world;
        // Exactly one price, so the purchase empties the balance.
        StaticPlayerPrefs::SetPlayerCurrency(10);
        SkinManager* shop = build(world);
        shop->BuySkin();
        EXPECT_TRUE(shop->skins[0]->isOwned);
        EXPECT_FALSE(shop->skins[1]->isOwned) << "the copy learns it only when the shop loads";
    }
    {
        World world;
        SkinManager* shop = build(world);
        EXPECT_TRUE(shop->skins[1]->isOwned);
        // Still 0: the second entry became owned through the shared id and cost nothing.
        EXPECT_EQ(StaticPlayerPrefs::PlayerCurrency(), 0);
    }
    // The store is a local variable, so the static preferences must let go of it before the test
    // returns.
    PlayerPrefs::Use(nullptr);
}

}  // namespace
}  // namespace vr::game
