#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// Data assets under the assets folder, one JSON file each, loaded once and shared. An asset type T has
//   static constexpr const char* kFolder;   // e.g. "templates"
//   static std::shared_ptr<T> loadAsset(const std::string& path, const Json& data, ReadContext& ctx);
// (or `Json data`, to keep the parsed data without a copy: it is handed over, not used again)
class Assets {
public:
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    static std::filesystem::path fileFor(const char* folder, const std::string& path);
    // False with `error` when `path` (from data or a script) would name a file outside its folder.
    static bool validPath(std::string_view path, std::string& error);
    // Parses a JSON file; false with `error` naming the file when it is missing or malformed.
    static bool readJson(const std::filesystem::path& file, Json& out, std::string& error);

    template <class T>
    static std::shared_ptr<const T> load(const std::string& path, ReadContext& outer) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        if (auto it = cache().find(key); it != cache().end()) return std::static_pointer_cast<const T>(it->second);
        std::string err;
        if (!validPath(path, err)) {
            outer.error(err);
            return nullptr;
        }
        std::filesystem::path file = fileFor(T::kFolder, path);
        Json data;
        if (!readJson(file, data, err)) {
            outer.error("missing asset: " + err);
            return nullptr;
        }
        ReadContext ctx(file.string());
        std::shared_ptr<T> loaded = T::loadAsset(path, std::move(data), ctx);
        if (ctx.failed() || !loaded) {
            cache().erase(key);
            outer.error("asset '" + path + "' is invalid:\n  " + ctx.errorText());
            return nullptr;
        }
        cache()[key] = loaded;
        return loaded;
    }
    // Makes an asset visible before it is fully validated, so assets that name each other in a cycle load.
    template <class T>
    static void publish(const std::string& path, std::shared_ptr<T> asset) {
        cache()[std::make_pair(std::type_index(typeid(T)), path)] = std::move(asset);
    }
    static void clear() { cache().clear(); }
    // For tools that measure loading: from `recordReads(true)` on, every file readJson parses is listed.
    static void recordReads(bool on);
    static const std::vector<std::filesystem::path>& filesRead();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<const void>>& cache();
};

// Appends the rest of `fd` to `out`, going on after short reads, until its end or until `out` holds more than
// `limit` bytes. False on a read error, with errno saying why.
bool readAll(int fd, std::string& out, size_t limit = SIZE_MAX);

// A field that names an asset by its path (relative to its folder, without ".json").
template <class T>
struct Asset {
    std::string path;
    std::shared_ptr<const T> ptr;
    const T* get() const { return ptr.get(); }
    const T* operator->() const { return ptr.get(); }
    const T& operator*() const { return *ptr; }
    explicit operator bool() const { return static_cast<bool>(ptr); }
    bool operator==(const Asset& o) const { return ptr == o.ptr; }
};

template <class T>
struct Reflect<Asset<T>> {
    class Desc : public TypeDesc {
    public:
        std::string name() const override { return std::string("asset in ") + T::kFolder; }
        void read(void* dst, const Json& j, ReadContext& ctx) const override {
            auto& a = *static_cast<Asset<T>*>(dst);
            if (j.is_null()) { a = {}; return; }
            if (!j.is_string()) { ctx.error("expected an asset path, got " + brief(j)); return; }
            a.path = j.get<std::string>();
            a.ptr = Assets::load<T>(a.path, ctx);
        }
        Json write(const void* src) const override {
            auto& a = *static_cast<const Asset<T>*>(src);
            return a.ptr ? Json(a.path) : Json(nullptr);
        }
        void copy(void* dst, const void* src, CopyContext&) const override {
            *static_cast<Asset<T>*>(dst) = *static_cast<const Asset<T>*>(src);
        }
    };
    static const TypeDesc& desc() {
        static Desc d;
        return d;
    }
};

}  // namespace engine
