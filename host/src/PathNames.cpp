/*
 * Interns object paths, so that each distinct path is stored once and handed out as a view.
 */
#include "host/PathNames.h"

#include <algorithm>

#include "host/Object.h"

namespace host {

std::string_view PathNames::of(const Object& o) {
    // Written from the leaf up into a reused buffer.
    std::size_t end = 0;
    for (const Object* p = &o; p; p = p->parent()) end += p->name().size() + 1;
    scratch_.resize(end);
    for (const Object* p = &o; p; p = p->parent()) {
        end -= p->name().size();
        std::copy(p->name().begin(), p->name().end(), scratch_.begin() + static_cast<std::ptrdiff_t>(end));
        scratch_[--end] = '/';
    }
    // Looked up by view; only a path not yet known is copied into names_.
    auto it = names_.find(std::string_view(scratch_));
    if (it == names_.end()) it = names_.insert(scratch_).first;
    // Points into names_, not into scratch_, which the next call overwrites.
    return *it;
}

}  // namespace host
