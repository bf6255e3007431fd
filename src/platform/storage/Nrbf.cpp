// [MS-NRBF] stream holding one string: writer and bounds-checked reader.
#include "platform/storage/Nrbf.h"

#include <cstddef>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>

namespace lantern {
namespace {

// Writes the low byte first whatever the byte order of the machine. Shifting the unsigned copy
// keeps negative values well defined: -1 gives FF FF FF FF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu));
}

// Names of the record types of [MS-NRBF] 2.1.2.1, for error messages; null for values the format
// does not define.
const char* RecordTypeName(std::uint8_t type) {
    // The numbers jump from 17 to 21; 18 to 20 reach the default and are reported as unknown.
    switch (type) {
        case 0:
            return "SerializedStreamHeader";
        case 1:
            return "ClassWithId";
        case 2:
            return "SystemClassWithMembers";
        case 3:
            return "ClassWithMembers";
        case 4:
            return "SystemClassWithMembersAndTypes";
        case 5:
            return "ClassWithMembersAndTypes";
        case 6:
            return "BinaryObjectString";
        case 7:
            return "BinaryArray";
        case 8:
            return "MemberPrimitiveTyped";
        case 9:
            return "MemberReference";
        case 10:
            return "ObjectNull";
        case 11:
            return "MessageEnd";
        case 12:
            return "BinaryLibrary";
        case 13:
            return "ObjectNullMultiple256";
        case 14:
            return "ObjectNullMultiple";
        case 15:
            return "ArraySinglePrimitive";
        case 16:
            return "ArraySingleObject";
        case 17:
            return "ArraySingleString";
        case 21:
            return "MethodCall";
        case 22:
            return "MethodReturn";
        default:
            return nullptr;
    }
}

// A cursor over the bytes. Each read checks the remaining length first and returns false on
// failure with the reason in error(), so calls can be chained with "||" and the first fault is the
// one reported.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::size_t pos() const { return pos_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    const std::string& error() const { return error_; }

    // The result is false in every case, so that a caller can store the message and leave in one
    // return statement.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Fails (without moving) when fewer than `n` bytes are left.
    bool Need(std::size_t n, std::string_view what) {
        // pos_ never passes the size, so this cannot wrap. Comparing what is left with `n` also
        // avoids the overflow that pos_ + n could have.
        std::size_t left = bytes_.size() - pos_;
        if (left >= n) return true;
        return Fail("truncated stream: " + std::string(what) + " at offset " +
                    std::to_string(pos_) + " needs " + std::to_string(n) + " byte(s), " +
                    std::to_string(left) + " left");
    }

    bool Byte(std::uint8_t& out, std::string_view what) {
        if (!Need(1, what)) return false;
        out = bytes_[pos_++];
        return true;
    }

    bool Int32(std::int32_t& out, std::string_view what) {
        if (!Need(4, what)) return false;
        std::uint32_t u = 0;
        // Each byte is widened before the shift; as a plain int, a byte of 0x80 or more shifted by
        // 24 would not fit.
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        out = static_cast<std::int32_t>(u);
        return true;
    }

    // LengthPrefixedString ([MS-NRBF] 2.1.1.6): a 7-bit encoded length of 1 to 5 bytes, then the
    // UTF-8 bytes.
    bool LengthPrefixedString(std::string& out) {
        const std::size_t start = pos_;
        std::uint64_t length = 0;
        // Each byte adds seven bits, lowest group first, and a clear high bit ends the prefix. The
        // bytes 80 01 give 0 + (1 << 7) = 128.
        for (int i = 0;; ++i) {
            // Tested before a sixth byte is read. Five bytes carry 35 bits, which is why `length`
            // has 64.
            if (i == 5) {
                return Fail("string length prefix at offset " + std::to_string(start) +
                            " is longer than 5 bytes");
            }
            std::uint8_t b = 0;
            if (!Byte(b, "string length prefix")) return false;
            length |= static_cast<std::uint64_t>(b & 0x7Fu) << (7 * i);
            if ((b & 0x80u) == 0) break;
        }
        // Here pos_ is already behind the prefix, so the message uses `start`.
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return Fail("string length prefix at offset " + std::to_string(start) + " (" +
                        std::to_string(length) + ") overflows int32 (negative length)");
        }
        const std::size_t left = bytes_.size() - pos_;
        // Checked before anything is copied: a huge length in a short stream allocates nothing,
        // and the cast to size_t below cannot lose bits.
        if (length > left) {
            return Fail("truncated stream: string at offset " + std::to_string(pos_) + " of " +
                        std::to_string(length) + " byte(s) runs past the end (" +
                        std::to_string(left) + " byte(s) left)");
        }
        // The explicit length keeps zero bytes inside the string.
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_),
                   static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

private:
    // Held by reference: the vector must outlive the Reader and stay unchanged while it is used.
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::vector<std::uint8_t> Nrbf::WriteString(const std::string& utf8) {
    // The same limit as in the reader, and it ensures that the cast to 32 bits below keeps the
    // whole length.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("Nrbf::WriteString: string longer than 2^31 - 1 bytes");
    }
    std::vector<std::uint8_t> out;
    // 28 is the most the framing can take: 1 type byte and 16 bytes of header, 1 type byte, 4 of
    // ObjectId, up to 5 of length and 1 for MessageEnd.
    out.reserve(utf8.size() + 28);
    out.push_back(kSerializedStreamHeader);
    PutInt32(out, 1);   // RootId
    PutInt32(out, -1);  // HeaderId
    PutInt32(out, 1);   // MajorVersion
    PutInt32(out, 0);   // MinorVersion
    out.push_back(kBinaryObjectString);
    // Must equal the RootId above, because ReadString() finds the root by that id.
    PutInt32(out, 1);  // ObjectId
    auto length = static_cast<std::uint32_t>(utf8.size());
    // Low seven bits first, with the high bit set while more follow. A length of 300 gives AC (44
    // with the high bit), then 300 >> 7 = 2 gives 02. An empty string skips the loop and writes a
    // single 00.
    while (length >= 0x80u) {
        out.push_back(static_cast<std::uint8_t>((length & 0x7Fu) | 0x80u));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), utf8.begin(), utf8.end());
    out.push_back(kMessageEnd);
    return out;
}

bool Nrbf::ReadString(const std::vector<std::uint8_t>& bytes, std::string& out,
                      std::string& error) {
    Reader r(bytes);
    // Passes on the Reader's message. Faults in the content, as opposed to missing bytes, set
    // `error` directly.
    auto fail = [&]() {
        error = r.error();
        return false;
    };
    // Tested apart so that an empty input gets its own message instead of a truncation at offset
    // 0.
    if (bytes.empty()) {
        error = "empty stream: expected a SerializedStreamHeader record";
        return false;
    }

    std::uint8_t type = 0;
    if (!r.Byte(type, "header record type")) return fail();
    if (type != kSerializedStreamHeader) {
        error = "not a binary remoting stream: first record type is " + std::to_string(type) +
                ", expected 0 (SerializedStreamHeader)";
        return false;
    }
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    // The fields are read in stream order, and "||" stops at the first that is cut off.
    if (!r.Int32(rootId, "header RootId") || !r.Int32(headerId, "header HeaderId") ||
        !r.Int32(major, "header MajorVersion") || !r.Int32(minor, "header MinorVersion")) {
        return fail();
    }
    (void)headerId;  // Any value is allowed; the writer uses -1.
    if (major != 1 || minor != 0) {
        error = "unsupported stream version " + std::to_string(major) + "." +
                std::to_string(minor) + " (expected 1.0)";
        return false;
    }

    // Strings are collected by id until MessageEnd, since the root may be any of them: with RootId
    // 2, records 1 and 2 are both read and the second is returned.
    std::map<std::int32_t, std::string> strings;
    for (;;) {
        if (r.AtEnd()) {
            error = "truncated stream: ends at offset " + std::to_string(r.pos()) +
                    " without a MessageEnd record";
            return false;
        }
        // Taken before the type byte is read, so messages point at the start of the record.
        const std::size_t recordAt = r.pos();
        if (!r.Byte(type, "record type")) return fail();
        // The only way out of the loop that leads to the root lookup; the others return false.
        if (type == kMessageEnd) break;
        if (type == kBinaryObjectString) {
            std::int32_t objectId = 0;
            std::string value;
            if (!r.Int32(objectId, "BinaryObjectString ObjectId")) return fail();
            if (!r.LengthPrefixedString(value)) return fail();
            // emplace() keeps the first entry and reports a repeated id, which is a fault even if
            // the id is not the root's.
            if (!strings.emplace(objectId, std::move(value)).second) {
                error = "object id " + std::to_string(objectId) + " defined twice (offset " +
                        std::to_string(recordAt) + ")";
                return false;
            }
            continue;
        }
        // Reading stops at such a record, because nothing here knows its length and could skip it.
        // A second header record ends here too.
        if (const char* name = RecordTypeName(type)) {
            error = "unsupported record type " + std::to_string(type) + " (" + name +
                    ") at offset " + std::to_string(recordAt) +
                    ": the root object is not a string (only a single string root can be read)";
        } else {
            error = "unknown record type " + std::to_string(type) + " at offset " +
                    std::to_string(recordAt);
        }
        return false;
    }

    auto root = strings.find(rootId);
    if (root == strings.end()) {
        error = "the root object (id " + std::to_string(rootId) +
                ") is not a string: no BinaryObjectString record has that id";
        return false;
    }
    // `out` is touched only now, after all checks, which is what keeps it unchanged on failure.
    out = std::move(root->second);
    error.clear();
    return true;
}

}  // namespace lantern
