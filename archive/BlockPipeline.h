#pragma once

#include "archive/BlockCodec.h"

#include <QByteArray>
#include <QThreadPool>

#include <memory>
#include <vector>

// Packs or unpacks archive blocks on a pool of threads while the caller reads and writes them
// in order on its own thread. Every block is a zlib stream of its own, so the blocks can be
// worked on side by side and each comes out exactly as on one thread. A fixed ring of batches
// bounds the blocks in flight, and with them the memory: the caller fills the next free block,
// hands it on, and takes the blocks back in the order it handed them on. Blocks travel to the
// threads a batch at a time, so that waking a thread costs little beside the work it is given.
class BlockPipeline {
public:
    // One block in flight: its input and, once done, what came out of it.
    struct Block {
        QByteArray input;  // ArchiveFormat::BlockSize bytes
        QByteArray output; // ArchiveFormat::BlockSize bytes
        int inputSize = 0;
        int outputSize = 0;
        // Packing: how the block is to be stored. Unpacking: Stream when it inflated well
        // (the bytes are in output), Raw when it was stored as it is (the bytes are in input),
        // Failed when it is damaged.
        BlockCodec::Packed result = BlockCodec::Packed::Failed;
    };

    BlockPipeline();
    // Waits for the blocks still in flight.
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    bool full() const;
    bool empty() const { return m_batches == 0; }

    // The input buffer of the next free block; only while the pipeline is not full.
    char* nextInput();
    // Deflates the next block's first `size` bytes at zlib level `level`.
    void pack(int level, int size);
    // Inflates the next block's first `size` bytes when they are a stream, else takes them as
    // they are.
    void unpack(int size, bool stream);

    // Waits for the oldest block in flight; it stays valid until pop(). Only while not empty.
    const Block& oldest();
    void pop();
    // Waits for every block in flight and drops them.
    void clear();

private:
    struct Batch;

    Batch& batchAt(size_t i) const { return *m_ring[(m_first + i) % m_ring.size()]; }
    bool lastBatchFilling() const;
    Block& nextBlock();
    void added(bool work, bool inflate, int level);
    void submit(Batch& batch);

    std::vector<std::unique_ptr<Batch>> m_ring;
    // The oldest batch, the batches taken (the last may still be filling), and the blocks of
    // the oldest batch already popped.
    size_t m_first = 0;
    size_t m_batches = 0;
    int m_popped = 0;
    // Declared last, so that it is gone, and its threads with it, before the batches they use.
    QThreadPool m_pool;
};
