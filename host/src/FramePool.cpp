#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "host/Sequence.h"

namespace host::detail {

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer sees every frame on its own, so that a use after a sequence ends is reported.
void* frame_alloc(std::size_t size) {
    return ::operator new(size);
}
void frame_free(void* p, std::size_t /*size*/) noexcept {
    ::operator delete(p);
}

#else

namespace {

constexpr std::size_t grain = 64;    // frames are rounded up to whole cache lines
constexpr std::size_t classes = 16;  // up to 1 KiB; larger frames come from the general allocator
constexpr std::size_t chunk_bytes = 16 * 1024;

// Per thread, so that no lock is taken; a frame freed on another thread than made it joins that thread's
// pool, which is as good.
struct Pools {
    struct Free {
        Free* next;
    };
    Free* free[classes] = {};
    std::vector<std::unique_ptr<std::byte[]> > chunks;

    void refill(std::size_t k) {
        const std::size_t block = (k + 1) * grain;
        auto chunk = std::make_unique<std::byte[]>(chunk_bytes + grain);
        std::byte* base = chunk.get();
        // Blocks start on a cache line.
        const auto misalign = reinterpret_cast<std::uintptr_t>(base) % grain;
        if (misalign) base += grain - misalign;
        const std::size_t n = chunk_bytes / block;
        // Threaded so that the first block handed out is the lowest: frames made in a row sit in order.
        for (std::size_t i = n; i-- > 0;) {
            auto* f = reinterpret_cast<Free*>(base + i * block);
            f->next = free[k];
            free[k] = f;
        }
        chunks.push_back(std::move(chunk));
    }
};

Pools& pools() {
    thread_local Pools p;
    return p;
}

}  // namespace

void* frame_alloc(std::size_t size) {
    if (size == 0 || size > classes * grain) return ::operator new(size);
    const std::size_t k = (size - 1) / grain;
    Pools& p = pools();
    if (!p.free[k]) p.refill(k);
    Pools::Free* f = p.free[k];
    p.free[k] = f->next;
    return f;
}

void frame_free(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    if (size == 0 || size > classes * grain)
        return ::operator delete(
            ptr);  // unsized: clang declares the sized form only with -fsized-deallocation
    const std::size_t k = (size - 1) / grain;
    Pools& p = pools();
    auto* f = static_cast<Pools::Free*>(ptr);
    f->next = p.free[k];
    p.free[k] = f;
}

#endif

}  // namespace host::detail
