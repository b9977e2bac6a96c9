#pragma once
// Statements: assignments (with their fast forms on ENTIER variables), SI, TANTQUE, POUR, LIRE,
// ECRIRE, and the statements on containers and pointers.
#include "nodes_calls.h"

namespace orvo {

namespace nodes {

// ---- assignments ---------------------------------------------------------------------------

struct AssignBase : StmtNode {
    NodePtr target;  // a place
    NodePtr value;   // already converted to the target's type
    std::int64_t resultFlag = -1;  // assigning a FONCTION's result: the cell that says it was given
    void done(Context& c, Value* d, std::string& path)
    {
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer)
            c.tracer->assign(line, path, d, target->type);
    }
};

// v := e on an ENTIER variable of the module, e read as the kind K the compiler found.
struct AssignLocalIntBase : AssignBase {
    std::int64_t slot = 0;
    IntOperand source;
};
template <IntOperand::Kind K>
struct AssignLocalInt final : AssignLocalIntBase {
    void exec(Context& c) override
    {
        const std::int64_t x = source.getAs<K>(c);
        Value* d = c.fp + slot;
        d->tag = Tag::Int;  // an ENTIER cell never holds a value to release
        d->u.i = x;
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer) [[unlikely]]
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// s := s + e and s := s - e on an ENTIER variable of the running module. s is read before e, as
// the left operand always is: a call in e may change s through a VAR parameter.
template <bool Subtract, IntOperand::Kind K>
struct AccumulateLocalInt final : AssignBase {
    std::int64_t slot = 0;
    IntOperand source;      // e, of kind K
    std::string sumLabel;   // s + e as written, quoted
    void exec(Context& c) override
    {
        Value* d = c.fp + slot;
        if (d->tag != Tag::Int) [[unlikely]]
            undefined(target->label);
        const std::int64_t s = d->u.i;
        const std::int64_t e = source.getAs<K>(c);
        std::int64_t x;
        if (Subtract ? __builtin_sub_overflow(s, e, &x) : __builtin_add_overflow(s, e, &x)) [[unlikely]]
            overflow(sumLabel);
        d->tag = Tag::Int;
        d->u.i = x;
        if (c.tracer)
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// s := s + e OP d and s := s - e OP d with OP one of DIV MOD and d a literal above 0 (sums of
// residues, digit sums), on an ENTIER variable of the running module: one node. The sign and the
// kind of e are known when compiling, so a turn of such a loop tests no more than the missing
// values and the overflows.
template <Op O, bool Subtract, IntOperand::Kind K>
struct AccumulateByConst final : AssignBase {
    std::int64_t slot = 0;
    NodePtr operandNode;  // e
    IntOperand operand;
    ConstDivisor divisor;
    void exec(Context& c) override
    {
        if constexpr (K == IntOperand::Local) {
            // Reading a variable changes nothing, so anything unusual (no value, an overflow) runs
            // the whole statement again by the general path, which reports it; the common path
            // then calls nothing and keeps no registers.
            const Value& v = c.fp[operand.slot];
            Value* d = c.fp + slot;
            if (v.tag != Tag::Int || d->tag != Tag::Int) [[unlikely]]
                return general(c);
            const std::int64_t e = O == Op::Mod ? divisor.mod(v.u.i) : divisor.div(v.u.i);
            std::int64_t x;
            if (Subtract ? __builtin_sub_overflow(d->u.i, e, &x) : __builtin_add_overflow(d->u.i, e, &x)) [[unlikely]]
                return general(c);
            d->u.i = x;
            if (c.tracer) [[unlikely]]
                c.tracer->assign(line, target->text, d, target->type);
        } else {
            general(c);
        }
    }
    [[gnu::noinline]] void general(Context& c)
    {
        Value* d = c.fp + slot;
        if (d->tag != Tag::Int) [[unlikely]]
            undefined(target->label);
        const std::int64_t s = d->u.i;  // before e, as the left operand always is
        const std::int64_t a = operand.getAs<K>(c);
        const std::int64_t e = O == Op::Mod ? divisor.mod(a) : divisor.div(a);
        std::int64_t x;
        if (Subtract ? __builtin_sub_overflow(s, e, &x) : __builtin_add_overflow(s, e, &x)) [[unlikely]]
            overflow(value->label);
        d->tag = Tag::Int;
        d->u.i = x;
        if (c.tracer) [[unlikely]]
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// v := a OP b on an ENTIER variable of the module, OP one of + - *, without an intermediate node,
// instantiated per kind of each operand. The compiler finds the operands of a FONCTION's result
// through this base.
struct AssignLocalIntPair : AssignBase {
    Op op = Op::Add;
    std::int64_t slot = 0;
    NodePtr leftNode, rightNode;
    IntOperand left, right;
};
template <Op O, IntOperand::Kind L, IntOperand::Kind R>
struct AssignLocalIntBinary final : AssignLocalIntPair {
    void exec(Context& c) override
    {
        const std::int64_t a = left.getAs<L>(c);
        const std::int64_t b = right.getAs<R>(c);
        std::int64_t x;
        if (intOverflows(O, a, b, x)) [[unlikely]]
            overflow(value->label);
        Value* d = c.fp + slot;
        d->tag = Tag::Int;  // an ENTIER cell never holds a value to release
        d->u.i = x;
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer)
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// Reports an assignment to a spot.
inline void traceSpot(Context& c, int line, const std::string& path, Spot d, const Type* t)
{
    const Value shown = spotValue(d, t);
    c.tracer->assign(line, path, &shown, t);
}

template <typename T, void (*Store)(Spot, T), T (Node::*Read)(Context&)>
struct AssignSimple final : AssignBase {
    void exec(Context& c) override
    {
        const T x = (value.get()->*Read)(c);
        std::string path;
        const Spot d = target->spot(c, c.tracer ? &path : nullptr);
        Store(d, x);
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer)
            traceSpot(c, line, path, d, target->type);
    }
};
using AssignInt = AssignSimple<std::int64_t, storeInt, &Node::i>;
using AssignReal = AssignSimple<double, storeReal, &Node::r>;
using AssignBool = AssignSimple<bool, storeBool, &Node::b>;
using AssignChar = AssignSimple<char32_t, storeChar, &Node::ch>;

// v := e on a REEL, BOOLEEN or CAR variable of the running module, whose cell never holds a
// value to release: the value is stored in place.
template <typename T, T (Node::*Read)(Context&), Tag K, RealOperand::Kind R = RealOperand::ByNode>
struct AssignLocalSimple final : AssignBase {
    std::int64_t slot = 0;
    RealOperand real;  // REEL: the value, read in place as the kind R the compiler found
    void exec(Context& c) override
    {
        T x;
        if constexpr (K == Tag::Real && R != RealOperand::ByNode)
            x = real.getAs<R>(c);
        else
            x = (value.get()->*Read)(c);
        Value* d = c.fp + slot;
        putSimple<K>(d, x);
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer) [[unlikely]]
            c.tracer->assign(line, target->text, d, target->type);
    }
};
using AssignLocalReal = AssignLocalSimple<double, &Node::r, Tag::Real>;
using AssignLocalBool = AssignLocalSimple<bool, &Node::b, Tag::Bool>;
using AssignLocalChar = AssignLocalSimple<char32_t, &Node::ch, Tag::Char>;

// t[e] := v on an unboxed one-dimension array of the running module. The value is read before
// the index, as in every assignment; the other element types and the trace are kept out of the
// ENTIER path, and the value's kind of operand (K) is known when compiling.
template <typename Index, IntOperand::Kind K>
struct AssignUnboxed1 final : AssignBase {
    Unboxed1Local<Index>* element = nullptr;  // the target, owned by `target`
    IntOperand source;  // an ENTIER value, read in place when it can be
    RealOperand real;   // a REEL value, read in place when it can be
    TypeKind kind = TypeKind::Integer;  // of the element
    [[gnu::noinline]] std::int64_t otherWord(Context& c)
    {
        switch (kind) {
        case TypeKind::Real: return std::bit_cast<std::int64_t>(value->r(c));
        case TypeKind::Boolean: return value->b(c) ? 1 : 0;
        default: return static_cast<std::int64_t>(value->ch(c));
        }
    }
    [[gnu::noinline]] void traced(Context& c, std::int64_t x, std::int64_t k)
    {
        traceSpot(c, line, element->baseText + "[" + std::to_string(x) + "]",
                  Spot{nullptr, arrayCell(c, element->slot, element->ref).u.a, k}, element->type);
    }
    void exec(Context& c) override
    {
        if constexpr (!std::is_same_v<Index, IndexByNode> &&
                      (K == IntOperand::Local || K == IntOperand::Element || K == IntOperand::Constant)) {
            // The value and the index are literals, variables or elements: reading them changes
            // nothing, so anything unusual (no value, out of bounds, the array not made yet, a
            // trace) runs the whole statement by the general path, and the common path calls
            // nothing. A literal of any element kind is its word.
            std::int64_t w, x;
            bool ok;
            if constexpr (K == IntOperand::Local) {
                const Value& v = c.fp[source.slot];
                ok = v.tag == Tag::Int;
                w = ok ? v.u.i : 0;
            } else if constexpr (K == IntOperand::Constant) {
                ok = true;
                w = source.k;
            } else {
                ok = source.readElementOf(c, w);
            }
            const Value& cell = arrayCell(c, element->slot, element->ref);
            if (ok && element->how.peek(c, x) && inBounds(x, element->low, element->count) &&
                cell.tag == Tag::Array && w != ArrayObj::kUnset && resultFlag < 0 && !c.tracer) [[likely]] {
                cell.u.a->words[static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(element->low)] = w;
                return;
            }
        }
        if constexpr (!std::is_same_v<Index, IndexByNode> && K != IntOperand::Constant) {
            if (kind != TypeKind::Integer) {
                // REEL, BOOLEEN, CAR: the value is read first, once; with the index at hand and
                // the array made, the word is stored here, anything else by store().
                const std::int64_t w = kind == TypeKind::Real ? std::bit_cast<std::int64_t>(real.get(c)) : otherWord(c);
                std::int64_t x;
                const Value& cell = arrayCell(c, element->slot, element->ref);
                if (element->how.peek(c, x) && inBounds(x, element->low, element->count) &&
                    cell.tag == Tag::Array && resultFlag < 0 && !c.tracer) [[likely]] {
                    cell.u.a->put(static_cast<std::int64_t>(static_cast<std::uint64_t>(x) -
                                                            static_cast<std::uint64_t>(element->low)),
                                  w);
                    return;
                }
                store(c, w);
                return;
            }
        }
        general(c);
    }
    [[gnu::noinline]] void general(Context& c)
    {
        store(c, kind == TypeKind::Integer || K == IntOperand::Constant ? source.getAs<K>(c) : otherWord(c));
    }
    // The word w, its value read, stored with the index's checks, the result's flag and the trace.
    [[gnu::noinline]] void store(Context& c, std::int64_t w)
    {
        std::int64_t x;
        const std::int64_t k = element->at(c, x);
        arrayAt(&arrayCell(c, element->slot, element->ref), static_cast<std::int64_t>(element->count))->put(k, w);
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer) [[unlikely]]
            traced(c, x, k);
    }
};

// t[i, j...] := v on an element of UnboxedElement: the value is read first, as in every
// assignment, then stored as the element's word.
struct AssignUnboxed final : AssignBase {
    UnboxedElement* element = nullptr;  // the target, owned by `target`
    IntOperand source;                  // an ENTIER value, read in place when it can be
    TypeKind kind = TypeKind::Integer;  // of the element
    void exec(Context& c) override
    {
        std::int64_t w;
        switch (kind) {
        case TypeKind::Integer: w = source.get(c); break;
        case TypeKind::Real: w = std::bit_cast<std::int64_t>(value->r(c)); break;
        case TypeKind::Boolean: w = value->b(c) ? 1 : 0; break;
        default: w = static_cast<std::int64_t>(value->ch(c)); break;
        }
        std::int64_t values[4];
        const ArrayPath& p = element->path;
        const std::int64_t k = p.offset(c, values);
        ArrayObj* a = arrayAt(&p.cell(c), element->elements);
        a->put(k, w);
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer) [[unlikely]]
            traced(c, values, a, k);
    }
    [[gnu::noinline]] void traced(Context& c, const std::int64_t* values, ArrayObj* a, std::int64_t k)
    {
        std::string text;
        element->path.appendPath(text, values);
        traceSpot(c, line, text, Spot{nullptr, a, k}, element->type);
    }
};

// tmp := t[a] ; t[a] := t[b] ; t[b] := tmp, the exchange of every sort, on an unboxed ENTIER
// array t and an ENTIER variable tmp of the module, a and b each a variable (other than tmp) or
// such a variable plus a literal: one node in the block, counting the three statements (the one
// that runs it counts the first). Anything unusual (no value, out of bounds, a limit to look at,
// a trace) runs the three statements' own nodes, which report it where they would.
struct SwapElements final : StmtNode {
    std::unique_ptr<StmtNode> first, second, third;
    std::int64_t temp = 0, array = 0;
    bool arrayRef = false;
    std::int64_t aSlot = 0, aK = 0, bSlot = 0, bK = 0;
    std::int64_t low = 0;
    std::uint64_t count = 0;
    void exec(Context& c) override
    {
        const Value& va = c.fp[aSlot];
        const Value& vb = c.fp[bSlot];
        const Value& t = arrayCell(c, array, arrayRef);
        std::int64_t x, y;
        if (va.tag == Tag::Int && vb.tag == Tag::Int && t.tag == Tag::Array && !__builtin_add_overflow(va.u.i, aK, &x) &&
            !__builtin_add_overflow(vb.u.i, bK, &y) && inBounds(x, low, count) && inBounds(y, low, count) &&
            !c.tracer && c.steps + 2 < c.nextCheck) [[likely]] {
            std::int64_t* const words = t.u.a->words;
            std::int64_t& ea = words[static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(low)];
            std::int64_t& eb = words[static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(low)];
            const std::int64_t p = ea, q = eb;
            if (p != ArrayObj::kUnset && q != ArrayObj::kUnset) [[likely]] {
                c.steps += 2;
                Value& d = c.fp[temp];
                d.tag = Tag::Int;
                d.u.i = p;
                ea = q;
                eb = p;  // last, as t[b] := tmp is: a equal to b keeps the element
                c.line = third->line;
                return;
            }
        }
        each(c);
    }
    [[gnu::noinline]] void each(Context& c)
    {
        first->exec(c);
        c.line = second->line;
        c.tick();
        second->exec(c);
        c.line = third->line;
        c.tick();
        third->exec(c);
    }
};

struct AssignCell final : AssignBase {  // CHAINE, pointer, PILE, FILE
    void exec(Context& c) override
    {
        Value x = value->v(c);
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        *d = std::move(x);
        done(c, d, path);
    }
};
struct AssignComposite final : AssignBase {
    void exec(Context& c) override
    {
        const auto n = static_cast<std::size_t>(target->type->cells);
        std::vector<Value> tmp(n);
        value->into(c, tmp.data());
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        for (std::size_t k = 0; k < n; ++k)
            if (tmp[k].tag != Tag::Undef || d[k].tag != Tag::Undef)
                d[k] = std::move(tmp[k]);  // an array's elements are replaced in place
        done(c, d, path);
    }
};

// s := s + e on a CHAINE variable appends in place, so building a string is linear. It takes what
// the general node would take: the budget is asked for the former string and the new one at once,
// and the string is charged for its characters, not for the room kept to grow. The work counted
// is the characters copied: those of e, and those of s when it moves.
struct AppendString : AssignBase {
    NodePtr added;  // CAR or CHAINE, without a call: it cannot change s
    bool addsChar = false;
    CharOperand oneChar;  // a CAR added
    TextOperand extraText;  // a CHAINE added
    std::int64_t slot = -1;  // s a variable of the running module
    static constexpr std::size_t kMostRoom = std::size_t(16) << 20;  // characters kept to grow
    void exec(Context& c) override { general(c); }
    [[gnu::noinline]] void general(Context& c)
    {
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        add(c, d);
        done(c, d, path);
    }
    [[gnu::always_inline]] void add(Context& c, Value* d)
    {
        if (d->tag != Tag::Str) [[unlikely]]
            undefined(target->label);  // s first, as the left operand always is
        if (addsChar) {
            appendChar(c, d, oneChar.get(c));
        } else {
            TextHold h;
            append(c, d, extraText.get(c, h));
        }
    }
    [[gnu::always_inline]] static void appendChar(Context& c, Value* d, char32_t x)
    {
        StrObj* s = d->u.s;
        const std::size_t after = s->size + 1;
        c.work(1);
        c.budget.require(static_cast<std::int64_t>(after * sizeof(char32_t)) + 32);
        if (s->refs == 1 && after <= s->room && (x <= 0xFF || s->wide)) [[likely]] {
            if (s->wide)
                s->chars()[s->size] = x;
            else
                s->bytes()[s->size] = static_cast<unsigned char>(x);
            s->size = after;
            s->charge();
            return;
        }
        unsigned char narrow;
        rebuild(c, d, charText(x, narrow), after);
    }
    [[gnu::always_inline]] static void append(Context& c, Value* d, Text extra)
    {
        StrObj* s = d->u.s;
        const std::size_t after = s->size + extra.size;
        c.work(static_cast<std::int64_t>(extra.size));
        c.budget.require(static_cast<std::int64_t>(after * sizeof(char32_t)) + 32);
        if (s->refs == 1 && s->append(extra))
            s->charge();
        else
            rebuild(c, d, extra, after);
    }
    // A string shared (also with extra itself) gets a new one, as the general node makes. One alone
    // in d without room for extra is given a larger allocation, where the allocator can move its
    // pages instead of copying them, so a long string is not held twice; extra may lie in it.
    // Without the width for extra, it is copied wider.
    [[gnu::noinline]] static void rebuild(Context& c, Value* d, Text extra, std::size_t after)
    {
        StrObj* s = d->u.s;
        c.work(static_cast<std::int64_t>(s->size));
        const bool shared = s->refs > 1;
        const std::size_t room = shared ? after : after + std::min(after, kMostRoom);
        if (!shared && s->wide == extra.wide) {
            const auto from = reinterpret_cast<std::uintptr_t>(s + 1);
            const auto at = reinterpret_cast<std::uintptr_t>(extra.data);
            const bool inside = at >= from && at < from + s->size * (s->wide ? sizeof(char32_t) : 1);
            s = StrObj::grow(s, room);
            d->u.s = s;
            if (inside)
                extra.data = reinterpret_cast<const unsigned char*>(s + 1) + (at - from);
            s->put(s->size, extra);
            s->size = after;
            s->charge();
            return;
        }
        StrObj* o = StrObj::make(room, s->wide || extra.wide);
        o->put(0, s->text());
        o->put(s->size, extra);
        o->size = after;
        if (shared) {
            *d = Value::string(o, c.budget);
            return;
        }
        o->budget = s->budget;
        o->charged = s->charged;
        StrObj::destroy(s);
        d->u.s = o;
        o->charge();
    }
};
// s := s + c, s a variable of the running module (never a FONCTION's result), c a CAR read as
// the kind K the compiler found.
template <CharOperand::Kind K>
struct AppendCharAs final : AppendString {
    void exec(Context& c) override
    {
        if (c.tracer) [[unlikely]] {
            general(c);
            return;
        }
        Value* d = c.fp + slot;
        if (d->tag != Tag::Str) [[unlikely]]
            undefined(target->label);  // s first, as the left operand always is
        appendChar(c, d, oneChar.getAs<K>(c));
    }
};

// ---- control -------------------------------------------------------------------------------

struct IfNode : StmtNode {
    NodePtr condition;
    std::string text;
    StmtList then, otherwise;
    bool thenLeaves = false, otherwiseLeaves = false;  // blocks of leaves: counted at once
    StmtNode* thenOne = nullptr;       // the statement of a branch of one statement
    StmtNode* otherwiseOne = nullptr;

    void exec(Context& c) override { run(c, condition->b(c)); }
    [[gnu::always_inline]] void run(Context& c, bool ok)
    {
        if (c.tracer) [[unlikely]]
            c.tracer->test(line, "SI", text, ok);
        // One statement is counted the same way whether it is a leaf or not.
        if (StmtNode* one = ok ? thenOne : otherwiseOne) {
            c.line = one->line;
            c.tick();
            one->exec(c);
            return;
        }
        if (ok ? thenLeaves : otherwiseLeaves)
            runLeaves(ok ? then : otherwise, c);
        else
            runBlock(ok ? then : otherwise, c);
    }
};

// SI b ALORS ... with b a BOOLEEN operand read in place, as the kind the compiler found.
template <BoolOperand::Kind K>
struct IfBool final : IfNode {
    BoolOperand test;  // its node is `condition`
    void exec(Context& c) override { run(c, test.getAs<K>(c)); }
};

// SI a OP b ALORS ... with ENTIER operands read in place, each as the kind the compiler found.
struct IfIntOperands : IfNode {
    IntOperand left, right;  // their nodes are owned by `condition`
};
template <Op O, IntOperand::Kind L, IntOperand::Kind R>
struct IfIntCompare final : IfIntOperands {
    void exec(Context& c) override
    {
        const std::int64_t a = left.getAs<L>(c);  // left first: the fault reported is the left one's
        run(c, compareInts<O>(a, right.getAs<R>(c)));
    }
};

// SI v OP k ALORS ... with v an ENTIER variable of the module and k a literal.
template <Op O>
struct IfLocalConst final : IfNode {
    std::int64_t slot = 0, k = 0;
    void exec(Context& c) override
    {
        // A branch of one statement without a trace, when no limit is to be looked at: the
        // statement is counted and run as the last thing done here, so that nothing is kept.
        const Value& v = c.fp[slot];
        if (v.tag == Tag::Int && !c.tracer) [[likely]] {
            StmtNode* one = compareInts<O>(v.u.i, k) ? thenOne : otherwiseOne;
            if (one && c.steps + 1 < c.nextCheck) [[likely]] {
                ++c.steps;
                c.line = one->line;
                return one->exec(c);
            }
        }
        general(c);
    }
    [[gnu::noinline]] void general(Context& c)
    {
        const Value& v = c.fp[slot];
        if (v.tag != Tag::Int) [[unlikely]] {
            run(c, condition->b(c));  // reports the missing value
            return;
        }
        run(c, compareInts<O>(v.u.i, k));
    }
};

struct WhileNode final : StmtNode {
    NodePtr condition;
    std::string text;
    StmtList body;
    int endLine = 0;
    // The most statements a turn counts, the test that follows it included, when the test calls
    // nothing and the body's statements all have a bound; -1 otherwise.
    std::int64_t turnBound = -1;
    void exec(Context& c) override
    {
        TraceObserver* const tracer = c.tracer;
        if (!tracer) {
            if (turnBound >= 0) {
                // A turn counts its statements and the next test at once when no limit can be
                // looked at before its end, as POUR does.
                const auto most = static_cast<std::uint64_t>(turnBound);
                const std::uint64_t perTurn = body.size() + 1;
                while (true) {
                    c.line = line;
                    if (!condition->b(c))
                        break;
                    if (c.steps + most < c.nextCheck) [[likely]] {
                        c.steps += perTurn;
                        runCounted(body, c);
                    } else {
                        runBlock(body, c);
                        c.line = line;
                        c.tick();
                    }
                }
                return;
            }
            while (true) {
                c.line = line;
                if (!condition->b(c))
                    break;
                runBlock(body, c);
                c.line = line;
                c.tick();
            }
            return;
        }
        const std::int64_t limit = c.options.loopLimit;
        std::int64_t turn = 0, untraced = 0;
        while (true) {
            ++turn;
            const bool traced = limit == 0 || turn <= limit;
            c.tracer = traced ? tracer : nullptr;
            c.line = line;
            const bool ok = condition->b(c);
            if (traced)
                tracer->test(line, "TANTQUE", text, ok);
            if (!ok) {
                if (!traced && untraced == 0)
                    tracer->test(line, "TANTQUE", text, false);
                break;
            }
            if (!traced)
                ++untraced;
            runBlock(body, c);
            c.line = line;  // the next test: a limit found there is the loop's
            c.tick();
        }
        c.tracer = tracer;
        if (untraced)
            tracer->untraced(endLine, untraced);
        tracer->loopExit(endLine, "TANTQUE");
    }
};

[[noreturn, gnu::cold, gnu::noinline]] inline void forOverflow(const std::string& label)
{
    fault("dépassement de capacité des ENTIER : " + label + " dépasse la limite");
}

struct ForNode final : StmtNode {
    NodePtr variable;  // a place of type ENTIER
    NodePtr from, to, step;
    StmtList body;
    int endLine = 0;
    // The most statements a turn counts, itself included, when the body's statements all have a
    // bound; -1 otherwise.
    std::int64_t turnBound = -1;

    // Counts the turn that ends; the limits are looked at every few thousand.
    [[gnu::always_inline]] void tick(Context& c) const
    {
        if (++c.steps >= c.nextCheck) [[unlikely]] {
            c.line = line;
            c.checkLimits();
        }
    }
    // After the last turn the variable still takes its next value, as after any other turn.
    void last(Context& c, std::int64_t& x, std::int64_t s) const
    {
        if (__builtin_add_overflow(x, s, &x)) {
            c.line = line;
            forOverflow(variable->label);
        }
    }
    // The number of turns from x to b by s (s not 0), in unsigned arithmetic, whatever the bounds.
    static std::uint64_t turns(std::int64_t x, std::int64_t b, std::int64_t s)
    {
        if (s > 0)
            return x > b ? 0 : (static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(x)) / static_cast<std::uint64_t>(s) + 1;
        return x < b ? 0
                     : (static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(b)) /
                               (static_cast<std::uint64_t>(-(s + 1)) + 1) + 1;
    }

    void exec(Context& c) override
    {
        const std::int64_t a = from->i(c);
        const std::int64_t b = to->i(c);
        const std::int64_t s = step ? step->i(c) : 1;
        if (s == 0)
            fault("pas nul dans la boucle POUR de " + variable->label + " : la boucle ne finirait pas");
        const Spot cell = variable->spot(c, nullptr);  // the body cannot assign the variable
        std::int64_t x = a;
        storeInt(cell, x);
        std::uint64_t left = turns(x, b, s);
        TraceObserver* const tracer = c.tracer;
        if (tracer) {
            const auto limit = static_cast<std::uint64_t>(c.options.loopLimit);
            for (std::uint64_t turn = 0; left > 0 && (limit == 0 || turn < limit); ++turn) {
                tracer->forTurn(line, variable->text, x);
                runBlock(body, c);
                c.line = line;
                tick(c);
                --left;
                if (left == 0)
                    last(c, x, s);
                else
                    x += s;
                storeInt(cell, x);
            }
            c.tracer = nullptr;  // further turns run untraced
        }
        const std::uint64_t untraced = left;
        if (left > 0) {
            if (cell.cell && turnBound >= 0) {
                // Each turn counts its statements and itself at once when no limit can be looked
                // at during the turn (the statements inside an SI of leaves count themselves).
                Value* const v = cell.cell;
                const std::uint64_t perTurn = body.size() + 1;
                const auto most = static_cast<std::uint64_t>(turnBound);
                if (body.size() == 1) {
                    // One statement: its node and line are held for the whole loop.
                    StmtNode* const only = body.front().get();
                    const int onlyLine = only->line;
                    while (true) {
                        if (c.steps + most < c.nextCheck) [[likely]] {
                            c.steps += 2;
                            c.line = onlyLine;
                            only->exec(c);
                        } else {
                            runBlock(body, c);
                            tick(c);
                        }
                        if (--left == 0)
                            break;
                        x += s;
                        v->u.i = x;
                    }
                } else {
                    while (true) {
                        if (c.steps + most < c.nextCheck) [[likely]] {
                            c.steps += perTurn;
                            runCounted(body, c);
                        } else {
                            runBlock(body, c);
                            tick(c);
                        }
                        if (--left == 0)
                            break;
                        x += s;
                        v->u.i = x;
                    }
                }
            } else if (cell.cell) {
                Value* const v = cell.cell;  // an ENTIER cell: only its word changes
                while (true) {
                    runBlock(body, c);
                    tick(c);
                    if (--left == 0)
                        break;
                    x += s;  // a further turn exists: x + s is within the bounds
                    v->u.i = x;
                }
            } else {
                while (true) {
                    runBlock(body, c);
                    tick(c);
                    if (--left == 0)
                        break;
                    x += s;
                    storeInt(cell, x);
                }
            }
            last(c, x, s);
            storeInt(cell, x);
        }
        if (tracer) {
            c.tracer = tracer;
            if (untraced)
                tracer->untraced(endLine, static_cast<std::int64_t>(untraced));
            tracer->loopExit(endLine, "POUR");
        }
    }
};

// ---- input and output ----------------------------------------------------------------------

inline void appendText(Context& c, Node& n, std::string& out, bool quote)
{
    switch (n.type->kind) {
    case TypeKind::Integer: out += std::to_string(n.i(c)); return;
    case TypeKind::Real: out += realText(n.r(c)); return;
    case TypeKind::Boolean: out += n.b(c) ? "VRAI" : "FAUX"; return;
    case TypeKind::Char: {
        const char32_t ch = n.ch(c);
        if (quote)
            out += '\'';
        appendUtf8(out, ch);
        if (quote) {
            if (ch == U'\'')
                out += '\'';
            out += '\'';
        }
        return;
    }
    default: {
        std::vector<Value> tmp(static_cast<std::size_t>(n.type->cells));
        n.into(c, tmp.data());
        c.work(n.type->cells);
        if ((n.type->kind == TypeKind::String || n.type->kind == TypeKind::Pointer) && tmp[0].tag == Tag::Undef)
            undefined(n.label);
        appendValueText(out, tmp.data(), n.type, quote);
        return;
    }
    }
}

struct WriteNode final : StmtNode {
    std::vector<NodePtr> values;
    void exec(Context& c) override
    {
        std::string text;
        for (NodePtr& v : values)
            appendText(c, *v, text, false);
        if (c.io.results)
            c.io.results->line(text);
        if (c.tracer)
            c.tracer->write(line, text);
    }
};

struct ReadNode final : StmtNode {
    std::vector<NodePtr> targets;
    void exec(Context& c) override
    {
        for (NodePtr& t : targets) {
            Value x;
            switch (t->type->kind) {
            case TypeKind::Integer: x = Value::integer(c.random.below(101)); break;
            case TypeKind::Real: x = Value::real(static_cast<double>(c.random.below(10001)) / 100.0); break;
            case TypeKind::Boolean: x = Value::boolean(c.random.below(2) == 1); break;
            case TypeKind::Char: x = Value::character(U'a' + static_cast<char32_t>(c.random.below(26))); break;
            default: {
                std::u32string w(static_cast<std::size_t>(1 + c.random.below(8)), U'a');
                for (char32_t& ch : w)
                    ch = U'a' + static_cast<char32_t>(c.random.below(26));
                x = Value::string(std::move(w), c.budget);
            }
            }
            std::string path;
            const Spot d = t->spot(c, &path);
            storeCell(d, std::move(x));
            const Value shown = spotValue(d, t->type);
            if (c.io.data) {
                std::string line = path + " = ";
                appendValueText(line, &shown, t->type, false);
                c.io.data->line(line);
            }
            if (c.tracer)
                c.tracer->read(line, path, &shown, t->type);
        }
    }
};

// ---- containers and pointers ---------------------------------------------------------------

// The cells of one element of several cells on their way in or out of a container. The node
// keeps them from one statement to the next, so that moving an element allocates nothing; a
// statement run again inside itself (a call in its operands) takes cells of its own.
class ElementCells {
public:
    ElementCells(std::vector<Value>& spare, bool& busy, std::size_t n) : busy_(busy), n_(n)
    {
        if (busy) {
            own_.resize(n);
            cells_ = own_.data();
            return;
        }
        if (spare.size() < n)
            spare.resize(n);
        busy = true;
        cells_ = spare.data();
    }
    ~ElementCells()
    {
        if (!own_.empty())
            return;
        for (std::size_t i = 0; i < n_; ++i)  // moved from, but after a fault or into an array
            if (cells_[i].tag != Tag::Undef)
                cells_[i].clear();
        busy_ = false;
    }
    ElementCells(const ElementCells&) = delete;
    ElementCells& operator=(const ElementCells&) = delete;
    Value* data() { return cells_; }

private:
    bool& busy_;
    std::size_t n_;
    Value* cells_ = nullptr;
    std::vector<Value> own_;
};

// The text of a place, made only while tracing.
template <bool Traced>
struct PathText {
    std::string text;
    std::string* get() { return &text; }
};
template <>
struct PathText<false> {
    std::string* get() { return nullptr; }
};

// EMPILER and ENFILER. The value is found before the container, as it always has been: a call
// in either may change the other. Traced, the places give their texts; untraced, they make none.
struct PutNode final : StmtNode {
    NodePtr container;  // place of the PILE / FILE
    ContainerPlace place;
    NodePtr value;      // converted to the element type
    IntOperand intValue;  // an ENTIER element
    const Type* element = nullptr;
    bool words = false;   // the element is one word: isWordKind()
    const char* word = "EMPILER";
    std::vector<Value> spare;
    bool busy = false;
    // A simple element other than CHAINE as the word the container keeps.
    [[gnu::always_inline]] std::int64_t elementWord(Context& c)
    {
        const TypeKind kind = element->kind;
        if (kind == TypeKind::Integer) [[likely]]
            return intValue.get(c);
        if (kind == TypeKind::Real)
            return std::bit_cast<std::int64_t>(value->r(c));
        if (kind == TypeKind::Boolean)
            return value->b(c) ? 1 : 0;
        return static_cast<std::int64_t>(value->ch(c));
    }
    void exec(Context& c) override
    {
        if (c.tracer) [[unlikely]]
            traced(c);
        else if (!words) [[unlikely]]
            putValue<false>(c);
        else
            putWord<false>(c);
    }
    [[gnu::noinline]] void traced(Context& c)
    {
        if (words)
            putWord<true>(c);
        else
            putValue<true>(c);
    }
    template <bool Traced>
    [[gnu::always_inline]] void putWord(Context& c)
    {
        const std::int64_t w = elementWord(c);
        PathText<Traced> path;
        ContainerObj* k = containerAt(place.cell(c, path.get()), c, element);
        k->pushWord(w);
        if constexpr (Traced) {
            const Value shown = wordValue(w, element->kind);
            c.tracer->put(line, word, path.text, &shown, element);
        }
    }
    template <bool Traced>
    [[gnu::noinline]] void putValue(Context& c)
    {
        if (element->cells == 1) {
            Value x;
            storeValue(c, *value, element, &x);
            putCells<Traced>(c, &x);
            return;
        }
        ElementCells tmp(spare, busy, static_cast<std::size_t>(element->cells));
        storeValue(c, *value, element, tmp.data());
        putCells<Traced>(c, tmp.data());
    }
    template <bool Traced>
    void putCells(Context& c, Value* from)
    {
        PathText<Traced> path;
        ContainerObj* k = containerAt(place.cell(c, path.get()), c, element);
        Value* to = k->pushCells(from);
        if constexpr (Traced)
            c.tracer->put(line, word, path.text, to, element);
    }
};

// Where DEPILER or DEFILER puts a simple element: a variable of the running module, or any
// place through its node (which, while tracing, gives the place's text).
struct TakeTarget {
    bool local = false;
    std::int64_t slot = 0;
    Node* node = nullptr;  // owned by the statement
    [[gnu::always_inline]] Spot spot(Context& c, std::string* path) const
    {
        if (local && !path)
            return Spot{c.fp + slot};
        return node->spot(c, path);
    }
};

// DEPILER and DEFILER. The element leaves the container before the target is found, as it always
// has: a call in the target's indices sees the container without it.
struct TakeNode final : StmtNode {
    NodePtr container;
    ContainerPlace place;
    NodePtr target;  // a place of a type that takes the element
    TakeTarget to;
    const Type* element = nullptr;
    bool sameKind = true;    // the target's type is the element's
    Tag wordTag = Tag::Int;  // a simple element's cell, in a target of its own type
    bool stack = true;
    const char* word = "DEPILER";
    std::vector<Value> spare;
    bool busy = false;
    void exec(Context& c) override
    {
        if (c.tracer) [[unlikely]]
            traced(c);
        else
            run<false>(c);
    }
    [[gnu::noinline]] void traced(Context& c) { run<true>(c); }
    template <bool Traced>
    [[gnu::always_inline]] void run(Context& c)
    {
        PathText<Traced> cpath;
        Value* cell = place.cell(c, cpath.get());
        if (cell->tag != Tag::Container || cell->u.k->used == cell->u.k->head) [[unlikely]]
            emptyContainer(stack, container->label, word);
        ContainerObj& k = *cell->u.k;
        if (!k.words) [[unlikely]] {
            takeCells<Traced>(c, k, cpath);
            return;
        }
        const std::int64_t w = stack ? k.popWord() : k.shiftWord();
        if (!Traced && to.local && sameKind) [[likely]] {
            // The word is the cell's whole payload (a BOOLEEN 0 or 1, a CAR its code), as
            // storeWord() leaves it; a cell of such a type never holds a value to release.
            Value& v = c.fp[to.slot];
            v.tag = wordTag;
            v.u.i = w;
            return;
        }
        putWord<Traced>(c, w, cpath);
    }
    // A word into any place: an element of an unboxed array, a REEL taking an ENTIER, a CHAINE
    // a CAR.
    template <bool Traced>
    [[gnu::noinline]] void putWord(Context& c, std::int64_t w, PathText<Traced>& cpath)
    {
        PathText<Traced> tpath;
        const Spot d = to.spot(c, tpath.get());
        if (sameKind)
            storeWord(d, w, wordTag);
        else if (target->type->kind == TypeKind::Real)
            storeReal(d, static_cast<double>(w));
        else
            storeCell(d, Value::string(std::u32string(1, static_cast<char32_t>(w)), c.budget));
        if constexpr (Traced) {
            const Value shown = spotValue(d, target->type);
            c.tracer->take(line, word, cpath.text, tpath.text, &shown, target->type);
        }
    }
    template <bool Traced>
    [[gnu::noinline]] void takeCells(Context& c, ContainerObj& k, PathText<Traced>& cpath)
    {
        const std::size_t at = stack ? k.used - k.stride : k.head;
        if (k.stride == 1) {
            Value x;
            k.moveCells(at, &x);
            taken(k);
            putCells<Traced>(c, &x, cpath);
            return;
        }
        ElementCells tmp(spare, busy, k.stride);
        k.moveCells(at, tmp.data());
        taken(k);
        putCells<Traced>(c, tmp.data(), cpath);
    }
    void taken(ContainerObj& k) const
    {
        if (stack) {
            k.used -= k.stride;
        } else {
            k.head += k.stride;
            k.taken();
        }
    }
    template <bool Traced>
    void putCells(Context& c, Value* from, PathText<Traced>& cpath)
    {
        PathText<Traced> tpath;
        if (isSimple(target->type)) {
            const Spot d = to.spot(c, tpath.get());
            storeCell(d, std::move(from[0]));
            if constexpr (Traced) {
                const Value shown = spotValue(d, target->type);
                c.tracer->take(line, word, cpath.text, tpath.text, &shown, target->type);
            }
            return;
        }
        Value* d = target->addr(c, tpath.get());
        for (std::size_t i = 0; i < static_cast<std::size_t>(element->cells); ++i)
            d[i] = std::move(from[i]);
        if constexpr (Traced)
            c.tracer->take(line, word, cpath.text, tpath.text, d, target->type);
    }
};

// ---- fields and pointers -------------------------------------------------------------------

// v := e on a field of a simple type (a CellPlace or a PointerField): e is read first, then the
// field's cell is found and written in place, as a cell of that type never holds a value to
// release. P, when given, is the target's own type: its cell is then peeked at without a call,
// and found by its node only when that finds nothing (the node reports what is unusual). The
// text of the place is made only for a trace.
template <typename T, T (Node::*Read)(Context&), Tag K, typename P = void>
struct AssignField final : AssignBase {
    void exec(Context& c) override
    {
        const T x = (value.get()->*Read)(c);
        if (c.tracer) [[unlikely]]
            return traced(c, x);
        Value* d;
        if constexpr (std::is_void_v<P>) {
            d = target->addr(c, nullptr);
        } else {
            d = static_cast<P*>(target.get())->peek(c);
            if (d == &noCell) [[unlikely]]
                d = target->addr(c, nullptr);
        }
        putSimple<K>(d, x);
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
    }
    [[gnu::noinline]] void traced(Context& c, T x)
    {
        std::string path;
        Value* d = target->addr(c, &path);
        putSimple<K>(d, x);
        done(c, d, path);
    }
};
template <typename P = void>
using AssignIntField = AssignField<std::int64_t, &Node::i, Tag::Int, P>;
using AssignRealField = AssignField<double, &Node::r, Tag::Real>;
using AssignBoolField = AssignField<bool, &Node::b, Tag::Bool>;
using AssignCharField = AssignField<char32_t, &Node::ch, Tag::Char>;

// p := e on any place of a pointer type. A pointer is a plain word that no cell owns: it is
// copied from the cell of e when e is a place of the statement's line, and written in place; a
// variable of the module on either side is reached without its node.
struct AssignPointer : AssignBase {
    enum class From : std::uint8_t { ByNode, InPlace, Local };
    std::int64_t fromSlot = 0;  // From::Local: the variable of the module
    std::int64_t toSlot = 0;    // the target, when it is a variable of the module
    // NIL, a FONCTION's result, a place of another line: read by the value's node.
    [[gnu::noinline]] CellWord byNode(Context& c) { return CellWord::of(value->v(c)); }
    [[gnu::noinline]] void traced(Context& c, CellWord x)
    {
        std::string path;
        Value* d = target->addr(c, &path);
        x.store(d);
        done(c, d, path);
    }
};

template <AssignPointer::From F, bool ToLocal>
struct AssignPointerAs final : AssignPointer {
    void exec(Context& c) override
    {
        CellWord x;
        if constexpr (F == From::ByNode) {
            x = byNode(c);
        } else {
            x = CellWord::of(F == From::Local ? c.fp[fromSlot] : *value->addr(c, nullptr));
            if (x.tag == Tag::Undef) [[unlikely]]
                undefined(value->label);  // as the place's own read
        }
        if (c.tracer) [[unlikely]]
            return traced(c, x);
        if constexpr (ToLocal)
            x.store(c.fp + toSlot);
        else
            x.store(target->addr(c, nullptr));
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
    }
};

// r := e on a STRUCTURE whose cells own nothing (fields of simple types, pointers, such
// structures), e a place of the statement's line: e's cells are copied word by word to the stack
// (the target may overlap them, or be found by calls), then to the target, counted as work as
// any copy is. A cell without value on both sides is not written, as copyCells() does.
struct AssignRecord final : AssignBase {
    static constexpr std::int64_t kMost = 16;  // cells
    void exec(Context& c) override
    {
        const std::int64_t n = target->type->cells;
        CellWord words[kMost];
        c.work(n);
        const Value* from = value->addr(c, nullptr);
        for (std::int64_t k = 0; k < n; ++k)
            words[k] = CellWord::of(from[k]);
        if (c.tracer) [[unlikely]]
            return traced(c, words);
        put(target->addr(c, nullptr), words, n);
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
    }
    static void put(Value* d, const CellWord* words, std::int64_t n)
    {
        for (std::int64_t k = 0; k < n; ++k)
            if (words[k].tag != Tag::Undef || d[k].tag != Tag::Undef)
                words[k].store(d + k);
    }
    [[gnu::noinline]] void traced(Context& c, const CellWord* words)
    {
        std::string path;
        Value* d = target->addr(c, &path);
        put(d, words, target->type->cells);
        done(c, d, path);
    }
};

struct AllocateNode final : StmtNode {
    NodePtr pointer;
    std::int64_t cells = 1;  // of the value pointed to; -1 beyond any memory
    void exec(Context& c) override
    {
        if (c.depth == 0 && c.heap.buryPending)
            c.heap.bury();  // a statement of the main algorithm: nothing refers to those cells
        if (cells < 0)
            MemoryBudget::exceeded(0);
        const Value p = c.heap.allocate(cells);
        if (c.tracer) [[unlikely]]
            return traced(c, p);
        CellWord::of(p).store(pointer->addr(c, nullptr));
    }
    [[gnu::noinline]] void traced(Context& c, const Value& p)
    {
        std::string path;
        Value* d = pointer->addr(c, &path);
        *d = p;
        c.tracer->allocate(line, path, p.serial);
    }
};

struct FreeNode final : StmtNode {
    NodePtr pointer;
    void exec(Context& c) override
    {
        if (c.tracer) [[unlikely]]
            return traced(c);
        const Value* p = pointer->addr(c, nullptr);
        release(c, *p);
    }
    [[gnu::always_inline]] void release(Context& c, Value p)
    {
        if (p.tag == Tag::Nil)
            fault("LIBERER " + pointer->label + " impossible : le pointeur vaut NIL");
        c.heap.release(p, pointer->label, c.depth > 0);
        if (c.heap.buried() > (std::int64_t(16) << 20))
            c.nextCheck = c.steps + 1;  // look again at the next statement
    }
    [[gnu::noinline]] void traced(Context& c)
    {
        std::string path;
        const Value* p = pointer->addr(c, &path);
        release(c, *p);
        c.tracer->release(line, path);
    }
};


} // namespace nodes

} // namespace orvo
