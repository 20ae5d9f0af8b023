/*
 * Passes the command line to run_main and exits with its result.
 */
#include "app/commands.h"

int main(int argc, char** argv) {
    return moxie::app::run_main(argc, argv);
}
