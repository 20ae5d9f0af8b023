#include "host/SceneLibrary.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "SceneLoader.h"
#include "host/World.h"
#include "host/log.h"
#include "host/suggest.h"

namespace fs = std::filesystem;

namespace host {

namespace {
template <typename A>
using Shelf = std::unordered_map<std::string, std::unique_ptr<A>>;
}  // namespace

struct SceneLibrary::Impl {
    std::string data_root;
    std::vector<std::string> build_list;
    std::unordered_map<std::string, std::string> scene_files;     // scene name -> file
    std::unordered_map<std::string, std::string> scene_texts;     // scene name -> text (tests)
    std::unordered_map<std::string, std::string> template_files;  // template name -> file
    std::unordered_map<std::string, std::string> template_texts;
    struct Origin {
        std::string file, ptr;
    };
    std::unordered_map<std::string, Origin> template_origins;  // texts from a scene's "templates"
    std::unordered_map<std::string, Ref<Object>> templates;
    // Scene documents parsed when a scene was added (to read its name), used by its next load.
    std::unordered_map<std::string, detail::DocumentPtr> parsed;
    std::vector<std::string> loading_templates;  // the chain being built, to refuse a template inside itself
    // The runner's map sections as JSON text: assets.json's, and each scene's as its last build found it.
    MapSection assets_map;
    std::unordered_map<std::string, MapSection> scene_maps;
    Shelf<Clip> clips;
    Shelf<Picture> pictures;
    Shelf<Material> materials;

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
    d.scene_texts.erase(name);
    if (build_index(name) < 0) d.build_list.push_back(name);
    d.parsed[name] = std::move(doc);  // the next load uses it instead of reading the file again
    return name;
}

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
    d.scene_texts[name] = std::move(text);
    if (build_index(name) < 0) d.build_list.push_back(name);
    d.parsed[name] = std::move(doc);
    return name;
}

bool SceneLibrary::build_scene(const std::string& name, detail::BuiltScene& out,
                               std::vector<std::string>& errors) {
    Impl& d = *impl_;
    const bool from_text = d.scene_texts.count(name) > 0;
    std::string file, err;
    detail::DocumentPtr doc;
    if (auto it = d.parsed.find(name); it != d.parsed.end()) {
        doc = std::move(it->second);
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
    if (!detail::build_scene(world_, *this, file, *doc, out, report)) {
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
    impl_->template_texts[std::move(name)] = std::move(text);
}

void SceneLibrary::add_template_source(std::string name, std::string text, std::string file,
                                       std::string ptr) {
    Impl& d = *impl_;
    auto t = d.template_texts.find(name);
    auto o = d.template_origins.find(name);
    if (t != d.template_texts.end() && t->second == text && o != d.template_origins.end() &&
        o->second.file == file)
        return;  // the same scene loaded again
    d.templates.erase(name);
    d.template_origins[name] = Impl::Origin{std::move(file), std::move(ptr)};
    d.template_texts[std::move(name)] = std::move(text);
}

bool SceneLibrary::add_template_file(std::string name, const std::string& path,
                                     std::vector<std::string>& errors) {
    std::string err;
    auto doc = detail::read_document(path, err);
    if (!doc) {
        errors.push_back(err);
        return false;
    }
    detail::BuildReport report;
    detail::check_document(world_, *this, path, *doc, true, report);
    for (const auto& w : report.warnings) log_warning(w);
    if (!report.errors.empty()) {
        errors.insert(errors.end(), report.errors.begin(), report.errors.end());
        return false;
    }
    Impl& d = *impl_;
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

Object* SceneLibrary::load_template(std::string_view name_view) {
    Impl& d = *impl_;
    const std::string name(name_view);
    if (auto it = d.templates.find(name); it != d.templates.end())
        if (Object* o = it->second.get()) return o;
    if (std::find(d.loading_templates.begin(), d.loading_templates.end(), name) !=
        d.loading_templates.end()) {
        log_error("[host] template \"" + name + "\" refers to itself");
        return nullptr;
    }
    std::string file, ptr, err;
    detail::DocumentPtr doc;
    if (auto t = d.template_texts.find(name); t != d.template_texts.end()) {
        file = "template " + name;
        if (auto o = d.template_origins.find(name); o != d.template_origins.end()) {
            file = o->second.file;
            ptr = o->second.ptr;
        }
        doc = detail::parse_document(file, t->second, err);
    } else if (auto f = d.template_files.find(name); f != d.template_files.end()) {
        file = f->second;
        doc = detail::read_document(file, err);
    } else {
        err = "[host] no template \"" + name + "\"";
    }
    if (!doc) {
        log_error(err);
        return nullptr;
    }
    d.loading_templates.push_back(name);
    detail::BuildReport report;
    Object* root = detail::build_template(world_, *this, file, *doc, report, ptr);
    d.loading_templates.pop_back();
    for (const auto& w : report.warnings) log_warning(w);
    if (!root) {
        for (const auto& e : report.errors) log_error(e);
        return nullptr;
    }
    d.templates[name] = Ref<Object>(root);
    return root;
}

void SceneLibrary::destroy_templates() {
    for (auto& [name, ref] : impl_->templates)
        if (Object* t = ref.get()) world_.destroy_tree(t);
    impl_->templates.clear();
}

template <typename A>
const A* SceneLibrary::asset(std::string_view name) const {
    const auto& shelf = impl_->shelf<A>();
    auto it = shelf.find(std::string(name));
    return it == shelf.end() ? nullptr : it->second.get();
}

template <typename A>
void SceneLibrary::add_asset(A a) {
    auto& slot = impl_->shelf<A>()[a.name];
    if (!slot) slot = std::make_unique<A>(std::move(a));
}

template <typename A>
std::vector<std::string> SceneLibrary::asset_names() const {
    std::vector<std::string> names;
    for (const auto& [n, a] : impl_->shelf<A>()) names.push_back(n);
    return names;
}

template const Clip* SceneLibrary::asset<Clip>(std::string_view) const;
template const Picture* SceneLibrary::asset<Picture>(std::string_view) const;
template const Material* SceneLibrary::asset<Material>(std::string_view) const;
template void SceneLibrary::add_asset<Clip>(Clip);
template void SceneLibrary::add_asset<Picture>(Picture);
template void SceneLibrary::add_asset<Material>(Material);
template std::vector<std::string> SceneLibrary::asset_names<Clip>() const;
template std::vector<std::string> SceneLibrary::asset_names<Picture>() const;
template std::vector<std::string> SceneLibrary::asset_names<Material>() const;

int SceneLibrary::check_file(const std::string& path, std::vector<std::string>& errors,
                             std::vector<std::string>& warnings) {
    std::string err;
    auto doc = detail::read_document(path, err);
    if (!doc) {
        errors.push_back(err);
        return 1;
    }
    const bool is_template =
        path.find("/templates/") != std::string::npos || detail::looks_like_template(*doc);
    detail::BuildReport report;
    detail::check_document(world_, *this, path, *doc, is_template, report);
    errors.insert(errors.end(), report.errors.begin(), report.errors.end());
    warnings.insert(warnings.end(), report.warnings.begin(), report.warnings.end());
    return static_cast<int>(report.errors.size());
}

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
    for (const auto& [name, f] : files) check_file(f, errors, warnings);
    return static_cast<int>(errors.size() - before);
}

}  // namespace host
