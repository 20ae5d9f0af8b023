/*
 * Holds the scenes, templates and named assets a World is filled from, and runs the loads that
 * turn their JSON into objects. load_data and the add_ methods register files, texts and assets by
 * name; build_scene, load_template and the checks then call the builder, which calls back into
 * use_template, make_objects and the asset methods. One Load record, opened by begin_load and
 * closed by end_load, is shared by these nested calls and carries the object count, the template
 * chain and the cached sizes. These must pair up, since only the outermost end_load drops a
 * refused load's templates.
 */
#include "host/SceneLibrary.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "SceneLoader.h"
#include "host/World.h"
#include "host/log.h"
#include "host/suggest.h"

namespace fs = std::filesystem;

namespace host {

namespace {
// Templates placed in templates, so deep at most: each level is a nested build, and the trees they make
// are walked by recursion.
constexpr std::size_t max_template_nesting = 32;

// Assets sit behind unique_ptr, so the address asset() hands out stays the same while the map
// grows.
template <typename A>
using Shelf = std::unordered_map<std::string, std::unique_ptr<A>>;
}  // namespace

// What template_source read for one name. It stays in Load::sources until use_template moves it
// out to build from it, forget drops it or the load ends.
struct SceneLibrary::TemplateSource {
    std::string file, ptr;    // ptr: where a scene's own "templates" section holds it
    detail::DocumentPtr doc;  // null when it does not parse
    std::string error;
};

// The maps keyed by name outlive a load; `load` alone is reset around each one. Where a name has
// both a text and a file, the text is used.
struct SceneLibrary::Impl {
    std::string data_root;
    std::vector<std::string> build_list;
    std::unordered_map<std::string, std::string> scene_files;     // scene name -> file
    std::unordered_map<std::string, std::string> scene_texts;     // scene name -> text (tests)
    std::unordered_map<std::string, std::string> template_files;  // template name -> file
    std::unordered_map<std::string, std::string> template_texts;
    // Lets a message about a scene's own template point into the scene file: ptr goes in front of
    // the template's own pointers.
    struct Origin {
        std::string file, ptr;
    };
    std::unordered_map<std::string, Origin> template_origins;  // texts from a scene's "templates"
    // Built roots. An entry can be there while its Ref gives null, so lookups test get() and treat
    // null as not built.
    std::unordered_map<std::string, Ref<Object>> templates;
    // Scene documents parsed when a scene was added (to read its name), used by its next load.
    std::unordered_map<std::string, detail::DocumentPtr> parsed;
    // The runner's map sections as JSON text: assets.json's, and each scene's as its last build found it.
    MapSection assets_map;
    std::unordered_map<std::string, MapSection> scene_maps;
    // The load in progress: a scene, a template asked for by code or a checked file, with the templates
    // built inside it.
    struct Load {
        int depth = 0;
        // Never above max_objects_per_load, which keeps the subtractions in make_objects and
        // use_template from wrapping.
        std::size_t made = 0;                     // objects made so far
        bool over = false;                        // the cap was passed and reported
        std::vector<std::string> chain;           // templates being built, outermost first
        std::vector<std::string> built;           // templates this load built: they go when it is refused
        std::unordered_set<std::string> refused;  // reported once
        // `heaviest` is the template whose single placement adds the most objects, and `uses` the
        // distinct templates named. Both stay empty for a template that is already built.
        struct Size {
            std::uint64_t objects;
            std::string heaviest;
            std::vector<std::string> uses;
        };
        std::unordered_map<std::string, Size> sizes;
        std::vector<std::string> sizing;  // templates being counted, so that a cycle counts nothing
        // `levels` counts the template itself, so one that names no unbuilt template has 1.
        struct Depth {
            std::size_t levels;
            std::string deepest;  // the template named that nests deepest
        };
        std::unordered_map<std::string, Depth> depths;
        std::unordered_map<std::string, TemplateSource> sources;
        // A template's text changed: what was read and counted of it (and so of those naming it) goes.
        void forget(const std::string& name) {
            sizes.clear();
            depths.clear();
            sources.erase(name);
            refused.erase(name);
        }
    } load;
    Shelf<Clip> clips;
    Shelf<Picture> pictures;
    Shelf<Material> materials;

    // Picks the shelf at compile time. Any type but Clip and Picture gets the materials, so a new
    // kind of asset needs its own branch.
    template <typename A>
    Shelf<A>& shelf() {
        if constexpr (std::is_same_v<A, Clip>)
            return clips;
        else if constexpr (std::is_same_v<A, Picture>)
            return pictures;
        else
            return materials;
    }
};

SceneLibrary::SceneLibrary(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SceneLibrary::~SceneLibrary() = default;

void SceneLibrary::set_data_root(std::string dir) {
    impl_->data_root = std::move(dir);
}

const std::string& SceneLibrary::data_root() const {
    return impl_->data_root;
}

const std::vector<std::string>& SceneLibrary::build_list() const {
    return impl_->build_list;
}

int SceneLibrary::build_index(std::string_view scene) const {
    const auto& list = impl_->build_list;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == scene) return static_cast<int>(i);
    return -1;
}

// Goes on after a fault, so that one call reports as many as it can; what was good stays
// registered even when the result is false. Faults are logged and, if `errors` is given, appended
// to it.
bool SceneLibrary::load_data(std::vector<std::string>* errors) {
    Impl& d = *impl_;
    std::vector<std::string> errs;
    const fs::path root(d.data_root);
    // Scene and template files are found by listing their folders: names never become paths.
    std::error_code ec;
    for (const char* sub : {"scenes", "templates"}) {
        const fs::path dir = root / sub;
        if (!fs::is_directory(dir, ec)) continue;
        auto& files = std::string_view(sub) == "scenes" ? d.scene_files : d.template_files;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                files[e.path().stem().string()] = e.path().string();
    }
    std::string err;
    const std::string build_file = (root / "build.json").string();
    std::vector<std::optional<std::string>> entries;
    if (auto doc = detail::read_document(build_file, err); !doc) {
        errs.push_back(err);
    } else if (!detail::read_build_list(*doc, entries)) {
        errs.push_back(build_file + ": /scenes: expected {\"scenes\": [NAME, ...]}");
    } else {
        // A bad entry is reported by its place in the file and skipped, so later indices close up:
        // from "a", 5, "b" the scene "b" gets build index 1.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string where = build_file + ": /scenes/" + std::to_string(i) + ": ";
            if (!entries[i]) {
                errs.push_back(where + "a scene name is a string");
                continue;
            }
            const std::string& name = *entries[i];
            if (!d.scene_files.count(name)) {
                std::vector<std::string> names;
                for (const auto& [s, f] : d.scene_files) names.push_back(s);
                errs.push_back(where + "no file scenes/" + name + ".json" + suggest(name, names));
                continue;
            }
            if (build_index(name) < 0) d.build_list.push_back(name);
        }
    }
    const std::string assets_file = (root / "assets.json").string();
    if (fs::exists(assets_file, ec)) {
        if (auto doc = detail::read_document(assets_file, err); !doc) {
            errs.push_back(err);
        } else {
            detail::BuildReport report;
            detail::read_assets(world_, *this, assets_file, *doc, report);
            d.assets_map = {assets_file, detail::document_section(*doc, "map")};
            errs.insert(errs.end(), report.errors.begin(), report.errors.end());
        }
    }
    for (const auto& e : errs) log_error(e);
    if (errors) errors->insert(errors->end(), errs.begin(), errs.end());
    return errs.empty();
}

// Registers a file under the name its document gives, not the file's name. A missing or empty name
// is refused before anything is changed.
std::optional<std::string> SceneLibrary::add_scene_file(const std::string& path,
                                                        std::vector<std::string>* errors) {
    std::string err;
    auto doc = detail::read_document(path, err);
    if (!doc) {
        if (errors) errors->push_back(err);
        return std::nullopt;
    }
    const auto doc_name = detail::document_name(*doc);
    if (!doc_name || doc_name->empty()) {
        if (errors) errors->push_back(path + ": /name: a scene needs a \"name\" string");
        return std::nullopt;
    }
    const std::string name = *doc_name;
    Impl& d = *impl_;
    d.scene_files[name] = path;
    // build_scene prefers a text, so an older one of this name has to go for the file to be used.
    d.scene_texts.erase(name);
    if (build_index(name) < 0) d.build_list.push_back(name);
    d.parsed[name] = std::move(doc);  // the next load uses it instead of reading the file again
    return name;
}

// The hint is used when the document has no name string. A name that is there but empty is still
// refused, as value_or replaces only a missing one.
std::optional<std::string> SceneLibrary::add_scene_text(std::string_view name_hint, std::string text,
                                                        std::vector<std::string>* errors) {
    std::string err;
    const std::string file = "scene " + std::string(name_hint);
    auto doc = detail::parse_document(file, text, err);
    if (!doc) {
        if (errors) errors->push_back(err);
        return std::nullopt;
    }
    const std::string name = detail::document_name(*doc).value_or(std::string(name_hint));
    if (name.empty()) {
        if (errors) errors->push_back(file + ": /name: a scene needs a \"name\" string");
        return std::nullopt;
    }
    Impl& d = *impl_;
    // The text can be moved now, because the document made its own copy of the strings while
    // parsing. Loads after the next one parse this text again.
    d.scene_texts[name] = std::move(text);
    if (build_index(name) < 0) d.build_list.push_back(name);
    d.parsed[name] = std::move(doc);
    return name;
}

// Takes the document from the first place that has it: the one parsed when the scene was added,
// the registered text, then a file whose scene is in the build list. On failure `out` is not
// touched and the faults are appended to `errors`.
bool SceneLibrary::build_scene(const std::string& name, detail::BuiltScene& out,
                               std::vector<std::string>& errors) {
    Impl& d = *impl_;
    const bool from_text = d.scene_texts.count(name) > 0;
    std::string file, err;
    detail::DocumentPtr doc;
    if (auto it = d.parsed.find(name); it != d.parsed.end()) {
        doc = std::move(it->second);
        // Used once only, so that a reload reads the file as it is by then.
        d.parsed.erase(it);
        file = from_text ? "scene " + name : d.scene_files[name];
    } else if (from_text) {
        file = "scene " + name;
        doc = detail::parse_document(file, d.scene_texts[name], err);
    } else if (auto f = d.scene_files.find(name); f != d.scene_files.end() && build_index(name) >= 0) {
        file = f->second;
        doc = detail::read_document(file, err);
    } else {
        err = "[host] scene \"" + name + "\" is not in the build list";
    }
    if (!doc) {
        errors.push_back(err);
        return false;
    }
    detail::BuildReport report;
    begin_load();
    const bool ok = detail::build_scene(world_, *this, file, *doc, out, report);
    end_load(ok);
    if (!ok) {
        errors.insert(errors.end(), report.errors.begin(), report.errors.end());
        return false;
    }
    for (const auto& w : report.warnings) log_warning(w);
    d.scene_maps[name] = {file, detail::document_section(*doc, "map")};
    out.document = std::move(doc);
    return true;
}

const MapSection& SceneLibrary::assets_map_section() const {
    return impl_->assets_map;
}

MapSection SceneLibrary::scene_map_section(std::string_view scene) const {
    auto it = impl_->scene_maps.find(std::string(scene));
    return it == impl_->scene_maps.end() ? MapSection{} : it->second;
}

void SceneLibrary::add_template_text(std::string name, std::string text) {
    impl_->load.forget(name);
    impl_->template_texts[std::move(name)] = std::move(text);
}

void SceneLibrary::add_template_source(std::string name, std::string text, std::string file,
                                       std::string ptr) {
    Impl& d = *impl_;
    auto t = d.template_texts.find(name);
    auto o = d.template_origins.find(name);
    // Equal text from the same file changes nothing, so the built template and its counts stay.
    // Equal text from another file is registered anew, since messages name the file.
    if (t != d.template_texts.end() && t->second == text && o != d.template_origins.end() &&
        o->second.file == file)
        return;  // the same scene loaded again
    d.load.forget(name);
    d.templates.erase(name);
    d.template_origins[name] = Impl::Origin{std::move(file), std::move(ptr)};
    d.template_texts[std::move(name)] = std::move(text);
}

// The document is built on trial and discarded before anything is registered, so a refused file
// leaves the earlier template of that name in place.
bool SceneLibrary::add_template_file(std::string name, const std::string& path,
                                     std::vector<std::string>& errors) {
    std::string err;
    auto doc = detail::read_document(path, err);
    if (!doc) {
        errors.push_back(err);
        return false;
    }
    detail::BuildReport report;
    begin_load();
    detail::check_document(world_, *this, path, *doc, true, report);
    // Templates built for a good check stay built for later loads; after a bad one they are
    // destroyed.
    end_load(report.errors.empty());
    for (const auto& w : report.warnings) log_warning(w);
    if (!report.errors.empty()) {
        errors.insert(errors.end(), report.errors.begin(), report.errors.end());
        return false;
    }
    Impl& d = *impl_;
    d.load.forget(name);
    d.templates.erase(name);
    d.template_texts.erase(name);
    d.template_origins.erase(name);
    d.template_files[std::move(name)] = path;
    return true;
}

std::vector<std::string> SceneLibrary::template_names() const {
    std::vector<std::string> names;
    for (const auto& [n, f] : impl_->template_files) names.push_back(n);
    for (const auto& [n, t] : impl_->template_texts) names.push_back(n);
    return names;
}

namespace {
// "A → B → C", shortened in the middle when long.
std::string chain_text(const std::vector<std::string>& names) {
    constexpr std::size_t keep = 8;
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With 20 names the first 8 are written, then the ellipsis, then i jumps to 12 and the
        // last 8 follow. Up to 16 names are written in full.
        if (names.size() > 2 * keep && i == keep) {
            out += " → …";
            i = names.size() - keep;
        }
        out += (out.empty() ? "" : " → ") + names[i];
    }
    return out;
}
}  // namespace

void SceneLibrary::begin_load() {
    // A nested call joins the load in progress: its objects count against the same cap, and its
    // templates go if the outer load is refused.
    if (impl_->load.depth++ > 0) return;
    impl_->load = Impl::Load{};
    impl_->load.depth = 1;
}

void SceneLibrary::end_load(bool ok) {
    Impl& d = *impl_;
    if (--d.load.depth > 0) return;
    if (!ok || d.load.over) {
        // Refused whole: the templates built for it go too, so that trying again makes nothing more.
        for (const auto& name : d.load.built) {
            auto it = d.templates.find(name);
            if (it == d.templates.end()) continue;
            if (Object* t = it->second.get()) world_.destroy_tree(t);
            d.templates.erase(it);
        }
    }
    // Parsed sources and counts go as well, so the next load reads the template files afresh.
    d.load = Impl::Load{};
}

// Used by the cap messages: the templates being built, then `placed` and the heaviest template
// below each. With A being built, B placed and C heaviest in B, it gives A → B → C.
std::string SceneLibrary::chain_through(const std::string& placed) const {
    const Impl::Load& l = impl_->load;
    std::vector<std::string> names = l.chain;
    // Below the template placed, the templates it copies that add the most.
    std::string next = placed;
    // Ends at a template without a recorded size, at one already listed below the chain, or after
    // 4096 names, so that a cycle cannot keep it going.
    while (!next.empty() && names.size() < l.chain.size() + 4096 &&
           std::find(names.begin() + static_cast<std::ptrdiff_t>(l.chain.size()), names.end(), next) ==
               names.end()) {
        names.push_back(next);
        auto it = l.sizes.find(next);
        next = it == l.sizes.end() ? std::string() : it->second.heaviest;
    }
    return names.empty() ? std::string() : " (template chain " + chain_text(names) + ")";
}

// Called before n objects are made. The first refusal of a load fills `why`; later ones leave it
// empty, which callers take as already reported.
bool SceneLibrary::make_objects(std::size_t n, const std::string& placed, std::string& why) {
    Impl::Load& l = impl_->load;
    if (l.over) return false;
    // Compared by subtraction so that a huge n cannot wrap the sum: with 3 objects left, n = 3
    // passes and n = 4 is refused.
    if (n <= max_objects_per_load - l.made) {
        l.made += n;
        return true;
    }
    l.over = true;
    why = "too many objects: more than the " + std::to_string(max_objects_per_load) + " one load may make" +
          chain_through(placed);
    return false;
}

// Counts the objects in one copy of the template without building it. It tries the cached count,
// then the built tree, then the document, for which count_template_objects calls back here for
// each template placed.
std::uint64_t SceneLibrary::template_objects(const std::string& name) {
    Impl& d = *impl_;
    Impl::Load& l = d.load;
    if (auto it = l.sizes.find(name); it != l.sizes.end()) return it->second.objects;
    if (auto it = d.templates.find(name); it != d.templates.end())
        if (const Object* t = it->second.get()) {
            std::uint64_t n = 0;
            std::vector<const Object*> stack{t};
            while (!stack.empty()) {
                const Object* o = stack.back();
                stack.pop_back();
                ++n;
                for (const Object* c : o->children())
                    if (!c->pending_removal()) stack.push_back(c);
            }
            // No uses are recorded, because copying a built tree builds no other template.
            l.sizes[name] = {n, "", {}};
            return n;
        }
    // Inside a cycle, or nested too deep, nothing is counted; the build refuses either.
    if (l.sizing.size() > max_template_nesting ||
        std::find(l.sizing.begin(), l.sizing.end(), name) != l.sizing.end())
        return 0;
    const TemplateSource* src = template_source(name);
    if (!src || !src->doc) return 0;  // the build says why where the template is named
    l.sizing.push_back(name);
    const detail::ObjectCount c = detail::count_template_objects(
        *src->doc, [this](const std::string& n) { return template_objects(n); });
    l.sizing.pop_back();
    // If A has 2 objects of its own and places B twice, and B counts 5, A is stored as 12 with B
    // as its heaviest.
    l.sizes[name] = {c.objects, c.heaviest, c.uses};
    return c.objects;
}

// Each unbuilt template that is named gets a tree of its own, besides the copies template_objects
// counts. This adds up those trees, each once: if A names B and C, which both name D, and none is
// built, the result is B + C + D.
std::uint64_t SceneLibrary::objects_built_with(const std::string& name) {
    Impl& d = *impl_;
    Impl::Load& l = d.load;
    auto built = [&](const std::string& t) {
        auto it = d.templates.find(t);
        return it != d.templates.end() && it->second.get();
    };
    std::uint64_t n = 0;
    // Left out from the start: those on the chain are being built already, and the caller counts
    // `name` itself.
    std::unordered_set<std::string> seen(l.chain.begin(), l.chain.end());
    seen.insert(name);
    std::vector<std::string> todo{name};
    while (!todo.empty()) {
        const std::string t = std::move(todo.back());
        todo.pop_back();
        // Only a template with a recorded size has uses to follow, so template_objects(name) has
        // to run before this method.
        auto it = l.sizes.find(t);
        if (it == l.sizes.end()) continue;
        for (const std::string& u : std::vector<std::string>(it->second.uses)) {
            if (built(u) || !seen.insert(u).second) continue;
            const std::uint64_t m = template_objects(u);
            n = m > UINT64_MAX - n ? UINT64_MAX : n + m;
            todo.push_back(u);
        }
    }
    return n;
}

// Parses a template once and keeps the result for the load. Null means the name is registered
// nowhere; an unreadable file gives an entry with a null doc and its error. The pointer survives
// later insertions, but not the erasing of its entry.
SceneLibrary::TemplateSource* SceneLibrary::template_source(const std::string& name) {
    Impl& d = *impl_;
    auto& sources = d.load.sources;
    if (auto it = sources.find(name); it != sources.end()) return &it->second;
    TemplateSource fresh;
    if (auto t = d.template_texts.find(name); t != d.template_texts.end()) {
        fresh.file = "template " + name;
        if (auto o = d.template_origins.find(name); o != d.template_origins.end()) {
            fresh.file = o->second.file;
            fresh.ptr = o->second.ptr;
        }
        fresh.doc = detail::parse_document(fresh.file, t->second, fresh.error);
    } else if (auto f = d.template_files.find(name); f != d.template_files.end()) {
        fresh.file = f->second;
        fresh.doc = detail::read_document(fresh.file, fresh.error);
    } else {
        return nullptr;
    }
    return &sources.emplace(name, std::move(fresh)).first->second;
}

// The longest chain of nested builds that `root` would start, itself included: A naming B naming C
// gives 3 when none is built, and 2 once C is.
std::size_t SceneLibrary::template_depth(const std::string& root) {
    Impl& d = *impl_;
    Impl::Load& l = d.load;
    if (auto it = l.depths.find(root); it != l.depths.end()) return it->second.levels;
    // Walked with a stack of its own: the chain may be far deeper than recursion allows.
    struct Frame {
        std::string name;
        std::vector<std::string> uses;
        std::size_t next = 0;
        Impl::Load::Depth below{0, ""};
    };
    std::vector<Frame> stack;
    std::unordered_set<std::string> open;
    auto push = [&](const std::string& name) {
        const TemplateSource* src = template_source(name);
        // The null callback asks for names only, not counts. A template that cannot be read gets
        // no uses and counts as one level.
        stack.push_back({name, src && src->doc ? detail::count_template_objects(*src->doc, nullptr).uses
                                               : std::vector<std::string>{}});
        open.insert(name);
    };
    auto consider = [](Frame& f, const std::string& name, std::size_t levels) {
        if (levels > f.below.levels) f.below = {levels, name};
    };
    push(root);
    while (!stack.empty()) {
        // push may move the frames to new storage, so nothing reads f after push(u) in the same
        // round.
        Frame& f = stack.back();
        if (f.next < f.uses.size()) {
            const std::string u = f.uses[f.next++];
            // A built template is copied, which builds nothing; a cycle is refused by the build.
            if (auto t = d.templates.find(u); (t != d.templates.end() && t->second.get()) || open.count(u))
                continue;
            if (auto m = l.depths.find(u); m != l.depths.end())
                consider(f, u, m->second.levels);
            else
                push(u);
            continue;
        }
        const std::string name = f.name;
        const Impl::Load::Depth depth{f.below.levels + 1, f.below.deepest};
        l.depths[name] = depth;
        open.erase(name);
        stack.pop_back();
        if (!stack.empty()) consider(stack.back(), name, depth.levels);
    }
    return l.depths[root].levels;
}

// Returns the built root, building it if needed. On null, `why` is for the place that named the
// template, and stays empty if the object cap was already reported; faults inside the template go
// to `errors`.
Object* SceneLibrary::use_template(const std::string& name, std::vector<std::string>& errors,
                                   std::vector<std::string>& warnings, std::string& why) {
    Impl& d = *impl_;
    Impl::Load& l = d.load;
    if (auto it = d.templates.find(name); it != d.templates.end())
        if (Object* o = it->second.get()) return o;
    if (auto c = std::find(l.chain.begin(), l.chain.end(), name); c != l.chain.end()) {
        // With R, A and B being built and A named again, the message shows A → B → A, without R.
        std::vector<std::string> cycle(c, l.chain.end());
        cycle.push_back(name);
        why = "template cycle: " + chain_text(cycle);
        return nullptr;
    }
    if (l.refused.count(name)) {
        why = "template \"" + name + "\" was refused";
        return nullptr;
    }
    if (!d.template_texts.count(name) && !d.template_files.count(name)) {
        why = "template \"" + name + "\" not found" + suggest(name, template_names());
        return nullptr;
    }
    if (l.over) return nullptr;  // the cap was reported where the load passed it
    // With 30 templates being built and a depth of 3 the total would be 33, above 32, so it is
    // refused before any of the three is started.
    if (l.chain.size() + template_depth(name) > max_template_nesting) {
        l.refused.insert(name);
        std::vector<std::string> chain = l.chain;
        for (std::string t = name; !t.empty() && chain.size() <= l.chain.size() + l.depths.size();) {
            chain.push_back(t);
            auto it = l.depths.find(t);
            t = it == l.depths.end() ? std::string() : it->second.deepest;
        }
        why = "templates nested too deep: " + std::to_string(max_template_nesting) +
              " levels at most (template chain " + chain_text(chain) + ")";
        return nullptr;
    }
    // Counted from the documents before anything is made, with the templates it builds, so that templates
    // that copy templates geometrically are refused at once and a refusal costs no building.
    const std::uint64_t n = template_objects(name), with = objects_built_with(name);
    const std::uint64_t left = max_objects_per_load - l.made;
    // The second subtraction is reached only when n fits, so it cannot wrap. With 100 objects
    // left, n = 60 and `with` = 50 are refused, because 50 is more than the 40 that remain.
    if (n > left || with > left - n) {
        l.refused.insert(name);
        auto count = [](std::uint64_t c) {
            return c == UINT64_MAX ? "more than " + std::to_string(c - 1) : std::to_string(c);
        };
        std::vector<std::string> parts{"template \"" + name + "\" makes " + count(n)};
        if (with) parts.push_back("the templates built for it " + count(with) + " more");
        if (l.made) parts.push_back("this load has made " + std::to_string(l.made) + " already");
        why = "too many objects: " + parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i)
            why += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
        why += ", more than the " + std::to_string(max_objects_per_load) + " one load may make" +
               chain_through(name);
        return nullptr;
    }
    TemplateSource* read = template_source(name);  // already read by template_objects
    if (!read) {
        why = "template \"" + name + "\" not found";
        return nullptr;
    }
    // Taken out of the cache because the build calls back into use_template, which changes
    // `sources`. The parsed document is freed when this call returns.
    TemplateSource src = std::move(*read);
    l.sources.erase(name);
    l.refused.insert(name);  // until it is built
    if (!src.doc) {
        errors.push_back(src.error);
        why = "template \"" + name + "\" was refused";
        return nullptr;
    }
    // On the chain just while it is built: nested calls find a cycle by it, and messages take the
    // path from it.
    l.chain.push_back(name);
    detail::BuildReport report;
    Object* root = detail::build_template(world_, *this, src.file, *src.doc, report, src.ptr);
    l.chain.pop_back();
    errors.insert(errors.end(), report.errors.begin(), report.errors.end());
    warnings.insert(warnings.end(), report.warnings.begin(), report.warnings.end());
    if (!root) {
        // With the cap passed and no errors from this build, the message was given elsewhere, so
        // `why` stays empty and the caller only marks itself failed.
        why = l.over && report.errors.empty() ? std::string() : "template \"" + name + "\" was refused";
        return nullptr;
    }
    l.refused.erase(name);
    d.templates[name] = Ref<Object>(root);
    // Lets end_load destroy it if the load is refused later on.
    l.built.push_back(name);
    return root;
}

// A built template is returned without opening a load. Otherwise it is a load of its own, or joins
// the one in progress.
Object* SceneLibrary::load_template(std::string_view name_view) {
    const std::string name(name_view);
    if (auto it = impl_->templates.find(name); it != impl_->templates.end())
        if (Object* o = it->second.get()) return o;
    begin_load();
    std::vector<std::string> errors, warnings;
    std::string why;
    Object* root = use_template(name, errors, warnings, why);
    for (const auto& w : warnings) log_warning(w);
    for (const auto& e : errors) log_error(e);
    if (!root && !why.empty() && errors.empty()) log_error("[host] load_template: " + why);
    end_load(root != nullptr);
    return root;
}

// Only the built trees go. The registered texts and files stay, so the templates can be built
// again.
void SceneLibrary::destroy_templates() {
    for (auto& [name, ref] : impl_->templates)
        if (Object* t = ref.get()) world_.destroy_tree(t);
    impl_->templates.clear();
}

// Null when the name is unknown. No entry is replaced or removed, so the pointer is good for as
// long as the library lives.
template <typename A>
const A* SceneLibrary::asset(std::string_view name) const {
    const auto& shelf = impl_->shelf<A>();
    auto it = shelf.find(std::string(name));
    return it == shelf.end() ? nullptr : it->second.get();
}

template <typename A>
void SceneLibrary::add_asset(A a) {
    auto& slot = impl_->shelf<A>()[a.name];
    // The first asset of a name stays and a later one is dropped: replacing it would leave fields
    // that hold the old pointer dangling.
    if (!slot) slot = std::make_unique<A>(std::move(a));
}

template <typename A>
std::vector<std::string> SceneLibrary::asset_names() const {
    std::vector<std::string> names;
    for (const auto& [n, a] : impl_->shelf<A>()) names.push_back(n);
    return names;
}

// The member templates are defined in this source, so each asset type needs its instantiations
// here, and a new kind needs all three.
template const Clip* SceneLibrary::asset<Clip>(std::string_view) const;
template const Picture* SceneLibrary::asset<Picture>(std::string_view) const;
template const Material* SceneLibrary::asset<Material>(std::string_view) const;
template void SceneLibrary::add_asset<Clip>(Clip);
template void SceneLibrary::add_asset<Picture>(Picture);
template void SceneLibrary::add_asset<Material>(Material);
template std::vector<std::string> SceneLibrary::asset_names<Clip>() const;
template std::vector<std::string> SceneLibrary::asset_names<Picture>() const;
template std::vector<std::string> SceneLibrary::asset_names<Material>() const;

// Builds the document, discards the result and returns the number of errors. Warnings are handed
// back, not logged.
int SceneLibrary::check_file(const std::string& path, std::vector<std::string>& errors,
                             std::vector<std::string>& warnings) {
    std::string err;
    auto doc = detail::read_document(path, err);
    if (!doc) {
        errors.push_back(err);
        return 1;
    }
    // A document is also taken for a template by its shape, so one kept outside a templates folder
    // is not checked as a scene.
    const bool is_template =
        path.find("/templates/") != std::string::npos || detail::looks_like_template(*doc);
    detail::BuildReport report;
    begin_load();
    detail::check_document(world_, *this, path, *doc, is_template, report);
    end_load(report.errors.empty());
    errors.insert(errors.end(), report.errors.begin(), report.errors.end());
    warnings.insert(warnings.end(), report.warnings.begin(), report.warnings.end());
    return static_cast<int>(report.errors.size());
}

// Checks the template files and the build list's scenes that have a file; other scenes only get a
// warning. Returns how many errors this call added.
int SceneLibrary::check_data(std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    const Impl& d = *impl_;
    const std::size_t before = errors.size();
    load_data(&errors);
    std::vector<std::pair<std::string, std::string>> files(d.template_files.begin(), d.template_files.end());
    for (const auto& s : d.build_list)
        if (auto f = d.scene_files.find(s); f != d.scene_files.end()) files.emplace_back(s, f->second);
    for (const auto& [name, f] : d.scene_files)
        if (build_index(name) < 0)
            warnings.push_back(f + ": scene \"" + name + "\" is not in the build list");
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // A scene reports the faults of the templates it places, which their own files report too: once each.
    for (const auto& [name, f] : files) {
        std::vector<std::string> errs, warns;
        check_file(f, errs, warns);
        // Repeats are looked for from `before` on, so an error the caller already held does not
        // hide an equal one found now.
        for (auto& e : errs)
            if (std::find(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end(), e) ==
                errors.end())
                errors.push_back(std::move(e));
        for (auto& w : warns)
            if (std::find(warnings.begin(), warnings.end(), w) == warnings.end())
                warnings.push_back(std::move(w));
    }
    return static_cast<int>(errors.size() - before);
}

}  // namespace host
