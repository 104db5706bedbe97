// The version of the game's rules a replay is played by. A replay keeps the version it
// was recorded under, and a game of other rules refuses it rather than showing a night
// that never happened. Raised by hand with every change that makes a night play
// differently from the same start and input; tests/replay/RulesVersionTest.cpp fails
// when the reference traces change and the version was not looked at.
#pragma once

#include <cstdint>

namespace qm::replay {

inline constexpr std::uint32_t kRulesVersion = 1;

// The digest (64-bit FNV-1a over each file's name and bytes, in name order) of
// tests/tools/reference as it stood when kRulesVersion was last set.
inline constexpr std::uint64_t kRulesReferenceDigest = 0xcd7141bee3bbefe2;

}  // namespace qm::replay
