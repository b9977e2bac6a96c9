/*
 * Runs the ALLOUER/LIBERER heap, the time watch and the limit checks that Context::tick and
 * Context::work call. Heap::allocate charges the budget, takes cells from a slab pool or newCells,
 * and hands out a pointer made of an entry index and a serial. Heap::release zeroes the serial,
 * which invalidates every copy of the pointer, and either drops the cells at once or parks them in
 * the graveyard. The graveyard is emptied by bury, which checkLimits calls only at depth 0. The
 * watch thread sets nextCheck to 0 so the next tick reaches checkLimits.
 */
#include "context.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <new>
#include <system_error>

namespace orvo {

void fault(std::string message)
{
    throw RuntimeFault{std::move(message)};
}

Heap::~Heap()
{
    // Live and buried blocks are dropped first, so their owned values are cleared while the slabs
    // that hold the small blocks still exist. The slabs are freed last.
    for (Block& b : blocks_)
        if (b.cells)
            drop(b.cells, b.count);
    for (auto& [cells, count] : graveyard_)
        drop(cells, count);
    for (void* slab : slabs_)
        std::free(slab);
}

namespace {

std::int64_t blockBytes(std::int64_t cells)
{
    std::int64_t bytes;
    // The cells' bytes plus 32 of overhead. A negative count or an overflow gives the int64
    // maximum instead of a wrapped, small charge.
    if (cells < 0 || __builtin_mul_overflow(cells, static_cast<std::int64_t>(sizeof(Value)), &bytes) ||
        __builtin_add_overflow(bytes, 32, &bytes))
        return std::numeric_limits<std::int64_t>::max();
    return bytes;
}

} // namespace

Value* Heap::take(std::int64_t cells)
{
    if (cells > kPooled)
        return newCells(cells);
    // An empty block still takes one cell, so a freed block always has a first cell to carry the
    // spare-list link.
    const std::int64_t size = std::max<std::int64_t>(cells, 1);
    Value* made = spare_[size];
    if (made) {
        // Pops the spare list for this size. The first cell's u.ref holds the next freed block.
        spare_[size] = made->u.ref;
    } else {
        const std::size_t bytes = static_cast<std::size_t>(size) * sizeof(Value);
        if (static_cast<std::size_t>(slabEnd_ - slabNext_) < bytes) {
            // Reserving before malloc lets push_back succeed without throwing, so a slab is never
            // lost unrecorded. Any tail left in the previous slab is abandoned.
            if (slabs_.size() == slabs_.capacity())
                slabs_.reserve(std::max<std::size_t>(16, 2 * slabs_.capacity()));
            void* slab = std::malloc(kSlabBytes);
            if (!slab)
                throw std::bad_alloc();
            slabs_.push_back(slab);
            slabNext_ = static_cast<char*>(slab);
            slabEnd_ = slabNext_ + kSlabBytes;
        }
        made = reinterpret_cast<Value*>(slabNext_);
        slabNext_ += bytes;
    }
    // Recycled cells still hold the Undef link, so every cell is rebuilt as a fresh Value.
    for (std::int64_t k = 0; k < size; ++k)
        new (made + k) Value();
    return made;
}

void Heap::drop(Value* cells, std::int64_t count)
{
    if (count > kPooled) {
        freeCells(cells, count);
        return;
    }
    const std::int64_t size = std::max<std::int64_t>(count, 1);
    // Owned values are released, then the first cell is reused as the link; the memory stays in
    // its slab.
    for (std::int64_t k = 0; k < size; ++k)
        if (cells[k].owns())
            cells[k].clear();
    cells->tag = Tag::Undef;
    cells->u.ref = spare_[size];
    spare_[size] = cells;
}

Value Heap::allocate(std::int64_t cells)
{
    // The charge comes first. If the system refuses, it is returned and the refusal is reported as
    // an exceeded budget. The 2^32 cap matches the 32-bit Block::count.
    budget_.take(blockBytes(cells));
    Value* made;
    try {
        if (cells > std::numeric_limits<std::uint32_t>::max())
            throw std::bad_alloc();
        // Reserving here keeps emplace_back below from throwing after take has succeeded, which
        // would lose the cells.
        if (freeEntry_ == kNoEntry && blocks_.size() == blocks_.capacity())
            blocks_.reserve(std::max<std::size_t>(16, 2 * blocks_.capacity()));
        made = take(cells);
    } catch (const std::bad_alloc&) {
        budget_.give(blockBytes(cells));
        MemoryBudget::exceeded(0);  // the system gave less than the budget: the same fault
    }
    std::size_t index;
    if (freeEntry_ != kNoEntry) {
        index = freeEntry_;
        // A free entry's count holds the next free index, so this pops the free-entry list.
        freeEntry_ = blocks_[index].count;
    } else {
        index = blocks_.size();
        blocks_.emplace_back();
    }
    Block& b = blocks_[index];
    b.cells = made;
    b.count = static_cast<std::uint32_t>(cells);
    // nextSerial_ wraps to 0 after 2^32-1 allocations, and 0 marks a free block, so the run stops
    // instead.
    if (nextSerial_ == 0)
        fault("trop d'allocations par ALLOUER");
    b.serial = nextSerial_++;
    Value p;
    p.tag = Tag::Ptr;
    p.u.i = static_cast<std::int64_t>(index);
    p.serial = b.serial;
    return p;
}

Value* Heap::cells(const Value& p, const std::string& label)
{
    if (p.tag == Tag::Nil)
        fault("pointeur " + label + " égal à NIL : il ne désigne aucune valeur");
    if (p.tag != Tag::Ptr)
        fault("valeur non définie : le pointeur " + label + " n'a pas encore reçu de valeur");
    if (!isLive(p))
        fault("pointeur " + label + " invalide : la valeur qu'il désignait a été libérée par LIBERER");
    return blocks_[static_cast<std::size_t>(p.u.i)].cells;
}

void Heap::release(const Value& p, const std::string& label, bool deferred)
{
    // Called for its checks: a second LIBERER of the same pointer faults here, because its serial
    // no longer matches.
    cells(p, label);
    Block& b = blocks_[static_cast<std::size_t>(p.u.i)];
    b.serial = 0;
    if (deferred) {
        // A VAR parameter of a running module may still refer to these cells.
        graveyard_.emplace_back(b.cells, b.count);
        b.cells = nullptr;
        buriedBytes_ += static_cast<std::int64_t>(b.count) * static_cast<std::int64_t>(sizeof(Value));
        buryPending = true;
    } else {
        drop(b.cells, b.count);
        b.cells = nullptr;
        budget_.give(blockBytes(b.count));
    }
    // The entry goes to the head of the free list, and count now holds the link.
    b.count = freeEntry_;
    freeEntry_ = static_cast<std::uint32_t>(p.u.i);
}

void Heap::bury()
{
    for (auto& [cells, count] : graveyard_) {
        drop(cells, count);
        // The budget gets a deferred block's bytes back only now, not at release.
        budget_.give(blockBytes(count));
    }
    graveyard_.clear();
    buryPending = false;
    buriedBytes_ = 0;
}

namespace {

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

TimeWatch::TimeWatch(double seconds, std::atomic<std::uint64_t>& nextCheck)
    : seconds_(seconds), nextCheck_(nextCheck), cpuStarted_(processSeconds()),
      started_(std::chrono::steady_clock::now())
{
    try {
        // If no thread starts, thread_ stays unjoinable and only checkTime's own call to over()
        // enforces the limit.
        thread_ = std::thread([this] { watch(); });
    } catch (const std::system_error&) {
        // No thread to spare: the time is still looked at with the other limits.
    }
}

TimeWatch::~TimeWatch()
{
    {
        // stop_ is set under the lock, so watch cannot miss it between its test and its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

double TimeWatch::cpu() const
{
    return processSeconds() - cpuStarted_;
}

double TimeWatch::wall() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

// Computing time is the processor time of the run; a run starved by a busy machine is still
// stopped once three times the limit has passed on the clock.
bool TimeWatch::over() const
{
    return cpu() > seconds_ || wall() > 3 * seconds_;
}

void TimeWatch::watch()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (over()) {
            up_.store(true);
            // A nextCheck of 0 makes the very next tick call checkLimits.
            nextCheck_.store(0);
            return;
        }
        // The processor time grows no faster than the clock: sleeping what is left of the limit
        // cannot pass it by more than a wake-up's delay.
        const double left = std::min(seconds_ - cpu(), 3 * seconds_ - wall());
        // Waits between 2 ms and 60 s. Example: a 10 s limit with cpu 4 and wall 5 gives min(6,
        // 25) = 6 s.
        wake_.wait_for(lock, std::chrono::duration<double>(std::clamp(left, 0.002, 60.0)));
    }
}

Context::Context(const CheckedProgram& program_, const RunOptions& options_, RunIO& io_)
    : program(program_), options(options_), io(io_), tracer(io_.trace), budget(options_.memoryLimit),
      heap(budget), random(options_.seed), time(options_.maxSeconds, nextCheck)
{
    // Example: maxStatements 1000 gives 1001, so the statement count is checked on the 1001st
    // tick.
    nextTimeCheck = std::min<std::uint64_t>(4096, static_cast<std::uint64_t>(options.maxStatements) + 1);
    nextCheck = nextTimeCheck;
    if (time.up())
        nextCheck = 0;  // stored after: the watch's 0 is never lost
    maxDepth = options.maxDepth;
}

void Context::checkTime()
{
    if (time.up() || time.over())
        fault("l'algorithme semble ne pas se terminer : plus de " +
              std::to_string(static_cast<int>(options.maxSeconds)) + " secondes de calcul");
}

void Context::checkLimits()
{
    if (time.up())
        checkTime();
    bool soon = false;
    if (heap.buryPending) {
        // Nested calls may still hold references into these cells, so freeing waits for depth 0.
        // Past 16 MiB of buried bytes, the check is made on every statement, so they are freed on
        // the first return to the main algorithm.
        if (depth == 0)
            heap.bury();  // between two statements of the main algorithm
        else
            soon = heap.buried() > (std::int64_t(16) << 20);  // free them once back in the main
    }
    if (steps >= nextTimeCheck) {
        if (steps > static_cast<std::uint64_t>(options.maxStatements))
            fault("l'algorithme semble ne pas se terminer : plus de " +
                  std::to_string(options.maxStatements) + " instructions exécutées");
        checkTime();
        // Example: at steps 4096 the next check comes at 20480, unless maxStatements+1 is smaller.
        nextTimeCheck = std::min<std::uint64_t>(steps + 16384, static_cast<std::uint64_t>(options.maxStatements) + 1);
    }
    nextCheck = soon ? steps + 1 : nextTimeCheck;
    if (time.up())
        nextCheck = 0;  // the watch may have lowered it just before
}

} // namespace orvo
