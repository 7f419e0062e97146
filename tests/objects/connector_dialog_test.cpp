// Placeholder: filled in with its tests.
#include <gtest/gtest.h>
