#pragma once

// Reading scene data: files to documents, documents to objects. The JSON library stays inside
// SceneLoader.cpp; everything else sees a document only through these functions.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Object;
class SceneLibrary;
class World;
}  // namespace host

namespace host::detail {

struct Document;
struct DocumentDeleter {
    void operator()(Document* d) const;
};
using DocumentPtr = std::unique_ptr<Document, DocumentDeleter>;

// Scene data files hold JSON with comments, 16 MiB and 64 levels of nesting at most. Null, with the message
// naming the file (and the line and column of a parse error), when the file cannot be used.
DocumentPtr read_document(const std::string& path, std::string& error);
DocumentPtr parse_document(const std::string& file, std::string_view text, std::string& error);
// The document's "name" when it is a string.
std::optional<std::string> document_name(const Document& d);
// The JSON text of an object-valued top-level section ("map"); empty when there is none.
std::string document_section(const Document& d, std::string_view key);
// Read as a template when its path does not say: a root object with components and no "objects".
bool looks_like_template(const Document& d);
// build.json, {"scenes": [NAME, …]}: an entry per element, empty where it is not a string. False when the
// document does not have that shape.
bool read_build_list(const Document& d, std::vector<std::optional<std::string>>& entries);

// The objects one copy of a template document makes: its own, and for each template placed in it what
// `placed` says that template makes (saturating). `heaviest` is the placed template that adds the most;
// `uses` every template it names, placed or in a template field (those are built with it). Without
// `placed`, placed templates count nothing (for `uses` alone).
struct ObjectCount {
    std::uint64_t objects = 0;
    std::string heaviest;
    std::vector<std::string> uses;
};
ObjectCount count_template_objects(const Document& d,
                                   const std::function<std::uint64_t(const std::string&)>& placed);

// What building reports: one message per fault, each naming the file, the place and the field.
struct BuildReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;  // clamped values
};

// An assets document (assets.json, or a scene's "assets" section read along with the scene). Assets
// already known keep their first definition.
void read_assets(World& w, SceneLibrary& lib, const std::string& file, const Document& d,
                 BuildReport& report);

// A scene built aside: every object and reference is in place, no hook has run and nothing is attached.
struct BuiltScene {
    std::string name;
    std::vector<Object*> roots;
    std::vector<Object*> keep;  // roots marked keepAcrossLoads
    // Freed with the BuiltScene, after the scene is in place: freeing its many small blocks between the
    // build and the enabled calls made loads a fifth slower.
    DocumentPtr document;
};
// On a fault nothing built is kept.
bool build_scene(World& w, SceneLibrary& lib, const std::string& file, const Document& d, BuiltScene& out,
                 BuildReport& report);
// `ptr`: where the template sits in its file (a scene's "templates" section), for the messages.
Object* build_template(World& w, SceneLibrary& lib, const std::string& file, const Document& d,
                       BuildReport& report, const std::string& ptr = "");
// Builds and throws the result away, reporting every fault (`moxie check`).
void check_document(World& w, SceneLibrary& lib, const std::string& file, const Document& d, bool is_template,
                    BuildReport& report);

}  // namespace host::detail
