/*
 * Checks PNG writing by a round trip: an image laid out bottom row first goes through FlipRows and
 * WritePng, then stb_image decodes it for comparison, and a second test covers calls that must
 * return false.
 */
#include "platform/render/gl/png_writer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <string>

using namespace vr;

TEST(PngWriterTest, FlippedReadbackIsStoredTopRowFirst) {
    // Three rows as GL returns them, bottom first: red, green, blue.
    const int w = 2, h = 3;
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(y == 0 ? 255 : 0), uint8_t(y == 1 ? 255 : 0),
                                 uint8_t(y == 2 ? 255 : 0), uint8_t(x == 0 ? 255 : 128)});
    FlipRows(px, w, h);
    std::string path = ::testing::TempDir() + "vr_png_writer_test.png";
    ASSERT_TRUE(WritePng(path, w, h, px));

    int rw = 0, rh = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &rw, &rh, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    // A byte sits at (row * w + column) * 4 + channel, so with w = 2 the bottom row starts at byte
    // 16 and the second pixel's alpha is byte 7.
    EXPECT_EQ(back[2], 255);                // top row blue
    EXPECT_EQ(back[(2 * w) * 4 + 0], 255);  // bottom row red
    EXPECT_EQ(back[(1 * w) * 4 + 1], 255);  // middle stays green
    EXPECT_EQ(back[4 + 3], 128);            // columns untouched
    stbi_image_free(back);
    std::remove(path.c_str());
}

TEST(PngWriterTest, RefusesShortBuffersAndUnwritablePaths) {
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    // The buffer holds 64 bytes, while 4 by 5 RGBA pixels need 80.
    EXPECT_FALSE(WritePng(::testing::TempDir() + "vr_short.png", 4, 5, px));
    EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", 4, 4, px));
    EXPECT_FALSE(WritePng(::testing::TempDir() + "vr_empty.png", 0, 4, px));
}
