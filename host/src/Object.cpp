/*
 * Implements handles, transforms and the object tree. Transform stores local values and caches
 * world ones: a change marks the subtree stale, and refresh() recomputes through the parent.
 * Object keeps the parent and child links and tells World when a change of tag, visibility or
 * parent affects its searches or which components are active. Objects being removed can still be
 * linked, hence the pending_ checks in the lookups.
 */
#include "host/Object.h"

#include <algorithm>

#include "host/Component.h"
#include "host/World.h"
#include "host/contract.h"
#include "host/log.h"

namespace host {

namespace detail {
Handle handle_of(const Object* o) {
    return o->handle_ ? Handle{o->handle_, handles().generation(o->handle_)} : Handle{};
}
Handle handle_of(const Component* c) {
    return c->handle_ ? Handle{c->handle_, handles().generation(c->handle_)} : Handle{};
}

// Slot 0 is a placeholder, so that index 0 can mean no handle. Freed slots are reused last in,
// first out, with the generation release() left in them.
std::uint32_t HandleTable::acquire(void* ptr) {
    if (slots_.empty()) slots_.push_back(Slot{});
    std::uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[i].ptr = ptr;
    return i;
}

void HandleTable::release(std::uint32_t index) {
    if (index == 0 || index >= slots_.size()) return;
    slots_[index].ptr = nullptr;
    // Handles to the old occupant carry the earlier generation, so they no longer match when the
    // slot is reused.
    ++slots_[index].gen;
    free_.push_back(index);
}

}  // namespace detail

// ---- transform -------------------------------------------------------------------------------------

// The same arithmetic, in the same order, as deriving each value afresh through the parents, so that a
// cached pose is bit-identical to a recomputed one.
void Transform::refresh() const {
    const Object* p = owner_.parent();
    if (!p) {
        world_pos_ = local_pos_;
        world_rot_ = local_rot_;
        world_scale_ = local_scale_;
    } else {
        const Transform& pt = p->transform();
        const Vec3 ppos = pt.position();
        const Quat prot = pt.rotation();
        const Vec3 pscale = pt.lossy_scale();
        // With a parent at (10, 0, 0), unrotated and scaled by 2, a local position of (1, 0, 0)
        // gives (12, 0, 0).
        world_pos_ = ppos + prot * scale(pscale, local_pos_);
        world_rot_ = normalized(prot * local_rot_);
        world_scale_ = scale(pscale, local_scale_);
    }
    stale_ = false;
}

// A stale pose's descendants are all stale (a refresh refreshes the parent first), so the walk stops there.
void Transform::invalidate() {
    if (stale_) return;
    stale_ = true;
    for (Object* c : owner_.children_) c->transform_.invalidate();
}

namespace {
Vec3 divide(Vec3 a, Vec3 b) {
    // An axis with zero scale yields 0 instead of an infinity or NaN; no local value could reach
    // the target there.
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::moved() {
    if (!owner_.moved_ && owner_.attached_) {
        owner_.moved_ = true;
        owner_.world_.note_moved(owner_);
    }
}

void Transform::set_position(Vec3 p) {
    const Object* par = owner_.parent();
    if (!par) {
        local_pos_ = p;
    } else {
        const Transform& pt = par->transform();
        // Undoes refresh() in reverse order: offset, rotation, scale. World (12, 0, 0) under an
        // unrotated parent at (10, 0, 0) with scale 2 gives local (1, 0, 0).
        local_pos_ = divide(inverse(pt.rotation()) * (p - pt.position()), pt.lossy_scale());
    }
    changed();
}

void Transform::set_rotation(Quat q) {
    const Object* par = owner_.parent();
    local_rot_ = par ? normalized(inverse(par->transform().rotation()) * q) : normalized(q);
    changed();
}

void Transform::look_at(Vec3 target, Vec3 world_up) {
    Vec3 dir = target - position();
    // Closer than about 1e-6 there is no usable direction, so the rotation stays.
    if (sqr_length(dir) < 1e-12f) return;
    set_rotation(look_rotation(dir, world_up));
}

void Transform::move_to(const Object& other) {
    set_position(other.transform().position());
    set_rotation(other.transform().rotation());
}

Vec3 Transform::transform_point(Vec3 local) const {
    return position() + rotation() * scale(lossy_scale(), local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    return divide(inverse(rotation()) * (world - position()), lossy_scale());
}

// ---- object ----------------------------------------------------------------------------------------

Object::Object(World& w, std::string name) : world_(w), name_(std::move(name)) {}
// Defaulted here, where Component.h is included: deleting the components an object owns needs the
// complete type.
Object::~Object() = default;

void Object::set_tag(std::string t) {
    if (t == tag_) return;
    // Saved for retag(), which runs when tag_ already holds the new value.
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    world_.retag(*this, old);
}

bool Object::shown() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->shown_self_) return false;
    return true;
}

void Object::set_shown(bool s) {
    if (shown_self_ == s) return;
    const bool parent_shown = !parent_ || parent_->shown();
    shown_self_ = s;
    world_.searches_changed();
    // Under a hidden ancestor the flag is stored but the effective state stays hidden, so no
    // component is activated or deactivated.
    if (pending_ || template_ || !attached_ || !parent_shown) return;
    if (s)
        world_.activate_tree(*this);
    else
        world_.deactivate_tree(*this);
}

void Object::set_parent(Object* p, bool keep_world_pose) {
    if (p == parent_ || p == this || template_) return;
    if (p &&
        !HOST_CONTRACT(&p->world_ == &world_, "set_parent: " + p->path() + " belongs to another World than " +
                                                  path() + "; objects of two runs never share a tree"))
        return;
    for (Object* a = p; a; a = a->parent_)
        if (a == this) {
            log_error("[host] set_parent: " + path() + " cannot become a child of its own descendant");
            return;
        }
    if (p && p->template_) return;
    // Read before relinking: afterwards both would be derived from the new parent.
    const Vec3 wp = transform_.position();
    const Quat wr = transform_.rotation();
    const bool was_shown = shown();
    if (parent_)
        std::erase(parent_->children_, this);
    else
        std::erase(world_.roots_, this);
    // The subtree's count moves from the old ancestors to the new ones; an ancestor of both loses
    // and regains it.
    for (Object* a = parent_; a && statics_below_; a = a->parent_) a->statics_below_ -= statics_below_;
    for (Object* a = p; a && statics_below_; a = a->parent_) a->statics_below_ += statics_below_;
    parent_ = p;
    transform_.invalidate();
    ++world_.hierarchy_version_;
    world_.searches_changed();
    if (p)
        p->children_.push_back(this);
    else
        world_.roots_.push_back(this);
    // Only position and rotation are kept in world space; the local scale is not adjusted, so the
    // world scale can change.
    if (keep_world_pose) {
        transform_.set_position(wp);
        transform_.set_rotation(wr);
    } else {
        transform_.moved();
    }
    if (!attached_ || pending_) return;
    const bool now_shown = shown();
    if (was_shown && !now_shown) {
        // was_shown implies the object's own flag was true. It is lowered while deactivate_tree
        // runs, as in set_shown(false), then restored so that the object shows again once its
        // ancestors do.
        const bool self = shown_self_;
        shown_self_ = false;
        world_.searches_changed();
        world_.deactivate_tree(*this);
        shown_self_ = self;
        world_.searches_changed();
    } else if (!was_shown && now_shown) {
        world_.activate_tree(*this);
    }
}

// An empty path gives this object, and empty parts are skipped, so a leading slash does not make
// the path absolute. Of several children with one name the first wins.
Object* Object::find(std::string_view rel) const {
    const Object* cur = this;
    while (!rel.empty()) {
        std::size_t slash = rel.find('/');
        std::string_view part = rel.substr(0, slash);
        rel = slash == std::string_view::npos ? std::string_view{} : rel.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Object* next = nullptr;
        for (const Object* c : cur->children_)
            if (!c->pending_ && c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Object*>(cur);
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

std::string Object::path() const {
    std::string p;
    path_into(p);
    return p;
}

void Object::path_into(std::string& out) const {
    std::size_t n = 0;
    // Sized first, then filled from the leaf backwards. For bc under the root a, n starts at 5, bc
    // goes to index 3 and a to index 1, leaving "/a/bc".
    for (const Object* o = this; o; o = o->parent_) n += 1 + o->name_.size();
    out.assign(n, '/');
    for (const Object* o = this; o; o = o->parent_) {
        n -= o->name_.size();
        out.replace(n, o->name_.size(), o->name_);
        --n;
    }
}

std::size_t Object::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find(list.begin(), list.end(), this);
    // 0 also stands for an object its list does not hold.
    return it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin());
}

Component* Object::get_component(const ClassInfo& cls) const {
    for (const auto& c : components_)
        if (!c->pending_ && c->class_info().is_a(cls)) return c.get();
    return nullptr;
}

Component* Object::get_component_in_parent(const ClassInfo& cls) const {
    for (const Object* o = this; o; o = o->parent_)
        if (Component* c = o->get_component(cls)) return c;
    return nullptr;
}

// Searches depth first, each object before its children. A hidden object cuts off its whole
// subtree, but ancestors of the starting object are not asked.
Component* Object::get_component_in_children(const ClassInfo& cls, bool include_hidden) const {
    if (!include_hidden && !shown_self_) return nullptr;
    if (Component* c = get_component(cls)) return c;
    for (const Object* ch : children_) {
        if (ch->pending_) continue;
        if (Component* c = ch->get_component_in_children(cls, include_hidden)) return c;
    }
    return nullptr;
}

// Appends to out without clearing it, in the same depth-first order.
void Object::get_components_in_children(const ClassInfo& cls, std::vector<Component*>& out,
                                        bool include_hidden) const {
    if (!include_hidden && !shown_self_) return;
    for (const auto& c : components_)
        if (!c->pending_ && c->class_info().is_a(cls)) out.push_back(c.get());
    for (const Object* ch : children_)
        if (!ch->pending_) ch->get_components_in_children(cls, out, include_hidden);
}

Component* Object::add_component(const ClassInfo& cls) {
    if (!cls.factory) {
        log_error("[host] add_component: " + cls.name + " cannot be made (abstract)");
        return nullptr;
    }
    std::unique_ptr<Component> c(cls.factory());
    c->object_ = this;
    c->object_pending_ = pending_;
    Component* p = c.get();
    components_.push_back(std::move(c));
    world_.on_component_added(*p);
    if (attached_ && !template_ && !pending_ && shown()) {
        p->created_ = true;
        p->on_create();
        // Asked again because on_create may have hidden the object, or disabled or removed the
        // component.
        if (shown() && p->enabled_ && !p->pending_) {
            // Turned off first, so that the call below is a real change from disabled to enabled.
            p->enabled_ = false;
            world_.set_component_enabled(*p, true);
        }
    }
    return p;
}

}  // namespace host
