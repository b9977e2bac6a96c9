#pragma once
// Modules and calls: the code of a module with its pool of frames, the statement base and the
// running of a block, argument binding, FONCTION calls in expressions and APPEL.
#include "nodes_arithmetic.h"

namespace orvo {

// ---- modules -------------------------------------------------------------------------------

namespace nodes {

struct StmtNode;

// The body of an ENTIER FONCTION with ENTIER value parameters that is one
// `SI v OP k ALORS R := a SINON R := b FINSI`, both branches giving the result (Fib, Fact, Pgcd):
// a call that starts without a trace runs it here, without the nodes of the SI and of the
// assignments, and takes the result without going through its cell nor writing its frame but for
// the parameters. The nodes stay the body and run it whenever this cannot (no value in v, a limit
// to look at).
struct IntChoice {
    struct Branch {
        int line = 0;
        bool binary = false;  // R := left OP right, OP one of + - *; otherwise R := left
        Op op = Op::Add;
        IntOperand left, right;                // their nodes are owned by the assignment
        const std::string* label = nullptr;    // left OP right, quoted, for an overflow
        [[gnu::always_inline]] std::int64_t value(Context& c) const
        {
            const std::int64_t a = left.get(c);
            if (!binary)
                return a;
            const std::int64_t b = right.get(c);
            std::int64_t x;
            if (intOverflows(op, a, b, x)) [[unlikely]]
                overflow(*label);
            return x;
        }
    };
    int line = 0;           // the SI's
    std::int64_t slot = 0;  // v, an ENTIER variable of the frame
    // v OP k as a range: it holds when v - low, unsigned, is at most span; `inside` is the branch
    // then run (ALORS, or SINON for <> and for a test that never holds).
    std::int64_t low = 0;
    std::uint64_t span = 0;
    Branch inside, outside;
    [[gnu::always_inline]] const Branch& pick(std::int64_t v) const
    {
        return static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(low) <= span ? inside : outside;
    }
};

} // namespace nodes

struct ModuleCode {
    const ModuleInfo* info = nullptr;
    std::vector<std::unique_ptr<nodes::StmtNode>> body;
    // The first statement of the body, each linked to the next: the body of a call runs without
    // a loop over a vector, which would hold more of the C++ stack in every call.
    nodes::StmtNode* first = nullptr;
    std::unique_ptr<nodes::IntChoice> choice;  // that statement when it is such a choice
    // Calls are nested, so the frames of a module are taken and given back last in, first out:
    // a frame is made once for each depth of calls and then reused, never allocated per call.
    std::vector<Value*> frames;
    // The frames are cut from rows of a page or so, each row holding `perRow` frames: a deep
    // recursion pays no allocation header per frame. A frame larger than that is a row of its own.
    std::vector<Value*> rows;
    std::int64_t perRow = 0;  // 0 until the first row
    std::int64_t rowLeft = 0;
    Value* rowNext = nullptr;
    std::size_t active = 0;
    std::size_t made = 0;  // frames.size(), kept apart so that taking a frame reads one word
    std::int64_t cells = 1;
    std::int64_t resultSetSlot = -1;
    // Each variable's last cell + 1 and its declaration line, in the order of the frame: the line
    // of the variable that does not fit in the memory left.
    std::vector<std::pair<std::int64_t, int>> ends;
    int tooLargeLine = 0;  // a declaration whose size is beyond any memory
    bool plain = false;    // only ENTIER, REEL, BOOLEEN and CAR cells: nothing to release
    // In a plain frame, the cells [keepFrom, keepTo) of the value parameters: every call stores
    // them before anything reads them, so giving the frame back leaves them as they are.
    std::int64_t keepFrom = 0, keepTo = 0;
    // When at most three cells are left to reset (a scalar FONCTION's result, the cell that says
    // it was given, a local), their slots: resetting a cell twice, or a kept one, does no harm.
    std::int64_t resetA = -1, resetB = -1, resetC = -1;
    ~ModuleCode();

    [[gnu::always_inline]] Value* acquire(Context& c)
    {
        if (active < made) [[likely]]
            return frames[active++];
        return grow(c);
    }
    [[gnu::noinline]] Value* grow(Context& c)
    {
        const std::int64_t bytes = cells * static_cast<std::int64_t>(sizeof(Value));
        if (tooLargeLine)
            MemoryBudget::exceeded(tooLargeLine);
        if (bytes > c.budget.limit() - c.budget.used()) {
            for (const auto& [end, line] : ends)
                if (end * static_cast<std::int64_t>(sizeof(Value)) > c.budget.limit() - c.budget.used())
                    MemoryBudget::exceeded(line);
        }
        c.budget.take(bytes);
        Value* f;
        try {
            // Room made ahead, so the pushes below cannot fail; doubling keeps a deep recursion linear.
            if (frames.size() == frames.capacity())
                frames.reserve(std::max<std::size_t>(16, frames.size() * 2));
            f = cut();
        } catch (const std::bad_alloc&) {
            c.budget.give(bytes);
            MemoryBudget::exceeded(0);  // the system gave less than the budget: the same fault
        }
        frames.push_back(f);
        made = frames.size();
        return frames[active++];
    }
    // The next frame's cells, from the current row or a new one. The budget counts the frames
    // made, not the rows: the cells of a row not yet cut are not the algorithm's.
    Value* cut()
    {
        if (rowLeft == 0) {
            constexpr std::int64_t rowBytes = 4096;
            if (perRow == 0)
                perRow = std::max<std::int64_t>(1, rowBytes / (cells * static_cast<std::int64_t>(sizeof(Value))));
            if (rows.size() == rows.capacity())
                rows.reserve(std::max<std::size_t>(8, rows.size() * 2));
            rowNext = newCells(perRow * cells);
            rows.push_back(rowNext);
            rowLeft = perRow;
        }
        Value* f = rowNext;
        rowNext += cells;
        --rowLeft;
        return f;
    }
    [[gnu::always_inline]] void giveBack(Value* f)
    {
        if (resetA >= 0) {
            f[resetA].tag = Tag::Undef;
            f[resetB].tag = Tag::Undef;
            f[resetC].tag = Tag::Undef;
        } else if (plain) {
            for (std::int64_t k = 0; k < keepFrom; ++k)
                f[k].tag = Tag::Undef;
            for (std::int64_t k = keepTo; k < cells; ++k)
                f[k].tag = Tag::Undef;
        } else {
            clearCells(f, cells);
        }
        --active;
    }
    // Gives back a frame in which nothing but the kept parameter cells was written.
    [[gnu::always_inline]] void giveBackUntouched() { --active; }
};

// The frames of calls that a fault interrupted were never given back: they are freed here with
// the others, once the run is over.
inline ModuleCode::~ModuleCode()
{
    for (Value* row : rows)
        freeCells(row, perRow * cells);
}

namespace nodes {

// ---- statements ----------------------------------------------------------------------------

struct StmtNode {
    int line = 0;
    // Counts no statement of its own while it runs: no block, no call (its tick can be added
    // before it runs without changing where a limit is found).
    bool leaf = false;
    // The most statements it counts while it runs (0 for a leaf, -1 when there is no bound).
    std::int64_t bound = -1;
    StmtNode* next = nullptr;  // in the body of a module, the statement after this one
    virtual ~StmtNode() = default;
    virtual void exec(Context& c) = 0;
};

using StmtList = std::vector<std::unique_ptr<StmtNode>>;

[[gnu::always_inline]] inline void runBlock(const StmtList& list, Context& c)
{
    for (const auto& s : list) {
        c.line = s->line;
        c.tick();
        s->exec(c);
    }
}

inline bool allLeaves(const StmtList& list)
{
    for (const auto& s : list)
        if (!s->leaf)
            return false;
    return true;
}

// Runs the statements of a block whose counts were added at once.
[[gnu::always_inline]] inline void runCounted(const StmtList& list, Context& c)
{
    for (const auto& s : list) {
        c.line = s->line;
        s->exec(c);
    }
}

// A block of leaves: when no limit can be looked at before its end, its statements are counted
// at once.
[[gnu::always_inline]] inline void runLeaves(const StmtList& list, Context& c)
{
    const std::uint64_t n = list.size();
    if (c.steps + n < c.nextCheck) [[likely]] {
        c.steps += n;
        runCounted(list, c);
    } else {
        runBlock(list, c);
    }
}

struct Argument {
    NodePtr node;
    const VariableInfo* param = nullptr;
    // An ENTIER value is bound by the kind of its operand, found when compiling: Int through its
    // node, the Int... kinds read in place with no test of the operand's kind.
    enum Kind : std::uint8_t {
        Ref, Int, Real, Bool, Char, Cell, Composite, IntConstant, IntLocal, IntLocalPlus, IntElement, IntPair
    } kind = Cell;
    std::int64_t slot = 0;
    IntOperand value;  // an ENTIER value: read in place when it can be
    static Kind ofInt(IntOperand::Kind k)
    {
        switch (k) {
        case IntOperand::Constant: return IntConstant;
        case IntOperand::Local: return IntLocal;
        case IntOperand::LocalPlus: return IntLocalPlus;
        case IntOperand::Element: return IntElement;
        case IntOperand::Pair: return IntPair;
        default: return Int;
        }
    }
};

// Stores a value of the target's type (the source node converts).
inline void storeValue(Context& c, Node& value, const Type* t, Value* dest)
{
    switch (t->kind) {
    case TypeKind::Integer: dest->setInt(value.i(c)); return;
    case TypeKind::Real: dest->setReal(value.r(c)); return;
    case TypeKind::Boolean: dest->setBool(value.b(c)); return;
    case TypeKind::Char: dest->setChar(value.ch(c)); return;
    default: value.into(c, dest); return;
    }
}

[[noreturn, gnu::cold, gnu::noinline]] inline void tooDeep(Context& c, const ModuleCode& m)
{
    fault("plus de " + std::to_string(c.maxDepth) + " appels imbriqués en appelant " + quoted(m.info->name) +
          " : la récursion semble ne pas s'arrêter");
}

[[noreturn, gnu::cold, gnu::noinline]] inline void noResult(Context& c, const ModuleCode& m)
{
    c.line = m.info->finLine;
    fault("la FONCTION " + quoted(m.info->name) + " se termine sans résultat : affectez une valeur à " +
          quoted(m.info->name));
}

// Gives a frame back to its module however the call ends (a fault unwinds through here).
struct FrameGuard {
    ModuleCode& module;
    Value* frame;
    ~FrameGuard() { module.giveBack(frame); }
};

// The frame being bound: the last taken of its module, since the calls made by the arguments
// give theirs back. It is found again after each argument's value rather than kept: a call in an
// argument then keeps less of the C++ stack waiting.
[[gnu::always_inline]] inline Value* boundFrame(const ModuleCode& m)
{
    return m.frames[m.active - 1];
}

// Binds the argument k in the new frame, by the kind found when compiling; frame() finds the
// frame. The arguments are passed as the call holds them, so that they are read again after the
// argument's value.
template <IntOperand::Kind K, typename Frame>
[[gnu::always_inline]] inline void bindInt(Context& c, Frame frame, std::vector<Argument>& args, std::size_t k)
{
    const std::int64_t x = args[k].value.getAs<K>(c);
    Value* slot = frame() + args[k].slot;
    slot->tag = Tag::Int;
    slot->u.i = x;
}

template <typename Frame>
[[gnu::always_inline]] inline void bindArgument(Context& c, Frame frame, std::vector<Argument>& args, std::size_t k)
{
    Argument& a = args[k];
    // The most common kinds first, as IntOperand::get tests them.
    if (a.kind == Argument::IntLocal)
        return bindInt<IntOperand::Local>(c, frame, args, k);
    if (a.kind == Argument::IntLocalPlus)
        return bindInt<IntOperand::LocalPlus>(c, frame, args, k);
    switch (a.kind) {
    case Argument::IntLocal: bindInt<IntOperand::Local>(c, frame, args, k); return;
    case Argument::IntLocalPlus: bindInt<IntOperand::LocalPlus>(c, frame, args, k); return;
    case Argument::IntConstant: bindInt<IntOperand::Constant>(c, frame, args, k); return;
    case Argument::IntElement: bindInt<IntOperand::Element>(c, frame, args, k); return;
    case Argument::IntPair: bindInt<IntOperand::Pair>(c, frame, args, k); return;
    case Argument::Int: bindInt<IntOperand::ByNode>(c, frame, args, k); return;
    case Argument::Real: {
        const double x = a.node->r(c);
        putSimple<Tag::Real>(frame() + args[k].slot, x);
        return;
    }
    case Argument::Bool: {
        const bool x = a.node->b(c);
        putSimple<Tag::Bool>(frame() + args[k].slot, x);
        return;
    }
    case Argument::Char: {
        const char32_t x = a.node->ch(c);
        putSimple<Tag::Char>(frame() + args[k].slot, x);
        return;
    }
    case Argument::Ref: a.node->bind(c, frame() + a.slot); return;
    case Argument::Composite: a.node->into(c, frame() + a.slot); return;  // seen by nobody yet
    default: storeValue(c, *a.node, a.param->type, frame() + a.slot); return;
    }
}

// Calls a module: takes a frame and binds the arguments in it, left to right; N is their number
// when it is 0, 1 or 2 (the binding then needs no loop), -1 otherwise, and Keep keeps the frame
// across the arguments' values rather than finding it again. Inlined in every call node: one
// C++ call less per call of the algorithm. A fault while binding leaves the frame taken: the run
// is over, and the module frees every frame it made (no handler to run on each call).
template <int N, bool Keep = false>
[[gnu::always_inline]] inline Value* enter(Context& c, ModuleCode* const& module, std::vector<Argument>& args)
{
    if (c.depth >= c.maxDepth) [[unlikely]]
        tooDeep(c, *module);
    Value* const f = module->acquire(c);
    auto frame = [&] {
        if constexpr (Keep)
            return f;
        else
            return boundFrame(*module);
    };
    if constexpr (N == 0)
        return f;
    if constexpr (N >= 1)
        bindArgument(c, frame, args, 0);
    if constexpr (N >= 2)
        bindArgument(c, frame, args, 1);
    if constexpr (N < 0)
        for (std::size_t k = 0; k < args.size(); ++k)
            bindArgument(c, frame, args, k);
    return frame();
}

// The call record shows the values of the parameters; a VAR parameter bound to an element of an
// unboxed array is shown through a cell that holds the element's value for the time of the record.
[[gnu::noinline]] inline void traceCall(Context& c, const ModuleCode& m, Value* f, int callLine)
{
    std::vector<std::pair<Value*, Value>> shown;  // the bound cell, the value shown for it
    shown.reserve(m.info->params.size());
    for (const VariableInfo* p : m.info->params) {
        Value* cell = f + p->slot;
        if (p->byRef && cell->tag == Tag::ElemRef)
            shown.emplace_back(cell, cell->u.a->cell(cell->serial, p->type->kind));
    }
    std::vector<Value> saved;
    saved.reserve(shown.size());
    for (auto& [cell, value] : shown) {
        saved.push_back(*cell);
        cell->tag = Tag::Ref;
        cell->u.ref = &value;
    }
    auto restore = [&] {
        for (std::size_t k = 0; k < shown.size(); ++k)
            *shown[k].first = saved[k];
    };
    try {
        c.tracer->call(callLine, *m.info, f);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// A statement of a module's body, counted as a block counts it.
[[gnu::always_inline]] inline void runStatement(Context& c, StmtNode* s)
{
    c.line = s->line;
    if (++c.steps >= c.nextCheck) [[unlikely]]  // c.tick(), always inlined
        c.checkLimits();
    s->exec(c);
}

// The statements of a body after its first, from s on.
[[gnu::noinline]] inline void runRest(Context& c, StmtNode* s)
{
    for (; s; s = s->next)
        runStatement(c, s);
}

// The statement at `at` of a module's body run, `at` being read again after each call rather
// than kept across it.
template <typename At>
[[gnu::always_inline]] inline bool runAt(Context& c, At at)
{
    StmtNode* s = at();
    if (!s)
        return false;
    c.line = s->line;
    if (++c.steps >= c.nextCheck) [[unlikely]] {  // c.tick(), always inlined
        c.checkLimits();
        s = at();
    }
    s->exec(c);
    return true;
}

// The body of a module run in c.fp. The first two statements run here and the others apart, so
// that their loop takes no room in the C++ frame of the call while the first ones run: a body is
// most often short, and a recursion most often in its first statement (a SI).
[[gnu::always_inline]] inline void runModule(Context& c, ModuleCode* const& module)
{
    if (runAt(c, [&] { return module->first; }) && runAt(c, [&] { return module->first->next; }))
        if (StmtNode* rest = module->first->next->next)
            runRest(c, rest);
}

// A FONCTION's result checked once its body has run in c.fp.
[[gnu::always_inline]] inline void checkResult(Context& c, const ModuleCode& m)
{
    if (m.resultSetSlot >= 0 && c.fp[m.resultSetSlot].tag == Tag::Undef) [[unlikely]]
        noResult(c, m);
}

// A call made while tracing, with its records. Without a trace at its start a call makes none:
// the loops that stop tracing their turns only ever put back the observer they found.
[[gnu::noinline]] inline void runTraced(Context& c, ModuleCode* const& module, Value* f, int callLine)
{
    const ModuleCode& m = *module;
    traceCall(c, m, f, callLine);
    c.fp = f;
    ++c.depth;
    runModule(c, module);
    checkResult(c, m);
    c.tracer->moduleEnd(m.info->finLine, *m.info, c.fp);
    --c.depth;
}

// A call of a module, in an expression or as an APPEL: the frame is bound, the body runs in it,
// and the caller's frame and line come back afterwards (a fault of the operation that holds the
// call, written on an earlier line than the call, is reported at its own line). The same for any
// module, whatever its body and its parameters. Across the body the C++ frame keeps only the
// context, the call, and the caller's frame and line: the module and the callee's frame are read
// again afterwards, so that a deep recursion takes little of the C++ stack per call.
template <int N>
struct Call {
    ModuleCode* module = nullptr;
    std::vector<Argument> args;
    std::int64_t resultSlot = 0;  // a FONCTION's
    int line = 0;

    // Runs the call up to the end of its body; c.fp is then the callee's frame, still taken.
    [[gnu::always_inline]] void run(Context& c, Value*& callerFrame, int& callerLine)
    {
        start(c, enter<N>(c, module, args), callerFrame, callerLine);
    }
    // The same once the frame f is bound.
    [[gnu::always_inline]] void start(Context& c, Value* f, Value*& callerFrame, int& callerLine)
    {
        callerLine = c.line;
        callerFrame = c.fp;
        if (c.tracer) [[unlikely]] {
            runTraced(c, module, f, line);
        } else {
            c.fp = f;
            ++c.depth;
            runModule(c, module);
            checkResult(c, *module);  // the module read again: nothing of it kept across the body
            --c.depth;
        }
    }
    // Puts the caller's frame and line back; the callee's frame, returned, is still taken.
    [[gnu::always_inline]] static Value* back(Context& c, Value* callerFrame, int callerLine)
    {
        Value* const f = c.fp;
        c.fp = callerFrame;
        c.line = callerLine;
        return f;
    }
};

// Calls whose arguments are of any number and kind share one node; N only spares the loop.
template <int N>
struct CallNode final : Node {
    Call<N> call;
    // Runs the call and hands the result cell to `take`, then gives the frame back.
    template <typename F>
    [[gnu::always_inline]] auto with(Context& c, F take)
    {
        Value* callerFrame;
        int callerLine;
        call.run(c, callerFrame, callerLine);
        Value* const f = Call<N>::back(c, callerFrame, callerLine);
        if constexpr (std::is_void_v<decltype(take(f))>) {
            take(f + call.resultSlot);
            call.module->giveBack(f);
        } else {
            auto x = take(f + call.resultSlot);
            call.module->giveBack(f);
            return x;
        }
    }
    // Both ways are apart from i(), which only jumps to one: neither keeps the C++ frame the
    // other needs.
    std::int64_t i(Context& c) override
    {
        if (call.module->choice)
            return choose(c);
        return integer(c);
    }
    [[gnu::noinline]] std::int64_t integer(Context& c)
    {
        return with(c, [](const Value* p) { return p->u.i; });
    }
    // A call of a module whose body is an IntChoice. The SI and its branch are counted at once
    // when no limit is to be looked at before the end of both; the branch's value is the result.
    [[gnu::noinline]] std::int64_t choose(Context& c)
    {
        Value* const f = enter<N, true>(c, call.module, call.args);
        const IntChoice& q = *call.module->choice;
        const Value& v = f[q.slot];
        Value* callerFrame;
        int callerLine;
        if (c.tracer || v.tag != Tag::Int || c.steps + 2 >= c.nextCheck) [[unlikely]] {
            call.start(c, f, callerFrame, callerLine);
            Value* const g = Call<N>::back(c, callerFrame, callerLine);
            const std::int64_t x = g[call.resultSlot].u.i;
            call.module->giveBack(g);
            return x;
        }
        callerLine = c.line;
        callerFrame = c.fp;
        c.fp = f;
        ++c.depth;
        c.steps += 2;
        const IntChoice::Branch& b = q.pick(v.u.i);
        c.line = b.line;
        const std::int64_t x = b.value(c);
        --c.depth;
        c.fp = callerFrame;
        c.line = callerLine;
        call.module->giveBackUntouched();
        return x;
    }
    double r(Context& c) override
    {
        return with(c, [](const Value* p) { return p->tag == Tag::Int ? static_cast<double>(p->u.i) : p->u.r; });
    }
    bool b(Context& c) override
    {
        return with(c, [](const Value* p) { return p->u.b; });
    }
    char32_t ch(Context& c) override
    {
        return with(c, [](const Value* p) { return p->u.c; });
    }
    Value v(Context& c) override
    {
        return with(c, [](const Value* p) { return *p; });
    }
    void into(Context& c, Value* dest) override
    {
        with(c, [&](const Value* p) { copyCells(dest, p, type->cells); });
    }
};

template <int N>
struct CallStmt final : StmtNode {
    Call<N> call;
    void exec(Context& c) override
    {
        Value* callerFrame;
        int callerLine;
        call.run(c, callerFrame, callerLine);
        call.module->giveBack(Call<N>::back(c, callerFrame, callerLine));
        if (c.depth == 0 && c.heap.buryPending)
            c.heap.bury();  // the APPEL is over: nothing refers to the cells it released
    }
};

} // namespace nodes

} // namespace orvo
