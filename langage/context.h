#pragma once
// The state of one run, passed to every node: frames, allocated blocks, random numbers, limits,
// outputs and the trace observer.
#include "checker.h"
#include "interpreter.h"
#include "values.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvo {

[[noreturn]] void fault(std::string message);

// Blocks made by ALLOUER. A pointer holds the block's index and the allocation's number; a block
// freed by LIBERER keeps no number, so every pointer to it is seen as invalid. Small blocks are
// carved from slabs and kept, once freed, for the next block of their size: an ALLOUER of a
// record costs no call to the system's allocator. The budget is charged per block all the same.
class Heap {
public:
    explicit Heap(MemoryBudget& budget) : budget_(budget) {}
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    Value allocate(std::int64_t cells);  // the cells of one block, `cells` below the budget
    // The cells a pointer refers to; `label` names the pointer in messages.
    Value* cells(const Value& p, const std::string& label);
    // Only for a Ptr: a freed block's number is 0, and no pointer's is.
    [[gnu::always_inline]] bool isLive(std::int64_t index, std::uint32_t serial) const
    {
        const auto k = static_cast<std::uint64_t>(index);
        return k < blocks_.size() && blocks_[k].serial == serial;
    }
    bool isLive(const Value& p) const { return isLive(p.u.i, p.serial); }
    // The cells of a pointer isLive() accepts.
    [[gnu::always_inline]] Value* liveBlock(const Value& p) const
    {
        return blocks_[static_cast<std::size_t>(p.u.i)].cells;
    }
    // The cells of a live allocation, or nullptr where cells() would report a fault.
    [[gnu::always_inline]] Value* liveCells(const Value& p) const
    {
        if (p.tag != Tag::Ptr || !isLive(p)) [[unlikely]]
            return nullptr;
        return blocks_[static_cast<std::size_t>(p.u.i)].cells;
    }
    void release(const Value& p, const std::string& label, bool deferred);
    // Frees the memory of blocks released while a module could still refer to their cells; done
    // between two statements of the main algorithm, where no reference into a block is held.
    void bury();
    bool buryPending = false;
    std::int64_t buried() const { return buriedBytes_; }

private:
    struct Block {
        Value* cells = nullptr;
        std::uint32_t serial = 0;  // 0: free
        std::uint32_t count = 0;   // cells (the budget keeps any block far below 2^32 of them);
                                   // a free entry: the next free entry's index
    };
    static constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::int64_t kPooled = 8;             // blocks of up to 8 cells come from slabs
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    Value* take(std::int64_t cells);         // throws std::bad_alloc
    void drop(Value* cells, std::int64_t count);  // the values given up, the memory kept or freed

    MemoryBudget& budget_;
    std::vector<Block> blocks_;     // the budget keeps them far below 2^32 entries
    std::uint32_t freeEntry_ = kNoEntry;  // the last entry freed, the first to be given again
    std::vector<std::pair<Value*, std::int64_t>> graveyard_;
    Value* spare_[kPooled + 1] = {};  // freed small blocks per size, linked by their first cell
    std::vector<void*> slabs_;
    char* slabNext_ = nullptr;
    char* slabEnd_ = nullptr;
    std::uint32_t nextSerial_ = 1;
    std::int64_t buriedBytes_ = 0;
};

// splitmix64: small, fast, and the same on every machine for a given seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::int64_t below(std::int64_t n) { return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// Watches the computing time of a run from a thread of its own, so that the run is stopped at
// its next statement once the time is up, however long each statement takes: it lowers the
// statement count's next check to 0, which the count's only test then sees.
class TimeWatch {
public:
    TimeWatch(double seconds, std::atomic<std::uint64_t>& nextCheck);
    ~TimeWatch();
    TimeWatch(const TimeWatch&) = delete;
    TimeWatch& operator=(const TimeWatch&) = delete;

    bool up() const { return up_.load(); }
    // The processor time of the run and the time on the clock since it started.
    double cpu() const;
    double wall() const;
    bool over() const;

private:
    void watch();
    double seconds_;
    std::atomic<std::uint64_t>& nextCheck_;
    std::atomic<bool> up_{false};
    double cpuStarted_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

struct Context {
    Context(const CheckedProgram& program, const RunOptions& options, RunIO& io);

    const CheckedProgram& program;
    const RunOptions& options;
    RunIO& io;
    Value* fp = nullptr;         // cells of the running module
    int line = 0;                // line of the statement being executed
    std::uint64_t steps = 0;
    // The count at which the limits are looked at; lowered to 0 by the time watch.
    std::atomic<std::uint64_t> nextCheck{0};
    std::uint64_t nextTimeCheck = 4096;
    TraceObserver* tracer = nullptr;  // null while not tracing (no trace, or an untraced turn)
    int depth = 0;
    int maxDepth = 10'000;
    MemoryBudget budget;
    Heap heap;
    Random random;
    TimeWatch time;

    // Counts one statement; the limits are looked at every few thousand.
    void tick()
    {
        if (++steps >= nextCheck)
            checkLimits();
    }
    void checkLimits();

    // Long operations (copies of big arrays, long strings) count their size too, so the time
    // limit is looked at even when few statements run.
    void work(std::int64_t units)
    {
        workDone += units;
        if (workDone >= nextWorkCheck) {
            nextWorkCheck = workDone + (1 << 22);
            checkTime();
        }
    }
    void checkTime();
    std::int64_t workDone = 0;
    std::int64_t nextWorkCheck = 1 << 22;
};

} // namespace orvo
