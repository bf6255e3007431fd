// Puzzle 3, the wire rotation board.
#include "minigames/MiniGame3.h"
#include "minigames/MiniGame3Facts.h"

#include <functional>

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

using namespace facts::minigame3;

using namespace puzzle;

namespace {
// Turns wire tiles by clicks and lights a lamp for each row the current reaches. Every tile is
// held twice, as a turn count that sets the sprite's angle and as open sides in wiresList that the
// trace reads; QuarterTurn changes both together. A click turns a tile and then retraces the whole
// board, so a lamp can go out again. Solving by play or by the skip sets the same switch, which
// stops further turns and makes Exit change the map.
constexpr glm::vec2 kArrival{arrival::x, arrival::y};

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

MiniGame3::Openings MiniGame3::KindOpenings(const std::string& kind) {
    // The flags run left, up, right, down, so kind 1 is a T piece, kind 2 a corner and kind 3 a
    // straight wire.
    if (kind == "1") return {1, 1, 1, 0};
    if (kind == "2") return {1, 1, 0, 0};
    if (kind == "3") return {1, 0, 1, 0};
    return {0, 0, 0, 0};
}

MiniGame3::Openings MiniGame3::TurnClockwise(const Openings& o) {
    // Each side takes the flag of the side before it in clockwise order. A corner open left and
    // up, {1, 1, 0, 0}, becomes {0, 1, 1, 0}, open up and right.
    return {o[Down], o[Left], o[Up], o[Right]};
}

std::array<bool, MiniGame3::kRows> MiniGame3::LitRows(const std::vector<Openings>& board) {
    std::array<bool, kRows> lit{};
    if (static_cast<int>(board.size()) < kTiles) return lit;
    std::array<bool, kTiles> visited{};
    std::function<void(int)> enter = [&](int i) {
        const Openings& t = board[i];
        // A rightmost tile lights its row even when it has been reached before.
        if (i % kColumns == kColumns - 1 && t[Right]) lit[i / kColumns] = true;
        // Without this mark, two joined tiles would enter each other without end.
        if (visited[i]) return;
        visited[i] = true;
        if (i >= kColumns && t[Up] && board[i - kColumns][Down]) enter(i - kColumns);
        // Current passes only when both touching sides are open. The column test keeps tile 5,
        // first in row 1, from joining tile 4 at the end of row 0.
        if (i % kColumns != 0 && t[Left] && board[i - 1][Right]) enter(i - 1);
        if (i % kColumns != kColumns - 1 && t[Right] && board[i + 1][Left]) enter(i + 1);
        if (i + kColumns < kTiles && t[Down] && board[i + kColumns][Up]) enter(i + kColumns);
    };
    // Tile 0 is entered whatever sides it has open; no incoming side is tested.
    enter(0);
    return lit;
}

void MiniGame3::Bind(FieldBinder<MiniGame3>& b) {
    b.Field("wires", &MiniGame3::wires);
    b.Field("lights", &MiniGame3::lights);
    b.Field("exitBtn", &MiniGame3::exitBtn);
    b.Field("skipBtn", &MiniGame3::skipBtn);
}

void MiniGame3::Start() {
    GameObject* tiles = wires.get();
    const int count = tiles ? std::min(tiles->childCount(), kTiles) : 0;
    wiresList.clear();
    for (int i = 0; i < count; ++i)
        wiresList.push_back(KindOpenings(SpriteName(tiles->GetChild(i))));
    for (int i = 0; i < count; ++i)
        for (int t = 0; t < wiresRotate[i]; ++t) QuarterTurn(i);
    for (int i = 0; i < count; ++i) OnClick(tiles->GetChild(i), [this, i] { ClickTile(i); });
    OnClick(exitBtn.get(), [this] { Exit(); });
    OnClick(skipBtn.get(), [this] { Skip(); });
    Show(skipBtn.get(), !Switch(switches::solved));
}

bool MiniGame3::IsLampLit(int row) const {
    GameObject* lamp = lights ? lights->GetChild(row) : nullptr;
    return lamp && lamp->activeSelf();
}

void MiniGame3::QuarterTurn(int i) {
    // The angle is worked out afresh from this count, so four turns give exactly 0 and no rounding
    // builds up.
    turns_[i] = (turns_[i] + 1) % 4;
    if (GameObject* tile = wires ? wires->GetChild(i) : nullptr)
        tile->SetLocalEulerZ(-90.0f * turns_[i]);
    wiresList[i] = TurnClockwise(wiresList[i]);
}

void MiniGame3::ClickTile(int i) {
    if (Switch(switches::solved)) return;
    QuarterTurn(i);
    PlaySE("效果音15");
    Check();
}

void MiniGame3::SetLamp(int row, bool lit) {
    Show(lights ? lights->GetChild(row) : nullptr, lit);
}

void MiniGame3::Check() {
    for (int r = 0; r < kRows; ++r) SetLamp(r, false);
    const auto lit = LitRows(wiresList);
    bool all = true;
    for (int r = 0; r < kRows; ++r) {
        SetLamp(r, lit[r]);
        all = all && lit[r];
    }
    if (!all) return;
    SetSwitch(switches::solved, true);
    Succeed();
}

void MiniGame3::Succeed() {
    Show(skipBtn.get(), false);
    StartCoroutine(IESuccess());
}

// The first sound comes 0.2 s after the solve and the third at 0.6 s.
Task MiniGame3::IESuccess() {
    for (int i = 0; i < 3; ++i) {
        co_await Wait{0.2f};
        PlaySE("效果音8");
    }
}

void MiniGame3::Exit() {
    SelfClose(*this);
    // An unsolved board just closes; a solved one changes the map on every exit.
    if (!Switch(switches::solved)) return;
    if (EventManager* events = Events()) {
        events->isFirst = true;
        events->SwitchMap({{arrival::map, kArrival}});
    }
}

void MiniGame3::Skip() {
    ShowRewardAd(WhileAlive(this, [this] {
        Show(skipBtn.get(), false);
        if (GameObject* tiles = wires.get())
            for (int i = 0; i < std::min(tiles->childCount(), kTiles); ++i) {
                // The count is replaced, not added to, since solvedRotate is measured from
                // unturned tiles. wiresList keeps its old openings, so the lamps are lit directly
                // instead of through Check.
                turns_[i] = solvedRotate[i];
                tiles->GetChild(i)->SetLocalEulerZ(-90.0f * solvedRotate[i]);
            }
        for (int r = 0; r < kRows; ++r) SetLamp(r, true);
        SetSwitch(switches::solved, true);
        Succeed();
        ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame3);

}  // namespace lantern
