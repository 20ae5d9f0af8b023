#pragma once

// A hierarchical hash grid of columns: cells divide the ground plane (x and z) and reach from the lowest
// to the highest point, as game worlds are wide rather than tall. Each entry lives on the level whose
// cells are at least its width, so it covers at most two cells per axis; an entry is re-filed only when
// its cell range changes, so colliders that stand still cost nothing here. Queries visit the cells they
// touch on each occupied level, or walk the level's list when that is cheaper.
//
// Entry bounds sit in one array by id, with the query's visit mark beside them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/math.h"

namespace host::detail {

class BroadPhase {
public:
    static constexpr int levels = 6;     // cells of 4, 16, 64, 256, 1024 and 4096 units
    static constexpr int huge = levels;  // wider, or not finite: always tested

    void insert(std::uint32_t id, const Bounds& b);
    void update(std::uint32_t id, const Bounds& b);
    void remove(std::uint32_t id);
    // Tightens the occupied range of each level (it only grows between calls).
    void refresh_ranges();
    // Changes whenever an entry is added, removed or moved.
    std::uint64_t version() const { return version_; }

    // f(id) once per entry whose bounds meet the box.
    template <typename F>
    void query(const Bounds& b, F&& f);
    // f(id, max_distance&) once per entry whose bounds the ray meets within max_distance, nearest cells
    // first per level; f may shorten max_distance, which ends the walk sooner.
    template <typename F>
    void raycast(Vec3 origin, Vec3 direction, float max_distance, F&& f);

private:
    static constexpr int ax[2] = {0, 2};  // the plane's axes, x and z
    struct Range {
        int lo[2], hi[2];
        bool operator==(const Range&) const = default;
    };
    struct Box {
        Vec3 lo, hi;
        std::uint32_t stamp = 0;
        bool meets(const Box& o) const {
            return lo.x <= o.hi.x && hi.x >= o.lo.x && lo.y <= o.hi.y && hi.y >= o.lo.y && lo.z <= o.hi.z &&
                   hi.z >= o.lo.z;
        }
        // Whether the ray meets the box before `limit`.
        bool ray(Vec3 o, Vec3 inv, float limit) const {
            float t0 = 0.0f, t1 = limit;
            for (int i = 0; i < 3; ++i) {
                float u = (lo[i] - o[i]) * inv[i], v = (hi[i] - o[i]) * inv[i];
                if (std::isnan(u) || std::isnan(v)) {  // parallel, on a face plane
                    if (o[i] < lo[i] || o[i] > hi[i]) return false;
                    continue;
                }
                if (u > v) std::swap(u, v);
                t0 = std::max(t0, u);
                t1 = std::min(t1, v);
                if (t0 > t1) return false;
            }
            return true;
        }
    };
    struct Entry {
        int level = -1;
        Range cells{};
        std::uint32_t slot = 0;  // index in its level's list
    };
    // Most cells hold a few entries, kept in the table itself: a lookup is one probe.
    static constexpr std::uint32_t inline_ids = 4;
    struct Cell {
        std::uint64_t key;
        std::uint32_t count;
        std::uint32_t spill;  // with more than inline_ids entries: the list that holds them all
        std::uint32_t ids[inline_ids];
    };
    struct CellView {
        const std::uint32_t* data = nullptr;
        std::uint32_t size = 0;
        const std::uint32_t* begin() const { return data; }
        const std::uint32_t* end() const { return data + size; }
    };
    static constexpr std::uint64_t empty_key = ~0ull;
    static constexpr int coord_bits = 28;
    static constexpr int coord_limit = (1 << (coord_bits - 1)) - 1;

    static float cell_size(int level) { return 4.0f * static_cast<float>(1 << (2 * level)); }
    // 1 / cell_size(level), exact: the sizes are powers of two.
    static float inv_cell_size(int level) {
        static constexpr float inv[levels] = {1.0f / 4,   1.0f / 16,   1.0f / 64,
                                              1.0f / 256, 1.0f / 1024, 1.0f / 4096};
        return inv[level];
    }
    static int choose_level(const Bounds& b);
    static int to_cell(float v, float inv_size) {
        const float c = v * inv_size;
        if (!(c > -static_cast<float>(coord_limit))) return -coord_limit;
        if (!(c < static_cast<float>(coord_limit))) return coord_limit;
        const int i = static_cast<int>(c);  // truncates; step down for negative fractions
        return i - (c < static_cast<float>(i) ? 1 : 0);
    }
    static Range range_of(const Bounds& b, int level) {
        const float inv = inv_cell_size(level);
        const Vec3 lo = b.min(), hi = b.max();
        Range r;
        for (int i = 0; i < 2; ++i) {
            r.lo[i] = to_cell(lo[ax[i]], inv);
            r.hi[i] = to_cell(hi[ax[i]], inv);
        }
        return r;
    }
    static std::uint64_t key(int level, int x, int z) {
        constexpr std::uint64_t mask = (1ull << coord_bits) - 1;
        constexpr int bias = 1 << (coord_bits - 1);
        return (static_cast<std::uint64_t>(level) << (2 * coord_bits)) |
               (static_cast<std::uint64_t>(x + bias) & mask) << coord_bits |
               (static_cast<std::uint64_t>(z + bias) & mask);
    }
    static std::uint64_t hash(std::uint64_t k) {
        k ^= k >> 31;
        k *= 0x7fb5d329728ea185ull;
        k ^= k >> 27;
        k *= 0x81dadef4bc2dd44dull;
        k ^= k >> 33;
        return k;
    }

    // table_.size() when absent
    std::size_t find_slot(std::uint64_t k) const {
        if (table_.empty()) return 0;
        const std::size_t mask = table_.size() - 1;
        for (std::size_t i = hash(k) & mask;; i = (i + 1) & mask) {
            if (table_[i].key == k) return i;
            if (table_[i].key == empty_key) return table_.size();
        }
    }
    CellView find_cell(std::uint64_t k) const {
        const std::size_t i = find_slot(k);
        if (i >= table_.size()) return {};
        const Cell& c = table_[i];
        return {c.count <= inline_ids ? c.ids : spills_[c.spill].data(), c.count};
    }
    void cell_add(std::uint64_t k, std::uint32_t id);
    void cell_remove(std::uint64_t k, std::uint32_t id);
    void add_spills();
    void erase_slot(std::size_t i);
    void grow();
    void file(std::uint32_t id, Entry& e);
    void unfile(Entry& e);
    // The entry's bounds, unless this query has seen it already (entries span several cells).
    const Box* visit(std::uint32_t id) {
        Box& b = boxes_[id];
        if (b.stamp == stamp_) return nullptr;
        b.stamp = stamp_;
        return &b;
    }
    void next_stamp();

    std::vector<Entry> entries_;  // by id
    std::vector<Box> boxes_;      // by id
    std::uint64_t version_ = 0;
    std::uint64_t ranged_version_ = ~0ull;  // the version the occupied ranges were last tightened at
    std::vector<std::uint32_t> level_ids_[levels + 1];
    Range level_range_[levels];
    std::vector<Cell> table_;
    std::size_t used_ = 0;
    std::vector<std::vector<std::uint32_t>> spills_;
    std::vector<std::uint32_t> free_spills_;
    std::uint32_t stamp_ = 0;
};

template <typename F>
void BroadPhase::query(const Bounds& b, F&& f) {
    next_stamp();
    const Box qb{b.min(), b.max()};
    auto check = [&](std::uint32_t id) {
        if (const Box* bx = visit(id); bx && bx->meets(qb)) f(id);
    };
    for (std::uint32_t id : level_ids_[huge]) check(id);
    for (int level = 0; level < levels; ++level) {
        const auto& ids = level_ids_[level];
        if (ids.empty()) continue;
        Range r = range_of(b, level);
        const Range& occ = level_range_[level];
        long long cells = 1;
        bool empty = false;
        for (int i = 0; i < 2; ++i) {
            r.lo[i] = std::max(r.lo[i], occ.lo[i]);
            r.hi[i] = std::min(r.hi[i], occ.hi[i]);
            if (r.lo[i] > r.hi[i]) empty = true;
            cells *= static_cast<long long>(r.hi[i] - r.lo[i] + 1);
        }
        if (empty) continue;
        if (cells > static_cast<long long>(ids.size())) {
            for (std::uint32_t id : ids) check(id);
            continue;
        }
        for (int x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int z = r.lo[1]; z <= r.hi[1]; ++z)
                for (std::uint32_t id : find_cell(key(level, x, z))) check(id);
    }
}

template <typename F>
void BroadPhase::raycast(Vec3 o, Vec3 d, float max_distance, F&& f) {
    next_stamp();
    auto inv_of = [](float v) { return v == 0.0f ? infinity : 1.0f / v; };
    const Vec3 inv_d{inv_of(d.x), inv_of(d.y), inv_of(d.z)};
    auto check = [&](std::uint32_t id) {
        if (const Box* bx = visit(id); bx && bx->ray(o, inv_d, max_distance)) f(id, max_distance);
    };
    for (std::uint32_t id : level_ids_[huge]) check(id);
    for (int level = 0; level < levels; ++level) {
        const auto& ids = level_ids_[level];
        if (ids.empty()) continue;
        const float size = cell_size(level), inv_size = inv_cell_size(level);
        const Range& occ = level_range_[level];
        // Clip the ray to the level's occupied cells.
        float t0 = 0.0f, t1 = max_distance;
        bool miss = false;
        for (int i = 0; i < 2 && !miss; ++i) {
            const int a = ax[i];
            const float lo = static_cast<float>(occ.lo[i]) * size,
                        hi = static_cast<float>(occ.hi[i] + 1) * size;
            if (std::fabs(d[a]) < 1e-12f) {
                if (o[a] < lo || o[a] > hi) miss = true;
                continue;
            }
            float u = (lo - o[a]) / d[a], v = (hi - o[a]) / d[a];
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
            if (t0 > t1) miss = true;
        }
        if (miss) continue;
        // A long walk through sparse cells costs more than testing the level's entries directly. (A ray
        // along y stays in one column, however long.)
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        const float span = flat < 1e-12f ? 0.0f : (t1 - t0) * flat * inv_size;
        if (!(span * 2.0f + 2.0f < static_cast<float>(ids.size()))) {
            for (std::uint32_t id : ids) check(id);
            continue;
        }
        const Vec3 p = o + d * t0;
        int cell[2], step[2];
        float t_max[2], t_delta[2];
        for (int i = 0; i < 2; ++i) {
            const int a = ax[i];
            cell[i] = std::clamp(to_cell(p[a], inv_size), occ.lo[i], occ.hi[i]);
            if (d[a] > 1e-12f) {
                step[i] = 1;
                t_max[i] = (static_cast<float>(cell[i] + 1) * size - o[a]) / d[a];
                t_delta[i] = size / d[a];
            } else if (d[a] < -1e-12f) {
                step[i] = -1;
                t_max[i] = (static_cast<float>(cell[i]) * size - o[a]) / d[a];
                t_delta[i] = -size / d[a];
            } else {
                step[i] = 0;
                t_max[i] = infinity;
                t_delta[i] = infinity;
            }
        }
        float t_enter = t0;
        while (t_enter <= max_distance && t_enter <= t1) {
            for (std::uint32_t id : find_cell(key(level, cell[0], cell[1]))) check(id);
            const int i = t_max[0] < t_max[1] ? 0 : 1;
            if (!std::isfinite(t_max[i])) break;  // straight up or down: one column
            t_enter = t_max[i];
            cell[i] += step[i];
            if (cell[i] < occ.lo[i] || cell[i] > occ.hi[i]) break;
            t_max[i] += t_delta[i];
        }
    }
}

}  // namespace host::detail
