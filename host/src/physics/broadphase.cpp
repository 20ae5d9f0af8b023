/*
 * Maintains the grid's storage: a hash table of cells with linear probing, a list of ids per
 * level, and spill lists for crowded cells. Adding or moving an entry picks its level and cell
 * range, then files it in the level's list and in every cell of that range. Unfiling finds those
 * cells again from the stored level and range, so it has to run before either is overwritten.
 * Changes raise a version number, which lets the range tightening skip its work when nothing
 * moved.
 */
#include "broadphase.h"

namespace host::detail {

// Height counts only for the finiteness check, since cells divide x and z alone. A width of 10
// skips level 0 (4) and gets level 1 (16); a width of exactly 4 stays on level 0.
int BroadPhase::choose_level(const Bounds& b) {
    const Vec3 s = b.size();
    const float m = std::max(s.x, s.z);
    const Vec3 c = b.center;
    if (!std::isfinite(m) || !std::isfinite(s.y) || !std::isfinite(c.x) || !std::isfinite(c.y) ||
        !std::isfinite(c.z))
        return huge;
    for (int level = 0; level < levels; ++level)
        if (m <= cell_size(level)) return level;
    return huge;
}

void BroadPhase::grow() {
    std::vector<Cell> old = std::move(table_);
    // The size starts at 1024 and doubles, so it stays a power of two and size minus one works as
    // the probe mask.
    table_.assign(old.empty() ? 1024 : old.size() * 2, Cell{empty_key, 0, 0, {}});
    const std::size_t mask = table_.size() - 1;
    for (const Cell& c : old) {
        if (c.key == empty_key) continue;
        std::size_t i = hash(c.key) & mask;
        while (table_[i].key != empty_key) i = (i + 1) & mask;
        table_[i] = c;
    }
}

void BroadPhase::cell_add(std::uint64_t k, std::uint32_t id) {
    std::size_t i = find_slot(k);
    if (i >= table_.size()) {
        // Keeping the table at most half full guarantees an empty slot, which is what ends a
        // probe. With 1024 slots, the 513th cell triggers growth. Growing moves cells, so the slot
        // is searched for afterwards.
        if ((used_ + 1) * 2 > table_.size()) grow();
        const std::size_t mask = table_.size() - 1;
        i = hash(k) & mask;
        while (table_[i].key != empty_key) i = (i + 1) & mask;
        table_[i] = Cell{k, 0, 0, {}};
        ++used_;
    }
    Cell& c = table_[i];
    if (c.count < inline_ids) {
        c.ids[c.count++] = id;
        return;
    }
    // The fifth id moves the four inline ones to a spill list, which from then on holds them all.
    if (c.count == inline_ids) {
        if (free_spills_.empty()) add_spills();
        c.spill = free_spills_.back();
        free_spills_.pop_back();
        spills_[c.spill].assign(c.ids, c.ids + inline_ids);
    }
    spills_[c.spill].push_back(id);
    ++c.count;
}

// Spill lists come in batches with room for several times the inline count, and the free list has room
// for all of them, so cells crowding and clearing in a steady world allocate nothing once a batch is there.
void BroadPhase::add_spills() {
    const std::size_t have = spills_.size();
    const std::size_t more = std::max<std::size_t>(64, have);
    // Resizing may relocate the lists; cells refer to them by index, which stays valid.
    spills_.resize(have + more);
    free_spills_.reserve(spills_.size());
    for (std::size_t k = have + more; k-- > have;) {
        spills_[k].reserve(8 * inline_ids);
        free_spills_.push_back(static_cast<std::uint32_t>(k));
    }
}

void BroadPhase::cell_remove(std::uint64_t k, std::uint32_t id) {
    const std::size_t i = find_slot(k);
    if (i >= table_.size()) return;
    Cell& c = table_[i];
    if (c.count <= inline_ids) {
        for (std::uint32_t j = 0; j < c.count; ++j)
            if (c.ids[j] == id) {
                c.ids[j] = c.ids[--c.count];
                break;
            }
    } else {
        auto& v = spills_[c.spill];
        auto it = std::find(v.begin(), v.end(), id);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
            --c.count;
        }
        // Back from five ids to four, the cell returns to inline storage, and its cleared list
        // goes back for reuse.
        if (c.count == inline_ids) {
            std::copy(v.begin(), v.end(), c.ids);
            v.clear();
            free_spills_.push_back(c.spill);
        }
    }
    if (c.count == 0) erase_slot(i);
}

void BroadPhase::erase_slot(std::size_t i) {
    const std::size_t mask = table_.size() - 1;
    --used_;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask; table_[j].key != empty_key; j = (j + 1) & mask) {
        const std::size_t home = hash(table_[j].key) & mask;
        // A cell may fill the hole unless its home lies after the hole and up to j, counting round
        // the table's end. With the hole at 5 and j at 7, home 5 moves, but home 6 stays, because
        // a lookup starting at 6 would not pass slot 5.
        const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (movable) {
            table_[hole] = table_[j];
            hole = j;
        }
    }
    table_[hole].key = empty_key;
    table_[hole].count = 0;
}

void BroadPhase::file(std::uint32_t id, Entry& e) {
    auto& ids = level_ids_[e.level];
    e.slot = static_cast<std::uint32_t>(ids.size());
    ids.push_back(id);
    if (e.level == huge) return;
    Range& occ = level_range_[e.level];
    // The first entry on an empty level replaces the range left by earlier ones, rather than
    // widening it.
    if (ids.size() == 1) occ = e.cells;
    for (int i = 0; i < 2; ++i) {
        occ.lo[i] = std::min(occ.lo[i], e.cells.lo[i]);
        occ.hi[i] = std::max(occ.hi[i], e.cells.hi[i]);
    }
    for (int x = e.cells.lo[0]; x <= e.cells.hi[0]; ++x)
        for (int z = e.cells.lo[1]; z <= e.cells.hi[1]; ++z) cell_add(key(e.level, x, z), id);
}

void BroadPhase::unfile(Entry& e) {
    auto& ids = level_ids_[e.level];
    const std::uint32_t id = ids[e.slot];
    const std::uint32_t last = ids.back();
    ids[e.slot] = last;
    // The last id took over the freed place, so its entry must learn the new slot, or its own
    // removal would take out the wrong id.
    entries_[last].slot = e.slot;
    ids.pop_back();
    if (e.level != huge)
        for (int x = e.cells.lo[0]; x <= e.cells.hi[0]; ++x)
            for (int z = e.cells.lo[1]; z <= e.cells.hi[1]; ++z) cell_remove(key(e.level, x, z), id);
    e.level = -1;
}

void BroadPhase::insert(std::uint32_t id, const Bounds& b) {
    if (id >= entries_.size()) {
        entries_.resize(id + 1);
        boxes_.resize(id + 1);
    }
    // Taken after the resize, which could have left the reference dangling.
    Entry& e = entries_[id];
    if (e.level >= 0) unfile(e);
    boxes_[id].lo = b.min();
    boxes_[id].hi = b.max();
    e.level = choose_level(b);
    if (e.level != huge) e.cells = range_of(b, e.level);
    file(id, e);
    ++version_;
}

// The id must be filed already: there is no bounds check or level check here, unlike in remove.
void BroadPhase::update(std::uint32_t id, const Bounds& b) {
    Entry& e = entries_[id];
    Box& box = boxes_[id];
    const Vec3 lo = b.min(), hi = b.max();
    if (lo == box.lo && hi == box.hi) return;
    box.lo = lo;
    box.hi = hi;
    ++version_;
    const int level = choose_level(b);
    // The new box is already stored, so an entry still covering the same cells needs no refiling.
    // On level 0, moving from x 1..3 to 1.5..3.5 stays in cell 0.
    if (level == e.level && (level == huge || range_of(b, level) == e.cells)) return;
    unfile(e);
    e.level = level;
    if (level != huge) e.cells = range_of(b, level);
    file(id, e);
}

void BroadPhase::remove(std::uint32_t id) {
    if (id >= entries_.size() || entries_[id].level < 0) return;
    unfile(entries_[id]);
    ++version_;
}

// Filing widens a range at once, so queries between calls still reach every entry; ranges left too
// wide only cost time.
void BroadPhase::refresh_ranges() {
    if (ranged_version_ == version_) return;  // no entry moved since: the ranges are tight
    ranged_version_ = version_;
    for (int level = 0; level < levels; ++level) {
        const auto& ids = level_ids_[level];
        if (ids.empty()) continue;
        Range r = entries_[ids.front()].cells;
        for (std::uint32_t id : ids) {
            const Range& c = entries_[id].cells;
            for (int i = 0; i < 2; ++i) {
                r.lo[i] = std::min(r.lo[i], c.lo[i]);
                r.hi[i] = std::max(r.hi[i], c.hi[i]);
            }
        }
        level_range_[level] = r;
    }
}

// New boxes carry stamp 0, so the counter skips that value; otherwise visit would take them for
// already seen.
void BroadPhase::next_stamp() {
    if (++stamp_ == 0) {  // wrapped: old marks could read as current
        for (Box& b : boxes_) b.stamp = 0;
        stamp_ = 1;
    }
}

}  // namespace host::detail
