#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace creo_test;
