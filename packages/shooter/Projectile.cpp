#include "packages/shooter/Projectile.h"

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
bool within(const host::Object& o, const host::Object* root) {
    for (const host::Object* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}
}  // namespace

ShotLog& shot_log() {
    return host::World::current().ensure_service<ShotLog>();
}

void ShotLog::add(ShotRecord r) {
    // Long soak runs keep the recent history only.
    if (shots.size() >= max_records) shots.erase(shots.begin(), shots.begin() + max_records / 2);
    shots.push_back(std::move(r));
}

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

host::Collider* Projectile::fire(host::Object& shooter, host::Vec3 origin, host::Vec3 direction, int damage,
                                 int shoot_by_id, int shooter_id, float range) {
    host::Object* o = host::create_object("Projectile");
    auto* p = o->add_component<Projectile>();
    p->owner = &shooter;
    p->damage = damage;
    p->shootByID = shoot_by_id;
    p->shooterID = shooter_id;
    p->range = range;
    host::Ref<Projectile> ref(p);
    host::Collider* hit = p->strike(origin, direction);
    if (ref) host::remove(&ref->object());
    return hit;
}

host::Collider* Projectile::strike(host::Vec3 origin, host::Vec3 direction) {
    ShotRecord rec;
    rec.shooter = owner ? owner->path() : std::string();
    rec.damage = damage;
    rec.frame = host::time::frame();
    if (host::sqr_length(direction) <= 0.0f || !(range > 0.0f)) {
        shot_log().add(std::move(rec));
        return nullptr;
    }
    host::PhysicsService& ph = host::physics();
    ph.sync_transforms();
    std::vector<host::RaycastHit> hits;
    ph.raycast_all(origin, direction, range, host::default_raycast_layers, hits);
    host::Collider* hit = nullptr;
    for (const auto& h : hits) {
        if (!h.collider || within(h.collider->object(), owner.get())) continue;
        hit = h.collider;
        break;
    }
    if (!hit) {
        shot_log().add(std::move(rec));
        return nullptr;
    }
    rec.hit = hit->object().path();
    shot_log().add(std::move(rec));
    host::Ref<host::Collider> hit_ref(hit);
    host::Ref<Projectile> self(this);
    rules().on_projectile_hit(*this, *hit);
    if (!hit_ref || !self) return hit_ref.get();
    if (auto* hc = hit->object().get_component_in_parent<HealthController>()) hc->take_damage(damage);
    return hit_ref.get();
}

}  // namespace pkg::shooter
