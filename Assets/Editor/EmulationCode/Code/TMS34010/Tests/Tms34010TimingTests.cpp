#include <gtest/gtest.h>
static int placeholder2;
