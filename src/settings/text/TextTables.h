// The game's texts in its eight languages: one fixed table per language, rows from a
// text key to the text shown. Localization picks the table and does the fallback.
#pragma once

#include <span>
#include <string_view>

namespace qm::text {

struct TextRow {
    std::string_view key;
    std::string_view text;
};

// Each table is defined in its own file (English.cpp, Ukrainian.cpp, ...). Keys are
// unique within a table; rows may be in any order.
std::span<const TextRow> englishTable();     // "English", 30 rows
std::span<const TextRow> ukrainianTable();   // "Українська", 30 rows
std::span<const TextRow> russianTable();     // "русский", 30 rows
std::span<const TextRow> spanishTable();     // "Español", 29 rows (no "4-A")
std::span<const TextRow> portugueseTable();  // "Português", 29 rows (no "4-A")
std::span<const TextRow> indonesianTable();  // "Indonesia", 29 rows (no "4-A")
std::span<const TextRow> chineseTable();     // "中文", 29 rows (no "4-A")
std::span<const TextRow> hindiTable();       // "हिन्दी", 29 rows (no "4-A")

}  // namespace qm::text
