// Fuzzes the settings store's handling of its file: the input is the file's bytes, and
// after a line "--wal--" whatever follows becomes a leftover "-wal" file beside it.
// Promises: opening never crashes; a file that is refused keeps its bytes and gets
// nothing new beside it; a file that opens can be written, and reads back after a
// reopen with what it held plus the new value.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using qm::fuzz::check;

namespace {

// A directory of its own for the run, removed when the program ends.
class WorkDir {
public:
    WorkDir() {
        // In memory where there is a tmpfs: the file's syncs are not what is fuzzed here.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "qm-fuzz-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~WorkDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& workDir() {
    static const WorkDir dir;
    return dir.path();
}

void write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int entriesIn(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.exists() ? 1 : 0;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kWal = "\n--wal--\n";
    const std::size_t split = input.find(kWal);
    const std::string_view database = input.substr(0, split);
    const fs::path& dir = workDir();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    const fs::path file = dir / "settings.sqlite3";
    write(file, database);
    if (split != std::string_view::npos) write(dir / "settings.sqlite3-wal", input.substr(split + kWal.size()));
    const int before = entriesIn(dir);

    auto opened = qm::SqliteStore::open(file, {.busyTimeout = std::chrono::milliseconds(0), .report = {}});
    if (opened.status != qm::SqliteStore::OpenStatus::Opened) {
        check(opened.store == nullptr, "a refused file gives no store");
        check(!opened.reason.empty(), "a refusal says why");
        // SQLite may make its index of a leftover log to read it; nothing else appears.
        if (split == std::string_view::npos) check(entriesIn(dir) == before, "nothing is made beside a refused file");
        if (split == std::string_view::npos) check(read(file) == database, "a refused file keeps its bytes");
        return 0;
    }
    auto entries = opened.store->entries();
    opened.store->setString("fuzz", "written");
    check(opened.store->saveState() == qm::SaveState::UpToDate, "a file that opened takes a write");
    opened.store.reset();

    auto again = qm::SqliteStore::open(file, {.report = {}});
    check(again.status == qm::SqliteStore::OpenStatus::Opened, "a file the store wrote opens again");
    std::erase_if(entries, [](const qm::StoredEntry& e) { return e.key == "fuzz"; });
    auto now = again.store->entries();
    std::erase_if(now, [](const qm::StoredEntry& e) { return e.key == "fuzz"; });
    check(now.size() == entries.size(), "what the file held is still there");
    check(again.store->getString("fuzz") == "written", "the new value is there");
    return 0;
}
