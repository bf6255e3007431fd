// The save-file stream: exact bytes written, and every kind of damaged stream rejected.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/Nrbf.h"

namespace lantern::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Header record and the BinaryObjectString record type + ObjectId 1 (22 bytes).
Bytes Prefix() {
    // Offsets matter, because other tests patch single bytes: 0 is the header's record type, 1 to
    // 4 the RootId in little-endian order, 9 the low byte of the major version, 17 the type of the
    // first record after the header. The string's length prefix therefore starts at offset 22.
    return {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00};
}

// The first argument is taken by value and extended, so the caller's bytes stay as they were and
// calls can be nested.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(NrbfTest, ShortStringExactBytes) {
    // 22 bytes of prefix, one length byte, two characters and the closing MessageEnd byte 0x0B
    // give the 26 checked below.
    Bytes expected = Cat(Cat(Prefix(), {0x02, 'h', 'i'}), {0x0B});
    EXPECT_EQ(Nrbf::WriteString("hi"), expected);
    ASSERT_EQ(expected.size(), 26u);
}

TEST(NrbfTest, JsonTextExactBytes) {
    const std::string json = R"({"currentMapIndex":0})";
    // The cast to a single length byte is right only below 128. This text has 21 bytes, so the
    // prefix is 0x15.
    Bytes expected =
        Cat(Cat(Cat(Prefix(), {static_cast<std::uint8_t>(json.size())}), Text(json)), {0x0B});
    EXPECT_EQ(Nrbf::WriteString(json), expected);
}

TEST(NrbfTest, EmptyString) {
    Bytes expected = Cat(Prefix(), {0x00, 0x0B});
    EXPECT_EQ(Nrbf::WriteString(""), expected);
    // Starting with other text proves that reading an empty string really assigns it and does not
    // just leave the output alone.
    std::string out = "unchanged", error;
    ASSERT_TRUE(Nrbf::ReadString(expected, out, error)) << error;
    EXPECT_EQ(out, "");
}

TEST(NrbfTest, LengthOf127UsesOneByteAnd128UsesTwo) {
    Bytes a = Nrbf::WriteString(std::string(127, 'a'));
    // Each length byte carries seven bits, lowest group first, and its high bit says that another
    // byte follows. 127 fills one byte exactly. 128 has seven zero bits below and a 1 above, which
    // gives 0x80 0x01.
    EXPECT_EQ(a[22], 0x7F);
    EXPECT_EQ(a[23], 'a');
    Bytes b = Nrbf::WriteString(std::string(128, 'a'));
    EXPECT_EQ(b[22], 0x80);
    EXPECT_EQ(b[23], 0x01);
    EXPECT_EQ(b[24], 'a');
}

TEST(NrbfTest, TwoHundredByteStringHasTwoLengthBytes) {
    const std::string s(200, 'x');
    // 200 is 72 + 1 * 128: 72 is 0x48, with the continuation bit 0xC8, followed by 0x01.
    Bytes expected = Cat(Cat(Cat(Prefix(), {0xC8, 0x01}), Text(s)), {0x0B});
    Bytes written = Nrbf::WriteString(s);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.size(), 22u + 2u + 200u + 1u);
    std::string out, error;
    ASSERT_TRUE(Nrbf::ReadString(written, out, error)) << error;
    EXPECT_EQ(out, s);
}

TEST(NrbfTest, SixteenKilobyteStringHasThreeLengthBytes) {
    const std::string s(16384, 'y');  // 2^14: 0x80 0x80 0x01
    Bytes expected = Cat(Cat(Cat(Prefix(), {0x80, 0x80, 0x01}), Text(s)), {0x0B});
    Bytes written = Nrbf::WriteString(s);
    EXPECT_EQ(written, expected);
    std::string out, error;
    ASSERT_TRUE(Nrbf::ReadString(written, out, error)) << error;
    EXPECT_EQ(out, s);
}

TEST(NrbfTest, ChineseTextRoundTrip) {
    const std::string s = "{\"bgm\":\"雨夜\",\"tip\":\"存档1 数据加载\"}";
    Bytes written = Nrbf::WriteString(s);
    // The text has 45 bytes but only 29 characters. It is below 128, so one byte holds the whole
    // length.
    EXPECT_EQ(written[22], s.size());  // length in UTF-8 bytes, not characters
    std::string out, error;
    ASSERT_TRUE(Nrbf::ReadString(written, out, error)) << error;
    EXPECT_EQ(out, s);
}

TEST(NrbfTest, InvalidUtf8IsPassedThrough) {
    // These bytes are not valid UTF-8. The stream carries them by length, so they must come back
    // unchanged and without an error.
    const std::string s = "\xFF\xFE\x80 ok";
    std::string out, error;
    ASSERT_TRUE(Nrbf::ReadString(Nrbf::WriteString(s), out, error)) << error;
    EXPECT_EQ(out, s);
}

TEST(NrbfTest, NonMinimalLengthAndTrailingBytesAreAccepted) {
    // Length 2 written in two bytes (0x82 0x00); bytes after MessageEnd are ignored.
    Bytes stream = Cat(Prefix(), {0x82, 0x00, 'o', 'k', 0x0B, 0x99, 0x99});
    std::string out, error;
    ASSERT_TRUE(Nrbf::ReadString(stream, out, error)) << error;
    EXPECT_EQ(out, "ok");
}

TEST(NrbfTest, RootAmongSeveralStrings) {
    Bytes stream = Cat(Prefix(), {0x01, 'a'});                              // object 1 = "a"
    stream = Cat(stream, {0x06, 0x02, 0x00, 0x00, 0x00, 0x01, 'b', 0x0B});  // object 2 = "b"
    // Overwrites the low byte of the RootId in the header. The reader has to pick the string by
    // its id, not simply take the first or the last one.
    stream[1] = 0x02;                                                       // RootId = 2
    std::string out, error;
    ASSERT_TRUE(Nrbf::ReadString(stream, out, error)) << error;
    EXPECT_EQ(out, "b");
}

TEST(NrbfTest, EveryTruncationIsRejected) {
    // 200 characters make a stream of 225 bytes, so the cuts fall inside the header, between the
    // two length bytes, within the text and just before MessageEnd.
    const Bytes full = Nrbf::WriteString(std::string(200, 'z'));
    for (std::size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        std::string out = "unchanged", error;
        EXPECT_FALSE(Nrbf::ReadString(cut, out, error)) << "accepted " << n << " bytes";
        EXPECT_FALSE(error.empty()) << n;
        // A failed read must leave the caller's string untouched, so that a half-read text cannot
        // replace good data.
        EXPECT_EQ(out, "unchanged") << n;
    }
}

// One malformed stream and the reason the reader has to give for refusing it.
struct BadStream {
    const char* name;
    Bytes bytes;
    const char* fragment;  // expected in the error text
};

std::vector<BadStream> BadStreams() {
    // The 17-byte header alone, for streams whose next record is something other than a string.
    Bytes header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes badHeaderType = Nrbf::WriteString("x");
    badHeaderType[0] = 0x06;
    Bytes badVersion = Nrbf::WriteString("x");
    badVersion[9] = 0x02;
    Bytes badRecord = Nrbf::WriteString("x");
    badRecord[17] = 0x63;  // 99: not a record type
    Bytes reservedRecord = Nrbf::WriteString("x");
    reservedRecord[17] = 0x13;  // 19: not defined by the format
    // Class record as the root: ClassWithMembersAndTypes, ObjectId 1, name "GameData", ...
    Bytes classRoot = Cat(header, {0x05, 0x01, 0x00, 0x00, 0x00, 0x08});
    classRoot = Cat(classRoot, Text("GameData"));
    classRoot = Cat(classRoot, {0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0B});
    // A library record followed by a proper end: the structure is complete, but this reader
    // refuses the record type by name.
    Bytes libraryFirst = Cat(header, {0x0C, 0x02, 0x00, 0x00, 0x00, 0x01, 'L', 0x0B});
    Bytes nullRoot = Cat(header, {0x0A, 0x0B});
    Bytes rootMissing = Nrbf::WriteString("x");
    rootMissing[1] = 0x07;  // RootId 7, but the string is object 1
    Bytes noRecords = Cat(header, {0x0B});
    // Both strings carry object id 1, so the root would be ambiguous.
    Bytes duplicate =
        Cat(Cat(Prefix(), {0x01, 'a'}), {0x06, 0x01, 0x00, 0x00, 0x00, 0x01, 'b', 0x0B});
    // The length cases sit around the int32 limit. FF FF FF FF 0F decodes to 2^32 - 1 and 80 80 80
    // 80 08 to 8 * 2^28 = 2^31, both too large. FF FF FF FF 07 is 2^31 - 1, which is a legal
    // length and fails only because the bytes are not there. Five bytes that all have the
    // continuation bit set are refused before any value counts.
    return {
        {"empty", {}, "empty"},
        {"bad header type", badHeaderType, "first record type is 6"},
        {"bad version", badVersion, "version"},
        {"unknown record type", badRecord, "unknown record type 99"},
        {"reserved record type", reservedRecord, "unknown record type 19"},
        {"overlong length prefix", Cat(Prefix(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 'a', 0x0B}),
         "longer than 5 bytes"},
        {"length overflows int32", Cat(Prefix(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a', 0x0B}),
         "overflows int32"},
        {"length 2^31", Cat(Prefix(), {0x80, 0x80, 0x80, 0x80, 0x08, 'a', 0x0B}),
         "overflows int32"},
        {"largest length past end", Cat(Prefix(), {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 0x0B}),
         "runs past the end"},
        {"length past end", Cat(Prefix(), {0x05, 'a', 'b', 0x0B}), "runs past the end"},
        {"length prefix cut", Cat(Prefix(), {0x80}), "truncated"},
        {"class root", classRoot, "not a string"},
        {"library record", libraryFirst, "BinaryLibrary"},
        {"null root", nullRoot, "not a string"},
        {"root id not a string", rootMissing, "root object (id 7) is not a string"},
        {"no objects", noRecords, "is not a string"},
        {"duplicate object id", duplicate, "defined twice"},
        {"missing end", Cat(Prefix(), {0x01, 'a'}), "without a MessageEnd"},
        {"header only", header, "without a MessageEnd"},
        {"header cut", Bytes(header.begin(), header.begin() + 8), "truncated"},
    };
}

TEST(NrbfTest, RejectedStreams) {
    for (const auto& bad : BadStreams()) {
        std::string out = "unchanged", error;
        EXPECT_FALSE(Nrbf::ReadString(bad.bytes, out, error)) << bad.name;
        // Checking the reason shows that the stream failed for the intended defect and not for an
        // unrelated one.
        EXPECT_NE(error.find(bad.fragment), std::string::npos)
            << bad.name << ": error was \"" << error << "\"";
        EXPECT_EQ(out, "unchanged") << bad.name;
    }
}

TEST(NrbfTest, EveryTruncationOfEveryRejectedStreamIsRejectedSafely) {
    // Under the sanitizers this also shows no read goes past the end.
    for (const auto& bad : BadStreams()) {
        // The bound includes the full size, so the uncut stream is tried as well. No shorter piece
        // may happen to form a valid stream.
        for (std::size_t n = 0; n <= bad.bytes.size(); ++n) {
            Bytes cut(bad.bytes.begin(), bad.bytes.begin() + static_cast<std::ptrdiff_t>(n));
            std::string out, error;
            EXPECT_FALSE(Nrbf::ReadString(cut, out, error)) << bad.name << " cut at " << n;
        }
    }
}

TEST(NrbfTest, SuccessClearsEarlierError) {
    // Callers may reuse one error string, so a successful read has to empty it.
    std::string out, error = "old";
    ASSERT_TRUE(Nrbf::ReadString(Nrbf::WriteString("a"), out, error));
    EXPECT_TRUE(error.empty());
}

}  // namespace
}  // namespace lantern::test
