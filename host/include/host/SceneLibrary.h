#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Assets.h"

namespace host {

class Object;
class World;
namespace detail {
struct BuiltScene;
class SceneBuilder;
}  // namespace detail

// The most objects one load may make (a scene with the templates it builds, or a template with the
// templates it copies), and the most one copy may make: templates that hold copies of templates grow
// geometrically, and a few lines of data must not fill the memory.
inline constexpr std::size_t max_objects_per_load = 100000;

// A "map" section of scene data, kept as JSON text for the runner: the file it came from and the text
// (empty when the file has none).
struct MapSection {
    std::string file;
    std::string json;
};

// The run's scene data: the build list, the scene and template sources, the templates built from them and
// the named assets. A name is only ever looked up in these lists: it never becomes a path.
class SceneLibrary {
public:
    explicit SceneLibrary(World& world);
    ~SceneLibrary();
    SceneLibrary(const SceneLibrary&) = delete;
    SceneLibrary& operator=(const SceneLibrary&) = delete;

    // The folder with build.json, assets.json, scenes/ and templates/.
    void set_data_root(std::string dir);
    const std::string& data_root() const;
    // Lists the scene and template files and reads build.json and assets.json; false with messages on a
    // fault.
    bool load_data(std::vector<std::string>* errors = nullptr);

    const std::vector<std::string>& build_list() const;
    int build_index(std::string_view scene) const;
    // A scene file of one's own joins the build list under its name; returns that name.
    std::optional<std::string> add_scene_file(const std::string& path,
                                              std::vector<std::string>* errors = nullptr);
    // A scene from a string (tests); joins the build list under its name.
    std::optional<std::string> add_scene_text(std::string_view name_hint, std::string text,
                                              std::vector<std::string>* errors = nullptr);

    // A template by name, built once per run and kept outside the scene. Null (with a logged error) when
    // the template does not exist or does not load; a refused template takes with it the templates built
    // for it.
    Object* load_template(std::string_view name);
    // Template text registered in code (tests) under a name.
    void add_template_text(std::string name, std::string text);
    // A template of one's own: the text of a scene file's "templates" entry (`file`, at JSON pointer `ptr`,
    // which its faults name), or a template file. It takes the name for the rest of the run, ahead of a
    // bundled template; copies made before keep what they are.
    void add_template_source(std::string name, std::string text, std::string file, std::string ptr);
    // A template file is checked as it is added; on a fault it is not added and `errors` say why.
    bool add_template_file(std::string name, const std::string& path, std::vector<std::string>& errors);
    std::vector<std::string> template_names() const;

    // The runner's map legend: assets.json's "map" section, and a scene's own as its last load read it.
    const MapSection& assets_map_section() const;
    MapSection scene_map_section(std::string_view scene) const;

    // Assets live for the whole run: a pointer to one stays valid. A is Clip, Picture or Material.
    template <typename A>
    const A* asset(std::string_view name) const;
    // Adds the asset unless one of that name exists.
    template <typename A>
    void add_asset(A asset);
    template <typename A>
    std::vector<std::string> asset_names() const;

    // Builds a scene or template file without running it and reports every fault (`moxie check`).
    // Returns the number of errors; warnings (clamped values) are listed too.
    int check_file(const std::string& path, std::vector<std::string>& errors,
                   std::vector<std::string>& warnings);
    // Checks build.json, assets.json, every scene of the build list and every template.
    int check_data(std::vector<std::string>& errors, std::vector<std::string>& warnings);

private:
    friend class World;
    friend class detail::SceneBuilder;
    // Builds the scene aside, without running any hook; on a fault nothing is kept (the templates built
    // for it neither) and the errors say why.
    bool build_scene(const std::string& name, detail::BuiltScene& out, std::vector<std::string>& errors);
    // The end of the run: the templates go with the usual removed calls.
    void destroy_templates();

    // A load spans the outermost build and the templates built inside it.
    void begin_load();
    void end_load(bool ok);
    // A template for the load in progress: built (once per run) or null with `why` for the place that
    // names it. The faults of a template built here go to `errors` and `warnings`, once per load.
    Object* use_template(const std::string& name, std::vector<std::string>& errors,
                         std::vector<std::string>& warnings, std::string& why);
    // Counts n more objects made by the load in progress; false once the load would pass the cap, with
    // `why` the first time (naming the template chain, and `placed` when a copy of it is being made).
    bool make_objects(std::size_t n, const std::string& placed, std::string& why);
    // The objects one copy of the template makes, read from its document (memoised for the load).
    std::uint64_t template_objects(const std::string& name);
    // The objects of the templates that building it builds too: those it names, and theirs, not built yet.
    std::uint64_t objects_built_with(const std::string& name);
    // The levels of nested builds that building it takes, itself included (read from the documents).
    std::size_t template_depth(const std::string& name);
    struct Impl;
    struct TemplateSource;
    // The parsed template, read once per load; null when there is no such template.
    TemplateSource* template_source(const std::string& name);
    std::string chain_through(const std::string& placed) const;

    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
