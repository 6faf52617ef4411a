#include <gtest/gtest.h>
TEST(Placeholder, Nic) {}
