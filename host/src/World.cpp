/*
 * Runs one game world: it owns the objects, calls their hooks frame by frame and swaps scenes.
 * step() advances the clocks, runs posted work, input, first frames, physics, frame hooks, delayed
 * calls, sequences and late hooks, and ends with removals and scene loads. remove() merely flags
 * and queues; run_removals() later calls the disabled and removed hooks and frees the memory, so
 * that pointers in a walked list stay valid. Components sit in per-class and per-hook lists sorted
 * by order_, survivors first. A change to what searches find must call searches_changed(), or
 * cached answers go stale.
 */
#include "host/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "DelayedCalls.h"
#include "SceneLoader.h"
#include "SequenceScheduler.h"
#include "clocks.h"
#include "host/Event.h"
#include "host/Prefs.h"
#include "host/contract.h"
#include "host/log.h"

namespace host {

using detail::to_us;

namespace {
// The current run. A new World takes this place and remembers the one it displaced in previous_,
// which its destructor puts back.
World* g_current = nullptr;

// Set in the order_ of components that do not survive scene loads, so that they sort behind the
// survivors. Serial 5 is stored as 2^63 + 5 for a scene component and as plain 5 for a survivor;
// clearing the bit moves a component forward and keeps its order among the others moved with it.
constexpr std::uint64_t survivor_bit = 1ull << 63;

std::string describe(const Component& c) {
    return c.object().path() + " (" + c.class_info().name + ")";
}

}  // namespace

// Hands out 0, 1, 2 and so on. Relaxed ordering is enough: the numbers must differ, but no other
// data is published through them.
std::size_t detail::next_service_kind() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// True means the waiting coroutine goes on without suspending: there is no run, or the awaited
// sequence has ended or been asked to stop.
bool SequenceHandle::Awaiter::await_ready() const noexcept {
    World* w = World::current_or_null();
    return !w || !w->sequence_running(SequenceHandle{id});
}

bool sequence_running(SequenceHandle h) {
    World* w = World::current_or_null();
    return w && w->sequence_running(h);
}

// ---- the run ---------------------------------------------------------------------------------------

World::World(std::uint64_t seed)
    : sequences_(std::make_unique<detail::SequenceScheduler>(*this)),
      delayed_calls_(std::make_unique<detail::DelayedCalls>(*this)),
      random_(seed) {
    previous_ = g_current;
    g_current = this;
    detail::reset_class_state();
    the_log().clear();
    the_log().set_clock(0, 0.0);
    // Sixteen spare entries beyond the classes known now; index_component() grows the table if a
    // later class has a larger id.
    by_class_.resize(Registry::get().class_count() + 16);
}

World::~World() {
    unloading_ = true;
    // By index, so that the loop stays valid if a service's hook adds another service and the
    // vector moves.
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->scene_unloading();
    // Everything goes, survivors and templates too, with the usual disabled-then-removed order.
    for (Object* r : std::vector<Object*>(roots_)) r->survivor_ = false;
    unload_scene();
    library_.destroy_templates();
    // After the hooks and before the store is emptied: a component freed while it still owns
    // sequences would be reported by the scheduler as an error.
    sequences_->clear();
    while (!store_.empty()) free_object(store_.back().get());
    if (prefs_) prefs_->flush();
    service_cache_.clear();
    services_.clear();
    if (g_current == this) g_current = previous_;
    detail::reset_class_state();
}

World& World::current() {
    // No safe value exists here: in release builds the breach is logged before the null dereference.
    HOST_CONTRACT(g_current, "no World: make a host::World before running game code");
    return *g_current;
}
World* World::current_or_null() {
    return g_current;
}

void World::set_frame_delta_us(std::int64_t us) {
    // At least 1 µs, so that a frame moves the unscaled clock; advance() loops until that clock
    // reaches its target.
    delta_us_ = std::max<std::int64_t>(1, us);
}

void World::set_time_scale(float s) {
    if (!(s >= 0.0f)) s = 0.0f;  // negative and NaN scales stop time rather than run it backwards
    time_scale_ = s;
}

void World::set_fixed_delta(double seconds) {
    std::int64_t us = to_us(seconds);
    // At least 100 µs per physics step: 0.02 s is kept as 20000 µs, while 0.00001 s (10 µs) is
    // raised to 100.
    fixed_delta_us_ = std::max<std::int64_t>(100, us);
}

// May be called from any thread; the mutex guards the queue, and the function itself runs on the
// stepping thread at the start of a frame.
void World::post_to_main(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(main_mutex_);
    main_queue_.push_back(std::move(fn));
}

// Takes no lock, so it must be called on the thread that steps the run. An action posted while
// input actions are running waits for the next frame.
void World::post_input(std::function<void()> fn) {
    input_queue_.push_back(std::move(fn));
}

// ---- objects ---------------------------------------------------------------------------------------

Object* World::new_object(std::string name, bool attach) {
    auto o = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object* p = o.get();
    p->handle_ = detail::handles().acquire(p);
    p->serial_ = next_serial();
    p->store_index_ = store_.size();
    store_.push_back(std::move(o));
    // With attach false the object stays out of the tag and class indexes until attach_tree()
    // reaches it, so a scene can be built aside unseen.
    if (attach) {
        searches_changed();
        p->attached_ = true;
        index_object(*p);
    }
    return p;
}

// False, with the breach reported, when the object belongs to another World. Callers then drop the
// request, or in create_object() the parent.
bool World::owns(const Object& o, const char* op) const {
    return HOST_CONTRACT(&o.world_ == this, std::string(op) + ": " + o.path() +
                                                " belongs to another World; act on it while its own World "
                                                "is the current run");
}

// A parent that belongs to another World or is a template is not used; the new object becomes a
// root instead.
Object* World::create_object(std::string name, Object* parent) {
    if (parent && !owns(*parent, "create_object")) parent = nullptr;
    Object* o = new_object(std::move(name), true);
    if (parent && !parent->template_) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        // The end is the right place for a new root: keep_across_loads() holds the survivors at
        // the front.
        roots_.push_back(o);
    }
    return o;
}

// Frees one object and does not touch its parent or children, so callers unlink the tree and free
// children first. Pass unindex as false when the indexes have been swept already, as free_doomed()
// does.
void World::free_object(Object* o, bool unindex) {
    // Components first: their handles go empty with the object's.
    for (auto& c : o->components_) {
        if (unindex) unindex_component(*c);
        detail::handles().release(c->handle_);
        c->handle_ = 0;
    }
    o->components_.clear();
    if (o->attached_ && unindex) unindex_object(*o);
    detail::handles().release(o->handle_);
    // Removal by swapping with the last entry, in constant time: freeing index 2 of 5 moves the
    // object at 4 into 2, corrects its store_index_ and drops the last slot. The order of store_
    // therefore carries no meaning.
    std::size_t i = o->store_index_;
    if (i + 1 != store_.size()) {
        std::swap(store_[i], store_.back());
        store_[i]->store_index_ = i;
    }
    store_.pop_back();
}

void World::index_object(Object& o) {
    // An empty tag and "Untagged" both count as no tag, so a search for "Untagged" finds nothing.
    if (!o.tag_.empty() && o.tag_ != "Untagged") by_tag_[o.tag_].push_back(&o);
}

void World::unindex_object(Object& o) {
    auto it = by_tag_.find(o.tag_);
    if (it != by_tag_.end()) std::erase(it->second, &o);
}

// Expects the object to carry its new tag already; old_tag is the one it is still filed under.
void World::retag(Object& o, const std::string& old_tag) {
    if (!o.attached_) return;
    auto it = by_tag_.find(old_tag);
    if (it != by_tag_.end()) std::erase(it->second, &o);
    if (!o.tag_.empty() && o.tag_ != "Untagged") {
        auto& v = by_tag_[o.tag_];
        // Survivors first, then by serial, as resort_lists() sorts them. Appending would put an
        // old object that changes its tag behind younger ones, and find_with_tag() returns the
        // first match.
        auto pos = std::lower_bound(v.begin(), v.end(), &o, [](const Object* a, const Object* b) {
            return (a->survivor_ ? 0 : 1) != (b->survivor_ ? 0 : 1) ? a->survivor_ : a->serial_ < b->serial_;
        });
        v.insert(pos, &o);
    }
}

void World::on_component_added(Component& c) {
    c.handle_ = detail::handles().acquire(&c);
    // The place in every walk is settled when the component is added: by age, with survivors'
    // components ahead of the scene's.
    c.order_ = next_serial() | (c.object_->survivor_ ? 0 : survivor_bit);
    // On an object not yet attached, attach_tree() does this later.
    if (c.object_->attached_) index_component(c);
}

void World::index_component(Component& c) {
    searches_changed();
    // Filed under its own class and each base class, so that a search for a base finds derived
    // components too.
    for (const ClassInfo* k = &c.class_info(); k; k = k->base) {
        if (k->id >= by_class_.size()) by_class_.resize(k->id + 16);
        list_insert(by_class_[k->id], &c);
    }
}

// Must run before the component is freed: the lists hold raw pointers, and run_first_frames()
// reads its queue without any handle check. On an unattached object nothing was indexed, so there
// is nothing to undo.
void World::unindex_component(Component& c) {
    if (!c.object_->attached_) return;
    searches_changed();
    for (const ClassInfo* k = &c.class_info(); k; k = k->base)
        if (k->id < by_class_.size()) list_erase(by_class_[k->id], &c);
    list_erase(frame_list_, &c);
    list_erase(late_list_, &c);
    list_erase(physics_list_, &c);
    std::erase(first_frame_queue_, &c);
}

// To be called before any change to a hook list. When that list is being walked, the first change
// saves its contents in scratch_ and later ones find walk_copied_ set, so one walk pays for one
// copy at most. Without it an insert could reallocate the array under the walk.
void World::touch_list(std::vector<Component*>& list) {
    // The walk in progress goes on over the list as it was before this change.
    if (walking_ == &list && !walk_copied_) {
        scratch_.assign(list.begin(), list.end());
        walk_copied_ = true;
    }
}

void World::list_insert(std::vector<Component*>& list, Component* c) {
    touch_list(list);
    // Components made in a row join in order: most go at the end.
    if (list.empty() || list.back()->order_ < c->order_) return list.push_back(c);
    // A component enabled again after younger ones joined goes back to its old place: with orders
    // 3, 7 and 9 listed, 5 lands between 3 and 7.
    auto pos = std::lower_bound(list.begin(), list.end(), c,
                                [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // Inserting a listed component again does nothing, so one walk cannot call it twice.
    if (pos != list.end() && *pos == c) return;
    list.insert(pos, c);
}

void World::list_erase(std::vector<Component*>& list, Component* c) {
    touch_list(list);
    auto pos = std::lower_bound(list.begin(), list.end(), c,
                                [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    if (pos != list.end() && *pos == c) list.erase(pos);
}

// Brings a tree built aside into the indexes without running a hook. An object already attached is
// not indexed again, but its children are still visited.
void World::attach_tree(Object& o) {
    if (!o.attached_) {
        searches_changed();
        o.attached_ = true;
        index_object(o);
        for (auto& c : o.components_) index_component(*c);
    }
    for (Object* ch : o.children_) attach_tree(*ch);
}

// ---- lifecycle -------------------------------------------------------------------------------------

void World::activate_tree(Object& o) {
    // Goes from parent to children and finishes one component's create and enable hooks before the
    // next one's. A hook may hide the object, remove things or add components and children, so the
    // state is read again after each call and the loops go by index.
    if (!o.shown() || o.pending_ || o.template_ || !o.attached_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.shown()) return;  // an earlier hook hid it: no calls for the rest
        Component* c = o.components_[i].get();
        if (c->pending_) continue;
        if (!c->created_) {
            // Set before the call: if on_create hides and shows its own object, the nested
            // activation must not create the component again.
            c->created_ = true;
            c->on_create();
            // Hidden or removed by its own on_create: it is not enabled now. created_ stays set,
            // so its on_remove will still come.
            if (!o.shown() || c->pending_) continue;
        }
        if (c->enabled_ && !c->active_) {
            // State and lists are complete before on_enable runs, so the hook may disable its own
            // component and everything here is undone properly.
            c->active_ = true;
            const std::uint32_t hooks = c->class_info().hooks;
            if (hooks & hook_frame) list_insert(frame_list_, c);
            if (hooks & hook_late_frame) list_insert(late_list_, c);
            if (hooks & hook_physics) list_insert(physics_list_, c);
            // on_first_frame comes once in a component's life. started_ records that it ran and
            // queued_first_ that it is waiting, so hiding and showing before then does not queue
            // it twice.
            if (!c->started_ && !c->queued_first_) {
                c->queued_first_ = true;
                first_frame_queue_.push_back(c);
            }
            c->on_enable();
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        Object* ch = o.children_[i];
        if (ch->shown_self_) activate_tree(*ch);
    }
}

void World::deactivate_tree(Object& o) {
    // Children before the object's own components, the reverse of activate_tree(). A child hidden
    // on its own account was dealt with when it was hidden, so its subtree is passed over.
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        Object* ch = o.children_[i];
        if (ch->shown_self_) deactivate_tree(*ch);
    }
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // Outside the active_ check because a disabled component can still own running sequences.
        if (c->seq_first_) stop_sequences_of(*c);
        if (c->active_) {
            c->active_ = false;
            if (!unloading_) {  // an unload drops the whole scene from the lists in one pass
                list_erase(frame_list_, c);
                list_erase(late_list_, c);
                list_erase(physics_list_, c);
            }
            c->on_disable();
        }
    }
}

void World::set_component_enabled(Component& c, bool e) {
    if (c.enabled_ == e) return;
    c.enabled_ = e;
    Object& o = *c.object_;
    // Here the flag alone changes; activate_tree() reads it if the object goes live later.
    if (c.pending_ || o.pending_ || o.template_ || !o.attached_) return;
    if (e) {
        // A component not created yet is left to activate_tree(), which calls on_create before
        // on_enable.
        if (o.shown() && c.created_ && !c.active_) {
            c.active_ = true;
            const std::uint32_t hooks = c.class_info().hooks;
            if (hooks & hook_frame) list_insert(frame_list_, &c);
            if (hooks & hook_late_frame) list_insert(late_list_, &c);
            if (hooks & hook_physics) list_insert(physics_list_, &c);
            if (!c.started_ && !c.queued_first_) {
                c.queued_first_ = true;
                first_frame_queue_.push_back(&c);
            }
            c.on_enable();
        }
    } else if (c.active_) {
        // Unlike hiding the object, disabling a component leaves its sequences running.
        c.active_ = false;
        list_erase(frame_list_, &c);
        list_erase(late_list_, &c);
        list_erase(physics_list_, &c);
        c.on_disable();
    }
}

// ---- removal ---------------------------------------------------------------------------------------

void World::flag_pending(Object& o) {
    searches_changed();
    o.pending_ = true;
    // The frame walks read it from the component (and the sequences from themselves), so that a walk
    // touches no object.
    for (auto& c : o.components_) {
        c->object_pending_ = true;
        // The scheduler then parks these sequences instead of resuming them, until the removal
        // stops them.
        if (c->seq_first_) sequences_->owner_removing(*c);
    }
}

// Flags the whole tree although remove() queues its top alone, so that searches and walks pass
// over the children at once and a later remove() of one of them does nothing.
void World::mark_pending(Object& o) {
    flag_pending(o);
    for (Object* ch : o.children_) mark_pending(*ch);
}

// Flags and queues; hooks and freeing wait for run_removals() at the end of the frame. Null or an
// object already pending is ignored.
void World::remove(Object* o) {
    if (!o || o->pending_ || !owns(*o, "remove")) return;
    if (o->template_) {
        log_warning("[host] remove: " + o->name() + " is a template and stays");
        return;
    }
    mark_pending(*o);
    // Held as a Ref, so that an object freed before its turn, for instance together with its
    // parent, is skipped.
    pending_objects_.push_back(Ref<Object>(o));
}

void World::remove(Object* o, double delay_seconds) {
    if (!o || o->pending_ || !owns(*o, "remove")) return;
    // Zero, negative and NaN delays all go the immediate way.
    if (!(delay_seconds > 0.0)) return remove(o);
    // Due on the scaled clock: at time scale 0.5 a delay of 2 s takes 4 s of unscaled time, and at
    // 0 it does not run down. Until then the object is not flagged and lives on as usual.
    delayed_removals_.push_back(DelayedRemoval{scaled_now_us_ + to_us(delay_seconds), Ref<Object>(o)});
}

void World::remove(Component* c) {
    if (!c || c->pending_ || !owns(*c->object_, "remove")) return;
    c->pending_ = true;
    searches_changed();
    if (c->seq_first_) sequences_->owner_removing(*c);
    pending_components_.push_back(Ref<Component>(c));
}

// Ends a tree for good. While batch_free_ is set the objects are collected in doomed_ rather than
// freed, and free_doomed() must follow.
void World::destroy_tree(Object* o) {
    // Disabled calls for the whole tree first, then removed calls, then the memory.
    if (o->shown()) {
        const bool was = o->shown_self_;
        o->shown_self_ = false;  // so that hooks see the tree as going away
        // Being shown is part of what searches test, so both the change to shown_self_ and its
        // restoration must drop the cached answers.
        searches_changed();
        deactivate_tree(*o);
        o->shown_self_ = was;
        searches_changed();
    } else {
        // A hidden tree has no active components, but may still own sequences started before hiding.
        std::vector<Object*> stack{o};
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            for (auto& c : x->components_)
                if (c->seq_first_) stop_sequences_of(*c);
            for (Object* ch : x->children_) stack.push_back(ch);
        }
    }
    // Parent first, children in their own order: A with children B (holding D) and C gives A, B,
    // D, C. on_remove runs in that order and freeing in the reverse, so no object goes before its
    // children.
    std::vector<Object*> order;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        order.push_back(x);
        // Catches what remove() did not flag: children added since then, and trees that go because
        // their scene is unloaded.
        flag_pending(*x);
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
    }
    for (Object* x : order)
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (c->seq_first_) stop_sequences_of(*c);
            if (c->created_) {
                // Cleared before the call so that on_remove comes once. A component whose
                // on_create did not run gets no on_remove.
                c->created_ = false;
                c->on_remove();
            }
        }
    if (Object* p = o->parent_) {
        std::erase(p->children_, o);
    } else if (!batch_free_) {
        // In a batch the root stays listed here; free_doomed() takes all of them out in one pass.
        std::erase(roots_, o);
    }
    if (batch_free_) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) doomed_.push_back(*it);
        return;
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) free_object(*it);
}

void World::free_doomed() {
    if (doomed_.empty()) return;
    searches_changed();
    // One pass over each index instead of one erase per component.
    for (Object* o : doomed_) o->dying_ = true;
    auto dying = [](const Component* c) { return c->object_->dying_; };
    for (auto& l : by_class_) std::erase_if(l, dying);
    for (auto* l : {&frame_list_, &late_list_, &physics_list_}) {
        touch_list(*l);
        std::erase_if(*l, dying);
    }
    std::erase_if(first_frame_queue_, dying);
    for (auto& [tag, v] : by_tag_) std::erase_if(v, [](const Object* x) { return x->dying_; });
    std::erase_if(roots_, [](const Object* x) { return x->dying_; });
    // The indexes are already clear of these objects, hence false. The sweeps had to come first,
    // because they read dying_ through each component's object.
    for (Object* o : doomed_) free_object(o, false);
    doomed_.clear();
}

void World::run_removals() {
    // Removals requested by the hooks below are carried out in the same pass.
    for (int guard = 0; guard < 64 && (!pending_components_.empty() || !pending_objects_.empty()); ++guard) {
        // The queues are emptied before any hook runs, so new requests collect for the next round.
        // After 64 rounds the rest waits for the next frame, which keeps hooks that go on
        // requesting removals from holding up this one.
        auto comps = std::move(pending_components_);
        pending_components_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            Object& o = *c->object_;
            if (c->active_) {
                c->active_ = false;
                list_erase(frame_list_, c);
                list_erase(late_list_, c);
                list_erase(physics_list_, c);
                c->on_disable();
            }
            if (c->seq_first_) stop_sequences_of(*c);
            if (c->created_) {
                c->created_ = false;
                c->on_remove();
            }
            // Looked up after the hooks, which may have changed the object's component list.
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            if (it != o.components_.end()) {
                unindex_component(*c);
                detail::handles().release(c->handle_);
                o.components_.erase(it);
            }
        }
        auto objs = std::move(pending_objects_);
        pending_objects_.clear();
        for (auto& r : objs)
            if (Object* o = r.get()) destroy_tree(o);
    }
}

// Hands over the objects recorded as moved since the last call and clears their flags. The first
// call also sets moved_wanted_, without which step() empties the list at the end of each frame.
// The swap lets the caller's old buffer serve for the next batch.
void World::take_moved_objects(std::vector<Ref<Object>>& out) {
    moved_wanted_ = true;
    out.clear();
    out.swap(moved_objects_);
    for (auto& r : out)
        if (Object* o = r.get()) o->moved_ = false;
}

// ---- searches --------------------------------------------------------------------------------------

namespace {
// Whoever changes one of these conditions must call searches_changed(), since
// find_object_of_type() caches the outcome.
bool findable(const Component* c) {
    return !c->removed() && !c->object().pending_removal() && c->object().shown();
}
}  // namespace

// The raw list, with hidden and pending components in it, so callers filter it with findable(). A
// class id beyond the table means that nothing of that class has been indexed.
const std::vector<Component*>& World::all_of_type(const ClassInfo& cls) const {
    static const std::vector<Component*> none;
    return cls.id < by_class_.size() ? by_class_[cls.id] : none;
}

Component* World::find_object_of_type(const ClassInfo& cls) const {
    if (cls.id >= first_found_.size())
        first_found_.resize(std::max<std::size_t>(by_class_.size(), cls.id + 1));
    FirstFound& f = first_found_[cls.id];
    // The entry holds as long as the epoch it was made in. A null result is cached too, so asking
    // repeatedly for a class with nothing findable costs one walk per epoch.
    if (f.epoch != search_epoch_) {
        f.first = nullptr;
        for (Component* c : all_of_type(cls))
            if (findable(c)) {
                f.first = c;
                break;
            }
        f.epoch = search_epoch_;
    }
#ifndef NDEBUG
    // The cached answer must be the one a walk gives: a change that moves it and does not call
    // searches_changed() is caught here, in the tests.
    Component* walked = nullptr;
    for (Component* c : all_of_type(cls))
        if (findable(c)) {
            walked = c;
            break;
        }
    HOST_CONTRACT(walked == f.first,
                  "find_object_of_type: the cached answer for " + cls.name +
                      " is stale; a change to what searches find missed searches_changed()");
#endif
    return f.first;
}

// Appends without clearing the output, survivors first and then by age.
void World::find_objects_of_type(const ClassInfo& cls, std::vector<Component*>& out) const {
    for (Component* c : all_of_type(cls))
        if (findable(c)) out.push_back(c);
}

Object* World::find_with_tag(std::string_view tag) const {
    auto it = by_tag_.find(tag);
    if (it == by_tag_.end()) return nullptr;
    for (Object* o : it->second)
        if (!o->pending_ && o->shown()) return o;
    return nullptr;
}

void World::find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const {
    auto it = by_tag_.find(tag);
    if (it == by_tag_.end()) return;
    for (Object* o : it->second)
        if (!o->pending_ && o->shown()) out.push_back(o);
}

// Takes absolute paths: "/A/B/C" picks a root named A and asks it for "B/C". Roots may share a
// name, so one that lacks the rest does not end the search.
Object* World::find_path(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->pending_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// Finds hidden objects as well, unlike the searches by tag and type. A pending object is skipped
// together with its subtree.
Object* World::find(std::string_view path_or_name) const {
    if (!path_or_name.empty() && path_or_name.front() == '/') return find_path(path_or_name);
    // By name anywhere, depth-first scene order.
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->pending_) continue;
        if (o->name() == path_or_name) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// ---- surviving objects -----------------------------------------------------------------------------

void World::keep_across_loads(Object* o) {
    if (!o || o->template_ || !owns(*o, "keep_across_loads")) return;
    // Survival is a matter of whole trees: asking for a child keeps its root and everything under
    // it.
    Object* r = &o->root();
    if (r->survivor_) return;
    std::vector<Object*> stack{r};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        x->survivor_ = true;
        // The sorted lists are out of order from here until resort_lists() below, so nothing may
        // insert or erase in between.
        for (auto& c : x->components_) c->order_ &= ~survivor_bit;
        for (Object* ch : x->children_) stack.push_back(ch);
    }
    // Survivors come first in roots and in every walk.
    std::erase(roots_, r);
    // Goes behind the survivors already there, so they stay in the order in which they were kept.
    auto pos = std::find_if(roots_.begin(), roots_.end(), [](Object* x) { return !x->survivor_; });
    roots_.insert(pos, r);
    resort_lists();
}

// Needed after order_ or survivor_ changes in place: list_insert() and list_erase() search by
// bisection, which misses entries in a list that is not sorted.
void World::resort_lists() {
    searches_changed();
    auto by_order = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    for (auto& l : by_class_) std::sort(l.begin(), l.end(), by_order);
    for (auto* l : {&frame_list_, &late_list_, &physics_list_}) {
        // Sorting the list under a walk would make the walk skip some components and repeat
        // others.
        touch_list(*l);
        std::sort(l->begin(), l->end(), by_order);
    }
    for (auto& [tag, v] : by_tag_)
        std::stable_sort(v.begin(), v.end(), [](const Object* a, const Object* b) {
            return (a->survivor_ ? 0 : 1) != (b->survivor_ ? 0 : 1) ? a->survivor_ : a->serial_ < b->serial_;
        });
}

// ---- sequences -------------------------------------------------------------------------------------

SequenceHandle World::start_sequence(Component& owner, Sequence s) {
    if (!HOST_CONTRACT(s, "start_sequence on " + describe(owner) +
                              ": the sequence is empty (already started, or moved from); call the coroutine "
                              "again for a new one"))
        return {};
    // Waits read the current run's clocks.
    if (!HOST_CONTRACT(this == g_current, "start_sequence on " + describe(owner) +
                                              ": its World is not the current run; start sequences only "
                                              "from the run being stepped"))
        return {};
    // Sequences of a hidden or removed object are stopped, so none may start there; the caller
    // gets an empty handle. The component itself may be disabled.
    if (owner.pending_ || !owner.object_->shown() || owner.object_->pending_ || !owner.object_->attached_) {
        log_warning("[host] start_sequence on " + describe(owner) + ", whose object is not shown: ignored");
        return {};
    }
    return sequences_->start(owner, std::move(s));
}

void World::stop_sequence(Component& owner, SequenceHandle h) {
    sequences_->stop(owner, h);
}

void World::stop_sequences_of(Component& c) {
    sequences_->stop_all(c);
}

void World::sequences_orphaned(Component& c) {
    sequences_->owner_destroyed(c);
}

bool World::sequence_running(std::uint64_t id) const {
    return sequences_->running(id);
}

std::size_t World::running_sequence_count() const {
    return sequences_->running_count();
}

std::size_t World::pending_delayed_call_count() const {
    return delayed_calls_->pending_count();
}

std::size_t World::event_subscription_count() {
    return detail::held_subscriptions();
}

// ---- delayed calls ---------------------------------------------------------------------------------

void World::schedule_invoke(Component& c, const OpInfo* op, double delay, double interval, bool repeating) {
    delayed_calls_->schedule(c, op, delay, interval, repeating);
}

// ---- the frame -------------------------------------------------------------------------------------

void World::advance_clocks() {
    ++frame_;
    unscaled_now_us_ += delta_us_;
    // The scaled clock carries the fraction of a microsecond, so a tiny scale still advances.
    const double scaled =
        static_cast<double>(delta_us_) * static_cast<double>(time_scale_) + scaled_fraction_;
    // Whole microseconds go to the clock and the rest is carried: 10 µs at scale 0.25 is 2.5, so
    // the first frame adds 2 and keeps 0.5, and the second reaches 3.0 and adds 3.
    const double whole = std::floor(scaled);
    scaled_fraction_ = scaled - whole;
    const auto add = static_cast<std::int64_t>(whole);
    scaled_now_us_ += add;
    scaled_delta_ = static_cast<double>(delta_us_) * 1e-6 * static_cast<double>(time_scale_);
    // Physics is fed scaled time; run_physics() spends it in fixed steps.
    physics_accum_us_ += add;
    the_log().set_clock(frame_, static_cast<double>(scaled_now_us_) * 1e-6);
}

void World::run_first_frames() {
    // Components activated while these run get theirs in this pass too.
    for (std::size_t i = 0; i < first_frame_queue_.size(); ++i) {
        Component* c = first_frame_queue_[i];
        // Cleared even if the component is skipped below: one hidden since it was queued joins
        // again when it is next enabled.
        c->queued_first_ = false;
        if (!c->active_ || c->pending_ || c->object_pending_ || c->started_) continue;
        // run_hook_list() passes over components without this flag, so no physics, frame or late
        // hook comes before the first-frame one.
        c->started_ = true;
        c->on_first_frame();
    }
    first_frame_queue_.clear();
}

template <void (Component::*Hook)()>
void World::run_hook_list(std::vector<Component*>& list) {
    // The walk is over the list as it was when the walk began: a change to the list meanwhile copies it
    // first (touch_list), and the walk goes on over the copy, which nothing changes.
    walking_ = &list;
    // The walk state and scratch_ are shared by all the hook lists, so a hook must not start
    // another walk.
    walk_copied_ = false;
    Component* const* walked = list.data();
    // Fixed for the walk: a component that joins meanwhile gets its first call in the next one.
    const std::size_t n = list.size();
    bool on_copy = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) {  // components are spread over the heap, and a hook may read past the first line
            const char* ahead = reinterpret_cast<const char*>(walked[i + 8]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Component* c = walked[i];
        // Removal is deferred, so a pointer in the walked list stays valid for the whole walk.
        if (!(c->active_ & c->started_ & !c->pending_ & !c->object_pending_)) continue;
        (c->*Hook)();
        // The last hook changed the list. The copy has the old contents at the same positions, so
        // the walk goes on with the same index, while the list's own array may have shifted or
        // moved.
        if (!on_copy && walk_copied_) [[unlikely]] {
            walked = scratch_.data();
            on_copy = true;
        }
    }
    walking_ = nullptr;
}

void World::run_physics() {
    if (time_scale_ <= 0.0f) {
        // While time stands still the leftover is dropped, so that it cannot bring on a step when
        // time resumes.
        physics_accum_us_ = 0;
        return;
    }
    int steps = 0;
    // With 20000 µs steps and 50000 µs gathered, two steps run and 10000 µs stay for the next
    // frame. A frame runs at most 8.
    while (physics_accum_us_ >= fixed_delta_us_ && steps < 8) {
        physics_accum_us_ -= fixed_delta_us_;
        ++steps;
        in_physics_ = true;
        run_hook_list<&Component::on_physics_step>(physics_list_);
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->physics_step(fixed_delta());
        in_physics_ = false;
    }
    // With 20000 µs steps and 200000 µs gathered, eight steps leave 40000, which is cut to 19999:
    // the backlog is given up rather than carried into later frames.
    if (physics_accum_us_ >= fixed_delta_us_) physics_accum_us_ = fixed_delta_us_ - 1;  // no spiral of steps
}

void World::step() {
    // Hooks reach their run through World::current(): stepping another run would feed them its state.
    if (!HOST_CONTRACT(this == g_current,
                       "step: this World is not the current run (a newer World exists); step the newest "
                       "World, or destroy it first"))
        return;
    if (time_scale_ != pending_time_scale_) pending_time_scale_ = time_scale_;
    advance_clocks();
    // 1. Work posted from other threads.
    {
        std::lock_guard<std::mutex> lock(main_mutex_);
        // Swapped out under the lock and run after its release, so a posted function may post
        // again without a deadlock; what it posts runs in the next frame.
        main_running_.swap(main_queue_);
    }
    for (auto& fn : main_running_) fn();
    main_running_.clear();
    // 2. Input and UI actions (services clear last frame's input edges first).
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->frame_start();
    input_running_.swap(input_queue_);
    for (auto& fn : input_running_) fn();
    input_running_.clear();
    // 3. First frames.
    run_first_frames();
    // 4. Physics steps.
    run_physics();
    // 5. Per-frame calls, then the services that advance after them.
    run_hook_list<&Component::on_frame>(frame_list_);
    for (std::size_t i = 0; i < services_.size(); ++i)
        services_[i]->after_frame(scaled_delta_, unscaled_delta());
    // 6. Delayed calls, delayed removals, then sequences.
    delayed_calls_->run_due();
    for (auto& d : delayed_removals_)
        if (d.due <= scaled_now_us_) {
            // This queues the object for run_removals() in the same frame. A target freed earlier
            // has an empty Ref, and the erase below drops its entry.
            if (Object* o = d.target.get()) remove(o);
            d.target.reset();
        }
    std::erase_if(delayed_removals_, [](const DelayedRemoval& d) { return !d.target; });
    sequences_->run_due();
    // 7. Late calls.
    run_hook_list<&Component::on_late_frame>(late_list_);
    // 8. End of frame.
    run_removals();
    // Before the check below, so that a load whose waiting ends now is carried out in this frame.
    run_async_loads();
    if (requested_load_) {
        // Taken out before the load runs, so that a hook asking for another scene meanwhile leaves
        // a new request for the next frame instead of having it wiped.
        std::string name = std::move(*requested_load_);
        requested_load_.reset();
        perform_scene_load(name);
    }
    if (prefs_) prefs_->flush();
    // With 100 objects the second condition holds above 464 entries. A run that reads the list
    // loses just its empty entries; otherwise the whole list goes and the flags are reset, so the
    // objects can be recorded anew.
    if (!moved_wanted_ || moved_objects_.size() > 4 * store_.size() + 64) {
        // Nobody reads them (no physics in this run), or removed objects pile up while time stands.
        if (moved_wanted_)
            std::erase_if(moved_objects_, [](const Ref<Object>& r) { return !r; });
        else {
            for (auto& r : moved_objects_)
                if (Object* o = r.get()) o->moved_ = false;
            moved_objects_.clear();
        }
    }
}

void World::step_frames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void World::advance(double seconds) {
    // Runs whole frames on the unscaled clock, so it can overshoot: 0.05 s at 20000 µs a frame
    // takes three steps, 60000 µs. A time scale of 0 does not hold it up.
    const std::int64_t until = unscaled_now_us_ + to_us(seconds);
    while (unscaled_now_us_ < until) step();
}

// ---- scene loading ---------------------------------------------------------------------------------

void World::load_scene(std::string_view name) {
    if (build_index(name) < 0) {
        log_error("[host] load_scene: \"" + std::string(name) + "\" is not in the build list");
        return;
    }
    // Noted here and carried out by step() after the removals. A second request before then
    // replaces the first.
    requested_load_ = std::string(name);
}

void World::load_scene(int position) {
    const auto& list = library_.build_list();
    if (position < 0 || position >= static_cast<int>(list.size())) {
        log_error("[host] load_scene: build position " + std::to_string(position) + " does not exist");
        return;
    }
    requested_load_ = list[static_cast<std::size_t>(position)];
}

std::shared_ptr<AsyncLoad> World::load_scene_async(std::string_view name) {
    // One load at a time: while one is pending, a request for any scene gets that one back and
    // starts nothing of its own.
    for (auto& a : async_loads_)
        if (!a->done_ && !a->failed_) {
            log_warning("[host] load_scene_async(\"" + std::string(name) + "\"): a load of \"" + a->scene_ +
                        "\" is pending; returning it");
            return a;
        }
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = std::string(name);
    if (build_index(name) < 0) {
        log_error("[host] load_scene_async: \"" + std::string(name) + "\" is not in the build list");
        // The caller gets an object here too, marked as failed and not queued, instead of null.
        op->failed_ = true;
        return op;
    }
    async_loads_.push_back(op);
    return op;
}

void World::run_async_loads() {
    // These frames just count up the progress, to 0.45 at frame 15 and 0.9 at frame 30. The scene
    // is built in one go by perform_scene_load(), which sets the progress to 1.
    constexpr int load_frames = 30;
    for (std::size_t i = 0; i < async_loads_.size(); ++i) {
        auto op = async_loads_[i];
        if (op->done_ || op->failed_) continue;
        if (op->frames_ < load_frames) ++op->frames_;
        op->progress_ = 0.9f * static_cast<float>(op->frames_) / static_cast<float>(load_frames);
        // Without allow_activation the load stays at 0.9. If another load is already requested for
        // this frame, it tries again in a later one.
        if (op->frames_ >= load_frames && op->allow_activation && !requested_load_) {
            requested_load_ = op->scene_;
            // Tells perform_scene_load() which load to settle as done or failed.
            op->activating_ = true;
        }
    }
}

// Loads within the call instead of at the end of a frame and does not consult the build list. Call
// it between steps: it frees the old scene's components, and run_hook_list() relies on listed
// components staying allocated.
bool World::load_scene_now(std::string_view name, std::vector<std::string>* errors) {
    return perform_scene_load(std::string(name), errors);
}

bool World::perform_scene_load(const std::string& name, std::vector<std::string>* errors) {
    if (prefs_) prefs_->flush();
    last_load_errors_.clear();
    // Build the new scene aside first: a refused scene leaves the current one running.
    detail::BuiltScene built;
    std::vector<std::string> errs;
    if (!library_.build_scene(name, built, errs)) {
        for (const auto& e : errs) log_error(e);
        if (errors) errors->insert(errors->end(), errs.begin(), errs.end());
        last_load_errors_ = std::move(errs);
        for (auto& a : async_loads_)
            if (a->activating_ && a->scene_ == name) {
                a->activating_ = false;
                a->failed_ = true;
            }
        std::erase_if(async_loads_, [](const auto& a) { return a->failed_; });
        return false;
    }
    // The new scene is complete by now, so the old one can go.
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->scene_unloading();
    unload_scene();
    ++scene_loads_;
    scene_name_ = built.name.empty() ? name : built.name;
    for (Object* r : built.roots) roots_.push_back(r);
    // All the roots are listed and indexed before any hook runs, so an on_create can already find
    // shown objects from the whole scene.
    for (Object* r : built.roots) attach_tree(*r);
    // After attaching, since it re-sorts the indexes, and before activation, so that components
    // join the hook lists with their final order_.
    for (Object* k : built.keep) keep_across_loads(k);
    for (auto& a : async_loads_)
        if (a->activating_) {
            a->done_ = true;
            a->progress_ = 1.0f;
        }
    std::erase_if(async_loads_, [](const auto& a) { return a->done_; });
    // Held by Ref, so that a root freed through an earlier root's hooks is skipped.
    std::vector<Ref<Object>> fresh(built.roots.begin(), built.roots.end());
    for (auto& r : fresh)
        if (Object* o = r.get()) activate_tree(*o);
    return true;
}

void World::unload_scene() {
    unloading_ = true;
    // Disabled calls while every object still exists, then removed calls, then the memory. Objects a hook
    // makes meanwhile go too.
    for (int guard = 0; guard < 16; ++guard) {
        // Taken anew each round: roots that hooks made during the last round are picked up here,
        // for up to 16 rounds.
        std::vector<Object*> doomed;
        for (Object* r : roots_)
            if (!r->survivor_) doomed.push_back(r);
        if (doomed.empty()) break;
        std::vector<Ref<Object>> refs(doomed.begin(), doomed.end());
        for (auto& r : refs)
            if (Object* o = r.get(); o && o->shown()) {
                flag_pending(*o);
                const bool was = o->shown_self_;
                o->shown_self_ = false;
                searches_changed();
                // Every shown root is disabled in this loop before any is removed. destroy_tree()
                // goes over the tree again, but active_ is false by then, so nothing is disabled
                // twice.
                deactivate_tree(*o);
                o->shown_self_ = was;
                searches_changed();
            }
        // Objects are now collected instead of freed, so an on_remove can still reach objects in
        // the other roots.
        batch_free_ = true;
        for (auto& r : refs)
            if (Object* o = r.get()) destroy_tree(o);
        batch_free_ = false;
        free_doomed();
    }
    pending_objects_.clear();
    pending_components_.clear();
    delayed_removals_.clear();
    // Survivors still waiting for their first frame keep their place in the queue.
    first_frame_queue_.erase(std::remove_if(first_frame_queue_.begin(), first_frame_queue_.end(),
                                            [](Component* c) { return !c->object_->survivor_; }),
                             first_frame_queue_.end());
    unloading_ = false;
}

}  // namespace host
