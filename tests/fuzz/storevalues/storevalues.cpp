// Fuzzes the values the settings store keeps: the input is a list of writes (and
// reopenings) made to the SQLite store and to the in-memory one alike. Promise: after
// the file is closed and read back, it holds exactly what memory holds, bit for bit
// (NaN payloads, -0.0, texts with NULs and bytes that are not UTF-8).
//
// Each record: one byte of kind (int, real, text, reopen), one byte of key length and
// the key, then 4 bytes of value (an int, a real's bits) or 2 bytes of length and text.
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "platform/store/MemoryStore.h"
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
        std::string pattern = (base / "qm-fuzz-values-XXXXXX").string();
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

// Reads the input front to back; past its end every read gives zeros.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = w << 8 | byte();
        return w;
    }
    std::string text(std::size_t length) {
        const std::size_t n = std::min(length, size_ - std::min(at_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool sameBits(const qm::StoredValue& a, const qm::StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::unique_ptr<qm::SqliteStore> open(const fs::path& file) {
    auto opened = qm::SqliteStore::open(file, {.report = {}});
    check(opened.status == qm::SqliteStore::OpenStatus::Opened, "the store's own file opens");
    return std::move(opened.store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = workDir() / "settings.sqlite3";
    for (const auto& entry : fs::directory_iterator(workDir())) fs::remove_all(entry.path());
    auto store = open(file);
    qm::MemoryStore memory;
    Reader in(data, size);
    for (int records = 0; !in.done() && records < 32; ++records) {
        const int kind = in.byte() % 4;
        if (kind == 3) {
            store.reset();
            store = open(file);
            continue;
        }
        const std::string key = in.text(in.byte());
        if (kind == 0) {
            const auto value = static_cast<std::int32_t>(in.word());
            store->setInt(key, value);
            memory.setInt(key, value);
        } else if (kind == 1) {
            const float value = std::bit_cast<float>(in.word());
            store->setFloat(key, value);
            memory.setFloat(key, value);
        } else {
            const std::size_t length = std::size_t{in.byte()} << 8 | in.byte();
            const std::string value = in.text(length);
            store->setString(key, value);
            memory.setString(key, value);
        }
        check(store->saveState() == qm::SaveState::UpToDate, "every write reaches the file");
    }
    store.reset();
    store = open(file);
    const auto onDisk = store->entries();
    const auto inMemory = memory.entries();
    check(onDisk.size() == inMemory.size(), "the file holds every key written");
    for (std::size_t i = 0; i < onDisk.size(); ++i) {
        check(onDisk[i].key == inMemory[i].key, "keys come back as written, in the same order");
        check(sameBits(onDisk[i].value, inMemory[i].value), "values come back bit for bit");
    }
    return 0;
}
