// The facts each written puzzle declares beside its code, read from the embedded files.
#include "lint/PuzzleFacts.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>

namespace lantern::lint {

namespace {

using Json = nlohmann::json;

// Reads the parts of one facts file, noting what is not of the form it should be.
class FactsReader {
public:
    // Both references are kept, not copied, so the document and the fault list must outlive the
    // reader.
    FactsReader(const Json& doc, std::vector<std::string>& faults) : doc_(doc), faults_(faults) {}

    // A table of names: "switches", "groups", "items".
    std::map<std::string, int> Names(const char* key) {
        // A missing table gives an empty map and no fault here; the names that rely on it are then
        // faulted one by one in Named. A bad entry is skipped and the good ones around it are
        // kept.
        std::map<std::string, int> out;
        const Json* table = Field(key, Json::value_t::object, "an object of names and numbers");
        if (!table) return out;
        for (const auto& [name, value] : table->items()) {
            if (value.is_number_integer())
                out[name] = value.get<int>();
            else
                Fault(std::string("\"") + key + "\": \"" + name + "\" is not a whole number");
        }
        return out;
    }

    // A list of names, each looked up in `names` (the table called `table`).
    std::vector<int> Named(const char* key, const std::map<std::string, int>& names,
                           const char* table) {
        std::vector<int> out;
        for (const std::string& name : Texts(key)) {
            // With "groups" holding "intro": 12, "awaits": ["intro"] gives {12}. List order and
            // repeats are kept; an unknown name adds a fault and no number.
            auto it = names.find(name);
            if (it != names.end())
                out.push_back(it->second);
            else
                Fault(std::string("\"") + key + "\": \"" + name + "\" is not one of the \"" +
                      table + "\"");
        }
        return out;
    }

    std::string Text(const char* key) {
        const Json* t = Field(key, Json::value_t::string, "a text");
        return t ? t->get<std::string>() : std::string();
    }

    std::vector<std::string> Texts(const char* key) {
        std::vector<std::string> out;
        const Json* list = Field(key, Json::value_t::array, "a list of names");
        if (!list) return out;
        for (const Json& value : *list) {
            if (value.is_string())
                out.push_back(value.get<std::string>());
            else
                Fault(std::string("\"") + key + "\": " + value.dump() + " is not a name");
        }
        return out;
    }

    // All or nothing: one absent or ill-typed part drops the whole arrival, so a reader of the
    // facts never meets a half-filled one. The map must be a whole number, while x and y may have
    // fractions.
    std::optional<FixedArrival> Arrival() {
        const Json* a = Field("arrival", Json::value_t::object, "an object");
        if (!a) return std::nullopt;
        const auto map = a->find("map"), x = a->find("x"), y = a->find("y"), when = a->find("when");
        // Each end() test must stand before the type test of the same iterator, since end() may
        // not be dereferenced.
        if (map == a->end() || !map->is_number_integer() || x == a->end() || !x->is_number() ||
            y == a->end() || !y->is_number() || when == a->end() || !when->is_string()) {
            Fault("\"arrival\" needs \"map\" (a whole number), \"x\", \"y\" and \"when\"");
            return std::nullopt;
        }
        return FixedArrival{map->get<int>(), x->get<float>(), y->get<float>(),
                            when->get<std::string>()};
    }

    // Gives 0 both when the key is absent and when it has the wrong form; only the second adds a
    // fault.
    int Number(const char* key) {
        const Json* n = Field(key, Json::value_t::number_integer, "a whole number");
        return n ? n->get<int>() : 0;
    }

    bool Flag(const char* key) {
        const Json* b = Field(key, Json::value_t::boolean, "true or false");
        return b && b->get<bool>();
    }

private:
    // Finds a key and checks its form for the readers above. An absent key is no fault, because
    // every field is optional; a null result tells the caller to use its empty value.
    const Json* Field(const char* key, Json::value_t type, const char* form) {
        auto it = doc_.find(key);
        if (it == doc_.end()) return nullptr;
        // The JSON parser stores whole numbers without a minus sign as number_unsigned, so
        // "opens": 15 would be refused if only number_integer were accepted.
        const bool fits = it->type() == type || (type == Json::value_t::number_integer &&
                                                 it->type() == Json::value_t::number_unsigned);
        if (fits) return &*it;
        Fault(std::string("\"") + key + "\" is not " + form);
        return nullptr;
    }
    void Fault(std::string message) { faults_.push_back(std::move(message)); }

    const Json& doc_;
    std::vector<std::string>& faults_;
};

// Slot 0 belongs to no puzzle; it is there so that a puzzle's number is its index.
struct AllFacts {
    std::array<PuzzleFacts, kPuzzleCount + 1> puzzles{};
    std::vector<std::pair<int, std::string>> faults;
};

// The embedded files are parsed once, at the first call, and later calls share the result. It is
// returned non-const because PuzzleFactsOverride swaps entries in it.
AllFacts& All() {
    static AllFacts all = [] {
        AllFacts out;
        // Numbered before any file is read, so a puzzle without a file still knows its number,
        // which the override's destructor uses to put it back.
        for (int n = 0; n <= kPuzzleCount; ++n) out.puzzles[n].number = n;
        for (const EmbeddedFacts& e : EmbeddedPuzzleFacts()) {
            std::vector<std::string> faults;
            // This must come before the assignment, which indexes the array unchecked.
            if (e.number < 1 || e.number > kPuzzleCount)
                faults.push_back(std::string(e.file) + " names no puzzle of 1 to 43");
            else
                out.puzzles[e.number] = ParsePuzzleFacts(e.number, e.text, faults);
            for (std::string& f : faults)
                out.faults.emplace_back(e.number, std::string(e.file) + ": " + f);
        }
        return out;
    }();
    return all;
}

}  // namespace

PuzzleFacts ParsePuzzleFacts(int number, std::string_view text, std::vector<std::string>& faults) {
    PuzzleFacts p;
    p.number = number;
    p.written = true;
    // With exceptions turned off, broken text gives a discarded value. That is not an object, so
    // the test below catches it together with valid JSON of another form, such as a list.
    const Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        faults.push_back("not a JSON object");
        return p;
    }
    FactsReader r(doc, faults);
    // The three tables are read first because the lists below look their names up in them.
    const auto switches = r.Names("switches");
    const auto groups = r.Names("groups");
    const auto items = r.Names("items");
    p.readsSwitches = r.Named("reads", switches, "switches");
    p.setsSwitches = r.Named("sets", switches, "switches");
    p.awaitedGroups = r.Named("awaits", groups, "groups");
    p.otherGroups = r.Named("plays", groups, "groups");
    p.givesItems = r.Named("gives", items, "items");
    p.takesItems = r.Named("takes", items, "items");
    p.arrival = r.Arrival();
    p.opensPuzzle = r.Number("opens");
    p.showsChapterPanel = r.Flag("endsChapter");
    p.awaitsContent = r.Text("awaitsContent");
    p.soundEffects = r.Texts("sounds");
    p.music = r.Texts("music");
    p.pageSprites = r.Texts("pageSprites");
    return p;
}

// A number outside the array throws std::out_of_range. The reference is to the shared slot, so it
// shows an override's facts while one lives.
const PuzzleFacts& Puzzle(int number) {
    return All().puzzles.at(number);
}

// The old facts are copied out before the body overwrites the slot. Overrides of the same puzzle
// must end in reverse order, or an older replacement is put back last.
PuzzleFactsOverride::PuzzleFactsOverride(PuzzleFacts replacement)
    : saved_(All().puzzles.at(replacement.number)) {
    All().puzzles.at(replacement.number) = std::move(replacement);
}

PuzzleFactsOverride::~PuzzleFactsOverride() {
    All().puzzles.at(saved_.number) = std::move(saved_);
}

const std::vector<std::pair<int, std::string>>& PuzzleFactsFaults() {
    return All().faults;
}

std::string PuzzleTemplate(int number) {
    return "MiniGame/MiniGame" + std::to_string(number);
}

// Numbers outside 1 to 43, including the 0 of a record that opens no puzzle, are dropped here;
// CheckReferences reports the wrong ones.
std::set<int> PuzzlesOpenedByContent(const ResManager& content) {
    std::set<int> opened;
    auto add = [&](int n) {
        if (n >= 1 && n <= kPuzzleCount) opened.insert(n);
    };
    for (const MapEventData& m : content.mapEventList) add(m.miniGameIndex);
    for (const AutoEventData& e : content.autoEventList) add(e.miniGameIndex);
    return opened;
}

// Looks at the first entry of each event's enemyState; a 1 further down the list does not count.
bool StartsPlotKill(const ResManager& content) {
    for (const AutoEventData& e : content.autoEventList)
        if (!e.enemyState.empty() && e.enemyState.front().first == 1) return true;
    return false;
}

std::set<int> OpenedPuzzles(const ResManager& content) {
    std::set<int> opened = PuzzlesOpenedByContent(content);
    opened.insert(kNewGamePuzzle);
    if (StartsPlotKill(content)) opened.insert(kCaughtPuzzle);
    // Runs after 6 and 7 are in, so that what they open would count too. Going upwards lets a
    // chain be followed in one pass: 14 adds 15, and 15 is then looked at in the next round.
    for (int n = 1; n <= kPuzzleCount; ++n)
        if (opened.count(n) && Puzzle(n).opensPuzzle) opened.insert(Puzzle(n).opensPuzzle);
    return opened;
}

}  // namespace lantern::lint
