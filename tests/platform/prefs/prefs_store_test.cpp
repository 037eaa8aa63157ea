/*
 * Runs a PrefsStore against real files: values are set, saved, and read back through a second
 * store, so that an answer comes from the disk and not from the first store's memory. Two tables
 * drive the harder cases, one of keys that are awkward to write as JSON and one of file contents
 * that must be refused. The fixture supplies a fresh folder and an emptied log for each test, and
 * the tests compare folder listings and log counts to catch stray files and unexpected reports.
 */
#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/prefs/prefs_file_test.h"

namespace vr {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using PrefsStoreTest = testing::PrefsFileTest;

TEST_F(PrefsStoreTest, ValuesSurviveSaveAndLoad) {
    {
        PrefsStore a;
        EXPECT_TRUE(a.LoadFromDir(dir.path()));
        a.SetInt("PlayerCurrency", 125);
        a.SetInt("Negative", -40);
        a.SetInt("Min", INT_MIN);
        a.SetInt("Max", INT_MAX);
        a.SetInt("Zero", 0);
        a.SetInt("Gone", 7);
        a.DeleteKey("Gone");
        ASSERT_TRUE(a.Save());
    }
    PrefsStore b;
    ASSERT_TRUE(b.Load(file()));
    EXPECT_EQ(b.GetInt("PlayerCurrency"), 125);
    EXPECT_EQ(b.GetInt("Negative"), -40);
    EXPECT_EQ(b.GetInt("Min"), INT_MIN);
    EXPECT_EQ(b.GetInt("Max"), INT_MAX);
    EXPECT_TRUE(b.HasKey("Zero"));
    // The default of 9 differs from the stored 0, so this tells a saved zero from an absent key.
    EXPECT_EQ(b.GetInt("Zero", 9), 0);
    EXPECT_FALSE(b.HasKey("Gone"));
    // Six keys were set and one was deleted before the save.
    EXPECT_EQ(b.Values().size(), 5u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    // Only the store's file is left: no temp file from the flush.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{PrefsStore::kFileName});
}

TEST_F(PrefsStoreTest, AbsentKeysGiveTheCallersDefault) {
    PrefsStore s;
    EXPECT_TRUE(s.Load(file()));  // no file yet: a first run, not an error
    EXPECT_FALSE(s.HasKey("PlayerHand"));
    EXPECT_EQ(s.GetInt("PlayerHand", 1), 1);
    EXPECT_EQ(s.GetInt("PlayerHand"), 0);
    s.SetInt("PlayerHand", 3);
    EXPECT_EQ(s.GetInt("PlayerHand", 1), 3);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    EXPECT_TRUE(dir.Entries().empty());  // loading alone writes nothing
}

TEST_F(PrefsStoreTest, ChangesReachTheFileOnlyOnSave) {
    PrefsStore writer;
    writer.Load(file());
    writer.SetInt("A", 1);
    writer.Save();
    writer.SetInt("A", 2);
    writer.SetInt("B", 5);
    EXPECT_TRUE(writer.HasPendingChanges());

    // A separate store is needed here: `writer` would answer from memory, where A is already 2.
    PrefsStore before;
    before.Load(file());
    EXPECT_EQ(before.GetInt("A"), 1);
    EXPECT_FALSE(before.HasKey("B"));

    writer.Save();
    EXPECT_FALSE(writer.HasPendingChanges());
    PrefsStore after;
    after.Load(file());
    EXPECT_EQ(after.GetInt("A"), 2);
    EXPECT_EQ(after.GetInt("B"), 5);
}

TEST_F(PrefsStoreTest, DeleteAllEmptiesTheFileToo) {
    PrefsStore s;
    s.Load(file());
    s.SetInt("A", 1);
    s.SetInt("B", 2);
    s.Save();
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("A"));
    s.Save();
    PrefsStore again;
    again.Load(file());
    EXPECT_TRUE(again.Values().empty());
}

TEST_F(PrefsStoreTest, LoadReplacesWhatTheStoreHeld) {
    PrefsStore s;
    s.SetInt("OnlyInMemory", 1);
    // The file does not exist, yet loading still drops the old values: they belong to no file and
    // must not leak into the next save.
    s.Load(file());
    EXPECT_FALSE(s.HasKey("OnlyInMemory"));
}

TEST_F(PrefsStoreTest, InMemoryStoreWritesNothing) {
    PrefsStore s;
    s.SetInt("A", 4);
    EXPECT_TRUE(s.InMemory());
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.GetInt("A"), 4);
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(PrefsStoreTest, LeftoverTempFilesOfAnInterruptedFlushAreRemovedOnLoad) {
    PrefsStore s;
    s.Load(file());
    s.SetInt("A", 1);
    s.Save();
    // The name is the store's file name plus a `.tmp-` suffix, which is what marks it for removal.
    // The neighbour on the next line lacks that prefix and has to survive the sweep.
    WriteFile(dir / "prefs.json.tmp-999-1", "{\"half");
    WriteFile(dir / "other.txt", "not ours");
    PrefsStore t;
    EXPECT_TRUE(t.Load(file()));
    EXPECT_EQ(t.GetInt("A"), 1);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"other.txt", "prefs.json"}));
}

TEST_F(PrefsStoreTest, SaveIntoAMissingDirectoryFailsWithAnError) {
    PrefsStore s;
    // Loading creates no folder, so the later write has nowhere to go.
    s.Load(dir / "missing" / "prefs.json");
    s.SetInt("A", 1);
    s.Save();
    // Save only hands the text to a writer thread, so its result says little about this write.
    // Flush waits for the outcome and can report it.
    EXPECT_FALSE(s.Flush());
    // Both the save and the flush fail, but a run of failures is logged once.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(s.HasPendingChanges());  // still pending: a later flush may succeed
    EXPECT_EQ(s.GetInt("A"), 1);
}

// Keys are whatever the game builds; none of them may break the file or come back different.
struct AwkwardKey {
    const char* label;
    std::string key;
};

// The unicode literal is split before "de" because a \x escape takes in every hex digit that
// follows, so \xB8 would swallow those letters. The embedded nul needs its length spelled out: 3
// letters, the nul and 6 letters make 10, where the plain constructor would stop after "nul". The
// entries that are not valid UTF-8 cannot stand in a JSON string as they are, so they test the
// store's separate route for raw keys.
const std::vector<AwkwardKey> kAwkwardKeys = {
    {"empty", ""},
    {"quotes", "say \"hi\""},
    {"newline", "line1\nline2"},
    {"carriage return and tab", "a\r\tb"},
    {"backslashes", "C:\\path\\"},
    {"json-looking", "{\"ints\":{}}"},
    {"unicode",
     "\xC3\x9Cnic\xC3\xB8"
     "de \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5"},
    {"invalid utf-8", "bad\xFF\xFE"},
    {"lone continuation byte", "\x80"},
    {"truncated utf-8 sequence", "ok\xE6\x97"},
    {"encoded surrogate", "\xED\xA0\x80"},
    {"embedded nul", std::string("nul\0inside", 10)},
    {"digits only", "3"},
    {"suffixed", "OwnedSkins3"},
    {"long", std::string(10000, 'k')},
};

TEST_F(PrefsStoreTest, AwkwardKeysRoundTripExactly) {
    PrefsStore s;
    s.Load(file());
    // Each key gets its own value, from -20 for index 0 to 78 for index 14, so two swapped keys
    // would show. None of the values is 0, since 20 is not a multiple of 7, and none equals the
    // default of 12345 used when reading back.
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i)
        s.SetInt(kAwkwardKeys[i].key, static_cast<int>(i) * 7 - 20);
    ASSERT_TRUE(s.Save());

    PrefsStore back;
    ASSERT_TRUE(back.Load(file())) << ReadFile(file());
    // Two keys that became one in the file would make this count fall short.
    EXPECT_EQ(back.Values().size(), kAwkwardKeys.size());
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i) {
        SCOPED_TRACE(kAwkwardKeys[i].label);
        EXPECT_TRUE(back.HasKey(kAwkwardKeys[i].key));
        EXPECT_EQ(back.GetInt(kAwkwardKeys[i].key, 12345), static_cast<int>(i) * 7 - 20);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(PrefsStoreTest, InvalidUtf8KeysDoNotCollideWithTheirHexSpelling) {
    PrefsStore s;
    s.Load(file());
    // Bytes that are not UTF-8 are written in hex, which turns this key into "ff", the same text
    // as the ordinary key below. The two must therefore stay in separate parts of the file, or one
    // value would overwrite the other.
    s.SetInt("\xFF", 1);
    s.SetInt("ff", 2);
    s.Save();
    PrefsStore back;
    back.Load(file());
    EXPECT_EQ(back.GetInt("\xFF"), 1);
    EXPECT_EQ(back.GetInt("ff"), 2);
}

// A file that is not a store: moved aside untouched, reported, and the game starts from defaults.
struct DamagedFile {
    const char* label;
    std::string content;
    const char* reason;  // part of the warning
};

// A well-formed file for the cases that cut it short or append to it, so that the cut or the extra
// byte is the only thing wrong.
std::string ValidFile() {
    return PrefsStore::Serialize({{"PlayerCurrency", 50}, {"PlayerTasks", 3}});
}

// Each entry spoils one thing, and its reason shows which check caught it. Cutting at the last
// brace drops the one that closes the whole object and leaves "ints" complete. The 32-bit cases
// lie one step outside the range: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1. The
// oversized file is all spaces and would otherwise count as empty, so its "MiB" reason proves that
// size is judged first. The garbage string passes its length of 16 because it begins with a nul.
const std::vector<DamagedFile> kDamaged = {
    {"empty file", "", "empty"},
    {"only whitespace", "  \n\t", "empty"},
    {"garbage", std::string("\x00\x13\xFFgarbage bytes", 16), "not valid JSON"},
    {"truncated", ValidFile().substr(0, ValidFile().size() / 2), "not valid JSON"},
    {"cut after the closing brace of ints", ValidFile().substr(0, ValidFile().rfind('}')), "not valid JSON"},
    {"top level array", "[1, 2, 3]", "object"},
    {"no format marker", R"({"version":1,"ints":{}})", "format"},
    {"unknown version", R"({"format":"velvet-rope-prefs","version":7,"ints":{}})", "version"},
    {"ints missing", R"({"format":"velvet-rope-prefs","version":1})", "ints"},
    {"ints not an object", R"({"format":"velvet-rope-prefs","version":1,"ints":[1]})", "ints"},
    {"string value", R"({"format":"velvet-rope-prefs","version":1,"ints":{"A":"5"}})", "\"A\""},
    {"fractional value", R"({"format":"velvet-rope-prefs","version":1,"ints":{"A":1.5}})", "\"A\""},
    {"boolean value", R"({"format":"velvet-rope-prefs","version":1,"ints":{"A":true}})", "\"A\""},
    {"too large", R"({"format":"velvet-rope-prefs","version":1,"ints":{"A":2147483648}})", "32-bit"},
    {"too small", R"({"format":"velvet-rope-prefs","version":1,"ints":{"A":-2147483649}})", "32-bit"},
    {"raw key not hex", R"({"format":"velvet-rope-prefs","version":1,"ints":{},"rawKeys":{"zz":1}})", "hex"},
    {"trailing garbage", ValidFile() + "x", "not valid JSON"},
    // No double holds these: the JSON library throws a range error, not a parse error.
    {"number beyond double range",
     "{\"format\":\"velvet-rope-prefs\",\"version\":1,\n\"ints\":{\"A\":9e999}}",
     "at line 2 ([json.exception.out_of_range.406] number overflow parsing '9e999')"},
    {"huge exponent", R"({"format":"velvet-rope-prefs","version":1,"ints":{"A":1e400}})", "1e400"},
    {"larger than a preference file can be", std::string(PrefsStore::kMaxFileSize + 1, ' '), "MiB"},
};

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndDefaultsUsed) {
    for (const auto& c : kDamaged) {
        SCOPED_TRACE(c.label);
        // A new folder per case keeps the number of the set-aside file at 1; in a shared folder it
        // would climb with each entry.
        TempDir d;
        const auto path = d / PrefsStore::kFileName;
        WriteFile(path, c.content);
        Log::Clear();

        PrefsStore s;
        EXPECT_FALSE(s.Load(path));
        EXPECT_TRUE(s.Values().empty());
        EXPECT_EQ(s.GetInt("PlayerCurrency"), 0);

        // Kept byte for byte under a new name; nothing at the old one until the next flush.
        EXPECT_EQ(d.Entries(), std::vector<std::string>{"prefs.json.damaged-1"});
        EXPECT_EQ(ReadFile(d / "prefs.json.damaged-1"), c.content);

        ASSERT_EQ(Log::Count(LogLevel::Warning), 1);
        // The warning has to name the original path, the cause and the new file name, so that a
        // player can find the old data.
        const std::string& warning = Log::Records().back().text;
        EXPECT_NE(warning.find(path.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_NE(warning.find("prefs.json.damaged-1"), std::string::npos) << warning;

        // The store works on as if on a first run.
        s.SetInt("PlayerCurrency", 5);
        ASSERT_TRUE(s.Save());
        PrefsStore again;
        EXPECT_TRUE(again.Load(path));
        EXPECT_EQ(again.GetInt("PlayerCurrency"), 5);
    }
}

TEST_F(PrefsStoreTest, AnEarlierDamagedFileIsNeverOverwritten) {
    WriteFile(dir / "prefs.json.damaged-1", "first");
    WriteFile(dir / "prefs.json.damaged-2", "second");
    WriteFile(file(), "third");
    PrefsStore s;
    s.Load(file());
    WriteFile(file(), "fourth");
    // Names 1 and 2 are taken from the start, so "third" went to 3 and this load must move on to
    // 4. Renaming onto a taken name would silently replace the older copy.
    s.Load(file());
    EXPECT_EQ(ReadFile(dir / "prefs.json.damaged-1"), "first");
    EXPECT_EQ(ReadFile(dir / "prefs.json.damaged-2"), "second");
    EXPECT_EQ(ReadFile(dir / "prefs.json.damaged-3"), "third");
    EXPECT_EQ(ReadFile(dir / "prefs.json.damaged-4"), "fourth");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace vr
