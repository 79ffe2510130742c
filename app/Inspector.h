#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {
class Engine;
class Component;
class SceneObject;
}  // namespace engine

namespace app {

// Reads and writes the game's state through selectors:
//   Type.field             the first live component of that type
//   path/to/object:Type.field
//   store.KEY | store | scene | time | log | objects
// A field may go on into records and arrays: "field.sub", "field[2]".
class Inspector {
public:
    explicit Inspector(engine::Engine& e) : engine_(e) {}

    bool get(const std::string& selector, engine::Json& out, std::string& error);
    bool set(const std::string& selector, const std::string& valueText, std::string& error);
    // The form of a set or call selector and its component type, without looking for the object (it may come
    // with a scene that has not loaded yet).
    bool check(const std::string& selector, bool isCall, std::string& error) const;
    // SELECTOR.Method with arguments (JSON values, or bare words as strings).
    bool call(const std::string& target, const std::vector<std::string>& args, std::string& error);

    engine::Json objectJson(engine::SceneObject& o);
    engine::Json allObjects();

    static engine::Json parseValue(const std::string& text);
    // False with `error` when a value nests too deep to read.
    static bool nestingWithin(const std::string& text, std::string& error);

private:
    struct Target {
        engine::Component* component = nullptr;
        std::string field;  // may be empty: the whole component
    };
    bool resolve(const std::string& selector, Target& t, std::string& error);
    engine::Component* findComponent(const std::string& objectPath, const std::string& type, std::string& error);
    engine::Engine& engine_;
};

}  // namespace app
