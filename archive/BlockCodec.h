#pragma once

#include <memory>

// One archive block at a time: each block is a whole zlib stream of its own, so that a
// damaged block spoils nothing after it. The zlib states are kept and reset between blocks
// rather than built anew, which gives the same bytes at a fraction of the cost.
class BlockCodec {
public:
    enum class Packed { Stream, Raw, Failed };

    BlockCodec();
    ~BlockCodec();
    BlockCodec(const BlockCodec&) = delete;
    BlockCodec& operator=(const BlockCodec&) = delete;

    // Deflates size bytes at zlib level `level` into out (ArchiveFormat::BlockSize bytes).
    // Stream: out holds the complete stream, outSize its length. Raw: the stream does not fit,
    // the block is to be stored as it is. Failed: zlib refused.
    Packed deflateBlock(int level, const char* data, int size, char* out, int& outSize);

    // Inflates one whole stream of `size` bytes into out (ArchiveFormat::BlockSize bytes).
    // False unless the stream is complete, checks out, fills no more than out and is followed
    // by nothing.
    bool inflateBlock(const char* data, int size, char* out, int& outSize);

private:
    struct Streams;
    std::unique_ptr<Streams> m_streams;
};
