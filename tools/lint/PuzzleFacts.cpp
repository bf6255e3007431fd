// The numbers, names and map changes each puzzle's code holds.
#include "lint/PuzzleFacts.h"

#include <array>

namespace lantern::lint {

namespace {

// Fills one puzzle's facts, one kind at a time.
class Def {
public:
    Def(std::array<PuzzleFacts, kPuzzleCount + 1>& all, int number) : p_(all[number]) {
        p_.number = number;
    }
    Def& Awaits(std::vector<int> groups) { return Set(p_.awaitedGroups, std::move(groups)); }
    Def& Plays(std::vector<int> groups) { return Set(p_.otherGroups, std::move(groups)); }
    Def& Gives(std::vector<int> items) { return Set(p_.givesItems, std::move(items)); }
    Def& Takes(std::vector<int> items) { return Set(p_.takesItems, std::move(items)); }
    Def& GoesTo(FixedArrival arrival) { return Set(p_.arrival, arrival); }
    Def& Opens(int puzzle) { return Set(p_.opensPuzzle, puzzle); }
    Def& EndsChapter() { return Set(p_.showsChapterPanel, true); }
    Def& Sounds(std::vector<const char*> names) { return Set(p_.soundEffects, std::move(names)); }
    Def& Music(std::vector<const char*> names) { return Set(p_.music, std::move(names)); }
    Def& PageSprites(std::vector<const char*> names) {
        return Set(p_.pageSprites, std::move(names));
    }

private:
    template <class T, class V>
    Def& Set(T& field, V value) {
        field = std::move(value);
        return *this;
    }
    PuzzleFacts& p_;
};

std::array<PuzzleFacts, kPuzzleCount + 1> Build() {
    std::array<PuzzleFacts, kPuzzleCount + 1> all{};
    Def(all, 1).Plays({115, 111}).Gives({7}).Sounds({"效果音15", "抽屉"});
    Def(all, 2).Plays({54}).Gives({3}).Takes({8}).Sounds({"效果音9"});
    Def(all, 3)
        .GoesTo(FixedArrival{13, -17.0f, -0.26f, "when it is solved"})
        .Sounds({"效果音15", "效果音8"});
    Def(all, 4).Awaits({116}).Gives({39}).Sounds({"效果音15"});
    Def(all, 5).Sounds({"效果音8"});
    Def(all, 6)
        .Awaits({481, 482, 483, 484, 1, 58})
        .GoesTo(FixedArrival{1, -11.0f, 0.0f, "at the end of the opening scene"})
        .Sounds({"小铃铛2", "嘘"})
        .Music({"第三章1"})
        .PageSprites({"1"});
    Def(all, 7)
        .Awaits({66, 63, 64})
        .GoesTo(FixedArrival{20, -33.47f, -1.04f, "at the end of the caught scene"})
        .Sounds({"phone_calling", "魔王魂11"})
        .PageSprites({"1"});
    Def(all, 8).Plays({178, 181}).Gives({12, 22}).Takes({10, 21});
    Def(all, 9).Gives({16, 28}).Takes({14, 22, 27}).Sounds({"效果音17", "效果音16"});
    Def(all, 10).Awaits({182}).Plays({302}).Gives({19}).Takes({41}).Sounds({"移动"});
    Def(all, 11)
        .Awaits({189})
        .Plays({185, 188, 187})
        .Takes({20, 18})
        .Sounds({"效果音5", "魔王魂4"});
    Def(all, 12).Awaits({116}).Gives({14}).Sounds({"效果音15"});
    Def(all, 13).Awaits({116}).Plays({196}).Sounds({"效果音15"});
    Def(all, 14).Opens(15);
    Def(all, 15)
        .Awaits({234})
        .GoesTo(FixedArrival{30, -19.0f, -1.1f, "at the start of chapter 2"})
        .EndsChapter()
        .Sounds({"呼吸"});
    Def(all, 16).Plays({236, 237, 238, 239}).Takes({33, 34});
    Def(all, 17)
        .Awaits({253, 251, 246, 247, 248, 249})
        .Plays({250, 243, 244, 245})
        .Gives({25})
        .Takes({23, 24, 26})
        .Sounds({"效果音11", "水壶燃烧", "擦玻璃", "水开了", "哨声", "魔王魂9"})
        .Music({"第二章1", "第二章2"});
    Def(all, 18)
        .Awaits({278, 279, 285})
        .Plays({283, 284})
        .GoesTo(FixedArrival{60, 9.7f, 0.08f, "at the start of chapter 3"})
        .EndsChapter()
        .Sounds({"下雨", "落水", "魔王魂15"})
        .Music({"第一章"});
    Def(all, 19).Awaits({297}).Gives({37}).Takes({36}).Sounds({"效果音5", "灯开关"});
    Def(all, 20)
        .Awaits({300})
        .Plays({298, 299})
        .Gives({38})
        .Takes({39, 37})
        .Sounds({"滋滋", "效果音15"});
    Def(all, 21).Awaits({303}).Gives({43}).Takes({42}).Sounds({"效果音15", "拉链"});
    Def(all, 22).Plays({315}).Sounds({"移动"});
    Def(all, 23)
        .Awaits({316, 318, 319, 320})
        .GoesTo(FixedArrival{90, 9.7f, 0.08f, "at the start of chapter 4"})
        .EndsChapter()
        .Sounds({"引擎", "行驶", "刹车", "气球爆炸", "婴儿"});
    Def(all, 24)
        .Awaits({326})
        .Plays({330, 328})
        .Takes({31})
        .GoesTo(FixedArrival{42, -21.26f, 0.0f, "when it is solved"})
        .Sounds({"效果音9"})
        .Music({"第二章5"});
    Def(all, 25).Awaits({344}).Plays({479, 345}).Gives({34}).Sounds({"效果音9"});
    Def(all, 26)
        .Awaits({439})
        .Plays({493, 521})
        .Takes({61})
        .GoesTo(FixedArrival{73, -31.1f, -0.8f, "when it is solved"})
        .Sounds({"效果音5", "魔王魂7"});
    Def(all, 27).Plays({501, 378}).Gives({49}).Takes({47}).Sounds({"效果音18", "效果音5"});
    Def(all, 28)
        .Takes({49})
        .GoesTo(FixedArrival{78, -42.18f, -0.99f, "when the radio is tuned"})
        .Sounds({"撕"})
        .Music({"收音机", "收音机内容", "收音机内容1", "第三章2"});
    Def(all, 29).Plays({491}).Sounds({"水滴"});
    Def(all, 30)
        .Awaits({393, 394, 396, 397})
        .Plays({395})
        .GoesTo(FixedArrival{81, 2.22f, -1.73f, "at the end of the dream walk"})
        .Sounds({"魔王魂4", "杂音", "魔王魂5"})
        .Music({"第一章1"});
    Def(all, 31).Awaits({411}).Plays({410}).Takes({50}).Sounds({"玻璃珠", "效果音5", "小孩笑"});
    Def(all, 32).Plays({412, 436, 422}).Takes({56}).Sounds({"效果音8", "电流", "效果音5"});
    Def(all, 33).Plays({415}).Takes({48}).Sounds({"小铃铛"});
    // Group 416 is shown while the puzzle still holds the event engine busy, so only a sound
    // cue plays at all: any kind is accepted.
    Def(all, 34).Plays({416}).Gives({52}).Takes({51}).Sounds({"滋滋"});
    Def(all, 35)
        .Awaits({418, 419, 420, 421})
        .Plays({339, 417})
        .Takes({54})
        .Sounds({"铁门", "魔王魂13", "打碎玻璃", "魔王魂9"})
        .Music({"第四章1"});
    Def(all, 36)
        .Awaits({426, 428, 430, 427, 429, 431})
        .Plays({425})
        .Gives({59, 53})
        .Takes({52})
        .Sounds({"抽屉", "翻页", "擦脚印", "泪水"});
    Def(all, 37)
        .Awaits({389, 390})
        .Plays({432})
        .Takes({53})
        .GoesTo(FixedArrival{90, 0.0f, 0.0f, "at the end of the mirror scene"})
        .Sounds({"落水"})
        .Music({"第四章1"});
    Def(all, 38).Plays({445, 446, 443}).Sounds({"伸树枝"}).Music({"第四章8", "第四章6"});
    Def(all, 39)
        .Awaits({448, 449, 450, 451})
        .GoesTo(FixedArrival{96, -5.12f, -0.4f, "at the end of the scene"});
    Def(all, 40).Awaits({444}).Plays({438}).Takes({59}).EndsChapter().Sounds({"魔王魂9"});
    Def(all, 41).Plays({489}).Sounds({"效果音9"});
    Def(all, 42)
        .Awaits({459, 462})
        .GoesTo(FixedArrival{113, -12.49f, -1.1f, "at the end of the scene"})
        .Sounds({"水滴"});
    Def(all, 43).Awaits({471}).Sounds({"打字"}).Music({"结尾"});
    return all;
}

}  // namespace

const PuzzleFacts& Puzzle(int number) {
    static const auto all = Build();
    return all.at(number);
}

std::string PuzzleTemplate(int number) {
    return "MiniGame/MiniGame" + std::to_string(number);
}

std::set<int> PuzzlesOpenedByContent(const ResManager& content) {
    std::set<int> opened;
    auto add = [&](int n) {
        if (n >= 1 && n <= kPuzzleCount) opened.insert(n);
    };
    for (const MapEventData& m : content.mapEventList) add(m.miniGameIndex);
    for (const AutoEventData& e : content.autoEventList) add(e.miniGameIndex);
    return opened;
}

bool StartsPlotKill(const ResManager& content) {
    for (const AutoEventData& e : content.autoEventList)
        if (!e.enemyState.empty() && e.enemyState.front().first == 1) return true;
    return false;
}

std::set<int> OpenedPuzzles(const ResManager& content) {
    std::set<int> opened = PuzzlesOpenedByContent(content);
    opened.insert(kNewGamePuzzle);
    if (StartsPlotKill(content)) opened.insert(kCaughtPuzzle);
    for (int n = 1; n <= kPuzzleCount; ++n)
        if (opened.count(n) && Puzzle(n).opensPuzzle) opened.insert(Puzzle(n).opensPuzzle);
    return opened;
}

}  // namespace lantern::lint
