#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Ref.h"
#include "host/Registry.h"
#include "host/math.h"

namespace host {

class Component;
class Object;
class World;
namespace detail {
class SceneBuilder;
struct PhysicsImpl;
}  // namespace detail

// Local pose of an object; world values are derived through the parent chain and kept until the
// object's or an ancestor's local pose or parent changes (a cached object's ancestors are cached too).
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_pos_; }
    Quat local_rotation() const { return local_rot_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p) {
        local_pos_ = p;
        changed();
    }
    void set_local_rotation(Quat q) {
        local_rot_ = normalized(q);
        changed();
    }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        changed();
    }
    Vec3 local_euler() const { return to_euler(local_rot_); }
    void set_local_euler(Vec3 e) { set_local_rotation(euler(e)); }

    Vec3 position() const {
        if (stale_) refresh();
        return world_pos_;
    }
    Quat rotation() const {
        if (stale_) refresh();
        return world_rot_;
    }
    Vec3 lossy_scale() const {
        if (stale_) refresh();
        return world_scale_;
    }
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    Vec3 euler_angles() const { return to_euler(rotation()); }
    void set_euler_angles(Vec3 e) { set_rotation(euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 delta_world) { set_position(position() + delta_world); }
    void rotate(Vec3 euler_degrees_local) { set_local_rotation(local_rot_ * euler(euler_degrees_local)); }
    void look_at(Vec3 target, Vec3 world_up = Vec3::up());
    void move_to(const Object& other);  // takes the other object's world pose

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return inverse(rotation()) * world; }

private:
    friend class Object;
    void moved();  // tells the world, so that services caching poses (physics) see the change
    void changed() {
        invalidate();
        moved();
    }
    // Marks this world pose and those below it for recomputation (the parent changed, or the local pose).
    void invalidate();
    void refresh() const;

    Object& owner_;
    Vec3 local_pos_;
    Quat local_rot_;
    Vec3 local_scale_ = Vec3::one();
    mutable bool stale_ = true;
    mutable Vec3 world_pos_;
    mutable Quat world_rot_;
    mutable Vec3 world_scale_ = Vec3::one();
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = (l < 0 || l > 31) ? 0 : l; }
    bool compare_tag(std::string_view t) const { return tag_ == t; }

    // The object's own flag, and whether it and every ancestor are shown.
    bool shown_self() const { return shown_self_; }
    bool shown() const;
    // Runs the enabled (or disabled) calls of every object whose shown() changes, before returning.
    void set_shown(bool s);

    Object* parent() const { return parent_; }
    void set_parent(Object* p, bool keep_world_pose = true);
    const std::vector<Object*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // "A/B/C" below this object.
    Object* find(std::string_view relative_path) const;
    Object& root();
    std::string path() const;  // "/Canvas/Home/Coins"
    // The path written into `out` (replacing what it held), so that a kept buffer allocates nothing.
    void path_into(std::string& out) const;
    std::size_t sibling_index() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* get_component(const ClassInfo& cls) const;
    Component* get_component_in_parent(const ClassInfo& cls) const;
    Component* get_component_in_children(const ClassInfo& cls, bool include_hidden = false) const;
    void get_components_in_children(const ClassInfo& cls, std::vector<Component*>& out,
                                    bool include_hidden = false) const;

    template <typename T>
    T* get_component() const {
        return static_cast<T*>(get_component(T::static_class()));
    }
    template <typename T>
    T* get_component_in_parent() const {
        return static_cast<T*>(get_component_in_parent(T::static_class()));
    }
    template <typename T>
    T* get_component_in_children(bool include_hidden = false) const {
        return static_cast<T*>(get_component_in_children(T::static_class(), include_hidden));
    }
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_hidden = false) const {
        std::vector<Component*> tmp;
        get_components_in_children(T::static_class(), tmp, include_hidden);
        std::vector<T*> out;
        out.reserve(tmp.size());
        for (Component* c : tmp) out.push_back(static_cast<T*>(c));
        return out;
    }
    // Adds a component; its created and enabled calls run at once when the object is shown.
    Component* add_component(const ClassInfo& cls);
    template <typename T>
    T* add_component() {
        return static_cast<T*>(add_component(T::static_class()));
    }

    bool pending_removal() const { return pending_; }
    bool is_template() const { return template_; }
    bool survives_loads() const { return survivor_; }
    World& world() const { return world_; }
    Ref<Object> ref() { return Ref<Object>(this); }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend class detail::SceneBuilder;
    friend struct detail::PhysicsImpl;
    friend detail::Handle detail::handle_of(const Object*);
    Object(World& w, std::string name);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool shown_self_ = true;
    bool pending_ = false;
    bool template_ = false;
    bool survivor_ = false;
    bool attached_ = false;  // part of the running scene (indexed, found by searches)
    bool dying_ = false;     // about to be freed in a batch
    bool moved_ = false;     // in the world's list of objects moved by transform
    std::uint32_t handle_ = 0;
    // Switched-on colliders filed as static (moving with no body) on this object and below it: physics
    // looks for them below moved objects only where there are some.
    std::uint32_t statics_below_ = 0;
    std::uint64_t serial_ = 0;
    std::size_t store_index_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

}  // namespace host
