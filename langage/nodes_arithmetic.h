#pragma once
// Arithmetic and tests: ENTIER and REEL operators with their overflow checks, comparisons,
// NON ET OU, string operations, and the built-in functions (ABS ... SOMMET, TETE).
#include "nodes_places.h"

namespace orvo {

namespace nodes {

// ---- arithmetic ----------------------------------------------------------------------------

[[noreturn, gnu::cold, gnu::noinline]] inline void overflow(const std::string& label)
{
    fault("dépassement de capacité des ENTIER dans " + label);
}

[[noreturn, gnu::cold, gnu::noinline]] inline void divisionByZero(const std::string& label)
{
    fault("division par zéro dans " + label);
}

[[noreturn, gnu::cold, gnu::noinline]] inline void realOverflow(const std::string& label)
{
    fault("dépassement de capacité des REEL dans " + label);
}

inline double checkedReal(double x, const std::string& label)
{
    if (!std::isfinite(x)) [[unlikely]]
        realOverflow(label);
    return x;
}

// a OP b in x for OP one of + - *; true when the result is beyond the ENTIER (x is then unused).
// With OP known when compiling, it is the one builtin.
[[gnu::always_inline]] inline bool intOverflows(Op op, std::int64_t a, std::int64_t b, std::int64_t& x)
{
    switch (op) {
    case Op::Add: return __builtin_add_overflow(a, b, &x);
    case Op::Sub: return __builtin_sub_overflow(a, b, &x);
    default: return __builtin_mul_overflow(a, b, &x);
    }
}

// ---- operands read in place ----------------------------------------------------------------
//
// The common ENTIER operands (a literal, a variable of the running module, such a variable plus a
// literal, v + w, v - w or v * w on two such variables, an element t[v + k] of an unboxed array of
// the module) are read by a switch in the
// node that uses them instead of a call of their own node. Anything unusual (no value, an
// overflow, an index out of bounds) goes to the operand's node, which raises the fault with its
// message; every other operand is always read by its node.
struct IntOperand {
    enum Kind : std::uint8_t { ByNode, Constant, Local, LocalPlus, Element, Pair } kind = ByNode;
    Op op = Op::Add;             // Pair: v OP w, OP one of + - *
    std::int64_t slot = 0;       // Local, LocalPlus, Pair: the (first) variable; Element: the array
    std::int64_t index = 0;      // Element: the index variable; Pair: the second variable
    std::int64_t k = 0;          // Constant: the value; LocalPlus, Element: the literal added
    std::int64_t low = 0;        // Element: the first index
    std::uint64_t count = 0;     // Element: the number of elements
    bool ref = false;            // Element: the array is a VAR parameter's
    Node* node = nullptr;        // owned by the node that holds the operand

    // Tested in the order of how often each kind is met, the common ones first.
    [[gnu::always_inline]] std::int64_t get(Context& c) const
    {
        if (kind == Local)
            return getAs<Local>(c);
        if (kind == LocalPlus)
            return getAs<LocalPlus>(c);
        if (kind == ByNode)
            return getAs<ByNode>(c);
        if (kind == Element)
            return getAs<Element>(c);
        if (kind == Pair)
            return getAs<Pair>(c);
        return k;  // Constant
    }
    // The operand read as the kind K the compiler found, for the nodes instantiated per kind.
    template <Kind K>
    [[gnu::always_inline]] std::int64_t getAs(Context& c) const
    {
        if constexpr (K == ByNode) {
            return node->i(c);
        } else if constexpr (K == LocalPlus) {
            const Value& v = c.fp[slot];
            std::int64_t x;
            if (v.tag == Tag::Int && !__builtin_add_overflow(v.u.i, k, &x)) [[likely]]
                return x;
            return node->i(c);
        } else if constexpr (K == Local) {
            const Value& v = c.fp[slot];
            if (v.tag == Tag::Int) [[likely]]
                return v.u.i;
            return node->i(c);
        } else if constexpr (K == Pair) {
            const Value& v = c.fp[slot];
            const Value& w = c.fp[index];
            std::int64_t x;
            if (v.tag == Tag::Int && w.tag == Tag::Int && !intOverflows(op, v.u.i, w.u.i, x)) [[likely]]
                return x;
            return node->i(c);
        } else if constexpr (K == Element) {
            std::int64_t w;
            if (readElementOf(c, w)) [[likely]]
                return w;
            return node->i(c);
        } else {
            return k;  // Constant
        }
    }
    // An Element operand read without looking at its kind: the word of t[v + k] when v has a
    // value, v + k is within the bounds and the element has a word other than the one that may
    // mean "no value"; false otherwise, and the node is to read it. REEL and BOOLEEN elements
    // are read through it too.
    [[gnu::always_inline]] bool readElementOf(Context& c, std::int64_t& w) const
    {
        const Value& v = c.fp[index];
        const Value& a = arrayCell(c, slot, ref);
        std::int64_t x;
        if (v.tag != Tag::Int || __builtin_add_overflow(v.u.i, k, &x) || !inBounds(x, low, count) ||
            a.tag != Tag::Array) [[unlikely]]
            return false;
        w = a.u.a->words[static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(low)];
        return w != ArrayObj::kUnset;
    }
};

// The indices of an element of an array held by a variable of the running module or reached
// through a VAR parameter, read in place when they can be: the element's offset, each index
// checked against its bounds as soon as it is read, left to right.
struct ArrayPath {
    std::int64_t slot = 0;
    bool ref = false;  // the array is a VAR parameter's
    int rank = 0;
    IntOperand index[4];
    std::vector<NodePtr> indexNodes;  // owned here, the operands' fallbacks
    std::int64_t low[4] = {}, high[4] = {}, stride[4] = {};
    std::uint64_t count[4] = {};
    std::string baseText, baseLabel;
    [[gnu::always_inline]] std::int64_t offset(Context& c, std::int64_t* values) const
    {
        std::int64_t at = 0;
        for (int d = 0; d < rank; ++d) {
            const std::int64_t x = index[d].get(c);
            if (!inBounds(x, low[d], count[d])) [[unlikely]]
                outOfBounds(x, low[d], high[d], baseLabel);
            values[d] = x;
            at += static_cast<std::int64_t>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(low[d])) *
                  stride[d];
        }
        return at;
    }
    // offset() with the rank and the kind of each index found when compiling; none: offset().
    template <IntOperand::Kind... K>
    [[gnu::always_inline]] std::int64_t offsetAs(Context& c, std::int64_t* values) const
    {
        if constexpr (sizeof...(K) == 0) {
            return offset(c, values);
        } else {
            std::int64_t at = 0;
            int d = 0;
            ((at += stepAs<K>(c, values, d++)), ...);  // left to right
            return at;
        }
    }
    template <IntOperand::Kind K>
    [[gnu::always_inline]] std::int64_t stepAs(Context& c, std::int64_t* values, int d) const
    {
        const std::int64_t x = index[d].getAs<K>(c);
        if (!inBounds(x, low[d], count[d])) [[unlikely]]
            outOfBounds(x, low[d], high[d], baseLabel);
        values[d] = x;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(low[d])) * stride[d];
    }
    Value& cell(Context& c) const { return arrayCell(c, slot, ref); }
    void appendPath(std::string& path, const std::int64_t* values) const
    {
        path += baseText;
        path += '[';
        for (int d = 0; d < rank; ++d) {
            if (d)
                path += ", ";
            path += std::to_string(values[d]);
        }
        path += ']';
    }
};

// An element of an unboxed array of any rank and element kind, held by a variable of the module
// or by a VAR parameter's argument. It is read by UnboxedElementAs, instantiated per kind of each
// index for the ranks 1 and 2.
struct UnboxedElement : PlaceNode {
    ArrayPath path;
    std::int64_t elements = 0;  // of the whole array
    template <IntOperand::Kind... K>
    [[gnu::always_inline]] std::int64_t word(Context& c)
    {
        std::int64_t values[4];
        const std::int64_t k = path.offsetAs<K...>(c, values);
        return elementWord(path.cell(c), k, label);
    }
    Value* addr(Context&, std::string*) override { unexpected(); }
    Spot spot(Context& c, std::string* text) override
    {
        std::int64_t values[4];
        const std::int64_t k = path.offset(c, values);
        if (text)
            path.appendPath(*text, values);
        return Spot{nullptr, arrayAt(&path.cell(c), elements), k};
    }
    void bind(Context& c, Value* to) override
    {
        bindElement(spot(c, nullptr), to);
    }
    template <IntOperand::Kind... K>
    [[gnu::always_inline]] double realAs(Context& c)
    {
        const std::int64_t w = word<K...>(c);
        return type->kind == TypeKind::Integer ? static_cast<double>(w) : std::bit_cast<double>(w);
    }
    Value v(Context& c) override
    {
        return wordValue(word(c), type->kind);
    }
    void into(Context& c, Value* dest) override { dest[0] = v(c); }
};

template <IntOperand::Kind... K>
struct UnboxedElementAs final : UnboxedElement {
    std::int64_t i(Context& c) override { return word<K...>(c); }
    double r(Context& c) override { return realAs<K...>(c); }
    bool b(Context& c) override { return word<K...>(c) != 0; }
    char32_t ch(Context& c) override { return static_cast<char32_t>(word<K...>(c)); }
};

// What a place's peek() gives when it cannot find the cell: a cell without value, which is never
// written, so that a typed read tests only the tag it expects.
inline Value noCell;

// The typed reads of a place whose cell can be looked for without any effect: P::peek() gives it,
// or &noCell when anything is unusual, and the common read calls nothing. Anything unusual (no
// value, an index out of bounds, a NIL) is read again by the place's general path, P::cell(),
// which reports it.
template <typename P, typename Base>
struct PeekedReads : Base {
    P& self() { return static_cast<P&>(*this); }
    std::int64_t i(Context& c) override
    {
        const Value* p = self().peek(c);
        if (p->tag == Tag::Int) [[likely]]
            return p->u.i;
        return slowInt(c);
    }
    double r(Context& c) override
    {
        const Value* p = self().peek(c);
        if (p->tag == Tag::Real) [[likely]]
            return p->u.r;
        if (p->tag == Tag::Int)
            return static_cast<double>(p->u.i);  // an ENTIER read as a REEL
        return slowReal(c);
    }
    bool b(Context& c) override
    {
        const Value* p = self().peek(c);
        if (p->tag == Tag::Bool) [[likely]]
            return p->u.b;
        return slowBool(c);
    }
    char32_t ch(Context& c) override
    {
        const Value* p = self().peek(c);
        if (p->tag == Tag::Char) [[likely]]
            return p->u.c;
        return slowChar(c);
    }
    Value v(Context& c) override
    {
        const Value* p = self().peek(c);
        if (p == &noCell) [[unlikely]]
            p = self().cell(c);
        if (p->tag == Tag::Undef && this->type->kind != TypeKind::Stack && this->type->kind != TypeKind::Queue)
            [[unlikely]] undefined(this->label);
        return *p;
    }
    Value* addr(Context& c, std::string* text) override
    {
        if (!text) [[likely]] {
            Value* p = self().peek(c);
            if (p != &noCell) [[likely]]
                return p;
            return self().cell(c);
        }
        return self().traced(c, *text);
    }
    Spot spot(Context& c, std::string* text) override { return Spot{addr(c, text)}; }
    [[gnu::noinline]] std::int64_t slowInt(Context& c) { return intIn(*self().cell(c), this->label); }
    [[gnu::noinline]] double slowReal(Context& c) { return realIn(*self().cell(c), this->label); }
    [[gnu::noinline]] bool slowBool(Context& c) { return boolIn(*self().cell(c), this->label); }
    [[gnu::noinline]] char32_t slowChar(Context& c) { return charIn(*self().cell(c), this->label); }
};

// A variable of the module or a VAR parameter's argument, then at most one index of an array of
// boxed elements, then fields: t[i].x, a.b.c, p.x, noms[k]. The cells are found without a node
// per step; the text of the place is built only for a trace. CellPlaceAs reads it, instantiated
// with no index, or with one index read in place (a literal, a variable plus a literal or not),
// or with any indices.
struct CellPlace : PlaceNode {
    ArrayPath path;  // rank 0: no index; strides in cells
    std::int64_t offset = 0;
    std::int64_t fixed = 0;  // the first element's field from the frame, or from a VAR's argument
    std::string suffix;  // ".x" for each field
};

enum class Indices : std::uint8_t { None, One, Any };

template <Indices N, IntOperand::Kind K = IntOperand::ByNode>
struct CellPlaceAs final : PeekedReads<CellPlaceAs<N, K>, CellPlace> {
    // The frame, or the argument of a VAR parameter: `fixed` cells before the first element's field.
    [[gnu::always_inline]] Value* base(Context& c) const { return path.ref ? c.fp[path.slot].u.ref : c.fp; }
    [[gnu::always_inline]] Value* cells(Context& c, std::int64_t* values)
    {
        std::int64_t at = 0;
        if constexpr (N == Indices::One)
            at = path.template offsetAs<K>(c, values);
        else if constexpr (N == Indices::Any)
            at = path.offset(c, values);
        return base(c) + fixed + at;
    }
    [[gnu::noinline]] Value* cell(Context& c)
    {
        std::int64_t values[4];
        return cells(c, values);
    }
    // Reading no index, or an index that is a literal or a variable plus a literal or not,
    // changes nothing.
    [[gnu::always_inline]] Value* peek(Context& c)
    {
        if constexpr (N == Indices::None) {
            return base(c) + fixed;
        } else if constexpr (N == Indices::One) {
            static_assert(K == IntOperand::Local || K == IntOperand::LocalPlus || K == IntOperand::Constant);
            const IntOperand& o = path.index[0];
            std::int64_t x = o.k;
            if constexpr (K != IntOperand::Constant) {
                const Value& v = c.fp[o.slot];
                if (v.tag != Tag::Int) [[unlikely]]
                    return &noCell;
                if constexpr (K == IntOperand::Local)
                    x = v.u.i;
                else if (__builtin_add_overflow(v.u.i, o.k, &x)) [[unlikely]]
                    return &noCell;
            }
            if (!inBounds(x, path.low[0], path.count[0])) [[unlikely]]
                return &noCell;
            const auto k = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(path.low[0]));
            return base(c) + fixed + k * path.stride[0];
        } else {
            (void)c;
            return &noCell;
        }
    }
    [[gnu::noinline]] Value* traced(Context& c, std::string& text)
    {
        std::int64_t values[4];
        Value* p = cells(c, values);
        if constexpr (N == Indices::None)
            text += path.baseText;
        else
            path.appendPath(text, values);
        text += suffix;
        return p;
    }
    using CellPlace::path, CellPlace::offset, CellPlace::fixed, CellPlace::suffix;
};

// Fields through a pointer: p^.val, q^.a.b, p^.suiv^.val. The pointer is read in place when it is
// a variable of the module or a VAR parameter's argument, from its place's cell otherwise (a
// field through another pointer, an element); its allocation is checked as DerefNode checks it
// (NIL, without value, freed), then the field's cell is found at its offset.
enum class PointerFrom : std::uint8_t { Local, Ref, Place };

struct PointerField : PlaceNode {
    std::int64_t slot = 0;
    NodePtr pointer;  // PointerFrom::Place: the pointer's place
    std::int64_t offset = 0;
    std::string pointerText, pointerLabel;  // the pointer as written, and between quotes
    std::string suffix;                     // ".x" for each field
};

template <PointerFrom F>
struct PointerFieldAs final : PeekedReads<PointerFieldAs<F>, PointerField> {
    [[gnu::always_inline]] const Value& pointerCell(Context& c, std::string* text)
    {
        if constexpr (F == PointerFrom::Local)
            return c.fp[slot];
        else if constexpr (F == PointerFrom::Ref)
            return *c.fp[slot].u.ref;
        else
            return *pointer->addr(c, text);
    }
    // Reading a variable changes nothing; a pointer read through its place's node is read once,
    // by cell().
    [[gnu::always_inline]] Value* peek(Context& c)
    {
        if constexpr (F == PointerFrom::Place) {
            (void)c;
            return &noCell;
        } else {
            const Value& p = pointerCell(c, nullptr);
            if (p.tag != Tag::Ptr || !c.heap.isLive(p)) [[unlikely]]
                return &noCell;
            return c.heap.liveBlock(p) + offset;
        }
    }
    [[gnu::noinline]] Value* cell(Context& c)
    {
        const Value& p = pointerCell(c, nullptr);
        Value* block = c.heap.liveCells(p);
        if (!block) [[unlikely]]
            block = c.heap.cells(p, pointerLabel);  // reports the fault
        return block + offset;
    }
    [[gnu::noinline]] Value* traced(Context& c, std::string& text)
    {
        if constexpr (F != PointerFrom::Place)
            text += pointerText;
        const Value& p = pointerCell(c, &text);
        text += '^';
        Value* block = c.heap.cells(p, pointerLabel);
        text += suffix;
        return block + offset;
    }
    using PointerField::slot, PointerField::pointer, PointerField::offset, PointerField::pointerText,
        PointerField::pointerLabel, PointerField::suffix;
};

__extension__ typedef unsigned __int128 Wide;  // the high half of a 64-bit product

[[gnu::always_inline]] inline bool readElement(const IntOperand& o, Context& c, std::int64_t& w)
{
    return o.readElementOf(c, w);
}

// a DIV d and a MOD d for a literal d > 0: a non-negative a is divided by a multiplication and a
// shift (with 2^l >= d > 2^(l-1), m = 2^(63+l) / d + 1 gives a / d = (a * m) >> (63 + l) exactly
// below 2^63); a negative one by the processor.
struct ConstDivisor {
    std::int64_t d = 1;
    std::uint64_t m = 0;  // 0 for d = 1
    int post = 0;         // l - 1: the shift after taking the high word of a * m
    explicit ConstDivisor(std::int64_t divisor = 1) : d(divisor)
    {
        int l = 0;
        while (l < 63 && (std::uint64_t(1) << l) < static_cast<std::uint64_t>(d))
            ++l;
        if (l == 0)
            return;
        post = l - 1;
        m = static_cast<std::uint64_t>((static_cast<Wide>(1) << (63 + l)) / static_cast<std::uint64_t>(d)) + 1;
    }
    [[gnu::always_inline]] std::int64_t div(std::int64_t a) const
    {
        if (a >= 0) [[likely]] {
            if (m == 0)
                return a;
            const auto high = static_cast<std::uint64_t>((static_cast<Wide>(static_cast<std::uint64_t>(a)) * m) >> 64);
            return static_cast<std::int64_t>(high >> post);
        }
        return a / d;
    }
    [[gnu::always_inline]] std::int64_t mod(std::int64_t a) const { return a - div(a) * d; }
};

// e DIV d, e MOD d with d a literal above 0, e read as the kind K the compiler found.
struct IntByDivisor : Node {
    NodePtr leftNode;
    IntOperand left;
    ConstDivisor divisor;
};
template <Op O, IntOperand::Kind K>
struct IntByPositiveConst final : IntByDivisor {
    std::int64_t i(Context& c) override
    {
        const std::int64_t a = left.getAs<K>(c);
        if constexpr (O == Op::Mod)
            return divisor.mod(a);
        else
            return divisor.div(a);
    }
};

// Two ENTIER operands read in place. The nodes using them are instantiated per kind of each
// operand, found when compiling, so that reading one is never a test of its kind.
struct IntOperandPair : Node {
    NodePtr leftNode, rightNode;
    IntOperand left, right;
};

// a OP b on ENTIER operands read in place, OP one of + - *.
template <Op O, IntOperand::Kind L, IntOperand::Kind R>
struct IntOperands final : IntOperandPair {
    std::int64_t i(Context& c) override
    {
        const std::int64_t a = left.getAs<L>(c);
        const std::int64_t b = right.getAs<R>(c);
        std::int64_t x;
        if (intOverflows(O, a, b, x)) [[unlikely]]
            overflow(label);
        return x;
    }
};

template <Op O>
[[gnu::always_inline]] inline bool compareInts(std::int64_t a, std::int64_t d)
{
    if constexpr (O == Op::Equal) return a == d;
    else if constexpr (O == Op::NotEqual) return a != d;
    else if constexpr (O == Op::Less) return a < d;
    else if constexpr (O == Op::LessEqual) return a <= d;
    else if constexpr (O == Op::Greater) return a > d;
    else return a >= d;
}

// a OP b, a comparison of ENTIER operands read in place; a SI on it finds its operands through
// the base of the comparisons of OP.
template <Op O>
struct CmpIntPair : IntOperandPair {};
template <Op O, IntOperand::Kind L, IntOperand::Kind R>
struct CmpIntOperands final : CmpIntPair<O> {
    bool b(Context& c) override
    {
        const std::int64_t a = this->left.template getAs<L>(c);  // left first: its fault is the one reported
        return compareInts<O>(a, this->right.template getAs<R>(c));
    }
};

template <Op O>
struct IntBinary final : Node {
    NodePtr left, right;
    std::int64_t i(Context& c) override
    {
        const std::int64_t a = left->i(c);
        const std::int64_t b = right->i(c);
        std::int64_t x;
        if constexpr (O == Op::Add || O == Op::Sub || O == Op::Mul) {
            if (intOverflows(O, a, b, x)) overflow(label);
        } else if constexpr (O == Op::IntDiv) {
            if (b == 0) divisionByZero(label);
            if (b == -1 && a == std::numeric_limits<std::int64_t>::min()) overflow(label);
            x = a / b;
        } else {
            if (b == 0) divisionByZero(label);
            x = b == -1 ? 0 : a % b;
        }
        return x;
    }
};

// a MOD k, a DIV k with a literal k other than 0 and -1.
template <Op O>
struct IntByConst final : Node {
    NodePtr left;
    std::int64_t k = 1;
    std::int64_t i(Context& c) override
    {
        const std::int64_t a = left->i(c);
        if constexpr (O == Op::Mod)
            return a % k;
        else
            return a / k;
    }
};

// x OP k with x a variable of the running module and k a literal: the common loop arithmetic.
template <Op O>
struct IntLocalConst final : Node {
    std::int64_t slot = 0;
    std::int64_t k = 0;
    std::string leftLabel;
    std::int64_t i(Context& c) override
    {
        const Value& v = c.fp[slot];
        if (v.tag != Tag::Int)
            undefined(leftLabel);
        const std::int64_t a = v.u.i;
        std::int64_t x;
        if constexpr (O == Op::Add || O == Op::Sub || O == Op::Mul) {
            if (intOverflows(O, a, k, x)) overflow(label);
        } else if constexpr (O == Op::Mod) {
            x = a % k;
        } else {
            x = a / k;
        }
        return x;
    }
};

// A REEL operand read in place when it is a literal, a REEL variable of the running module
// holding a value, or an element t[v + k] of an unboxed REEL array as IntOperand reads one;
// anything else, and a missing value, through its node.
struct RealOperand {
    enum Kind : std::uint8_t { ByNode, Constant, Local, Element } kind = ByNode;
    std::int64_t slot = 0;  // Local: the variable
    double k = 0;           // Constant
    IntOperand element;     // Element: where it is, as an ENTIER element would be
    Node* node = nullptr;   // owned by the node that holds the operand
    // The operand read as the kind K the compiler found.
    template <Kind K>
    [[gnu::always_inline]] double getAs(Context& c) const
    {
        if constexpr (K == Local) {
            const Value& v = c.fp[slot];
            if (v.tag == Tag::Real) [[likely]]
                return v.u.r;
        } else if constexpr (K == Constant) {
            return k;
        } else if constexpr (K == Element) {
            std::int64_t w;
            if (element.readElementOf(c, w)) [[likely]]
                return std::bit_cast<double>(w);
        }
        return node->r(c);
    }
    // The operand read by a switch on its kind, for the nodes not instantiated per kind.
    [[gnu::always_inline]] double get(Context& c) const
    {
        switch (kind) {
        case Local: return getAs<Local>(c);
        case Element: return getAs<Element>(c);
        case Constant: return k;
        default: return node->r(c);
        }
    }
};

// Two operands read as REEL in place, for the nodes instantiated per kind of each operand.
struct RealOperandPair : Node {
    NodePtr left, right;
    RealOperand l, rr;
};

template <Op O, RealOperand::Kind L, RealOperand::Kind R>
struct RealBinary final : RealOperandPair {
    double r(Context& c) override
    {
        const double a = l.getAs<L>(c);
        const double b = rr.getAs<R>(c);
        if constexpr (O == Op::Add) return checkedReal(a + b, label);
        else if constexpr (O == Op::Sub) return checkedReal(a - b, label);
        else if constexpr (O == Op::Mul) return checkedReal(a * b, label);
        else {
            if (b == 0) divisionByZero(label);
            return checkedReal(a / b, label);
        }
    }
};

struct NegInt final : Node {
    NodePtr inner;
    std::int64_t i(Context& c) override
    {
        const std::int64_t a = inner->i(c);
        if (a == std::numeric_limits<std::int64_t>::min())
            overflow(label);
        return -a;
    }
};
struct NegReal final : Node {
    NodePtr inner;
    double r(Context& c) override { return -inner->r(c); }
};
// A BOOLEEN operand read in place when it is a BOOLEEN variable of the running module holding a
// value, or an element t[v + k] of an unboxed BOOLEEN array as IntOperand reads one; anything
// else, and a missing value, through its node.
struct BoolOperand {
    enum Kind : std::uint8_t { ByNode, Local, Element } kind = ByNode;
    std::int64_t slot = 0;  // Local: the variable
    IntOperand element;     // Element: where it is, as an ENTIER element would be
    Node* node = nullptr;   // owned by the node that holds the operand
    // The operand read as the kind K the compiler found.
    template <Kind K>
    [[gnu::always_inline]] bool getAs(Context& c) const
    {
        if constexpr (K == Local) {
            const Value& v = c.fp[slot];
            if (v.tag == Tag::Bool) [[likely]]
                return v.u.b;
        } else if constexpr (K == Element) {
            std::int64_t w;
            if (element.readElementOf(c, w)) [[likely]]
                return w != 0;
        }
        return node->b(c);
    }
};

template <BoolOperand::Kind In>
struct NotNode final : Node {
    NodePtr inner;
    BoolOperand in;
    bool b(Context& c) override { return !in.getAs<In>(c); }
};
// Two BOOLEEN operands, for the nodes instantiated per way of reading each.
struct BoolOperandPair : Node {
    NodePtr left, right;
    BoolOperand l, rr;
};
template <BoolOperand::Kind L, BoolOperand::Kind R>
struct AndNode final : BoolOperandPair {
    bool b(Context& c) override { return l.getAs<L>(c) && rr.getAs<R>(c); }
};
template <BoolOperand::Kind L, BoolOperand::Kind R>
struct OrNode final : BoolOperandPair {
    bool b(Context& c) override { return l.getAs<L>(c) || rr.getAs<R>(c); }
};

template <typename T>
bool compare(Op op, const T& a, const T& b)
{
    switch (op) {
    case Op::Equal: return a == b;
    case Op::NotEqual: return !(a == b);
    case Op::Less: return a < b;
    case Op::LessEqual: return !(b < a);
    case Op::Greater: return b < a;
    default: return !(a < b);
    }
}

// compare() with the operator known when compiling.
template <Op O, typename T>
[[gnu::always_inline]] inline bool compareAs(const T& a, const T& b)
{
    if constexpr (O == Op::Equal) return a == b;
    else if constexpr (O == Op::NotEqual) return !(a == b);
    else if constexpr (O == Op::Less) return a < b;
    else if constexpr (O == Op::LessEqual) return !(b < a);
    else if constexpr (O == Op::Greater) return b < a;
    else return !(a < b);
}

template <Op O, RealOperand::Kind L, RealOperand::Kind R>
struct CmpReal final : RealOperandPair {
    bool b(Context& c) override
    {
        const double a = l.getAs<L>(c);
        return compareAs<O>(a, rr.getAs<R>(c));
    }
};

// A CAR operand read in place when it is a literal or a CAR variable of the running module
// holding a value; anything else, and a missing value, through its node.
struct CharOperand {
    enum Kind : std::uint8_t { ByNode, Constant, Local } kind = ByNode;
    std::int64_t slot = 0;
    char32_t k = 0;
    Node* node = nullptr;  // owned by the node that holds the operand
    [[gnu::always_inline]] char32_t get(Context& c) const
    {
        if (kind == Local)
            return getAs<Local>(c);
        if (kind == Constant)
            return k;
        return node->ch(c);
    }
    template <Kind K>
    [[gnu::always_inline]] char32_t getAs(Context& c) const
    {
        if constexpr (K == Local) {
            const Value& v = c.fp[slot];
            if (v.tag == Tag::Char) [[likely]]
                return v.u.c;
        } else if constexpr (K == Constant) {
            return k;
        }
        return node->ch(c);
    }
};

// Two CAR operands read in place, for the nodes instantiated per kind of each operand.
struct CharOperandPair : Node {
    NodePtr left, right;
    CharOperand l, rr;
};

template <Op O, CharOperand::Kind L, CharOperand::Kind R>
struct CmpChar final : CharOperandPair {
    bool b(Context& c) override
    {
        const char32_t a = l.getAs<L>(c);
        return compareAs<O>(a, rr.getAs<R>(c));
    }
};

// What a text read from a node rests on while it is used: a copy of the string's cell, or the CAR.
struct TextHold {
    Value cell;
    char32_t one = 0;
    unsigned char narrow = 0;
};

// Reads a CAR or a CHAINE as a text, the string held by a copy of its cell.
[[gnu::always_inline]] inline Text textOf(Node& n, Context& c, TextHold& h)
{
    if (n.type->kind == TypeKind::Char) {
        h.one = n.ch(c);
        return charText(h.one, h.narrow);
    }
    h.cell = n.v(c);
    if (h.cell.tag != Tag::Str) [[unlikely]]
        undefined(n.label);
    return h.cell.u.s->text();
}

// A CAR or CHAINE operand. A CHAINE place on the statement's line, with nothing evaluated after it
// that could change or free its string, is seen in its cell without a copy: a variable of the
// running module by its slot, another place through its node.
struct TextOperand {
    enum Kind : std::uint8_t { ByNode, Place, Local } kind = ByNode;
    std::int64_t slot = 0;
    Node* node = nullptr;  // owned by the node that holds the operand
    [[gnu::always_inline]] Text get(Context& c, TextHold& h) const
    {
        const Value* cell;
        if (kind == Local)
            cell = c.fp + slot;
        else if (kind == Place)
            cell = node->addr(c, nullptr);
        else
            return textOf(*node, c, h);
        if (cell->tag != Tag::Str) [[unlikely]]
            undefined(node->label);
        return cell->u.s->text();
    }
};

// Two CAR or CHAINE operands, the left one read first.
struct TextPair : Node {
    NodePtr left, right;
    TextOperand l, rr;
};

struct CmpText final : TextPair {
    Op op = Op::Equal;
    bool b(Context& c) override
    {
        TextHold h1, h2;
        const Text a = l.get(c, h1);
        const Text d = rr.get(c, h2);
        if (op == Op::Equal)
            return sameText(a, d);
        if (op == Op::NotEqual)
            return !sameText(a, d);
        const int k = order(a, d);
        switch (op) {
        case Op::Less: return k < 0;
        case Op::LessEqual: return k <= 0;
        case Op::Greater: return k > 0;
        default: return k >= 0;
        }
    }
};

template <bool Equal, BoolOperand::Kind L, BoolOperand::Kind R>
struct CmpBool final : BoolOperandPair {
    bool b(Context& c) override
    {
        const bool a = l.getAs<L>(c);
        return (a == rr.getAs<R>(c)) == Equal;
    }
};

// p = q and p <> q. An operand that is NIL is not read; one that is a place of the comparison's
// line is read from its cell, without a copy. Each operand is checked (a value, not freed) before
// the next is read.
struct CmpPointer : Node {
    enum class Read : std::uint8_t { ByNode, InPlace, Local, Nil };
    bool equal = true;
    NodePtr left, right;
    Read leftRead = Read::ByNode, rightRead = Read::ByNode;
    std::int64_t leftSlot = 0, rightSlot = 0;  // Read::Local: the variable of the module
    [[gnu::always_inline]] static CellWord read(Node& n, Read how, std::int64_t slot, Context& c)
    {
        CellWord w;
        if (how == Read::Nil)
            return CellWord{Tag::Nil, 0, 0};
        if (how == Read::Local)
            w = CellWord::of(c.fp[slot]);
        else if (how == Read::InPlace)
            w = CellWord::of(*n.addr(c, nullptr));
        else
            w = byNode(n, c);
        if (w.tag == Tag::Undef) [[unlikely]]
            undefined(n.label);
        if (w.tag == Tag::Ptr && !c.heap.isLive(w.index, w.serial)) [[unlikely]]
            freed(n.label);
        return w;
    }
    [[gnu::noinline]] static CellWord byNode(Node& n, Context& c) { return CellWord::of(n.v(c)); }
    [[noreturn, gnu::cold, gnu::noinline]] static void freed(const std::string& label)
    {
        fault("pointeur " + label + " invalide : la valeur qu'il désignait a été libérée par LIBERER");
    }
    [[gnu::always_inline]] bool compare(const CellWord& a, const CellWord& d) const
    {
        const bool same = a.tag == d.tag && (a.tag == Tag::Nil || (a.index == d.index && a.serial == d.serial));
        return same == equal;
    }
    bool b(Context& c) override { return readBoth(c); }
    [[gnu::noinline]] bool readBoth(Context& c)
    {
        const CellWord a = read(*left, leftRead, leftSlot, c);
        const CellWord d = read(*right, rightRead, rightSlot, c);
        return compare(a, d);
    }
};

// A comparison of variables of the module and NIL, p <> NIL above all: reading them changes
// nothing, so anything unusual (no value, a freed allocation) is read again by CmpPointer, which
// reports it, and the common test calls nothing.
template <CmpPointer::Read L, CmpPointer::Read R>
struct CmpPointerAs final : CmpPointer {
    template <Read H>
    [[gnu::always_inline]] static bool peek(Context& c, std::int64_t slot, CellWord& w)
    {
        static_assert(H == Read::Local || H == Read::Nil);
        if constexpr (H == Read::Nil) {
            w = CellWord{Tag::Nil, 0, 0};
            return true;
        } else {
            w = CellWord::of(c.fp[slot]);
            return w.tag == Tag::Nil || (w.tag == Tag::Ptr && c.heap.isLive(w.index, w.serial));
        }
    }
    bool b(Context& c) override
    {
        CellWord a, d;
        if (!peek<L>(c, leftSlot, a) || !peek<R>(c, rightSlot, d)) [[unlikely]]
            return readBoth(c);
        return compare(a, d);
    }
};

struct Concat final : TextPair {
    Value v(Context& c) override
    {
        TextHold h1, h2;
        const Text a = l.get(c, h1);
        const Text d = rr.get(c, h2);
        c.work(static_cast<std::int64_t>(a.size + d.size));
        StrObj* o = StrObj::make(a.size + d.size, a.wide || d.wide);
        o->put(0, a);
        o->put(a.size, d);
        o->size = a.size + d.size;
        return Value::string(o, c.budget);
    }
};

struct StringIndexBase : Node {
    NodePtr base, indexNode;
    IntOperand index;
    TextOperand str;  // read after the index
    [[gnu::noinline]] char32_t at(Context& c, std::int64_t x)
    {
        TextHold h;
        const Text s = str.get(c, h);
        if (!inBounds(x, 1, s.size)) [[unlikely]]
            outOfBounds(x, 1, static_cast<std::int64_t>(s.size), base->label);
        return s[static_cast<std::size_t>(x - 1)];
    }
};
// s[i], the index read as the kind K the compiler found, before the string.
template <IntOperand::Kind K>
struct StringIndex final : StringIndexBase {
    char32_t ch(Context& c) override
    {
        const std::int64_t x = index.getAs<K>(c);
        if (str.kind != TextOperand::Local)
            return at(c, x);
        const Value& cell = c.fp[str.slot];
        if (cell.tag != Tag::Str) [[unlikely]]
            undefined(base->label);
        const StrObj* s = cell.u.s;
        if (!inBounds(x, 1, s->size)) [[unlikely]]
            outOfBounds(x, 1, static_cast<std::int64_t>(s->size), base->label);
        return s->at(static_cast<std::size_t>(x - 1));
    }
};

// ---- built-in functions --------------------------------------------------------------------

struct AbsInt final : Node {
    NodePtr arg;
    std::int64_t i(Context& c) override
    {
        const std::int64_t a = arg->i(c);
        if (a == std::numeric_limits<std::int64_t>::min())
            overflow(label);
        return a < 0 ? -a : a;
    }
};
struct AbsReal final : Node {
    NodePtr arg;
    double r(Context& c) override { return std::fabs(arg->r(c)); }
};
struct Sqrt final : Node {
    NodePtr arg;
    double r(Context& c) override
    {
        const double a = arg->r(c);
        if (a < 0)
            fault("RACINE d'un nombre négatif : " + arg->label + " vaut " + realText(a));
        return std::sqrt(a);
    }
};
struct Trunc final : Node {
    NodePtr arg;
    std::int64_t i(Context& c) override
    {
        if (arg->type->kind == TypeKind::Integer)
            return arg->i(c);
        const double a = std::trunc(arg->r(c));
        if (!(a >= -9.2233720368547758e18 && a < 9.2233720368547758e18))
            fault("ENT : " + arg->label + " dépasse la capacité des ENTIER");
        return static_cast<std::int64_t>(a);
    }
};
struct Alea final : Node {
    NodePtr arg;
    std::int64_t i(Context& c) override
    {
        const std::int64_t n = arg->i(c);
        if (n <= 0)
            fault("ALEA(" + std::to_string(n) + ") : l'argument " + arg->label + " doit être positif");
        return c.random.below(n);
    }
};
struct Length final : Node {
    NodePtr arg;
    TextOperand str;
    std::int64_t i(Context& c) override
    {
        TextHold h;
        return static_cast<std::int64_t>(str.get(c, h).size);
    }
};

[[gnu::noinline]] inline ContainerObj* newContainer(Value* cell, Context& c, const Type* element)
{
    auto* k = new ContainerObj(&c.budget, element);
    cell->clear();
    cell->tag = Tag::Container;
    cell->u.k = k;
    k->charge();
    return k;
}

// The container a PILE or FILE cell holds, made empty when the cell has none yet.
[[gnu::always_inline]] inline ContainerObj* containerAt(Value* cell, Context& c, const Type* element)
{
    if (cell->tag != Tag::Container) [[unlikely]]
        return newContainer(cell, c, element);
    return cell->u.k;
}

// Where a container statement or read finds its PILE or FILE: a variable of the running module,
// a VAR parameter, or any place through its node. While tracing, the node gives the place's text.
struct ContainerPlace {
    enum Kind : std::uint8_t { ByNode, Local, Ref } kind = ByNode;
    std::int64_t slot = 0;
    Node* node = nullptr;  // owned by the node that holds the place
    [[gnu::always_inline]] Value* cell(Context& c, std::string* path) const
    {
        if (!path) {
            if (kind == Local)
                return c.fp + slot;
            if (kind == Ref && c.fp[slot].tag == Tag::Ref)
                return c.fp[slot].u.ref;
        }
        return node->addr(c, path);
    }
};

[[noreturn, gnu::cold, gnu::noinline]] inline void emptyContainer(bool stack, const std::string& label,
                                                                  const char* word)
{
    fault(std::string(stack ? "pile " : "file ") + label + " vide : " + word + " impossible");
}

// SOMMET, TETE, PILEVIDE, FILEVIDE read the container in place.
struct ContainerRead final : Node {
    NodePtr container;  // a place
    ContainerPlace place;
    bool stack = true;
    bool emptyTest = false;
    bool inPlace = false;  // an element of cells is read where it lies: SOMMET(p).x copies nothing
    const ContainerObj& found(Context& c)
    {
        const Value* cell = place.cell(c, nullptr);
        if (cell->tag != Tag::Container || cell->u.k->used == cell->u.k->head) [[unlikely]]
            emptyContainer(stack, container->label, stack ? "SOMMET" : "TETE");
        return *cell->u.k;
    }
    // The element's slot: its word, or its first cell.
    std::size_t at(const ContainerObj& k) const { return stack ? k.used - k.stride : k.head; }
    std::int64_t word(Context& c)
    {
        const ContainerObj& k = found(c);
        return k.wordSlots()[at(k)];
    }
    const Value* element(Context& c)
    {
        const ContainerObj& k = found(c);
        return k.cellSlots() + at(k);
    }
    bool isWord() const { return isWordKind(type->kind); }
    bool isPlace() const override { return inPlace; }
    Value* addr(Context& c, std::string* path) override
    {
        if (!inPlace)
            unexpected();
        const ContainerObj& k = found(c);
        if (path)
            *path += text;
        return k.cellSlots() + at(k);
    }
    bool b(Context& c) override
    {
        if (!emptyTest)
            return word(c) != 0;
        const Value* cell = place.cell(c, nullptr);
        return cell->tag != Tag::Container || cell->u.k->used == cell->u.k->head;
    }
    std::int64_t i(Context& c) override { return word(c); }
    double r(Context& c) override
    {
        const std::int64_t w = word(c);
        return type->kind == TypeKind::Integer ? static_cast<double>(w) : std::bit_cast<double>(w);
    }
    char32_t ch(Context& c) override { return static_cast<char32_t>(word(c)); }
    Value v(Context& c) override
    {
        if (emptyTest)
            return Value::boolean(b(c));
        if (isWord())
            return wordValue(word(c), type->kind);
        return *element(c);
    }
    void into(Context& c, Value* dest) override
    {
        if (isWord())
            dest[0] = wordValue(word(c), type->kind);
        else
            copyCells(dest, element(c), type->cells);
    }
};


} // namespace nodes

} // namespace orvo
