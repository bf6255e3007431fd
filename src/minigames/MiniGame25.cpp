// Puzzle 25, the seven tilting pieces (see MiniGame25.h).
#include "minigames/MiniGame25.h"
#include "minigames/MiniGame25Facts.h"

#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame25;

namespace {
// The curtain's carp: the segments' angles (the tail flipped).
constexpr std::array<float, MiniGame25::kTail> kSolvedAngles{
    -MiniGame25::kTilt, MiniGame25::kTilt, 0.0f, MiniGame25::kTilt, 0.0f, MiniGame25::kTilt};
}  // namespace

void MiniGame25::Bind(FieldBinder<MiniGame25>& b) {
    b.Field("buttom", &MiniGame25::buttom);
    b.Field("fish", &MiniGame25::fish);
    b.Field("exitBtn", &MiniGame25::exitBtn);
    b.Field("skipBtn", &MiniGame25::skipBtn);
}

// The pose depends only on the count, never on the pose before. Segments 2 to 5 repeat every four
// taps: flat, first side, flat, other side. Segment 4 starts at count 3, so it stands at +15
// degrees, and segment 5, also at 3, at -15.
MiniGame25::Pose MiniGame25::PoseOf(int piece, int count) {
    const bool odd = count % 2 != 0;
    const int quarter = count % 4;
    // Segments 2 and 4 swing one way first, 3 and 5 the other.
    const float first = piece == 2 || piece == 4 ? -kTilt : kTilt;
    switch (piece) {
        case 0:
            return {odd ? -kTilt : 0.0f, 1.0f};
        case 1:
            return {odd ? kTilt : 0.0f, 1.0f};
        case 2:
        case 3:
        case 4:
        case 5:
            return {quarter == 1 ? first : quarter == 3 ? -first : 0.0f, 1.0f};
        case kTail:
            return {0.0f, odd ? -1.0f : 1.0f};
        default:
            return {};
    }
}

// Segments 2 and 4 must be flat, which any even count gives, so parity is enough. Segments 3 and 5
// must lean to one particular side, hence the remainder 1 of 4. From the starting counts the
// shortest way is seven taps: two on segment 5, which goes from 3 to 5, none on segment 2 and one
// on each other.
bool MiniGame25::IsSolved(const std::array<int, kPieces>& c) {
    return c[0] % 2 == 1 && c[1] % 2 == 1 && c[6] % 2 == 1 && c[2] % 2 == 0 && c[4] % 2 == 0 &&
           c[3] % 4 == 1 && c[5] % 4 == 1;
}

void MiniGame25::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    if (fish && fish->childCount() > 1)
        puzzle::OnClick(fish->GetChild(1), [] { puzzle::Dialog(groups::fish); });

    if (fish && fish->childCount() > 1 && puzzle::Switch(switches::curtainChanged)) {
        fish->GetChild(0)->SetActive(true);
        fish->GetChild(1)->SetActive(false);
        if (!puzzle::Switch(switches::told)) {
            puzzle::Dialog(groups::curtain);
            puzzle::SetSwitch(switches::told, true);
        }
    }

    // A carp already posed has given its fish: the skip would give a second one.
    if (skipBtn)
        skipBtn->SetActive(puzzle::Switch(switches::tableShown) && !puzzle::Switch(switches::done));
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
}

void MiniGame25::OnPointerClick(const PointerEventData& e) {
    const int piece = PieceUnder(e.hit.get());
    if (piece >= 0) Tap(piece);
}

// The hit object may lie deeper inside a segment, so the search climbs until it finds a direct
// child of buttom. A hit elsewhere, or on a child past the seventh, gives -1.
int MiniGame25::PieceUnder(GameObject* hit) const {
    if (!buttom) return -1;
    for (GameObject* o = hit; o; o = o->parent())
        if (o->parent() == buttom.get()) {
            const int k = o->GetSiblingIndex();
            return k < kPieces ? k : -1;
        }
    return -1;
}

// The count is checked straight away, without waiting for the poses to finish turning.
void MiniGame25::Tap(int piece) {
    if (!puzzle::Switch(switches::usable) || piece < 0 || piece >= kPieces) return;
    clickCount[piece] += 1;
    for (int i = 0; i < kPieces; ++i) ShowPose(i, PoseOf(i, clickCount[i]));
    Check();
}

void MiniGame25::ShowPose(int piece, Pose pose) {
    if (!buttom || piece >= buttom->childCount()) return;
    GameObject* p = buttom->GetChild(piece);
    // Quick taps can overlap. Ending the older tweens keeps two from pulling at one segment, and
    // since the new targets are absolute, an interrupted turn still lands on the right pose.
    Tweens::Kill(p);
    Tweens::LocalRotate(p, pose.angle, kPoseSeconds);
    Tweens::Scale(p, glm::vec3(pose.scaleX, 1.0f, 1.0f), kPoseSeconds);
}

void MiniGame25::Check() {
    puzzle::PlaySE("效果音9");
    if (IsSolved(clickCount)) Complete();
}

// Until tableShown is set, a solved pose has no effect and isComplete_ stays false, so a later
// solving tap can still count. The done switch is written only after the dialog, and isComplete_
// bars a second reward in between.
void MiniGame25::Complete() {
    if (isComplete_ || !puzzle::Switch(switches::tableShown) || puzzle::Switch(switches::done))
        return;
    isComplete_ = true;
    if (skipBtn) skipBtn->SetActive(false);
    puzzle::Dialog(groups::solved, [] {
        puzzle::GetItem(items::wholeFish);
        puzzle::SetSwitch(switches::usable, false);
        puzzle::SetSwitch(switches::done, true);
    });
}

void MiniGame25::Skip() {
    if (isComplete_) return;
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        // The carp may have been completed by hand while the ad was pending.
        if (isComplete_) return;
        if (buttom)
            for (int i = 0; i < kPieces && i < buttom->childCount(); ++i) {
                GameObject* p = buttom->GetChild(i);
                Tweens::Kill(p);
                // The pose is written directly and Complete() follows without IsSolved().
                // kSolvedAngles therefore has to agree with what PoseOf() gives for solved counts;
                // a change to one needs the other.
                p->SetLocalEulerZ(i < kTail ? kSolvedAngles[i] : 0.0f);
                p->SetLocalScale({i == kTail ? -1.0f : 1.0f, 1.0f, 1.0f});
            }
        Complete();
        puzzle::ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame25)

}  // namespace lantern
