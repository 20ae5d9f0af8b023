/*
 * Copies an object tree into the world, from a live object or a template. instantiate_at() checks
 * the source, the size and the parent, has copy_tree() build the copy, places it, then attaches
 * and activates it. copy_tree() works in two passes that share a CopyMap: the first makes the
 * objects and components, the second copies the fields and redirects references through the map.
 */
#include <unordered_map>
#include <vector>

#include "host/World.h"
#include "host/log.h"

namespace host {

namespace {
// Pointers to something inside the copied tree become pointers to its copy; any other pointer,
// null included, comes back unchanged, so a reference to an outside object is shared by original
// and copy.
class CopyMap : public Remap {
public:
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    Object* map(Object* o) const override {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const override {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// Copies the registered fields of src (its class and its bases) into dst; run-time state that is not marked
// copied keeps dst's default.
void copy_fields(Component& dst, const Component& src, const Remap& remap) {
    for (const ClassInfo* k = &src.class_info(); k; k = k->base)
        for (const FieldInfo& f : k->fields)
            if (f.copied) f.type->copy(f.addr(&dst), f.addr(const_cast<Component*>(&src)), remap);
}

// The objects a copy makes (children being removed are left out), counted up to just past the cap.
std::size_t copy_size(const Object& original) {
    std::size_t n = 0;
    std::vector<const Object*> stack{&original};
    while (!stack.empty() && n <= max_objects_per_load) {
        const Object* o = stack.back();
        stack.pop_back();
        ++n;
        for (const Object* c : o->children())
            if (!c->pending_removal()) stack.push_back(c);
    }
    return n;
}
}  // namespace

Object* World::instantiate(const Object& original, Object* parent) {
    return instantiate_at(original, nullptr, parent);
}

Object* World::instantiate(const Object& original, const Pose& pose, Object* parent) {
    return instantiate_at(original, &pose, parent);
}

Object* World::instantiate_at(const Object& original, const Pose* pose, Object* parent) {
    // A template is let through whatever its pending_ flag says.
    if (original.pending_ && !original.template_) {
        log_error("[host] instantiate: " + original.path() + " is being removed");
        return nullptr;
    }
    if (copy_size(original) > max_objects_per_load) {
        log_error("[host] instantiate: a copy of " +
                  (original.template_ ? "template \"" + original.name_ + "\"" : original.path()) +
                  " would make more than the " + std::to_string(max_objects_per_load) +
                  " objects one copy may make");
        return nullptr;
    }
    // An unusable parent does not fail the call: the copy becomes a root instead.
    if (parent && (parent->template_ || parent->pending_ || !owns(*parent, "instantiate"))) parent = nullptr;
    Object* root = copy_tree(original, parent, false);
    if (!parent) roots_.push_back(root);
    if (pose) {  // a given pose is in world space; without one the copy keeps its local pose
        // Placed before activation, so that code run by activate_tree finds the copy at its given
        // pose.
        root->transform_.set_position(pose->position);
        root->transform_.set_rotation(pose->rotation);
    }
    attach_tree(*root);
    // shown() also asks the ancestors, so a copy under a hidden parent is attached but not
    // activated.
    if (root->shown()) activate_tree(*root);
    return root;
}

Object* World::copy_tree(const Object& original, Object* parent, bool as_template) {
    CopyMap map;
    // First every object and component, then the fields, so references inside the copy find their parts.
    std::vector<std::pair<const Object*, Object*>> pairs;
    // The lambda takes itself as an argument because it has no name of its own to recurse by.
    auto build = [&](auto&& self, const Object& src, Object* dst_parent) -> Object* {
        Object* o = new_object(src.name_, false);
        o->tag_ = src.tag_;
        o->layer_ = src.layer_;
        o->shown_self_ = src.shown_self_;
        o->template_ = as_template;
        o->transform_.set_local_position(src.transform_.local_position());
        o->transform_.set_local_rotation(src.transform_.local_rotation());
        o->transform_.set_local_scale(src.transform_.local_scale());
        o->parent_ = dst_parent;
        if (dst_parent) dst_parent->children_.push_back(o);
        map.objects[&src] = o;
        pairs.emplace_back(&src, o);
        for (const auto& c : src.components_) {
            // A component being removed, or of a class without a factory, gets no counterpart;
            // copied references to it keep pointing at the original.
            if (c->pending_ || !c->class_info().factory) continue;
            std::unique_ptr<Component> nc(c->class_info().factory());
            nc->object_ = o;
            // Set directly, not through set_enabled(), which would involve World while the tree is
            // still being built.
            nc->enabled_ = c->enabled_;
            Component* p = nc.get();
            o->components_.push_back(std::move(nc));
            on_component_added(*p);
            map.components[c.get()] = p;
        }
        for (const Object* ch : src.children_)
            if (!ch->pending_) self(self, *ch, o);
        return o;
    };
    Object* root = build(build, original, parent);
    for (auto& [src, dst] : pairs)
        for (const auto& sc : src->components_) {
            auto it = map.components.find(sc.get());
            // Components skipped in build() have no entry here.
            if (it != map.components.end()) copy_fields(*it->second, *sc, map);
        }
    return root;
}

}  // namespace host
