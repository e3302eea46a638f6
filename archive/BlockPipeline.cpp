#include "archive/BlockPipeline.h"

#include "archive/ArchiveFormat.h"

#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <array>

namespace {

// Blocks a thread is given at once, and batches in flight per thread: enough that a thread
// finding its batch done takes the next one at once while the caller writes the oldest out.
constexpr int BlocksPerBatch = 8;
constexpr int BatchesPerThread = 2;
// The calling thread reads and writes every byte; past this many threads packing, it is the
// one that everything waits for, and more would only hold more memory.
constexpr int MaxThreads = 16;

} // namespace

// A batch keeps its codec, so that a zlib state is made once per batch and reused block after
// block; only one thread at a time works on a batch.
struct BlockPipeline::Batch {
    struct Work {
        bool needed = false;
        bool inflate = false;
        int level = 0;
    };

    std::array<Block, BlocksPerBatch> blocks;
    std::array<Work, BlocksPerBatch> work;
    int count = 0;
    bool submitted = false;
    bool inFlight = false;
    BlockCodec codec;
    // Released by the thread that finished the batch.
    QSemaphore done;

    Batch() {
        for (Block& block : blocks) {
            block.input = QByteArray(ArchiveFormat::BlockSize, Qt::Uninitialized);
            block.output = QByteArray(ArchiveFormat::BlockSize, Qt::Uninitialized);
        }
    }

    void run() {
        for (int i = 0; i < count; ++i) {
            Block& b = blocks[i];
            if (!work[i].needed)
                continue;
            if (work[i].inflate)
                b.result = codec.inflateBlock(b.input.constData(), b.inputSize, b.output.data(), b.outputSize)
                               ? BlockCodec::Packed::Stream
                               : BlockCodec::Packed::Failed;
            else
                b.result = codec.deflateBlock(work[i].level, b.input.constData(), b.inputSize,
                                              b.output.data(), b.outputSize);
        }
    }

    void await() {
        if (inFlight)
            done.acquire();
        inFlight = false;
    }
};

BlockPipeline::BlockPipeline() {
    const int threads = std::clamp(QThread::idealThreadCount(), 1, MaxThreads);
    m_pool.setMaxThreadCount(threads);
    for (int i = 0; i < std::max(2, BatchesPerThread * threads); ++i)
        m_ring.push_back(std::make_unique<Batch>());
}

BlockPipeline::~BlockPipeline() {
    clear();
}

bool BlockPipeline::full() const {
    return m_batches == m_ring.size() && batchAt(m_batches - 1).submitted;
}

bool BlockPipeline::lastBatchFilling() const {
    return m_batches > 0 && !batchAt(m_batches - 1).submitted;
}

// The block is taken only once it is handed on, so that a block whose reading failed is none.
BlockPipeline::Block& BlockPipeline::nextBlock() {
    Q_ASSERT(!full());
    if (lastBatchFilling()) {
        Batch& batch = batchAt(m_batches - 1);
        return batch.blocks[batch.count];
    }
    return batchAt(m_batches).blocks[0];
}

char* BlockPipeline::nextInput() {
    return nextBlock().input.data();
}

void BlockPipeline::pack(int level, int size) {
    nextBlock().inputSize = size;
    added(true, false, level);
}

void BlockPipeline::unpack(int size, bool stream) {
    Block& block = nextBlock();
    block.inputSize = size;
    if (!stream) {
        // A stored block needs no work: it is its own result.
        block.outputSize = size;
        block.result = BlockCodec::Packed::Raw;
    }
    added(stream, true, 0);
}

void BlockPipeline::added(bool work, bool inflate, int level) {
    if (!lastBatchFilling()) {
        Batch& fresh = batchAt(m_batches++);
        fresh.count = 0;
        fresh.submitted = false;
    }
    Batch& batch = batchAt(m_batches - 1);
    batch.work[batch.count] = {work, inflate, level};
    if (++batch.count == BlocksPerBatch)
        submit(batch);
}

void BlockPipeline::submit(Batch& batch) {
    batch.submitted = true;
    if (std::none_of(batch.work.cbegin(), batch.work.cbegin() + batch.count,
                     [](const Batch::Work& w) { return w.needed; }))
        return;
    batch.inFlight = true;
    Batch* const b = &batch;
    m_pool.start([b] {
        b->run();
        b->done.release();
    });
}

const BlockPipeline::Block& BlockPipeline::oldest() {
    Q_ASSERT(!empty());
    Batch& batch = batchAt(0);
    // The oldest block's batch goes now, filled or not: its result is wanted.
    if (!batch.submitted)
        submit(batch);
    batch.await();
    return batch.blocks[m_popped];
}

void BlockPipeline::pop() {
    Q_ASSERT(!empty());
    Batch& batch = batchAt(0);
    if (!batch.submitted)
        submit(batch);
    batch.await();
    if (++m_popped < batch.count)
        return;
    m_popped = 0;
    m_first = (m_first + 1) % m_ring.size();
    --m_batches;
}

void BlockPipeline::clear() {
    for (size_t i = 0; i < m_batches; ++i)
        batchAt(i).await();
    m_batches = 0;
    m_popped = 0;
}
