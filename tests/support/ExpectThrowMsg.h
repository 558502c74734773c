#pragma once

#include <gtest/gtest.h>

#include "support/ThrowMismatch.h"

/// EXPECT_THROW that checks the message too: `statement` must throw `type` whose what() is
/// `message`. EXPECT_THROW_MSG(ReadPassageFile(path, 9), TReadingError, "Cannot open file " + path)
#define EXPECT_THROW_MSG(statement, type, message)                                       \
    do {                                                                                 \
        if (const auto mismatch_ =                                                       \
                ThrowMismatch<type>([&] { static_cast<void>(statement); }, (message))) { \
            ADD_FAILURE() << #statement << " " << *mismatch_;                            \
        }                                                                                \
    } while (false)
