#include "app/commands.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/World.h"

#ifndef MOXIE_DATA_DIR
#define MOXIE_DATA_DIR "data"
#endif

namespace moxie::app {

namespace {
std::string default_data_dir() {
    if (const char* d = std::getenv("MOXIE_DATA")) return d;
    std::error_code ec;
    if (std::filesystem::is_directory("data/scenes", ec)) return "data";
    return MOXIE_DATA_DIR;
}

int cmd_check(const std::string& data, const std::vector<std::string>& files) {
    host::World world;
    world.set_data_root(data);
    std::vector<std::string> errors, warnings;
    world.check_data(errors, warnings);
    for (const auto& f : files) world.check_file(f, errors, warnings);
    for (const auto& w : warnings) std::cerr << "warning: " << w << "\n";
    for (const auto& e : errors) std::cerr << "error: " << e << "\n";
    std::cout << "checked " << data << ": " << errors.size() << " errors, " << warnings.size() << " warnings\n";
    return errors.empty() ? exit_ok : exit_invalid;
}
}  // namespace

int run_main(int argc, char** argv) {
    CLI::App cli{"moxie: play, script and check the game"};
    cli.require_subcommand(1);
    std::string data = default_data_dir();
    cli.add_option("--data", data, "the game's data folder");

    auto* check = cli.add_subcommand("check", "Load and validate all scene data (and the given files)");
    std::vector<std::string> check_files;
    check->add_option("files", check_files, "extra scene or template files");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? exit_ok : exit_usage;
    }
    try {
        if (*check) return cmd_check(data, check_files);
    } catch (const std::exception& e) {
        std::cerr << "moxie: internal error: " << e.what() << "\n";
        return exit_internal;
    }
    return exit_usage;
}

}  // namespace moxie::app
