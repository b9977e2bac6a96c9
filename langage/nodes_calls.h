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
// assignments, and takes the result without going through its cell. The nodes stay the body
// and run it whenever this cannot (no value in v, a limit to look at).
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
    nodes::StmtNode* only = nullptr;  // the statement of a body of one statement
    std::unique_ptr<nodes::IntChoice> choice;  // that statement when it is such a choice
    // Calls are nested, so the frames of a module are taken and given back last in, first out:
    // a frame is made once for each depth of calls and then reused, never allocated per call.
    std::vector<Value*> frames;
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
    // When at most two cells are left to reset (a scalar FONCTION's result and the cell that
    // says it was given), their slots: resetting a cell twice, or a kept one, does no harm.
    std::int64_t resetA = -1, resetB = -1;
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
            // Room made ahead, so the push below cannot fail; doubling keeps a deep recursion linear.
            if (frames.size() == frames.capacity())
                frames.reserve(std::max<std::size_t>(16, frames.size() * 2));
            f = newCells(cells);
        } catch (const std::bad_alloc&) {
            c.budget.give(bytes);
            MemoryBudget::exceeded(0);  // the system gave less than the budget: the same fault
        }
        frames.push_back(f);
        made = frames.size();
        return frames[active++];
    }
    [[gnu::always_inline]] void giveBack(Value* f)
    {
        if (resetA >= 0) {
            f[resetA].tag = Tag::Undef;
            f[resetB].tag = Tag::Undef;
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

inline ModuleCode::~ModuleCode()
{
    for (Value* f : frames)
        freeCells(f, cells);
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

// A block of leaves: when no limit can be looked at before its end, its statements are counted
// at once.
[[gnu::always_inline]] inline void runLeaves(const StmtList& list, Context& c)
{
    const std::uint64_t n = list.size();
    if (c.steps + n < c.nextCheck) [[likely]] {
        c.steps += n;
        for (const auto& s : list) {
            c.line = s->line;
            s->exec(c);
        }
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

template <IntOperand::Kind K>
[[gnu::always_inline]] inline void bindInt(Context& c, const Argument& a, Value* slot)
{
    const std::int64_t x = a.value.getAs<K>(c);
    slot->tag = Tag::Int;
    slot->u.i = x;
}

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

// Calls a module: binds the arguments in a new frame. Inlined in every call node: one C++ call
// less per call of the algorithm.
[[gnu::always_inline]] inline Value* enter(Context& c, ModuleCode& m, std::vector<Argument>& args)
{
    if (c.depth >= c.maxDepth) [[unlikely]]
        tooDeep(c, m);
    Value* f = m.acquire(c);
    try {
        for (Argument& a : args) {
            Value* slot = f + a.slot;
            switch (a.kind) {
            case Argument::IntLocal: bindInt<IntOperand::Local>(c, a, slot); break;
            case Argument::IntLocalPlus: bindInt<IntOperand::LocalPlus>(c, a, slot); break;
            case Argument::IntConstant: bindInt<IntOperand::Constant>(c, a, slot); break;
            case Argument::IntElement: bindInt<IntOperand::Element>(c, a, slot); break;
            case Argument::IntPair: bindInt<IntOperand::Pair>(c, a, slot); break;
            case Argument::Int: bindInt<IntOperand::ByNode>(c, a, slot); break;
            case Argument::Real: { const double x = a.node->r(c); slot->tag = Tag::Real; slot->u.r = x; break; }
            case Argument::Bool: { const bool x = a.node->b(c); slot->u.i = 0; slot->tag = Tag::Bool; slot->u.b = x; break; }
            case Argument::Char: { const char32_t x = a.node->ch(c); slot->u.i = 0; slot->tag = Tag::Char; slot->u.c = x; break; }
            case Argument::Ref: a.node->bind(c, slot); break;
            case Argument::Composite: a.node->into(c, slot); break;  // the new frame is seen by nobody yet
            default: storeValue(c, *a.node, a.param->type, slot); break;
            }
        }
    } catch (...) {
        m.giveBack(f);
        throw;
    }
    return f;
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

// Runs the body of a module in its bound frame and checks the result. The line of the caller is
// put back afterwards: a fault of the operation that holds the call, written on an earlier line
// than the call, is reported at its own line.
[[gnu::always_inline]] inline void perform(Context& c, ModuleCode& m, Value* f, int callLine)
{
    if (c.tracer) [[unlikely]]
        traceCall(c, m, f, callLine);
    const int callerLine = c.line;
    Value* saved = c.fp;
    c.fp = f;
    ++c.depth;
    if (m.only) {
        c.line = m.only->line;
        c.tick();
        m.only->exec(c);
    } else {
        runBlock(m.body, c);
    }
    if (m.resultSetSlot >= 0 && f[m.resultSetSlot].tag == Tag::Undef) [[unlikely]]
        noResult(c, m);
    if (c.tracer) [[unlikely]]
        c.tracer->moduleEnd(m.info->finLine, *m.info, f);
    --c.depth;
    c.fp = saved;
    c.line = callerLine;
}

struct CallNode final : Node {
    ModuleCode* module = nullptr;
    std::vector<Argument> args;
    int line = 0;
    // Runs the call and hands the result cells to `use`, then frees the frame. A handler rather
    // than a guard: nothing of it runs on the path without a fault.
    template <typename F>
    [[gnu::always_inline]] auto with(Context& c, F use)
    {
        ModuleCode& m = *module;
        Value* f = enter(c, m, args);
        auto run = [&] {
            try {
                perform(c, m, f, line);
                return use(f + m.info->result->slot);
            } catch (...) {
                m.giveBack(f);
                throw;
            }
        };
        if constexpr (std::is_void_v<decltype(run())>) {
            run();
            m.giveBack(f);
        } else {
            auto x = run();
            m.giveBack(f);
            return x;
        }
    }
    std::int64_t i(Context& c) override
    {
        return with(c, [&](const Value* p) { return p->u.i; });
    }
    double r(Context& c) override
    {
        return with(c, [&](const Value* p) { return p->tag == Tag::Int ? static_cast<double>(p->u.i) : p->u.r; });
    }
    bool b(Context& c) override
    {
        return with(c, [&](const Value* p) { return p->u.b; });
    }
    char32_t ch(Context& c) override
    {
        return with(c, [&](const Value* p) { return p->u.c; });
    }
    Value v(Context& c) override
    {
        return with(c, [&](const Value* p) { return *p; });
    }
    void into(Context& c, Value* dest) override
    {
        with(c, [&](const Value* p) { copyCells(dest, p, type->cells); });
    }
};

struct IntArg {
    NodePtr node;
    IntOperand value;        // read in place when it can be (n - 1 on a variable of the caller)
    std::int64_t slot = 0;   // in the callee's frame
};

// A FONCTION whose parameters are all ENTIER values and whose result is an ENTIER: the frame is
// filled without looking at parameter kinds (recursive arithmetic functions spend their time here).
// K are the kinds of the arguments when there are one or two, none otherwise.
template <IntOperand::Kind... K>
struct IntFunctionCall final : Node {
    ModuleCode* module = nullptr;
    std::vector<IntArg> args;
    std::int64_t resultSlot = 0;
    int line = 0;
    std::int64_t i(Context& c) override
    {
        ModuleCode& m = *module;
        if (c.depth >= c.maxDepth) [[unlikely]]
            tooDeep(c, m);
        const int callerLine = c.line;
        Value* f = m.acquire(c);
        // A handler rather than a guard: nothing of it runs on the path without a fault.
        try {
            if constexpr (sizeof...(K) > 0) {
                std::size_t k = 0;
                (bind<K>(c, f, args[k++]), ...);  // left to right
            } else {
                for (IntArg& a : args) {
                    const std::int64_t x = a.value.get(c);
                    Value& slot = f[a.slot];
                    slot.tag = Tag::Int;
                    slot.u.i = x;
                }
            }
            if (c.tracer) [[unlikely]] {
                perform(c, m, f, line);
            } else {
                // Without a trace at its start, a call makes none: the loops that stop tracing
                // their turns only ever put back the observer they found.
                Value* const saved = c.fp;
                c.fp = f;
                ++c.depth;
                if (const IntChoice* q = m.choice.get()) {
                    // The SI and its branch are counted at once when no limit is to be looked
                    // at before the end of both; the branch's value is the result.
                    const Value& v = f[q->slot];
                    c.line = q->line;
                    if (v.tag == Tag::Int && c.steps + 2 < c.nextCheck) [[likely]] {
                        c.steps += 2;
                        const IntChoice::Branch& b = q->pick(v.u.i);
                        c.line = b.line;
                        const std::int64_t x = b.value(c);
                        --c.depth;
                        c.fp = saved;
                        c.line = callerLine;
                        m.giveBackUntouched();
                        return x;
                    }
                    c.tick();
                    m.only->exec(c);
                } else if (StmtNode* only = m.only) {
                    c.line = only->line;
                    c.tick();
                    only->exec(c);
                } else {
                    runBlock(m.body, c);
                }
                if (f[m.resultSetSlot].tag == Tag::Undef) [[unlikely]]
                    noResult(c, m);
                --c.depth;
                c.fp = saved;
                c.line = callerLine;
            }
        } catch (...) {
            m.giveBack(f);
            throw;
        }
        const std::int64_t result = f[resultSlot].u.i;
        m.giveBack(f);
        return result;
    }
    template <IntOperand::Kind A>
    [[gnu::always_inline]] static void bind(Context& c, Value* f, const IntArg& a)
    {
        const std::int64_t x = a.value.getAs<A>(c);
        Value& slot = f[a.slot];
        slot.tag = Tag::Int;
        slot.u.i = x;
    }
};

struct CallStmt final : StmtNode {
    ModuleCode* module = nullptr;
    std::vector<Argument> args;
    void exec(Context& c) override
    {
        ModuleCode& m = *module;
        Value* f = enter(c, m, args);
        try {
            perform(c, m, f, line);
        } catch (...) {
            m.giveBack(f);
            throw;
        }
        m.giveBack(f);
        if (c.depth == 0 && c.heap.buryPending)
            c.heap.bury();  // the APPEL is over: nothing refers to the cells it released
    }
};

} // namespace nodes

} // namespace orvo
