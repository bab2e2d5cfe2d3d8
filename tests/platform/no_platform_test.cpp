// Without the front end (TILEFALL_PLATFORM=OFF) this suite has nothing to test.
#include <gtest/gtest.h>

#ifndef TILEFALL_HAS_PLATFORM
TEST(Platform, NotBuilt) { GTEST_SKIP() << "built without the desktop front end (TILEFALL_PLATFORM=OFF)"; }
#endif
