// Every key the game keeps in the settings store, with its default. No other key is
// read or written, and none is ever deleted.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::keys {

inline constexpr std::string_view kLanguage = "Language";                    // text
inline constexpr std::string_view kMaxCompletedLevel = "MaxCompletedLevel";  // int
inline constexpr std::string_view kBertHere = "BertHere";                    // int, 1 = yes
inline constexpr std::string_view kRonaldHere = "RonaldHere";
inline constexpr std::string_view kPollyHere = "PollyHere";
inline constexpr std::string_view kGarryHere = "GarryHere";
inline constexpr std::string_view kToysHere = "ToysHere";
inline constexpr std::string_view kBertDifficult = "BertDifficult";  // real
inline constexpr std::string_view kRonaldDifficult = "RonaldDifficult";
inline constexpr std::string_view kPollyDifficult = "PollyDifficult";
inline constexpr std::string_view kGarryDifficult = "GarryDifficult";

// Every key above, in key order (the order a store lists them in).
inline constexpr std::string_view kAll[] = {kBertDifficult,   kBertHere,          kGarryDifficult, kGarryHere,
                                            kLanguage,        kMaxCompletedLevel, kPollyDifficult, kPollyHere,
                                            kRonaldDifficult, kRonaldHere,        kToysHere};

inline constexpr std::int32_t kMaxCompletedLevelDefault = 0;
inline constexpr std::int32_t kHereDefault = 1;
inline constexpr float kDifficultDefault = 5.0f;

}  // namespace qm::keys
