// The table of registered component classes, the field readers and the binding of one component.
#include "platform/res/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"

namespace lantern {

using nlohmann::json;

namespace {

// Looks up component classes by name or C++ type, creates them and fills their fields from JSON.
// Registrations collect in one table through Add; Create makes an instance from an entry, and Bind
// walks a JSON object's keys and calls the setter registered for each. The ReadField overloads
// check a JSON value before converting it, and BindContext resolves object paths and carries the
// place names that go into fault lines. A fault is logged and counted in the session, and binding
// goes on with the next field.
struct Entry {
    std::shared_ptr<ComponentType> type;
    ComponentRegistry::Priority priority;
};

// The two maps have to stay in step: nameOf leads from a C++ type to the name under which byName
// holds its entry. The std::less<> comparator lets byName be searched with a string_view without
// building a string.
struct Table {
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
    std::vector<std::string>
        duplicates;  // reported once, on first use (not during static start-up)
    bool reported = false;
};

Table& Tab() {
    // Built on the first call, so a registration made during static start-up finds a ready table
    // whatever order the source files are initialised in.
    static Table table;
    return table;
}

void ReportDuplicates() {
    Table& t = Tab();
    if (t.reported) return;
    t.reported = true;
    for (const auto& name : t.duplicates)
        Log::Line("component registered twice: ", name, " (the later one is used)");
}

// A short description of a JSON value for fault lines: its type and, for scalars, its text.
std::string Describe(const json& j) {
    std::string text = j.dump();
    // Longer text is cut to 37 characters plus three dots, 40 in all, which keeps a fault line
    // short.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    if (j.is_object() || j.is_array())
        return std::string("an ") + (j.is_object() ? "object" : "array");
    return std::string(j.type_name()) + " " + text;
}

// Hands `ok` straight back, so a reader can check, report and leave in one `if`. The description
// is built just for a failure.
bool Expect(bool ok, const json& j, const char* what, BindContext& ctx) {
    if (!ok) ctx.Fault(std::string("expected ") + what + ", got " + Describe(j));
    return ok;
}

// Reads up to N numbers from an array or an {"x":..,"y":..,...} object into out[0..N).
template <int N>
bool ReadFloats(const json& j, float* out, int minCount, const char* what, BindContext& ctx,
                const char* const* keys) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
            return Expect(false, j, what, ctx);
        // All elements are checked before the first is written, so a bad array leaves `out`
        // untouched. A short but accepted array leaves the remaining slots at the caller's
        // defaults.
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_number()) return Expect(false, j, what, ctx);
        for (std::size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
        return true;
    }
    // Named components may come in any order and may leave gaps. {"x": 1, "z": 2} read as a vec3
    // finds the required 2 and gives (1, 0, 2). An unknown key refuses the whole object, possibly
    // after some slots were written, which is why callers pass a local array.
    if (j.is_object()) {
        int found = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            int index = -1;
            for (int k = 0; k < N; ++k)
                if (it.key() == keys[k]) index = k;
            if (index < 0 || !it.value().is_number()) return Expect(false, j, what, ctx);
            out[index] = it.value().get<float>();
            ++found;
        }
        if (found < minCount) return Expect(false, j, what, ctx);
        return true;
    }
    return Expect(false, j, what, ctx);
}

// A key's position here is its slot in the output. ReadFloats looks at the first N keys alone, so
// "z" is refused for a vec2.
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};

// "Atlas/Name" with both parts present.
bool IsSpritePath(const std::string& s) {
    std::size_t slash = s.find('/');
    // "Atlas/" fails because nothing follows the slash, and "/Name" because nothing precedes it.
    // Further slashes in the name are accepted.
    return slash != std::string::npos && slash > 0 && slash + 1 < s.size();
}

}  // namespace

// --- ComponentType ---

const FieldSetter* ComponentType::FindField(std::string_view field) const {
    // A later declaration of the same name (a subclass re-binding a base field) wins.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->first == field) return &it->second;
    return nullptr;
}

// --- BindContext ---

BindContext::BindContext(GameObject* root, std::string source, std::shared_ptr<BindSession> session)
    : root_(root),
      source_(std::move(source)),
      session_(session ? std::move(session) : std::make_shared<BindSession>()) {}

// Paths are looked up from the scene instead of from one root object. Contexts given the same
// session share its fault count and its materials; without one, a new session is made.
BindContext::BindContext(Scene* scene, std::string source, std::shared_ptr<BindSession> session)
    : scene_(scene),
      source_(std::move(source)),
      session_(session ? std::move(session) : std::make_shared<BindSession>()) {}

// Looks an object up without reporting a miss; FindObject is the variant that does. The path is
// first rebuilt from its non-empty parts, so "./Panel//Button/" becomes "Panel/Button". A ".."
// part is kept like an ordinary name.
GameObject* BindContext::TryFindObject(std::string_view path) const {
    // Drop "." segments and surrounding slashes.
    std::string clean;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty() && part != ".") {
            if (!clean.empty()) clean += '/';
            clean += part;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // The root takes precedence over the scene. An empty path is still passed to the root's Find,
    // but for a scene it gives null.
    if (root_) return root_->Find(clean);
    if (scene_ && !clean.empty()) return scene_->Find(clean);
    return nullptr;
}

GameObject* BindContext::FindObject(std::string_view path) {
    GameObject* found = TryFindObject(path);
    if (!found) Fault("no object at \"" + std::string(path) + "\"");
    return found;
}

// Builds "source: node: Component.field: message", leaving out the parts that are empty, so the
// context's node, component and field must be current when a reader reports.
void BindContext::Fault(std::string_view message) {
    session_->faults++;
    std::string line = source_;
    if (!node_.empty()) line += ": " + node_;
    if (!component_.empty() || !field_.empty()) {
        line += ": ";
        line += component_;
        if (!component_.empty() && !field_.empty()) line += ".";
        line += field_;
    }
    line += ": ";
    line += message;
    Log::Write(line);
}

// --- Readers ---

bool ReadField(const json& j, bool& out, BindContext& ctx) {
    if (!Expect(j.is_boolean(), j, "true or false", ctx)) return false;
    out = j.get<bool>();
    return true;
}

bool ReadField(const json& j, std::string& out, BindContext& ctx) {
    if (!Expect(j.is_string(), j, "text", ctx)) return false;
    out = j.get<std::string>();
    return true;
}

bool ReadField(const json& j, glm::vec2& out, BindContext& ctx) {
    float v[2] = {0, 0};
    if (!ReadFloats<2>(j, v, 2, "[x, y]", ctx, kXyzw)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadField(const json& j, glm::vec3& out, BindContext& ctx) {
    float v[3] = {0, 0, 0};
    // Two numbers are enough: [1, 2] gives (1, 2, 0).
    if (!ReadFloats<3>(j, v, 2, "[x, y, z]", ctx, kXyzw)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadField(const json& j, glm::vec4& out, BindContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    // One number is enough: [5] gives (5, 0, 0, 0).
    if (!ReadFloats<4>(j, v, 1, "[x, y, z, w]", ctx, kXyzw)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadField(const json& j, Color& out, BindContext& ctx) {
    if (j.is_string()) {
        std::string text = j.get<std::string>();
        // The leading # is optional in the data, so "FF0000" is parsed as "#FF0000".
        if (text.empty() || text[0] != '#') text = "#" + text;
        auto c = Color::ParseHtml(text);
        if (!Expect(c.has_value(), j, "a colour \"RRGGBB\" or \"RRGGBBAA\"", ctx)) return false;
        out = *c;
        return true;
    }
    // Alpha starts at 1 and three numbers are enough, so [1, 0, 0] is opaque red.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats<4>(j, v, 3, "a colour \"RRGGBB\" or [r, g, b, a]", ctx, kRgba)) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

// Null and empty text both clear the sprite and count as success. Other text has to look like
// "Atlas/Name"; whatever the atlas lookup then returns is stored without a further check.
bool ReadField(const json& j, SpritePtr& out, BindContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!Expect(j.is_string(), j, "a sprite \"Atlas/Name\"", ctx)) return false;
    std::string path = j.get<std::string>();
    if (path.empty()) {
        out = nullptr;
        return true;
    }
    if (!Expect(IsSpritePath(path), j, "a sprite \"Atlas/Name\"", ctx)) return false;
    out = SpriteAtlas::GetByPath(path);
    return true;
}

// Textures are named by sprite path. The field receives the sprite's whole texture; the sprite's
// own rectangle within it is not carried over.
bool ReadField(const json& j, std::shared_ptr<Texture>& out, BindContext& ctx) {
    SpritePtr sprite;
    if (!ReadField(j, sprite, ctx)) return false;
    out = sprite ? sprite->texture : nullptr;
    return true;
}

// Equal JSON within one session yields the same Material object, so a change made through one
// holder shows for the others. A material that differs in any value gets an object of its own.
bool ReadField(const json& j, MaterialPtr& out, BindContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        // dump() keeps the quotes, so a shader name's key starts with a quote and can't collide
        // with an object's key, which starts with a brace.
        std::string key = j.dump();
        auto& slot = ctx.session().materials[key];
        if (!slot) slot = std::make_shared<Material>(j.get<std::string>());
        out = slot;
        return true;
    }
    if (!Expect(j.is_object(), j, "a material {\"shader\": ...} or a shader name", ctx))
        return false;
    // The JSON library keeps object keys sorted, so two materials that differ just in the order of
    // their keys give the same text and share one instance.
    std::string key = j.dump();
    if (auto it = ctx.session().materials.find(key); it != ctx.session().materials.end()) {
        out = it->second;
        return true;
    }
    // A bad property is reported and left out while the rest of the material is still built, and
    // the reader returns true. The result is cached as well, so the same JSON met again in this
    // session does not repeat those faults.
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k.rfind("//", 0) == 0) continue;
        if (k == "shader") {
            std::string shader;
            if (ReadField(v, shader, ctx)) m->SetShader(shader);
        } else if (k == "lit") {
            ReadField(v, m->lit, ctx);
        } else if (k == "offset") {
            ReadField(v, m->mainTextureOffset, ctx);
        } else if (k == "scale") {
            ReadField(v, m->mainTextureScale, ctx);
        } else if (k == "floats" || k == "vectors" || k == "textures") {
            if (!Expect(v.is_object(), v, "an object of named properties", ctx)) continue;
            for (auto p = v.begin(); p != v.end(); ++p) {
                if (k == "floats") {
                    float f = 0;
                    if (ReadField(p.value(), f, ctx)) m->SetFloat(p.key(), f);
                } else if (k == "vectors") {
                    glm::vec4 vec(0.0f);
                    Color c;
                    // Text in a vector property is read as a colour, so "FF0000" and [1, 0, 0, 1]
                    // set the same value.
                    if (p.value().is_string()) {
                        if (ReadField(p.value(), c, ctx)) m->SetVector(p.key(), c.vec());
                    } else if (ReadField(p.value(), vec, ctx)) {
                        m->SetVector(p.key(), vec);
                    }
                } else {
                    std::shared_ptr<Texture> t;
                    // An empty texture reference is skipped, leaving the property unset instead of
                    // set to null.
                    if (ReadField(p.value(), t, ctx) && t) m->SetTexture(p.key(), t);
                }
            }
        } else {
            ctx.Fault("unknown material key \"" + k + "\"");
        }
    }
    ctx.session().materials[key] = m;
    out = m;
    return true;
}

bool ReadField(const json& j, Ref<GameObject>& out, BindContext& ctx) {
    // Cleared before reading, so a path that fails to resolve leaves the reference empty instead
    // of keeping its earlier target.
    out.Reset();
    GameObject* target = nullptr;
    if (!detail::ResolveReference(j, target, ctx)) return false;
    if (target) out = Ref<GameObject>(target);
    return true;
}

namespace detail {

bool ReadInteger(const json& j, long long& out, BindContext& ctx) {
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A decimal with no fraction passes: 3.0 gives 3, while 3.5 is refused. The 9.0e18 limit
        // lies below the largest long long (about 9.22e18), so the cast can't overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) {
            out = static_cast<long long>(d);
            return true;
        }
    }
    return Expect(false, j, "a whole number", ctx);
}

bool ReadNumber(const json& j, double& out, BindContext& ctx) {
    if (!Expect(j.is_number(), j, "a number", ctx)) return false;
    out = j.get<double>();
    return true;
}

// Null in the data is a valid empty reference and returns true with no object. A path that finds
// nothing returns false, and FindObject has already reported it.
bool ResolveReference(const json& j, GameObject*& out, BindContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!Expect(j.is_string(), j, "a path of names (\"Panel/Button\")", ctx)) return false;
    out = ctx.FindObject(j.get<std::string>());
    return out != nullptr;
}

long ArraySize(const json& j, BindContext& ctx) {
    // -1 marks a fault, which keeps it apart from 0 for an empty array.
    if (!Expect(j.is_array(), j, "an array", ctx)) return -1;
    return static_cast<long>(j.size());
}

const json& ArrayElement(const json& j, std::size_t i) {
    return j[i];
}

std::string TypeLabel(std::type_index type) {
    if (const ComponentType* t = ComponentRegistry::Find(type)) return t->name;
    int status = 0;
    // Reached for unregistered classes. The demangler allocates its result with malloc, hence the
    // free below, which also accepts null when demangling failed. The namespace is then cut, so
    // "lantern::WaveTexture" is shown as "WaveTexture".
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

}  // namespace detail

// --- ComponentRegistry ---

std::string ComponentRegistry::StripNamespace(std::string_view name) {
    auto colons = name.rfind("::");
    return std::string(colons == std::string_view::npos ? name : name.substr(colons + 2));
}

// On a name already taken, a lower priority is dropped, an equal one replaces the entry and is
// noted as a duplicate, and a higher one replaces it silently.
void ComponentRegistry::Add(std::shared_ptr<ComponentType> type, Priority priority) {
    Table& t = Tab();
    auto it = t.byName.find(type->name);
    if (it != t.byName.end()) {
        if (priority < it->second.priority)
            return;  // a stand-in never replaces a real registration
        if (priority == it->second.priority) t.duplicates.push_back(type->name);
        // The replaced class must no longer lead to this name. This comes before the insert below
        // because both entries may be for the same C++ type, and erasing afterwards would remove
        // the new link.
        t.nameOf.erase(it->second.type->type);
    }
    t.nameOf[type->type] = type->name;
    // Copied before `type` is moved from: an assignment evaluates its right side first, so
    // type->name used as the key there would read through an emptied pointer.
    std::string name = type->name;
    t.byName[name] = Entry{std::move(type), priority};
}

// The table keeps ownership of the returned entry, so a later Add under the same name can end its
// life; don't hold the pointer across registrations.
const ComponentType* ComponentRegistry::Find(std::string_view name) {
    ReportDuplicates();
    Table& t = Tab();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.type.get();
}

// Matches the exact class: an unregistered subclass of a registered component gives null.
const ComponentType* ComponentRegistry::Find(std::type_index type) {
    Table& t = Tab();
    auto it = t.nameOf.find(type);
    return it == t.nameOf.end() ? nullptr : Find(it->second);
}

// The names come out sorted, since byName is an ordered map.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Tab().byName) names.push_back(name);
    return names;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const ComponentType* type = Find(name);
    return type ? Create(*type) : nullptr;
}

std::shared_ptr<Component> ComponentRegistry::Create(const ComponentType& type) {
    auto c = type.create();
    // The registered name is stamped here, so an instance got by calling type.create() directly
    // would lack it. The component is not yet attached to an object.
    c->typeName_ = type.name;
    return c;
}

// An unknown name is logged and gives null; it does not count as a fault in a bind session.
Component* ComponentRegistry::Add(GameObject& object, std::string_view name) {
    auto c = Create(name);
    if (!c) {
        Log::Line("unknown component type \"", name, "\"");
        return nullptr;
    }
    return object.AddComponent(std::move(c));
}

void ComponentRegistry::Stamp(Component& component) {
    // typeid on the reference gives the object's actual class, not Component. An unregistered
    // class keeps the type name it had.
    if (const ComponentType* t = Find(std::type_index(typeid(component))))
        component.typeName_ = t->name;
}

void ComponentRegistry::SetEnabledBeforeWake(Component& component, bool enabled) {
    // Before the component has woken, just the flag is written, so SetEnabled does not run on it
    // too early. Afterwards the change goes through SetEnabled as usual.
    if (component.awoken_)
        component.SetEnabled(enabled);
    else
        component.enabled_ = enabled;
}

int ComponentRegistry::Bind(Component& component, const json& object, BindContext& ctx) {
    return Bind(component, Find(std::type_index(typeid(component))), object, ctx);
}

// Returns the faults this call added, not the context's total: with 3 before and 5 after, it
// returns 2. `type` may be null for an unregistered class, and then each key other than the
// skipped ones is an unknown field.
int ComponentRegistry::Bind(Component& component, const ComponentType* type, const json& object,
                            BindContext& ctx) {
    const int before = ctx.faults();
    ctx.SetComponent(type ? type->name : detail::TypeLabel(typeid(component)));
    if (!object.is_object()) {
        ctx.SetField("");
        ctx.Fault("expected an object of fields, got " + Describe(object));
        return ctx.faults() - before;
    }
    // Extras receive the whole object and may read keys that have no setter, so for such a type an
    // unmatched key is passed over without a fault.
    const bool ownsExtraKeys = type && !type->extras.empty();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // These keys are not fields: "type" and "enabled" are left to the caller, and a key
        // starting with // is a note in the data.
        if (key == "type" || key == "enabled" || key.rfind("//", 0) == 0) continue;
        ctx.SetField(key);
        const FieldSetter* setter = type ? type->FindField(key) : nullptr;
        if (!setter) {
            if (!ownsExtraKeys) ctx.Fault("unknown field");
            continue;
        }
        (*setter)(component, it.value(), ctx);
    }
    // Without this, faults raised by the extras would be reported under the last field that was
    // bound.
    ctx.SetField("");
    if (type)
        for (const auto& extra : type->extras) extra(component, object, ctx);
    return ctx.faults() - before;
}

// Binds one component with a context of its own, whose fault lines name the component's object.
// Use the overload that takes a context when several components should share materials and a fault
// count.
int ComponentRegistry::Bind(Component& component, const json& object, GameObject* root,
                            const std::string& source) {
    BindContext ctx(root, source);
    ctx.SetNode(component.gameObject(),
                component.gameObject() ? component.gameObject()->name() : "");
    return Bind(component, object, ctx);
}

}  // namespace lantern
