// Reader and writer of the binary remoting stream whose root object is a single string (the save
// files' format, [MS-NRBF]). The stream written is, little-endian:
//
//   00                    SerializationHeaderRecord
//   01 00 00 00           RootId = 1
//   FF FF FF FF           HeaderId = -1
//   01 00 00 00           MajorVersion = 1
//   00 00 00 00           MinorVersion = 0
//   06                    BinaryObjectString
//   01 00 00 00           ObjectId = 1
//   1 to 5 bytes          length in UTF-8 bytes, 7 bits a byte, low bits first, high bit = more
//   the UTF-8 bytes
//   0B                    MessageEnd
//
// The reader accepts the header record, any number of BinaryObjectString records and MessageEnd;
// any other record type is reported as unsupported (a root that is not a string). It never reads
// past the end of the bytes. Bytes after MessageEnd are ignored: the stream ends there.
// Invalid UTF-8 inside a string is passed through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lantern {

class Nrbf {
public:
    // Throws std::length_error for a string of more than 2^31 - 1 bytes (the format's limit).
    static std::vector<std::uint8_t> WriteString(const std::string& utf8);
    // The root string of the stream; on a damaged or truncated stream, or a root that is not a
    // string, returns false, leaves `out` unchanged and describes the fault in `error` (one line,
    // naming the byte offset).
    static bool ReadString(const std::vector<std::uint8_t>& bytes, std::string& out,
                           std::string& error);

    // Record types of [MS-NRBF] 2.1.2.1 used by the save files.
    static constexpr std::uint8_t kSerializedStreamHeader = 0;
    static constexpr std::uint8_t kBinaryObjectString = 6;
    static constexpr std::uint8_t kMessageEnd = 11;
};

}  // namespace lantern
