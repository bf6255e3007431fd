// The fade before the radio scene: the picture fades for three seconds and then puzzle 15 opens in
// the same host, unless a chapter change is pending.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "minigames/MiniGame14.h"
#include "minigames/MiniGame15.h"
#include "platform/storage/KeyValueStore.h"

namespace lantern::test {
namespace {

struct Pending {
    const char* what;
    int charter;
    bool radioOpens;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Pending& c, std::ostream* os) {
    *os << c.what;
}

class MiniGame14Test : public SceneFixture, public ::testing::WithParamInterface<Pending> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AddDialogGroups({234});
    }
};

TEST_P(MiniGame14Test, FadesForThreeSecondsThenOpensTheRadioSceneUnlessAChapterIsPending) {
    KeyValueStore::Get().SetInt("Charter", GetParam().charter);
    MiniGame14* fade = OpenAs<MiniGame14>(14);
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->image.get(), nullptr);
    Image* picture = fade->image.get();
    EXPECT_GT(picture->color.a, 0.95f) << "opaque as the scene opens";

    Seconds(2.8f);
    ASSERT_EQ(Puzzle(), fade->gameObject()) << "the radio waits for the whole fade";
    if (GetParam().radioOpens)
        EXPECT_LT(picture->color.a, 0.2f);
    else
        EXPECT_FLOAT_EQ(picture->color.a, 1.0f);

    Seconds(0.4f);
    GameObject* now = Puzzle();
    ASSERT_NE(now, nullptr) << "the host is never left empty";
    EXPECT_EQ(now->GetComponent<MiniGame15>() != nullptr, GetParam().radioOpens);
    EXPECT_EQ(now->GetComponent<MiniGame14>() != nullptr, !GetParam().radioOpens);
    EXPECT_TRUE(HostShown());
    EXPECT_EQ(host()->miniGameIndex, GetParam().radioOpens ? 15 : 14);
    EXPECT_EQ(hostObject()->childCount(), 1) << "the fade removed itself";
}

INSTANTIATE_TEST_SUITE_P(Chapters, MiniGame14Test,
                         ::testing::Values(Pending{"none_pending", 0, true},
                                           Pending{"chapter_2_pending", 2, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace lantern::test
