/*
 * Reads whole files for the runner and turns file arguments into a flat list of scenario files.
 * Both functions report failure by returning false and filling error, and by then the output may
 * be partly filled. read_file judges the opened descriptor and not the path, so the file it tests
 * is the file it reads.
 */
#include "app/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace moxie::app {

bool read_file(const std::string& path, std::string& out, std::string& error) {
    // Non-blocking, so that opening a FIFO returns at once; the descriptor's own type decides.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below, the early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error =
            path + ": cannot read: " + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        return false;
    }
    // Refused before any memory is reserved; exactly 16777216 bytes still passes.
    if (static_cast<std::uintmax_t>(st.st_size) > max_file_bytes) {
        error = path + ": file is larger than 16 MiB";
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal before any byte arrived is repeated, not reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot read: " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<std::size_t>(n) > max_file_bytes) {
            error = path + ": file is larger than 16 MiB";
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

bool expand_scenario_files(const std::vector<std::string>& args, std::vector<std::string>& files,
                           std::string& error) {
    for (const std::string& a : args) {
        std::error_code ec;
        // Anything that is not a folder, even a path that does not exist, is kept as given and not
        // checked here.
        if (!fs::is_directory(a, ec)) {
            files.push_back(a);
            continue;
        }
        std::vector<std::string> found;
        for (fs::directory_iterator it(a, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // Something must stand before the suffix: `.txt` has size 4 and is skipped, `a.txt`
            // has 5 and is kept.
            if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".txt") != 0 || name == "CMakeLists.txt")
                continue;
            std::error_code dir_ec;
            if (it->is_directory(dir_ec)) continue;
            found.push_back(name);
        }
        if (ec) {
            error = a + ": cannot list the folder: " + ec.message();
            return false;
        }
        if (found.empty()) {
            error = a + " is a folder with no scenario files (*.txt) in it";
            return false;
        }
        // Directory order is unspecified, so names are sorted within each folder; the arguments
        // keep their own order.
        std::sort(found.begin(), found.end());
        for (const auto& name : found) files.push_back((fs::path(a) / name).string());
    }
    return true;
}

}  // namespace moxie::app
