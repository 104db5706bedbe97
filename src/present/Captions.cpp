/*
 * Scans the table in order, so the first of duplicate rows wins.
 */
#include "present/Captions.h"

namespace qm::present {

std::optional<std::string_view> captionFor(CaptionTable table, std::string_view clip) {
    for (const SoundCaption& row : table) {
        if (row.clip == clip) return row.line;
    }
    return std::nullopt;
}

}  // namespace qm::present
