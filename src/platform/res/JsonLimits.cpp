// Parsing a template or scene file under the depth limit, then holding every number of it to the
// number rule.
#include "platform/res/JsonLimits.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace lantern {

namespace {

std::string NumberText(double value) {
    std::ostringstream out;
    out << std::setprecision(15) << value;
    return out.str();
}

// Walks `value` with an explicit stack (the depth is already bounded, but a wide file should not
// cost a call per value either) and records each number the rule refuses. Whole numbers are
// counts and record numbers and stay exact; only those written with a fraction or exponent (and
// whole numbers too large for 64 bits, which the parser gives as such) are numbers of the world.
void CheckNumbers(const nlohmann::json& root, std::vector<std::string>& faults) {
    struct Item {
        const nlohmann::json* value;
        std::string path;
    };
    std::vector<Item> stack{{&root, ""}};
    auto child = [](const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "/" + name;
    };
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        const nlohmann::json& v = *item.value;
        if (v.is_object()) {
            // Pushed in reverse so faults come out in the file's order.
            std::vector<Item> children;
            for (auto it = v.begin(); it != v.end(); ++it)
                children.push_back({&it.value(), child(item.path, it.key())});
            stack.insert(stack.end(), std::make_move_iterator(children.rbegin()),
                         std::make_move_iterator(children.rend()));
        } else if (v.is_array()) {
            for (std::size_t i = v.size(); i-- > 0;)
                stack.push_back({&v[i], child(item.path, std::to_string(i))});
        } else if (v.is_number_float() && !IsContentNumber(v.get<double>())) {
            faults.push_back((item.path.empty() ? std::string("the document") : item.path) + ": " +
                             NumberText(v.get<double>()) + " is not a finite number of at most " +
                             NumberText(kMaxContentNumber));
        }
    }
}

}  // namespace

LimitedJson ParseLimitedJson(const std::string& text) {
    LimitedJson result;
    auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw std::length_error("a value is nested deeper than " +
                                    std::to_string(kMaxJsonDepth) + " levels");
        return true;
    };
    try {
        nlohmann::json document = nlohmann::json::parse(text, limitDepth);
        CheckNumbers(document, result.limits);
        if (result.limits.empty()) result.document = std::move(document);
    } catch (const std::length_error& e) {
        result.limits.push_back(e.what());
    } catch (const std::exception& e) {
        result.parseError = e.what();
    }
    return result;
}

}  // namespace lantern
