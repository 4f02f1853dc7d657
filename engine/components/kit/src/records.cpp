/*
 * Writes and reads the checksummed record files in the layout given in the header. Writing appends
 * everything to one string and puts the hash of that string last. Reading loads the whole file,
 * checks the hash, and only then parses the body through a bounds-checked Reader, giving records
 * to the caller only if all of it parses.
 */
#include "componentkit/records.h"

#include <windows.h>

namespace componentkit {
namespace {

uint32_t Fnv1a(const char* data, size_t size) {
    uint32_t h = 2166136261u;
    // The cast matters where char is signed: byte 0xFF would otherwise widen to 0xFFFFFFFF and
    // disturb the upper bits of the hash. The product is meant to wrap at 32 bits.
    for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 16777619u;
    return h;
}

// Lowest byte first whatever the machine's own order: 0x0102 is stored as 02 01 00 00.
void Put(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// A cursor over the first end bytes of a string that it refers to but does not own, so the string
// must outlive it. pos_ never passes end_, which keeps the unsigned difference end_ - pos_ from
// wrapping.
class Reader {
public:
    Reader(const std::string& data, size_t end) : data_(data), end_(end) {}
    bool Get(uint32_t* v) {
        if (end_ - pos_ < 4) return false;
        *v = 0;
        for (int i = 0; i < 4; ++i) *v |= uint32_t(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Get(std::string* s) {
        uint32_t n;
        if (!Get(&n) || end_ - pos_ < n) return false;
        s->assign(data_, pos_, n);
        pos_ += n;
        return true;
    }
    bool AtEnd() const { return pos_ == end_; }

private:
    const std::string& data_;
    size_t end_;
    size_t pos_ = 0;
};

bool ReadWholeFile(const std::wstring& path, std::string* data) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // The limit of 64 MiB bounds the allocation below and keeps the size within a DWORD.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (64 << 20);
    if (ok) {
        data->resize(size_t(size.QuadPart));
        DWORD got = 0;
        // A short read counts as failure; an empty file succeeds without reading.
        ok = data->empty() || (ReadFile(file, data->data(), DWORD(data->size()), &got, nullptr) && got == data->size());
    }
    CloseHandle(file);
    return ok;
}

}  // namespace

std::string WriteRecords(uint32_t magic, const std::vector<Record>& records) {
    std::string out;
    Put(out, magic);
    Put(out, kRecordsVersion);
    Put(out, uint32_t(records.size()));
    for (const Record& r : records) {
        Put(out, r.key);
        Put(out, uint32_t(r.fields.size()));
        for (const std::string& f : r.fields) {
            Put(out, uint32_t(f.size()));
            out += f;
        }
    }
    Put(out, Fnv1a(out.data(), out.size()));
    return out;
}

bool ReadRecords(const std::wstring& path, uint32_t magic, std::vector<Record>* records) {
    std::string data;
    // The smallest valid file is 16 bytes: magic, version, a record count of 0 and the checksum.
    if (!ReadWholeFile(path, &data) || data.size() < 16) return false;
    size_t body = data.size() - 4;
    uint32_t sum = 0;
    // The temporary substring lives until the end of this statement, which is long enough for the
    // Reader that refers to it.
    Reader(data.substr(body), 4).Get(&sum);
    if (sum != Fnv1a(data.data(), body)) return false;

    Reader r(data, body);
    uint32_t m, version, count;
    if (!r.Get(&m) || !r.Get(&version) || !r.Get(&count) || m != magic || version != kRecordsVersion) return false;
    std::vector<Record> out;
    // The counts are not used to reserve memory; a count that is too large simply runs out of
    // bytes and fails in Get.
    for (uint32_t i = 0; i < count; ++i) {
        Record rec;
        uint32_t fields;
        if (!r.Get(&rec.key) || !r.Get(&fields)) return false;
        for (uint32_t k = 0; k < fields; ++k) {
            std::string f;
            if (!r.Get(&f)) return false;
            rec.fields.push_back(std::move(f));
        }
        out.push_back(std::move(rec));
    }
    // Bytes left over after the last record also make the file invalid. The caller's list is
    // replaced only after this check.
    if (!r.AtEnd()) return false;
    *records = std::move(out);
    return true;
}

std::string PackNumbers(const std::vector<uint32_t>& numbers) {
    std::string out;
    for (uint32_t n : numbers) Put(out, n);
    return out;
}

std::vector<uint32_t> UnpackNumbers(const std::string& field) {
    std::vector<uint32_t> out;
    // A trailing partial number is ignored, so a field of 10 bytes yields two numbers.
    Reader r(field, field.size() - field.size() % 4);
    uint32_t v;
    while (r.Get(&v)) out.push_back(v);
    return out;
}

}  // namespace componentkit
