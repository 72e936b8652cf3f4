/*
 * Keeps commits in a file that is a 16-byte header (eight fixed bytes, then the generation)
 * followed by records of length, checksum and body. Start must succeed before Append: it draws the
 * generation, from which every record's checksum is seeded. Append lays a record out in a reused
 * buffer and writes it at the tracked end offset. Read takes a file from an earlier run back in,
 * handing over records until one fails its length, checksum or parse. Decode uses the same body
 * parser on bytes still in memory. All numbers are stored low byte first, whatever the machine.
 */
#include "platform/SaveJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>

namespace platform {
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'S', 'A', 'V', 'E', 'S', '1'};
constexpr size_t kRecordHead = 8;  // body length, sum
// A record is never longer than this: the store refuses a text of more than 500 MB, and a read
// that found a longer length has found damage.
constexpr uint32_t kMaxBody = 0x7fff0000u;
// These values are stored in the file as each entry's kind byte, so renumbering them would misread
// journals already written.
enum Kind : uint8_t { kInt = 0, kFloat = 1, kText = 2, kRemoved = 3 };

// CRC-32 (the zlib polynomial), eight bytes a step through eight tables: a save of the shop is
// some 700 bytes, summed on the frame thread.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
const CrcTables& Tables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // Row k holds the effect of a byte followed by k zero bytes. Each row is derived from the
        // one before it and from row 0, so row 0 must be complete first and k must ascend.
        for (uint32_t i = 0; i < 256; ++i)
            for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
        return t;
    }();
    return tables;
}
// Inverting on entry and on exit lets calls be chained: summing A and passing the result in with B
// gives the sum of A followed by B. Seeding with the generation's sum therefore acts as if its
// eight bytes preceded every body.
uint32_t Crc(uint32_t crc, const char* data, size_t n) {
    const CrcTables& t = Tables();
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    crc = ~crc;
    for (; n >= 8; n -= 8, p += 8) {
        // Words are put together byte by byte, so neither alignment nor the host's byte order
        // matters. The running sum folds into the first four bytes; the first byte has seven after
        // it in the step, hence table 7.
        const uint32_t lo = crc ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
        const uint32_t hi = uint32_t{p[4]} | uint32_t{p[5]} << 8 | uint32_t{p[6]} << 16 | uint32_t{p[7]} << 24;
        crc = t[7][lo & 0xff] ^ t[6][(lo >> 8) & 0xff] ^ t[5][(lo >> 16) & 0xff] ^ t[4][lo >> 24] ^
              t[3][hi & 0xff] ^ t[2][(hi >> 8) & 0xff] ^ t[1][(hi >> 16) & 0xff] ^ t[0][hi >> 24];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Writers into a buffer sized beforehand.
char* Put32(char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(v >> (8 * i));
    return at + 4;
}
char* Put64(char* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>(v >> (8 * i));
    return at + 8;
}
uint32_t Get32(const char* at) {
    uint32_t v = 0;
    // Going through uint8_t matters where char is signed: 0x80 would otherwise widen to 0xffffff80
    // and set the higher bytes too.
    for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(at[i])} << (8 * i);
    return v;
}
uint64_t Get64(const char* at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{static_cast<uint8_t>(at[i])} << (8 * i);
    return v;
}
uint32_t GenerationSum(uint64_t generation) {
    char g[8];
    for (int i = 0; i < 8; ++i) g[i] = static_cast<char>(generation >> (8 * i));
    return Crc(0, g, sizeof g);
}

// Reads a record's body; false when it does not parse to its end exactly.
bool ParseBody(const char* p, size_t n, uint64_t& seq, PrefsChanges& out) {
    const char* const end = p + n;
    // Compares against the bytes left instead of advancing the pointer first, so p never passes
    // end even for an absurd length.
    auto have = [&](size_t k) { return static_cast<size_t>(end - p) >= k; };
    // The fixed part is 13 bytes: 8 of commit number, 1 delete-all flag, 4 of entry count.
    if (!have(13)) return false;
    seq = Get64(p);
    out.DeleteAll = p[8] != 0;
    uint32_t count = Get32(p + 9);
    p += 13;
    out.Entries.clear();
    for (; count > 0; --count) {
        if (!have(4)) return false;
        const uint32_t keyLen = Get32(p);
        p += 4;
        // The extra byte is the kind. Widening before the addition keeps a key length of
        // 0xffffffff from wrapping to 0 where size_t is 64 bits.
        if (!have(size_t{keyLen} + 1)) return false;
        std::string key(p, keyLen);
        p += keyLen;
        const uint8_t kind = static_cast<uint8_t>(*p++);
        std::optional<PrefsValue> value;
        if (kind == kInt || kind == kFloat) {
            if (!have(4)) return false;
            const uint32_t bits = Get32(p);
            p += 4;
            if (kind == kInt) {
                value = static_cast<int32_t>(bits);
            } else {
                float f;
                std::memcpy(&f, &bits, sizeof f);
                value = f;
            }
        } else if (kind == kText) {
            if (!have(4)) return false;
            const uint32_t len = Get32(p);
            p += 4;
            if (!have(len)) return false;
            value = std::string(p, len);
            p += len;
        } else if (kind != kRemoved) {
            return false;
        }
        // A removed key is stored with an empty optional, and a key that occurs twice keeps its
        // last value.
        out.Entries.insert_or_assign(std::move(key), std::move(value));
    }
    return p == end;
}

}  // namespace

SaveJournal::~SaveJournal() { Close(); }

void SaveJournal::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _end = 0;
}

SaveJournal::Found SaveJournal::Read(const std::string& path,
                                     const std::function<void(uint64_t, PrefsChanges&)>& each,
                                     std::string& detail) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);  // a FIFO does not hold it
    if (fd < 0) {
        if (errno == ENOENT) return Found::Absent;
        detail = std::strerror(errno);
        // With O_NOFOLLOW, ELOOP is what a symbolic link at the path gives, so a link counts as
        // something other than a journal.
        return errno == ELOOP ? Found::NotOurs : Found::Unreadable;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        detail = std::strerror(errno);
        ::close(fd);
        return Found::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        detail = "not a regular file";
        ::close(fd);
        return Found::NotOurs;
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            detail = std::strerror(errno);
            ::close(fd);
            return Found::Unreadable;
        }
        // The file got shorter after its size was taken; the resize below drops the unread tail.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    if (bytes.empty()) return Found::Absent;  // made, and killed before its header was written
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        detail = "not a journal of saves";
        return Found::NotOurs;
    }
    const uint32_t genSum = GenerationSum(Get64(bytes.data() + 8));
    size_t at = HeaderSize;
    PrefsChanges changes;
    while (bytes.size() - at >= kRecordHead) {
        const uint32_t len = Get32(bytes.data() + at);
        const uint32_t sum = Get32(bytes.data() + at + 4);
        // The length is checked against the bytes left before the body is touched, since it is not
        // yet covered by a verified sum.
        if (len > kMaxBody || bytes.size() - at - kRecordHead < len) break;
        const char* body = bytes.data() + at + kRecordHead;
        if (Crc(genSum, body, len) != sum) break;
        uint64_t seq = 0;
        if (!ParseBody(body, len, seq, changes)) break;
        // The callback may move the contents out: the next ParseBody sets the flag and clears the
        // entries again.
        each(seq, changes);
        at += kRecordHead + len;
    }
    // Also the answer when no record, or only the first few, checked out; the callback's calls are
    // the only measure of how much was read.
    return Found::Ours;
}

bool SaveJournal::Start(const std::string& path) {
    Close();
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (_fd < 0) return false;
    std::random_device entropy;
    _generation = (uint64_t{entropy()} << 32) ^ entropy();
    if (!WriteHeader()) {
        // Close may change errno, and the caller is promised the reason the header failed.
        const int err = errno;
        Close();
        errno = err;
        return false;
    }
    // A file left longer by an earlier run is cut back: new records are written over it anyway,
    // and a journal that starts short stays as long as one run needs.
    if (ftruncate(_fd, static_cast<off_t>(HeaderSize)) != 0) {
        // Harmless: what lies past the header is of another generation.
    }
    return true;
}

bool SaveJournal::WriteHeader() {
    char header[HeaderSize];
    std::memcpy(header, kMagic, sizeof kMagic);
    for (int i = 0; i < 8; ++i) header[8 + i] = static_cast<char>(_generation >> (8 * i));
    for (;;) {
        const ssize_t n = ::pwrite(_fd, header, sizeof header, 0);
        if (n == static_cast<ssize_t>(sizeof header)) break;
        if (n < 0 && errno == EINTR) continue;
        // A short write sets no errno, so it is reported as a full disk.
        if (n >= 0) errno = ENOSPC;
        return false;
    }
    // The offset and seed change only once the whole header is written, so records never follow a
    // header that failed.
    _end = HeaderSize;
    _generationSum = GenerationSum(_generation);
    return true;
}

bool SaveJournal::Append(uint64_t seq, const PrefsChanges& changes) {
    if (_fd < 0) {
        errno = EBADF;
        return false;
    }
    // This pass must count exactly what the filling pass below writes. An integer under the key
    // "gold" takes 8 + 13 + 5 + 4 + 4 = 34 bytes, of which the body is 26.
    size_t size = kRecordHead + 13;
    for (const auto& [key, value] : changes.Entries) {
        size += 5 + key.size();
        if (value) size += value->index() == 2 ? 4 + std::get<std::string>(*value).size() : 4;
    }
    std::vector<char>& r = _record;
    r.resize(size);
    char* at = r.data() + kRecordHead;  // length and sum set below
    at = Put64(at, seq);
    *at++ = changes.DeleteAll ? 1 : 0;
    at = Put32(at, static_cast<uint32_t>(changes.Entries.size()));
    for (const auto& [key, value] : changes.Entries) {
        at = Put32(at, static_cast<uint32_t>(key.size()));
        std::memcpy(at, key.data(), key.size());
        at += key.size();
        if (!value) {
            *at++ = static_cast<char>(kRemoved);
        } else if (const int32_t* i = std::get_if<int32_t>(&*value)) {
            *at++ = static_cast<char>(kInt);
            at = Put32(at, static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&*value)) {
            uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            *at++ = static_cast<char>(kFloat);
            at = Put32(at, bits);
        } else {
            const std::string& s = std::get<std::string>(*value);
            *at++ = static_cast<char>(kText);
            at = Put32(at, static_cast<uint32_t>(s.size()));
            std::memcpy(at, s.data(), s.size());
            at += s.size();
        }
    }
    const size_t body = r.size() - kRecordHead;
    // Checked after the 32-bit casts above, but before anything reaches the file; a body within
    // the limit means that no length in it was cut short.
    if (body > kMaxBody) {
        errno = EFBIG;
        return false;
    }
    Put32(r.data(), static_cast<uint32_t>(body));
    Put32(r.data() + 4, Crc(_generationSum, r.data() + kRecordHead, body));
    size_t done = 0;
    while (done < r.size()) {
        const ssize_t n = ::pwrite(_fd, r.data() + done, r.size() - done, static_cast<off_t>(_end + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Moves on only after the whole record is written, so a retry after a failure starts at the
    // same offset.
    _end += r.size();
    return true;
}

// The stored sum is not compared here, so the input must be bytes that Append built. With records
// laid end to end, `used` is the step to the next one.
bool SaveJournal::Decode(const char* data, size_t size, size_t& used, uint64_t& seq, PrefsChanges& out) {
    if (size < kRecordHead) return false;
    const uint32_t len = Get32(data);
    if (size - kRecordHead < len) return false;
    used = kRecordHead + len;
    return ParseBody(data + kRecordHead, len, seq, out);
}

}  // namespace platform
