// Starting anywhere, for development: the --map, --switch, --item, --puzzle and --skip-tutorial
// options. Their
// values are set by the program before the first scene loads. When any is given, the logo and the
// start menu pass by themselves (the start menu resumes as soon as it may, so the game scene opens
// with its content loaded and starts a new game or loads slot 0 as usual); then the component in
// the game scene applies the switches, puts the items in the bag, goes to the map (a puzzle asked
// for without a map gets the new game's first map behind it) and opens the puzzle, once per run.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/co/Task.h"
#include "platform/scene/Component.h"

namespace lantern {

template <class T>
class FieldBinder;

class DeveloperStart : public Component {
public:
    struct Options {
        std::optional<int> map;
        std::optional<glm::vec2> position;  // with `map`; none: the map's own start
        std::vector<std::pair<int, bool>> switches;
        std::vector<int> items;
        int puzzle = 0;
        // The tutorial is put behind the player before anything else happens.
        bool skipTutorial = false;

        bool any() const {
            return map || !switches.empty() || !items.empty() || puzzle != 0 || skipTutorial;
        }
    };

    // "N" or "N,x,y" as --map takes it; false (with the reason in `error`) when malformed.
    static bool ParseMap(const std::string& text, Options& options, std::string& error);

    // Set by the program; applied by the first game scene of the run.
    static Options& options();
    inline static bool pending = false;
    // The logo and the start menu pass by themselves while options are pending.
    static bool SkipMenus() { return pending && options().any(); }
    // The start asked for has not been applied yet (scripts wait for it before they play on).
    static bool Busy() { return SkipMenus() || applying_; }

    // Where the player stands on a map given without a position.
    static constexpr glm::vec2 kDefaultPosition{0.0f, 0.0f};

    void Start() override;

    void OnDestroy() override;

private:
    Task IEApply();
    inline static bool applying_ = false;
};

}  // namespace lantern
