// The Windows headers of the program and GoogleTest's, for the test programs.
#include "windows_headers.h"

#include <gtest/gtest.h>
