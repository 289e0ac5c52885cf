#include "host/maps/ViewportTextureMaker.h"

#include "imtl.h"
#include "tests/host/HostFixtures.h"

#include <gtest/gtest.h>

namespace {

// A map whose colour is its texture coordinates: red u, green v.
class CoordinateMap : public ProbeMap {
  public:
    AColor EvalColor(ShadeContext& sc) override {
        const Point3 uvw = sc.UVW(1);
        return AColor(uvw.x, uvw.y, 0.0f, 1.0f);
    }
};

// The bytes of pixel (x, y) of a 32-bit bitmap, y counted from its first row.
const unsigned char* pixelOf(const BITMAPINFO& bitmap, int x, int y) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&bitmap.bmiColors[0]);
    return bytes + (static_cast<std::size_t>(y) * bitmap.bmiHeader.biWidth + x) * 4;
}

TEST(ViewportTextureMaker, KeepsEachMapsBitmapUnderItsHandleUntilTheTextureIsDeleted) {
    CoordinateMap map;
    ViewportTextureMaker maker(4);
    Interval valid = NEVER;
    TexHandle* first = maker.MakeHandle(map.GetVPDisplayDIB(0, maker, valid));
    TexHandle* second = maker.MakeHandle(map.GetVPDisplayDIB(0, maker, valid));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetHandle(), 1u);
    EXPECT_EQ(second->GetHandle(), 2u);
    EXPECT_EQ(maker.LiveTextures(), 2);

    // The viewport's layout: the maker's size, 32 bits, the bottom row
    // first, blue green red alpha; texel centres at (i + 0.5) / 4.
    const BITMAPINFO* bitmap = maker.Bitmap(first->GetHandle());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bmiHeader.biWidth, 4);
    EXPECT_EQ(bitmap->bmiHeader.biHeight, 4);
    EXPECT_EQ(bitmap->bmiHeader.biBitCount, 32);
    const unsigned char* bottomLeft = pixelOf(*bitmap, 0, 0);
    EXPECT_EQ(bottomLeft[2], 32) << "red, u = 0.125";
    EXPECT_EQ(bottomLeft[1], 32) << "green, v = 0.125: the first row is the bottom one";
    EXPECT_EQ(bottomLeft[3], 255);
    const unsigned char* topRight = pixelOf(*bitmap, 3, 3);
    EXPECT_EQ(topRight[2], 223);
    EXPECT_EQ(topRight[1], 223);

    first->DeleteThis();
    EXPECT_EQ(maker.Bitmap(1), nullptr);
    EXPECT_NE(maker.Bitmap(2), nullptr);
    EXPECT_EQ(maker.LiveTextures(), 1);
    EXPECT_EQ(maker.MakeHandle(nullptr), nullptr) << "no bitmap, no texture";
    second->DeleteThis();
    EXPECT_EQ(maker.LiveTextures(), 0);
}

TEST(ViewportTextureMaker, TexturesOutliveTheirMaker) {
    CoordinateMap map;
    TexHandle* texture = nullptr;
    {
        ViewportTextureMaker maker(2);
        Interval valid = NEVER;
        texture = maker.MakeHandle(map.GetVPDisplayDIB(0, maker, valid));
        ASSERT_NE(texture, nullptr);
    }
    EXPECT_EQ(texture->GetHandle(), 1u);
    texture->DeleteThis(); // frees its bitmap; the sanitizers see any fault
}

} // namespace
