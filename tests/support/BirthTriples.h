#pragma once

#include <vector>

#include "core/BirthCodes.h"

/// Every one of the 7 × 7 × 7 birth code triples, day first, then month, then year.
[[nodiscard]] std::vector<tolvenqui::TBirthCodes> AllBirthCodeTriples();
