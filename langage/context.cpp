#include "context.h"

#include <ctime>

namespace orvo {

void fault(std::string message)
{
    throw RuntimeFault{std::move(message)};
}

Heap::~Heap() = default;

Value Heap::allocate(std::int64_t cells)
{
    budget_.take(cells * static_cast<std::int64_t>(sizeof(Value)) + 32);
    std::size_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = blocks_.size();
        blocks_.emplace_back();
    }
    Block& b = blocks_[index];
    b.cells.reset(new Value[static_cast<std::size_t>(cells)]);
    b.count = cells;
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
    return blocks_[static_cast<std::size_t>(p.u.i)].cells.get();
}

void Heap::release(const Value& p, const std::string& label, bool deferred)
{
    cells(p, label);
    Block& b = blocks_[static_cast<std::size_t>(p.u.i)];
    b.serial = 0;
    if (deferred) {
        // A VAR parameter of a running module may still refer to these cells.
        graveyard_.emplace_back(std::move(b.cells), b.count);
        buriedBytes_ += b.count * static_cast<std::int64_t>(sizeof(Value));
        buryPending = true;
    } else {
        b.cells.reset();
        budget_.give(b.count * static_cast<std::int64_t>(sizeof(Value)) + 32);
    }
    free_.push_back(static_cast<std::size_t>(p.u.i));
}

void Heap::bury()
{
    for (auto& [cells, count] : graveyard_) {
        cells.reset();
        budget_.give(count * static_cast<std::int64_t>(sizeof(Value)) + 32);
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

Context::Context(const CheckedProgram& program_, const RunOptions& options_, RunIO& io_)
    : program(program_), options(options_), io(io_), tracer(io_.trace), budget(options_.memoryLimit),
      heap(budget), random(options_.seed), started(std::chrono::steady_clock::now())
{
    nextCheck = 4096;
    maxDepth = options.maxDepth;
    cpuStarted = processSeconds();
}


void Context::checkTime()
{
    // Computing time is the processor time of the run; a run starved by a busy machine is
    // still stopped once three times the limit has passed on the clock.
    const double cpu = processSeconds() - cpuStarted;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (cpu > options.maxSeconds || wall > 3 * options.maxSeconds)
        fault("l'algorithme semble ne pas se terminer : plus de " +
              std::to_string(static_cast<int>(options.maxSeconds)) + " secondes de calcul");
}

void Context::checkLimits()
{
    bool soon = false;
    if (heap.buryPending) {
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
        nextTimeCheck = std::min<std::uint64_t>(steps + 16384, static_cast<std::uint64_t>(options.maxStatements) + 1);
    }
    nextCheck = soon ? steps + 1 : nextTimeCheck;
}

} // namespace orvo
