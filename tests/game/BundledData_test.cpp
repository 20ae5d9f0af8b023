#include <gtest/gtest.h>

#include "host/World.h"

namespace {

// Every bundled scene and template loads with no error and no warning.
TEST(BundledData, ChecksClean) {
    host::World w;
    w.set_data_root(MOXIE_DATA_DIR);
    std::vector<std::string> errors, warnings;
    w.check_data(errors, warnings);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

}  // namespace
