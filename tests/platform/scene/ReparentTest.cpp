// Handing an object to a new parent and back: with its world place kept it is carried by what the
// parent does in between (a turntable turning its pieces), and keeps that when it is given back;
// without, it keeps its local values and jumps with the parent.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

struct Carry {
    const char* name;
    float turn;       // degrees the carrier turns while it holds the piece
    glm::vec2 start;  // the piece, under the board
    glm::vec2 end;    // where it stands afterwards, under the board
    float endAngle;   // and how it is turned, 0 to 360
    friend void PrintTo(const Carry& c, std::ostream* os) { *os << c.name; }
};

class Reparent : public EngineFixture, public ::testing::WithParamInterface<Carry> {};

float Wrapped(float degrees) {
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

TEST_P(Reparent, ACarriedPieceKeepsWhereTheCarrierTookIt) {
    const Carry& c = GetParam();
    GameObject* board = GameObject::Create("Board");
    board->SetPosition({-5.0f, 3.0f, 0.0f});
    // The carrier sits at (2, -2) on the board, its centre the pivot of the turn.
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->SetPosition(board->position() + glm::vec3(2.0f, -2.0f, 0.0f));
    GameObject* piece = GameObject::Create("Piece", board);
    piece->SetLocalPosition(glm::vec3(c.start, 0.0f));

    piece->SetParent(carrier, true);
    EXPECT_NEAR(piece->position().x, board->position().x + c.start.x, 1e-4f);
    EXPECT_NEAR(piece->position().y, board->position().y + c.start.y, 1e-4f);
    Tweens::LocalRotate(carrier, c.turn, 0.5f, RotateMode::FastBeyond360);
    Frame(40);
    piece->SetParent(board, true);

    EXPECT_EQ(piece->parent(), board);
    EXPECT_NEAR(piece->localPosition().x, c.end.x, 1e-3f);
    EXPECT_NEAR(piece->localPosition().y, c.end.y, 1e-3f);
    EXPECT_NEAR(Wrapped(piece->localEulerZ() + 1e-3f), c.endAngle, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, Reparent,
    ::testing::Values(Carry{"quarter_clockwise", -90.0f, {2.0f, -3.0f}, {1.0f, -2.0f}, 270.0f},
                      Carry{"quarter_counterclockwise", 90.0f, {2.0f, -3.0f}, {3.0f, -2.0f}, 90.0f},
                      Carry{"half", 180.0f, {1.0f, -2.0f}, {3.0f, -2.0f}, 180.0f},
                      Carry{"full", 360.0f, {2.0f, -1.0f}, {2.0f, -1.0f}, 0.0f},
                      Carry{"the_centre_only_turns", -90.0f, {2.0f, -2.0f}, {2.0f, -2.0f}, 270.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, WithoutKeepingItsPlaceAPieceJumpsWithItsNewParent) {
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->SetPosition({4.0f, 1.0f, 0.0f});
    carrier->SetLocalEulerZ(90.0f);
    GameObject* piece = GameObject::Create("Piece");
    piece->SetPosition({1.0f, 0.0f, 0.0f});
    piece->SetParent(carrier, false);
    EXPECT_NEAR(piece->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(piece->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(piece->position().y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace lantern::test
