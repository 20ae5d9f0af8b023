#pragma once

// Runs the built `moxie` as a user would, with its output captured.

#include <string>
#include <vector>

namespace moxie::test {

struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

// `moxie ARGS...` with `input` on standard input, in `dir` (the current folder when empty), with
// NO_COLOR set unless asked not to.
Ran run_moxie(const std::vector<std::string>& args, const std::string& input = "",
              const std::string& dir = "", bool no_color = true);

// A fresh folder under the temporary directory, removed with the object.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;
};

std::string repo_path(const std::string& relative);

}  // namespace moxie::test
