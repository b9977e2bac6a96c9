#pragma once
// The state of one run, passed to every node: frames, allocated blocks, random numbers, limits,
// outputs and the trace observer.
#include "checker.h"
#include "interpreter.h"
#include "values.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

[[noreturn]] void fault(std::string message);

// Blocks made by ALLOUER. A pointer holds the block's index and the allocation's number; a block
// freed by LIBERER keeps no number, so every pointer to it is seen as invalid.
class Heap {
public:
    explicit Heap(MemoryBudget& budget) : budget_(budget) {}
    ~Heap();

    Value allocate(std::int64_t cells);  // the cells of one block, `cells` below the budget
    // The cells a pointer refers to; `label` names the pointer in messages.
    Value* cells(const Value& p, const std::string& label);
    bool isLive(const Value& p) const
    {
        return p.u.i >= 0 && static_cast<std::size_t>(p.u.i) < blocks_.size() &&
               blocks_[static_cast<std::size_t>(p.u.i)].serial == p.serial;
    }
    void release(const Value& p, const std::string& label, bool deferred);
    // Frees the memory of blocks released while a module could still refer to their cells; done
    // between two statements of the main algorithm, where no reference into a block is held.
    void bury();
    bool buryPending = false;
    std::int64_t buried() const { return buriedBytes_; }

private:
    struct Block {
        Value* cells = nullptr;  // newCells
        std::int64_t count = 0;
        std::uint32_t serial = 0;  // 0: free
    };
    MemoryBudget& budget_;
    std::vector<Block> blocks_;
    std::vector<std::size_t> free_;
    std::vector<std::pair<Value*, std::int64_t>> graveyard_;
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

struct Context {
    Context(const CheckedProgram& program, const RunOptions& options, RunIO& io);

    const CheckedProgram& program;
    const RunOptions& options;
    RunIO& io;
    Value* fp = nullptr;         // cells of the running module
    int line = 0;                // line of the statement being executed
    std::uint64_t steps = 0;
    std::uint64_t nextCheck = 0;
    std::uint64_t nextTimeCheck = 4096;
    TraceObserver* tracer = nullptr;  // null while not tracing (no trace, or an untraced turn)
    int depth = 0;
    int maxDepth = 10'000;
    MemoryBudget budget;
    Heap heap;
    Random random;
    std::chrono::steady_clock::time_point started;
    double cpuStarted = 0;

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
