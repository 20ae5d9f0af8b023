/*
 * Resolves a shot within a single call. shoot picks a projectile, loads it with the shooter's data
 * and calls strike, which casts a ray, takes the first collider that counts, logs the shot, runs
 * the hit rule and then deals the damage. A service of the world holds one spare projectile,
 * reused unless a shot is fired inside another. Log records hold views into ShotNames, whose text
 * blocks stay in place for its lifetime.
 */
#include "packages/shooter/Projectile.h"

#include <algorithm>
#include <functional>

#include "host/physics.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Rules.h"

namespace pkg::shooter {

HOST_REGISTER(Projectile) {
    r.field<&Projectile::shootByID>("shootByID");
    r.field<&Projectile::shooterID>("shooterID");
    r.field<&Projectile::isHeadshot>("isHeadshot");
    r.field<&Projectile::damage>("damage");
    r.field<&Projectile::range>("range").range(0.0, 1e6);
}

namespace {
// The object itself counts as within. A null root matches nothing, so a shot whose owner is gone
// skips no collider on that ground.
bool within(const host::Object& o, const host::Object* root) {
    for (const host::Object* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

// Shots come several times a second: one projectile per run is kept outside the scene and reused, so that a
// shot makes no object. A shot fired from a hit rule while the spare is in use gets a projectile of its own.
class ProjectileStock : public host::Service {
public:
    host::Ref<Projectile> spare;
    bool busy = false;
};
}  // namespace

ShotLog& shot_log() {
    return host::World::current().ensure_service<ShotLog>();
}

// At 10000 records the oldest 5000 go before the new one is added, so the reserved storage never
// has to grow. Positions in the list shift when that happens, and hits_on counts only what is
// left.
void ShotLog::add(ShotRecord r) {
    // Long soak runs keep the recent history only.
    if (shots.size() >= max_records) shots.erase(shots.begin(), shots.begin() + max_records / 2);
    shots.push_back(r);
}

std::string_view ShotLog::name_of(const host::Object& o) {
    return names_.of(o);
}

ShotNames::ShotNames() {
    table_.resize(slots);
    scratch_.reserve(256);
    blocks_.reserve(16);
    blocks_.push_back(std::make_unique<char[]>(block_size));
    block_capacity_ = block_size;
}

std::string_view ShotNames::of(const host::Object& o) {
    // Written from the leaf up into a reused buffer.
    std::size_t end = 0;
    // The first walk measures and the second fills from the end, because parents are met after
    // their children. "Gun" under a root "Bob" needs 3 + 1 + 3 + 1 = 8 characters and becomes
    // "/Bob/Gun".
    for (const host::Object* p = &o; p; p = p->parent()) end += p->name().size() + 1;
    scratch_.resize(end);
    for (const host::Object* p = &o; p; p = p->parent()) {
        end -= p->name().size();
        std::copy(p->name().begin(), p->name().end(), scratch_.begin() + static_cast<std::ptrdiff_t>(end));
        scratch_[--end] = '/';
    }
    const std::string_view path(scratch_);
    // Masking stands in for a modulo only while the table size is a power of two, which 4096 and
    // its doublings are.
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(path)&mask;; i = (i + 1) & mask) {
        if (table_[i].empty()) {
            // The text must be copied out of the scratch buffer, which the next call overwrites.
            const std::string_view kept = keep(path);
            table_[i] = kept;
            // Keeping the table at most half full guarantees the free slot that ends a probe. The
            // 2049th name grows it from 4096 to 8192; only views move, so the one returned stays
            // valid.
            if (++count_ * 2 > table_.size()) rehash(table_.size() * 2);
            return kept;
        }
        if (table_[i] == path) return table_[i];
    }
}

std::string_view ShotNames::keep(std::string_view path) {
    // A full block is left as it is and a new one started, since growing it would move text that
    // earlier views point to. A path longer than a block gets one of its own length.
    if (block_used_ + path.size() > block_capacity_) {
        block_capacity_ = std::max(block_size, path.size());
        blocks_.push_back(std::make_unique<char[]>(block_capacity_));
        block_used_ = 0;
    }
    char* at = blocks_.back().get() + block_used_;
    std::copy(path.begin(), path.end(), at);
    block_used_ += path.size();
    return {at, path.size()};
}

// Names in the old table are already distinct, so each one just needs the first free slot, with no
// comparison. The capacity must be a power of two.
void ShotNames::rehash(std::size_t capacity) {
    std::vector<std::string_view> old(capacity);
    old.swap(table_);
    const std::size_t mask = table_.size() - 1;
    for (const std::string_view name : old) {
        if (name.empty()) continue;
        std::size_t i = std::hash<std::string_view>{}(name)&mask;
        while (!table_[i].empty()) i = (i + 1) & mask;
        table_[i] = name;
    }
}

// Misses carry an empty hit, so asking for an empty path counts them.
std::size_t ShotLog::hits_on(std::string_view path) const {
    std::size_t n = 0;
    for (const auto& s : shots)
        if (s.hit == path) ++n;
    return n;
}

host::Vec3 aim_point(const host::Object& target) {
    if (auto* c = target.get_component<host::Collider>()) return c->bounds().center;
    return target.transform().position() + host::Vec3{0.0f, 1.0f, 0.0f};
}

ShotResult Projectile::shoot(host::Object& shooter, host::Vec3 origin, host::Vec3 direction, int damage,
                             int shoot_by_id, int shooter_id, float range,
                             std::span<const std::string> hurts) {
    host::World& w = host::World::current();
    auto& stock = w.ensure_service<ProjectileStock>();
    const bool reuse = !stock.busy;
    Projectile* p = reuse ? stock.spare.get() : nullptr;
    // The spare is missing on the first shot, or when something has removed it; either way a new
    // one takes its place.
    if (!p) {
        p = reuse ? w.create_offscene_object("Projectile")->add_component<Projectile>()
                  : host::create_object("Projectile")->add_component<Projectile>();
        if (reuse) {
            p->hits_.reserve(16);
            stock.spare = p;
        }
    }
    // Each of these is set anew because a reused projectile still carries the values of its last
    // shot.
    p->owner = &shooter;
    p->damage = damage;
    p->shootByID = shoot_by_id;
    p->shooterID = shooter_id;
    p->isHeadshot = false;
    p->range = range;
    p->hurts_ = hurts;
    host::Ref<Projectile> ref(p);
    if (reuse) stock.busy = true;
    const ShotResult result = p->strike(origin, direction);
    // The list of tags belongs to the caller, so the view of it must not outlast the shot.
    if (ref) ref->hurts_ = {};
    if (reuse)
        stock.busy = false;
    else if (ref)
        host::remove(&ref->object());
    return result;
}

bool Projectile::passes_through(const host::Collider& c) const {
    if (hurts_.empty()) return false;
    const auto* hc = c.object().get_component_in_parent<HealthController>();
    if (!hc) return false;
    const host::Object& who = hc->object();
    for (const std::string& tag : hurts_)
        if (who.compare_tag(tag)) return false;
    return true;
}

ShotResult Projectile::strike(host::Vec3 origin, host::Vec3 direction) {
    ShotLog& journal = shot_log();
    ShotRecord rec;
    if (owner) rec.shooter = journal.name_of(*owner);
    rec.damage = damage;
    rec.frame = host::time::frame();
    // Written as a negated comparison so that a NaN range is rejected too. The shot is still
    // logged, as a miss.
    if (host::sqr_length(direction) <= 0.0f || !(range > 0.0f)) {
        journal.add(rec);
        return {};
    }
    host::PhysicsService& ph = host::physics();
    ph.sync_transforms();
    ph.raycast_all(origin, direction, range, host::default_raycast_layers, hits_);
    host::Collider* hit = nullptr;
    // The first accepted collider wins, so this relies on the hits coming nearest first.
    for (const auto& h : hits_) {
        if (!h.collider || within(h.collider->object(), owner.get()) || passes_through(*h.collider)) continue;
        hit = h.collider;
        break;
    }
    if (!hit) {
        journal.add(rec);
        return {};
    }
    // Recorded before the rule runs, so a shot fired from inside the rule is logged after this
    // one.
    rec.hit = journal.name_of(hit->object());
    journal.add(rec);
    host::Ref<host::Collider> hit_ref(hit);
    host::Ref<Projectile> self(this);
    rules().on_projectile_hit(*this, *hit);
    // If the rule removed the collider or this projectile, the hit ends here without damage.
    if (!hit_ref || !self) return {hit_ref.get(), nullptr};
    ShotResult result{hit, nullptr};
    // Only a "Head" object below the controller's own doubles the damage; a controller sitting on
    // the head itself takes the plain amount.
    if (auto* hc = hit->object().get_component_in_parent<HealthController>()) {
        // Whichever collider of the character was hit (body, head, gun), the hit is this shooter's, so
        // that a death it causes is credited to them.
        const bool alive = !hc->is_dead();
        // A body that is already dead keeps the credit of whoever killed it.
        if (alive) {
            hc->shootByID = shootByID;
            hc->shooterID = shooterID;
        }
        // Removal is deferred: the controller outlives this frame's death rule.
        hc->take_damage(hit->object().name() == "Head" && &hc->object() != &hit->object()
                            ? static_cast<int>(std::min<long long>(
                                  static_cast<long long>(damage) * head_multiplier, 1000000000LL))
                            : damage);
        // Testing both before and after the damage reports a kill only for the shot that caused
        // it.
        if (alive && hc->is_dead()) result.killed = &hc->object();
    }
    // Damage listeners may have removed the collider, so the result is read again through the
    // reference.
    result.hit = hit_ref.get();
    return result;
}

}  // namespace pkg::shooter
