#pragma once

#include "platform/com/ComError.h"
#include "tests/support/ComErrorTesting.h"

#include <QString>
#include <ostream>
#include <gtest/gtest.h>

namespace ClientTests {

using TestSupport::errorOf;

} // namespace ClientTests

