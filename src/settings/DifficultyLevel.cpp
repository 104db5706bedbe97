/*
 * Maps difficulties to their names and button numbers to difficulties, with Easy as the fallback
 * both ways.
 */
#include "settings/DifficultyLevel.h"

namespace qm {

std::string_view difficultyName(DifficultyLevel level) {
    switch (level) {
    case DifficultyLevel::Easy: return "Easy";
    case DifficultyLevel::Normal: return "Normal";
    case DifficultyLevel::Hard: return "Hard";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "Easy";
}

DifficultyLevel difficultyFromButton(int n) {
    if (n == 3) return DifficultyLevel::Hard;
    if (n == 2) return DifficultyLevel::Normal;
    return DifficultyLevel::Easy;
}

}  // namespace qm
