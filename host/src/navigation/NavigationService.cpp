/*
 * Answers walkability and path queries over flat rectangular surfaces, and moves the agents after
 * each frame. Each active NavSurface becomes a Grid of square cells, with blocked areas cut out;
 * build() makes these lazily, so queries call it first and a change merely sets the dirty flag. A
 * path tries a straight line, then A* over the cells, then removes needless corners. Search
 * buffers are shared between queries, so queries change state even when they only seem to read.
 * With no surfaces, everywhere is walkable.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "host/log.h"
#include "host/navigation.h"

namespace host {

namespace {

constexpr long long max_cells = 4'000'000;

// One surface as a grid of walkable cells, with the search state kept between queries.
struct Grid {
    // x0 and z0 are the low corner in world units and cell is the side of a square cell. The whole
    // surface lies at one height.
    float x0 = 0, z0 = 0, cell = 1, height = 0;
    int nx = 0, nz = 0;
    std::vector<std::uint8_t> walkable;
    // For a given cell, cost and parent mean something only while its seen entry equals the
    // current stamp.
    std::vector<float> cost;
    std::vector<int> parent;
    std::vector<std::uint32_t> seen, closed;
    // The open list as a min-heap on estimated cost; kept so that a search allocates nothing once warm.
    std::vector<std::pair<float, int>> heap;
    // Identifies the current search. Raising it outdates every seen and closed mark at once, so a
    // search need not clear arrays the size of the grid.
    std::uint32_t stamp = 0;

    // Row by row: with nx = 10, cell (3, 2) is 23, and 23 % 10 and 23 / 10 give back 3 and 2.
    int index(int x, int z) const { return z * nx + x; }
    bool inside(int x, int z) const { return x >= 0 && z >= 0 && x < nx && z < nz; }
    // Cells outside the grid count as blocked, which lets callers probe neighbours without a
    // bounds check.
    bool open(int x, int z) const { return inside(x, z) && walkable[static_cast<std::size_t>(index(x, z))]; }
    // Uses floor because a plain cast rounds towards zero and would put -0.2 in cell 0 instead of
    // -1.
    int cell_x(float x) const { return static_cast<int>(std::floor((x - x0) / cell)); }
    int cell_z(float z) const { return static_cast<int>(std::floor((z - z0) / cell)); }
    // The cell of a point; a point on the far edge belongs to the last cell.
    bool cell_of(Vec3 p, int& x, int& z) const {
        // Converting NaN or infinity to int is undefined, so such points are rejected first.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) return false;
        x = cell_x(p.x);
        z = cell_z(p.z);
        if (x == nx && p.x <= x0 + static_cast<float>(nx) * cell) x = nx - 1;
        if (z == nz && p.z <= z0 + static_cast<float>(nz) * cell) z = nz - 1;
        return inside(x, z);
    }
    bool walkable_at(Vec3 p) const {
        int x = 0, z = 0;
        return cell_of(p, x, z) && open(x, z);
    }
    Vec3 centre(int x, int z) const {
        return {x0 + (static_cast<float>(x) + 0.5f) * cell, height,
                z0 + (static_cast<float>(z) + 0.5f) * cell};
    }

    // Every cell the segment passes through is walkable; through a corner point both side cells must be.
    bool line_clear(Vec3 a, Vec3 b) const {
        // Walks the grid from the cell of a to the cell of b, always crossing the nearer cell
        // boundary next.
        int x = 0, z = 0, tx = 0, tz = 0;
        if (!cell_of(a, x, z) || !cell_of(b, tx, tz) || !open(x, z)) return false;
        const float dx = b.x - a.x, dz = b.z - a.z;
        const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
        auto boundary = [this](int c, int s, float origin) {
            return origin + static_cast<float>(s > 0 ? c + 1 : c) * cell;
        };
        // t_x and t_z are the fractions of the segment at which the next x or z boundary is
        // crossed. With cell 1, going from x = 0.25 to 2.25 crosses at 0.375 and then every 0.5.
        // An axis without movement gets infinity and is not stepped by these comparisons.
        float t_x = sx != 0 ? (boundary(x, sx, x0) - a.x) / dx : infinity;
        float t_z = sz != 0 ? (boundary(z, sz, z0) - a.z) / dz : infinity;
        const float d_x = sx != 0 ? cell / std::fabs(dx) : infinity,
                    d_z = sz != 0 ? cell / std::fabs(dz) : infinity;
        for (int guard = 0; (x != tx || z != tz) && guard < nx + nz + 4; ++guard) {
            // Crossing both boundaries together means passing through a cell corner, so the walk
            // moves diagonally, and a blocked cell on either side stops the line.
            if (std::fabs(t_x - t_z) < 1e-6f) {
                if (!open(x + sx, z) || !open(x, z + sz)) return false;
                x += sx;
                z += sz;
                t_x += d_x;
                t_z += d_z;
            } else if (t_x < t_z) {
                x += sx;
                t_x += d_x;
            } else {
                z += sz;
                t_z += d_z;
            }
            if (t_x > 1.0f + 1e-6f && t_z > 1.0f + 1e-6f && (x != tx || z != tz)) {
                // Rounding left the walk short of the end cell: the last step is the end cell itself.
                x = tx;
                z = tz;
            }
            if (!open(x, z)) return false;
        }
        return true;
    }

    // 8-connected A*, never cutting a blocked corner; cells from start to goal.
    bool search(int sx, int sz, int gx, int gz, std::vector<int>& cells) {
        const std::size_t n = walkable.size();
        // build() has already sized these arrays; this covers a grid that comes here without them.
        if (cost.size() != n) {
            cost.assign(n, 0.0f);
            parent.assign(n, -1);
            seen.assign(n, 0);
            closed.assign(n, 0);
        }
        // When the counter wraps to 0, old marks could match new stamps, so they are wiped and
        // counting restarts at 1; 0 stays reserved for untouched cells.
        if (++stamp == 0) {
            std::fill(seen.begin(), seen.end(), 0u);
            std::fill(closed.begin(), closed.end(), 0u);
            stamp = 1;
        }
        // The cheapest cost on an empty grid, in cells: 5 across and 2 along costs 5 + 0.414 * 2 =
        // 5.83. It doesn't overestimate, apart from rounding, so the route is shortest among
        // cell-to-cell moves once the goal is closed.
        auto h = [gx, gz](int x, int z) {
            const float ax = static_cast<float>(std::abs(x - gx)), az = static_cast<float>(std::abs(z - gz));
            return std::max(ax, az) + (std::sqrt(2.0f) - 1.0f) * std::min(ax, az);
        };
        heap.clear();
        // std::greater makes the standard heap, normally largest first, yield the smallest
        // estimate.
        const auto push = [this](float f, int c) {
            heap.emplace_back(f, c);
            std::push_heap(heap.begin(), heap.end(), std::greater<>());
        };
        const int start = index(sx, sz), goal = index(gx, gz);
        cost[static_cast<std::size_t>(start)] = 0.0f;
        parent[static_cast<std::size_t>(start)] = -1;
        seen[static_cast<std::size_t>(start)] = stamp;
        push(h(sx, sz), start);
        static constexpr int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                           {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<>());
            const int cur = heap.back().second;
            heap.pop_back();
            const auto ucur = static_cast<std::size_t>(cur);
            // A cell is pushed again whenever a cheaper way to it is found, instead of being
            // updated inside the heap. The cheapest copy comes out first and later ones are
            // skipped here.
            if (closed[ucur] == stamp) continue;
            closed[ucur] = stamp;
            if (cur == goal) break;
            const int cx = cur % nx, cz = cur / nx;
            for (const auto& d : dirs) {
                const int x = cx + d[0], z = cz + d[1];
                if (!open(x, z)) continue;
                const bool diagonal = d[0] != 0 && d[1] != 0;
                // A diagonal needs both cells beside it open, the same rule line_clear() applies
                // at corners.
                if (diagonal && (!open(cx + d[0], cz) || !open(cx, cz + d[1]))) continue;
                const auto next = static_cast<std::size_t>(index(x, z));
                if (closed[next] == stamp) continue;
                const float g = cost[ucur] + (diagonal ? std::sqrt(2.0f) : 1.0f);
                // Already reached at least as cheaply, so the earlier parent stays.
                if (seen[next] == stamp && g >= cost[next]) continue;
                seen[next] = stamp;
                cost[next] = g;
                parent[next] = cur;
                push(g + h(x, z), static_cast<int>(next));
            }
        }
        // The heap ran empty before the goal was taken out, so no route exists. The cells argument
        // is left as it was.
        if (closed[static_cast<std::size_t>(goal)] != stamp) return false;
        cells.clear();
        // Follows parents back from the goal; the start's parent of -1 ends the chain, and the
        // reversal puts the start first.
        for (int c = goal; c >= 0; c = parent[static_cast<std::size_t>(c)]) cells.push_back(c);
        std::reverse(cells.begin(), cells.end());
        return true;
    }

    // The nearest point of a walkable cell, in x and z.
    bool nearest(Vec3 p, float max_xz, Vec3& out) const {
        if (nx == 0 || nz == 0 || !std::isfinite(p.x) || !std::isfinite(p.z)) return false;
        // A point off the surface starts from the closest edge cell.
        const int cx = std::clamp(cell_x(p.x), 0, nx - 1), cz = std::clamp(cell_z(p.z), 0, nz - 1);
        float best = infinity;
        const int limit = std::max(nx, nz);
        for (int r = 0; r <= limit; ++r) {
            // Every cell of ring r is at least (r - 1) cells away.
            const float floor_dist = static_cast<float>(r - 1) * cell;
            // Finding a walkable cell does not end the search at once, because a cell in the next
            // ring may still be closer to p. It stops when a whole ring lies beyond the best
            // distance or the limit.
            if (floor_dist > best || floor_dist > max_xz) break;
            // Visits only the border of the ring: full rows at its top and bottom, and just the
            // two end cells in the rows between. Ring 0 is a single cell, for which 2 * r would be
            // a step of 0, hence the breaks.
            for (int z = cz - r; z <= cz + r; ++z)
                for (int x = cx - r; x <= cx + r; x += (z == cz - r || z == cz + r) ? 1 : 2 * r) {
                    if (!open(x, z)) {
                        if (r == 0) break;
                        continue;
                    }
                    const float lx = x0 + static_cast<float>(x) * cell,
                                lz = z0 + static_cast<float>(z) * cell;
                    // Clamping p to the cell gives its closest point; a p already above this cell
                    // keeps its x and z.
                    const Vec3 q{clampf(p.x, lx, lx + cell), height, clampf(p.z, lz, lz + cell)};
                    const float d = std::hypot(q.x - p.x, q.z - p.z);
                    if (d < best) {
                        best = d;
                        out = q;
                    }
                    if (r == 0) break;
                }
        }
        return best <= max_xz;
    }
};

}  // namespace

// The service's private state. cells, points and held are scratch lists reused by queries, and
// held points into grids, so a rebuild invalidates it.
struct NavigationService::Impl {
    World* world = nullptr;
    bool dirty = true;
    std::vector<Grid> grids;
    std::vector<int> cells;
    std::vector<Vec3> points;
    std::vector<Grid*> held;

    void build() {
        if (!dirty) return;
        // Cleared even when there is no world yet; attach() sets it again once one arrives.
        dirty = false;
        grids.clear();
        if (!world) return;
        for (Component* c : world->all_of_type(NavSurface::static_class())) {
            if (!c->is_active() || c->removed() || c->object().pending_removal()) continue;
            const auto& s = *static_cast<NavSurface*>(c);
            Grid g;
            // The corners may be given in either order on x and z. Height comes from min.y alone.
            g.x0 = std::min(s.min.x, s.max.x);
            g.z0 = std::min(s.min.z, s.max.z);
            const float w = std::fabs(s.max.x - s.min.x), d = std::fabs(s.max.z - s.min.z);
            g.height = s.min.y;
            g.cell = std::max(s.cell_size, 1e-3f);
            // Multiplied as long long, since two large int counts could overflow.
            auto count = [&] {
                return static_cast<long long>(std::ceil(w / g.cell)) *
                       static_cast<long long>(std::ceil(d / g.cell));
            };
            if (count() > max_cells) {
                // Picks the cell size whose count just fits, with 1% to spare for rounding up. A
                // 4000 by 4000 surface at cell 1 would need 16 million; it is raised to 2.02,
                // giving 1981 by 1981, about 3.9 million.
                g.cell = std::sqrt(w * d / static_cast<float>(max_cells)) * 1.01f;
                log_warning("[host] " + s.object().path() +
                            ": NavSurface has too many cells; cell size raised to " + str(g.cell));
            }
            // Even a surface without width or depth gets one cell.
            g.nx = std::max(1, static_cast<int>(std::ceil(w / g.cell)));
            g.nz = std::max(1, static_cast<int>(std::ceil(d / g.cell)));
            g.walkable.assign(static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.nz), 1);
            for (const NavArea& a : s.blocked) {
                const float ax0 = a.center.x - std::fabs(a.size.x) * 0.5f,
                            ax1 = a.center.x + std::fabs(a.size.x) * 0.5f;
                const float az0 = a.center.z - std::fabs(a.size.z) * 0.5f,
                            az1 = a.center.z + std::fabs(a.size.z) * 0.5f;
                // Blocks every cell the area overlaps: from 2.5 to 3.2 with cell 1 blocks cells 2
                // and 3. The 1e-4 tolerance keeps an edge lying on a boundary from spilling over
                // by rounding, so 2 to 4 blocks 2 and 3 but not 4.
                int lx = static_cast<int>(std::floor((ax0 - g.x0) / g.cell + 1e-4f));
                int hx = static_cast<int>(std::ceil((ax1 - g.x0) / g.cell - 1e-4f)) - 1;
                int lz = static_cast<int>(std::floor((az0 - g.z0) / g.cell + 1e-4f));
                int hz = static_cast<int>(std::ceil((az1 - g.z0) / g.cell - 1e-4f)) - 1;
                // An area of zero size still blocks one cell: at 2 the tolerances give lx = 2 and
                // hx = 1, and hx is raised to 2.
                hx = std::max(hx, lx);
                hz = std::max(hz, lz);
                // Clamped to the grid, so an area wholly outside loops over nothing. The area's
                // height is not considered.
                for (int z = std::max(0, lz); z <= std::min(g.nz - 1, hz); ++z)
                    for (int x = std::max(0, lx); x <= std::min(g.nx - 1, hx); ++x)
                        g.walkable[static_cast<std::size_t>(g.index(x, z))] = 0;
            }
            // The searches' room, made while the surfaces are rebuilt rather than in a later frame's search.
            const std::size_t n = g.walkable.size();
            g.cost.assign(n, 0.0f);
            g.parent.assign(n, -1);
            g.seen.assign(n, 0);
            g.closed.assign(n, 0);
            g.heap.reserve(2 * n);
            cells.reserve(n);
            points.reserve(n);
            grids.push_back(std::move(g));
        }
    }

    // Surfaces on which p is walkable, nearest in height first; valid until the next call.
    const std::vector<Grid*>& holding(Vec3 p) {
        held.clear();
        for (Grid& g : grids)
            if (g.walkable_at(p)) held.push_back(&g);
        // An insertion sort: stable, in place, and the lists are a handful of surfaces long.
        for (std::size_t i = 1; i < held.size(); ++i)
            for (std::size_t j = i;
                 j > 0 && std::fabs(held[j]->height - p.y) < std::fabs(held[j - 1]->height - p.y); --j)
                std::swap(held[j], held[j - 1]);
        return held;
    }
};

NavigationService::NavigationService() : impl_(std::make_unique<Impl>()) {}
NavigationService::~NavigationService() = default;

void NavigationService::attach(World& w) {
    // Attaching the same world again costs nothing and keeps the grids, so callers may do it
    // freely before each use.
    if (impl_->world != &w) {
        impl_->world = &w;
        impl_->dirty = true;
    }
}

void NavigationService::surfaces_changed() {
    impl_->dirty = true;
}

bool NavigationService::is_walkable(Vec3 p) {
    impl_->build();
    return impl_->grids.empty() || !impl_->holding(p).empty();
}

bool NavigationService::has_surface() {
    impl_->build();
    return !impl_->grids.empty();
}

// Finds a route within a single surface: both ends must be walkable on the same one, and surfaces
// aren't joined. Those nearest in height to the start are tried first, moving on when one has no
// route. On failure corners is left empty.
bool NavigationService::calculate_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    Impl& m = *impl_;
    m.build();
    if (m.grids.empty()) {
        corners = {from, to};
        return true;
    }
    for (Grid* g : m.holding(from)) {
        if (!g->walkable_at(to)) continue;
        // Both ends take the surface's height, so the corners can differ from the given points in
        // y.
        const Vec3 a{from.x, g->height, from.z}, b{to.x, g->height, to.z};
        if (g->line_clear(a, b)) {
            corners = {a, b};
            return true;
        }
        int sx = 0, sz = 0, gx = 0, gz = 0;
        g->cell_of(a, sx, sz);
        g->cell_of(b, gx, gz);
        if (!g->search(sx, sz, gx, gz, m.cells)) continue;
        // String-pulling: keep a cell centre only where the straight line from the last corner is blocked.
        m.points.clear();
        m.points.push_back(a);
        // The first and last cells are left out because the exact endpoints stand in for their
        // centres.
        for (std::size_t i = 1; i + 1 < m.cells.size(); ++i)
            m.points.push_back(g->centre(m.cells[i] % g->nx, m.cells[i] / g->nx));
        m.points.push_back(b);
        corners.push_back(a);
        std::size_t anchor = 0;
        // With points a, c1, c2, b: if a sees c2, c1 is dropped; if a then can't see b, c2 is kept
        // and becomes the new anchor. Neighbouring points are joined by a legal search step, so
        // the kept corner can be reached.
        for (std::size_t j = 1; j + 1 < m.points.size(); ++j)
            if (!g->line_clear(m.points[anchor], m.points[j + 1])) {
                corners.push_back(m.points[j]);
                anchor = j;
            }
        corners.push_back(b);
        return true;
    }
    return false;
}

// Finds the closest walkable point over all surfaces, measured in three dimensions so that height
// decides between stacked floors.
bool NavigationService::sample_position(Vec3 p, float max_distance, Vec3& out) {
    Impl& m = *impl_;
    m.build();
    if (m.grids.empty()) {
        out = p;
        return true;
    }
    bool found = false;
    float best = infinity;
    for (const Grid& g : m.grids) {
        Vec3 q;
        // The best distance so far also limits the horizontal search; a point farther than that in
        // x and z can't be closer in 3D.
        if (!g.nearest(p, std::min(max_distance, best), q)) continue;
        const float d = distance(p, q);
        if (d <= max_distance && d < best) {
            best = d;
            out = q;
            found = true;
        }
    }
    return found;
}

void NavigationService::after_frame(double dt, double) {
    // Nothing to move until a surface or an agent has attached a world.
    if (!impl_->world) return;
    // Paths are worked out here, so an agent moves along a new path in the same pass.
    for (Component* c : impl_->world->all_of_type(NavAgent::static_class())) {
        auto* agent = static_cast<NavAgent*>(c);
        if (!agent->is_active() || agent->removed() || agent->object().pending_removal()) continue;
        agent->advance(static_cast<float>(dt));
    }
}

}  // namespace host
