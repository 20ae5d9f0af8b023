#pragma once

// The files the runner reads itself (scenario files, recordings, `profile FILE`) under the scene
// loader's limits: regular files only, at most 16 MiB, opened without blocking, so that a FIFO, a
// device or a directory is refused with a message instead of being waited on or read for ever.

#include <cstddef>
#include <string>
#include <vector>

namespace moxie::app {

inline constexpr std::size_t max_file_bytes = 16u * 1024u * 1024u;

// The whole file, or false with "PATH: cannot read: WHY" or "PATH: file is larger than 16 MiB".
bool read_file(const std::string& path, std::string& out, std::string& error);

// `moxie run DIR`: the scenario files (*.txt) directly inside DIR, in name order (the folder's
// CMakeLists.txt is not one); files stay as given. False with a message for a folder that has none.
bool expand_scenario_files(const std::vector<std::string>& args, std::vector<std::string>& files,
                           std::string& error);

}  // namespace moxie::app
