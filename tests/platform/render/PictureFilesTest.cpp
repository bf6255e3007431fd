// SVG drawn at a chosen size (kept in aspect, centred) and PNG files written and read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/render/PictureFiles.h"

namespace lantern::test {
namespace {

// A red band twice as wide as it is high, on a document of the same size.
const std::string kBand =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
    R"(<rect x="0" y="0" width="20" height="10" fill="#ff0000"/></svg>)";

TEST(PictureFilesTest, DrawsTheSvgCentredInItsOwnAspect) {
    auto picture = RasteriseSvg(kBand, 40, 40);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(picture->height(), 40);
    // The 40 × 20 band fills rows 10 to 29; above and below it the ground is clear.
    for (int y : {0, 9, 30, 39}) EXPECT_EQ(picture->GetPixel(20, y).a, 0.0f) << y;
    for (int y : {11, 20, 28}) {
        const Color c = picture->GetPixel(20, y);
        EXPECT_EQ(c.r, 1.0f) << y;
        EXPECT_EQ(c.g, 0.0f) << y;
        EXPECT_EQ(c.a, 1.0f) << y;
    }
}

TEST(PictureFilesTest, NothingForWhatCannotBeDrawn) {
    EXPECT_FALSE(RasteriseSvg("", 16, 16));
    EXPECT_FALSE(RasteriseSvg(kBand, 0, 16));
    EXPECT_FALSE(RasteriseSvg(kBand, 16, -1));
}

TEST(PictureFilesTest, WritesAPngThatReadsBackTheSame) {
    auto picture = RasteriseSvg(kBand, 32, 32);
    ASSERT_TRUE(picture);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lantern-picture-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(WritePng(*picture, path, error)) << error;
    auto read = Texture::LoadFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->width(), 32);
    ASSERT_EQ(read->height(), 32);
    EXPECT_TRUE(std::equal(picture->data(), picture->data() + 32 * 32 * 4, read->data()));
}

TEST(PictureFilesTest, AFolderThatIsNotThereIsReported) {
    auto picture = Texture::Create(4, 4);
    std::string error;
    EXPECT_FALSE(WritePng(*picture, "/nonexistent-folder/icon.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lantern::test
