#include "archive/BlockCodec.h"

#include "archive/ArchiveFormat.h"

#include <zlib.h>

namespace {

constexpr int WindowBits = 15;
constexpr int MemoryLevel = 8;

} // namespace

// The two zlib states, each set up on first use and ended with the codec.
struct BlockCodec::Streams {
    z_stream deflater{};
    bool deflaterReady = false;
    int deflaterLevel = 0;
    z_stream inflater{};
    bool inflaterReady = false;

    ~Streams() {
        if (deflaterReady)
            deflateEnd(&deflater);
        if (inflaterReady)
            inflateEnd(&inflater);
    }

    bool prepareDeflater(int level) {
        if (deflaterReady && deflaterLevel == level)
            return deflateReset(&deflater) == Z_OK;
        if (deflaterReady)
            deflateEnd(&deflater);
        deflater = z_stream{};
        deflaterReady =
            deflateInit2(&deflater, level, Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
        deflaterLevel = level;
        return deflaterReady;
    }

    bool prepareInflater() {
        if (inflaterReady)
            return inflateReset(&inflater) == Z_OK;
        inflaterReady = inflateInit(&inflater) == Z_OK;
        return inflaterReady;
    }
};

BlockCodec::BlockCodec()
    : m_streams(std::make_unique<Streams>()) {}

BlockCodec::~BlockCodec() = default;

BlockCodec::Packed BlockCodec::deflateBlock(int level, const char* data, int size, char* out, int& outSize) {
    if (!m_streams->prepareDeflater(level))
        return Packed::Failed;
    z_stream& z = m_streams->deflater;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = ArchiveFormat::BlockSize;
    switch (deflate(&z, Z_FINISH)) {
    case Z_STREAM_END:
        outSize = int(z.total_out);
        return Packed::Stream;
    case Z_OK:
    case Z_BUF_ERROR:
        // The stream did not fit into one block's room.
        return Packed::Raw;
    default:
        return Packed::Failed;
    }
}

bool BlockCodec::inflateBlock(const char* data, int size, char* out, int& outSize) {
    if (!m_streams->prepareInflater())
        return false;
    z_stream& z = m_streams->inflater;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = ArchiveFormat::BlockSize;
    // Anything short of a finished stream that used up exactly its bytes is damage: a stream
    // cut short, one that would overflow the block, or bytes trailing after it.
    if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.avail_in != 0)
        return false;
    outSize = int(z.total_out);
    return true;
}
