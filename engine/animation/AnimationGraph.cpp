/*
 * Builds an animation controller from its JSON, turning the names that link its parts into
 * indices. Parameters and states are read first, because the default state, the transitions and
 * their conditions are then looked up in those lists. Most problems are reported to the
 * ReadContext and reading goes on, so one load can report several of them. The final failed()
 * check keeps a partly read graph from being returned.
 */
#include "engine/animation/AnimationGraph.h"

namespace engine {

// The pointer argument only selects the overload and is not read, so callers pass a null
// ParameterType*. The numbers must stay equal to the enumerators' values, because fromJson casts
// the number it finds straight back to ParameterType.
const EnumNames& describeEnum(ParameterType*) {
    static EnumNames n{{{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}}};
    return n;
}

// A linear search in which the first match wins. Conditions store the position returned here, so
// reordering or removing parameters later would make them point at the wrong entry.
int AnimationGraph::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The -1 for "not found" is also the value that means "any state" in AnimationTransition::from, so
// a caller must tell the two cases apart before storing it.
int AnimationGraph::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimationGraph> AnimationGraph::fromJson(const Json& data, ReadContext& ctx) {
    auto g = std::make_shared<AnimationGraph>();
    if (!data.is_object()) {
        ctx.error("an animation controller is an object with \"states\"");
        return nullptr;
    }
    if (data.contains("parameters")) {
        ScopedPath sp(ctx, "parameters");
        const Json& ps = data["parameters"];
        if (!ps.is_array()) ctx.error("expected an array");
        else
            for (size_t i = 0; i < ps.size(); ++i) {
                ScopedPath ip(ctx, "[" + std::to_string(i) + "]");
                const Json& p = ps[i];
                // A malformed entry is skipped and the loop goes on, so errors in later entries
                // are still reported.
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                    ctx.error("a parameter needs a \"name\"");
                    continue;
                }
                AnimationParameter ap;
                ap.name = p["name"].get<std::string>();
                std::string type = p.value("type", std::string("trigger"));
                int t = 0;
                // The file writes types in lower case while the enum table starts them with a
                // capital: "bool" becomes "Bool" and yields 2. An empty string has no first
                // character to raise and goes to the lookup as it is.
                std::string cap = type.empty() ? type : std::string(1, static_cast<char>(std::toupper(type[0]))) + type.substr(1);
                if (!describeEnum(static_cast<ParameterType*>(nullptr)).valueOf(cap, t)) {
                    ctx.error("unknown parameter type '" + type + "' (trigger, bool, int, float)");
                    continue;
                }
                ap.type = static_cast<ParameterType>(t);
                if (p.contains("default")) {
                    const Json& d = p["default"];
                    // Every parameter type shares one float, so true is stored as 1 and false as
                    // 0. Without a "default" the value stays 0.
                    if (d.is_boolean()) ap.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                    else if (d.is_number()) ap.defaultValue = d.get<float>();
                    else ctx.error("\"default\" must be a number or bool");
                }
                // The duplicate is still added after the error. Lookups keep finding the first
                // one, so the conditions read later can still be checked.
                if (g->parameterIndex(ap.name) >= 0) ctx.error("parameter '" + ap.name + "' is declared twice");
                g->parameters.push_back(std::move(ap));
            }
    }
    // At least one state is required because defaultState starts at 0 and needs an entry to refer
    // to. Without any states the transitions could not be resolved either, so reading stops here.
    if (!data.contains("states") || !data["states"].is_array() || data["states"].empty()) {
        ScopedPath sp(ctx, "states");
        ctx.error("expected a non-empty array of states");
        return nullptr;
    }
    {
        ScopedPath sp(ctx, "states");
        const Json& ss = data["states"];
        for (size_t i = 0; i < ss.size(); ++i) {
            ScopedPath ip(ctx, "[" + std::to_string(i) + "]");
            const Json& s = ss[i];
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                ctx.error("a state needs a \"name\"");
                continue;
            }
            AnimationState st;
            st.name = s["name"].get<std::string>();
            if (s.contains("speed")) {
                if (s["speed"].is_number()) st.speed = s["speed"].get<float>();
                else ctx.error("\"speed\" must be a number");
            }
            if (s.contains("clip")) {
                ScopedPath cp(ctx, "clip");
                const Json& c = s["clip"];
                // A string is loaded as a separate clip asset, while an inline object is built on
                // the spot under the state's name. A null counts the same as a missing "clip" and
                // leaves the state empty.
                if (c.is_string()) st.clip = Assets::load<AnimationClip>(c.get<std::string>(), ctx);
                else if (c.is_object()) st.clip = AnimationClip::fromJson(st.name, c, ctx);
                else if (!c.is_null()) ctx.error("expected a clip path or an inline clip");
            }
            if (g->stateIndex(st.name) >= 0) ctx.error("state '" + st.name + "' is declared twice");
            g->states.push_back(std::move(st));
        }
    }
    if (data.contains("defaultState")) {
        ScopedPath sp(ctx, "defaultState");
        // A value that is not a string becomes -1 and so shares the error for an unknown name. The
        // index is stored only when it is valid.
        int d = data["defaultState"].is_string() ? g->stateIndex(data["defaultState"].get<std::string>()) : -1;
        if (d < 0) ctx.error("names no state");
        else g->defaultState = d;
    }
    // This section must come after the states and parameters, since each "from", "to" and
    // condition is resolved against the lists filled above.
    if (data.contains("transitions")) {
        ScopedPath sp(ctx, "transitions");
        const Json& ts = data["transitions"];
        if (!ts.is_array()) ctx.error("expected an array");
        else
            for (size_t i = 0; i < ts.size(); ++i) {
                ScopedPath ip(ctx, "[" + std::to_string(i) + "]");
                const Json& t = ts[i];
                if (!t.is_object()) {
                    ctx.error("a transition is an object");
                    continue;
                }
                AnimationTransition tr;
                std::string from = t.value("from", std::string("any"));
                // "any" is matched before the state names, so a state called "any" cannot be
                // chosen as a source. Here -1 is a meaning; in the next branch the same number is
                // a failed lookup and is reported.
                if (from == "any") tr.from = -1;
                else if ((tr.from = g->stateIndex(from)) < 0) ctx.error("\"from\" names no state: '" + from + "'");
                // A missing "to" becomes an empty name, which is reported as unknown unless a
                // state really has an empty name.
                std::string to = t.value("to", std::string());
                if ((tr.to = g->stateIndex(to)) < 0) ctx.error("\"to\" names no state: '" + to + "'");
                if (t.contains("exitTime")) {
                    if (!t["exitTime"].is_number()) ctx.error("\"exitTime\" must be a number");
                    else {
                        // The flag records that a time was given. The number alone cannot show
                        // that, because exitTime already holds 1 by default.
                        tr.hasExitTime = true;
                        tr.exitTime = t["exitTime"].get<float>();
                    }
                }
                tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
                if (t.contains("conditions")) {
                    ScopedPath cp(ctx, "conditions");
                    if (!t["conditions"].is_array()) ctx.error("expected an array");
                    else
                        for (const Json& c : t["conditions"]) {
                            AnimationCondition ac;
                            std::string pn = c.is_object() ? c.value("parameter", std::string()) : std::string();
                            ac.parameter = g->parameterIndex(pn);
                            // The condition is dropped rather than stored with index -1, which
                            // would not be a valid position in the parameter list.
                            if (ac.parameter < 0) {
                                ctx.error("condition names no parameter: '" + pn + "'");
                                continue;
                            }
                            std::string mode = c.value("mode", std::string("if"));
                            static const std::pair<const char*, AnimationCondition::Mode> modes[] = {
                                {"if", AnimationCondition::Mode::If},         {"ifNot", AnimationCondition::Mode::IfNot},
                                {"greater", AnimationCondition::Mode::Greater}, {"less", AnimationCondition::Mode::Less},
                                {"equals", AnimationCondition::Mode::Equals}, {"notEqual", AnimationCondition::Mode::NotEqual}};
                            // Without a "mode" the default "if" matches the table. An unknown word
                            // leaves ac.mode at If, but the error is reported.
                            bool found = false;
                            for (auto& [n, m] : modes)
                                if (mode == n) {
                                    ac.mode = m;
                                    found = true;
                                }
                            if (!found) ctx.error("unknown condition mode '" + mode + "'");
                            // Booleans become 1 or 0, the same form as a parameter's default, so
                            // {"mode": "equals", "value": true} holds 1.
                            if (c.contains("value")) {
                                if (c["value"].is_number()) ac.value = c["value"].get<float>();
                                else if (c["value"].is_boolean()) ac.value = c["value"].get<bool>() ? 1.0f : 0.0f;
                                else ctx.error("condition \"value\" must be a number");
                            }
                            tr.conditions.push_back(ac);
                        }
                }
                // With neither an exit time nor a condition, nothing would say when to leave the
                // state. The test looks at what was kept, so a transition whose conditions were
                // all dropped above gets this error as well.
                if (!tr.hasExitTime && tr.conditions.empty())
                    ctx.error("a transition needs conditions or an exit time");
                g->transitions.push_back(std::move(tr));
            }
    }
    if (ctx.failed()) return nullptr;
    return g;
}

// Only this entry point records the path; a graph built directly through fromJson keeps it empty.
// A null result is passed on unchanged.
std::shared_ptr<AnimationGraph> AnimationGraph::loadAsset(const std::string& path, const Json& data, ReadContext& ctx) {
    auto g = fromJson(data, ctx);
    if (g) g->path = path;
    return g;
}

}  // namespace engine
