// The night's difficulty, as the menu's buttons choose it and the office uses it.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm {

enum class DifficultyLevel : std::int32_t { Easy = 0, Normal = 1, Hard = 2 };

std::string_view difficultyName(DifficultyLevel level);

// The difficulty buttons pass 1, 2 or 3: 3 is Hard, 2 Normal, anything else Easy.
DifficultyLevel difficultyFromButton(int n);

}  // namespace qm
