#pragma once
// The node classes the checked tree is compiled into: typed expression nodes with resolved
// slots, statement nodes, and the code of each module. Included by compiler.cpp only.
#include "compiler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace orvo {

namespace nodes {

// ---- expression nodes ----------------------------------------------------------------------
//
// Every expression node knows its type; the typed entry points (i, r, b, ch) carry simple
// values without building a Value, so arithmetic allocates nothing.

struct Node {
    const Type* type = nullptr;
    std::string text;   // the expression as written, names in their declared spelling
    std::string label;  // the same between double quotes, for messages: "t[i]", "somme"

    virtual ~Node() = default;
    [[noreturn]] void unexpected() const { fault("Erreur interne : opération impossible sur " + label); }
    virtual std::int64_t i(Context&) { unexpected(); }
    virtual double r(Context& c) { return static_cast<double>(i(c)); }
    virtual bool b(Context&) { unexpected(); }
    virtual char32_t ch(Context&) { unexpected(); }
    // Any one-cell value.
    virtual Value v(Context& c)
    {
        switch (type->kind) {
        case TypeKind::Integer: return Value::integer(i(c));
        case TypeKind::Real: return Value::real(r(c));
        case TypeKind::Boolean: return Value::boolean(b(c));
        case TypeKind::Char: return Value::character(ch(c));
        default: unexpected();
        }
    }
    // Copies the value, whatever its size, into dest (type->cells cells).
    virtual void into(Context& c, Value* dest) { dest[0] = v(c); }
    virtual bool isPlace() const { return false; }
    // Places only: the cells of the place; when `path` is given, appends the place's text with
    // its indices evaluated ("t[3]", "p^.val").
    virtual Value* addr(Context&, std::string*) { unexpected(); }
};

using NodePtr = std::unique_ptr<Node>;

[[noreturn]] inline void undefined(const std::string& label)
{
    fault("valeur non définie : " + label + " n'a pas encore reçu de valeur");
}

// A place: a variable, an element, a field, a value through a pointer.
struct PlaceNode : Node {
    bool isPlace() const override { return true; }
    std::int64_t i(Context& c) override
    {
        const Value* p = addr(c, nullptr);
        if (p->tag != Tag::Int)
            undefined(label);
        return p->u.i;
    }
    double r(Context& c) override
    {
        const Value* p = addr(c, nullptr);
        if (p->tag == Tag::Real)
            return p->u.r;
        if (p->tag == Tag::Int)
            return static_cast<double>(p->u.i);
        undefined(label);
    }
    bool b(Context& c) override
    {
        const Value* p = addr(c, nullptr);
        if (p->tag != Tag::Bool)
            undefined(label);
        return p->u.b;
    }
    char32_t ch(Context& c) override
    {
        const Value* p = addr(c, nullptr);
        if (p->tag != Tag::Char)
            undefined(label);
        return p->u.c;
    }
    Value v(Context& c) override
    {
        const Value* p = addr(c, nullptr);
        if (p->tag == Tag::Undef && type->kind != TypeKind::Stack && type->kind != TypeKind::Queue)
            undefined(label);
        return *p;
    }
    void into(Context& c, Value* dest) override
    {
        c.work(type->cells);
        copyCells(dest, addr(c, nullptr), type->cells);
    }
};

struct LocalVar final : PlaceNode {
    std::int64_t slot = 0;
    Value* addr(Context& c, std::string* path) override
    {
        if (path)
            *path += text;
        return c.fp + slot;
    }
    std::int64_t i(Context& c) override
    {
        const Value& x = c.fp[slot];
        if (x.tag != Tag::Int)
            undefined(label);
        return x.u.i;
    }
    double r(Context& c) override
    {
        const Value& x = c.fp[slot];
        if (x.tag == Tag::Real)
            return x.u.r;
        if (x.tag == Tag::Int)
            return static_cast<double>(x.u.i);
        undefined(label);
    }
};

// A VAR parameter: the slot holds a reference to the argument's cells.
struct RefVar final : PlaceNode {
    std::int64_t slot = 0;
    Value* addr(Context& c, std::string* path) override
    {
        if (path)
            *path += text;
        return c.fp[slot].u.ref;
    }
};

// A composite value that is not a place (a FONCTION's result) seen as a place for reading.
struct TempPlace final : PlaceNode {
    NodePtr value;
    std::vector<Value> buffer;
    Value* addr(Context& c, std::string* path) override
    {
        std::vector<Value> cells(static_cast<std::size_t>(type->cells));
        value->into(c, cells.data());
        buffer.swap(cells);
        if (path)
            *path += text;
        return buffer.data();
    }
};

struct IndexNode final : PlaceNode {
    NodePtr base;
    std::vector<NodePtr> indices;
    std::vector<Dimension> dims;
    std::vector<std::int64_t> strides;  // cells per step of each index
    Value* addr(Context& c, std::string* path) override
    {
        std::int64_t offset = 0;
        std::int64_t values[4];
        for (std::size_t k = 0; k < indices.size(); ++k) {
            const std::int64_t x = indices[k]->i(c);
            if (x < dims[k].low || x > dims[k].high)
                fault("indice " + std::to_string(x) + " hors des bornes " + std::to_string(dims[k].low) +
                      ".." + std::to_string(dims[k].high) + " de " + base->label);
            values[k] = x;
            offset += (x - dims[k].low) * strides[k];
        }
        Value* cells = base->addr(c, path);
        if (path) {
            *path += '[';
            for (std::size_t k = 0; k < indices.size(); ++k) {
                if (k)
                    *path += ", ";
                *path += std::to_string(values[k]);
            }
            *path += ']';
        }
        return cells + offset;
    }
};

// The common case t[i] on a variable of the running module.
struct Index1Local final : PlaceNode {
    std::int64_t slot = 0;
    NodePtr index;
    std::int64_t low = 0, high = 0, stride = 1;
    std::string baseLabel, baseText;
    Value* at(Context& c, std::int64_t x)
    {
        if (x < low || x > high)
            fault("indice " + std::to_string(x) + " hors des bornes " + std::to_string(low) + ".." +
                  std::to_string(high) + " de " + baseLabel);
        return c.fp + slot + (x - low) * stride;
    }
    Value* at(Context& c) { return at(c, index->i(c)); }
    Value* addr(Context& c, std::string* path) override
    {
        const std::int64_t x = index->i(c);
        Value* p = at(c, x);
        if (path)
            *path += baseText + "[" + std::to_string(x) + "]";
        return p;
    }
    std::int64_t i(Context& c) override
    {
        const Value* p = at(c);
        if (p->tag != Tag::Int)
            undefined(label);
        return p->u.i;
    }
};

struct FieldNode final : PlaceNode {
    NodePtr base;
    std::int64_t offset = 0;
    std::string name;
    Value* addr(Context& c, std::string* path) override
    {
        Value* cells = base->addr(c, path);
        if (path)
            *path += "." + name;
        return cells + offset;
    }
};

struct DerefNode final : PlaceNode {
    NodePtr base;  // a pointer
    Value* addr(Context& c, std::string* path) override
    {
        if (base->isPlace()) {
            const Value* p = base->addr(c, path);
            if (path)
                *path += '^';
            return c.heap.cells(*p, base->label);
        }
        const Value p = base->v(c);
        if (path)
            *path += base->text + "^";
        return c.heap.cells(p, base->label);
    }
};

// ---- literals and conversions --------------------------------------------------------------

struct IntLit final : Node {
    std::int64_t value = 0;
    std::int64_t i(Context&) override { return value; }
};
struct RealLit final : Node {
    double value = 0;
    double r(Context&) override { return value; }
};
struct BoolLit final : Node {
    bool value = false;
    bool b(Context&) override { return value; }
};
struct CharLit final : Node {
    char32_t value = 0;
    char32_t ch(Context&) override { return value; }
};
struct ConstValue final : Node {  // CHAINE literal, NIL
    Value value;
    Value v(Context&) override { return value; }
};

struct IntToReal final : Node {
    NodePtr inner;
    double r(Context& c) override { return static_cast<double>(inner->i(c)); }
};
struct CharToString final : Node {
    NodePtr inner;
    Value v(Context& c) override { return Value::string(std::u32string(1, inner->ch(c)), c.budget); }
};

// ---- arithmetic ----------------------------------------------------------------------------

[[noreturn]] inline void overflow(const std::string& label)
{
    fault("dépassement de capacité des ENTIER dans " + label);
}

inline double checkedReal(double x, const std::string& label)
{
    if (!std::isfinite(x))
        fault("dépassement de capacité des REEL dans " + label);
    return x;
}

template <Op O>
struct IntBinary final : Node {
    NodePtr left, right;
    std::int64_t i(Context& c) override
    {
        const std::int64_t a = left->i(c);
        const std::int64_t b = right->i(c);
        std::int64_t x;
        if constexpr (O == Op::Add) {
            if (__builtin_add_overflow(a, b, &x)) overflow(label);
        } else if constexpr (O == Op::Sub) {
            if (__builtin_sub_overflow(a, b, &x)) overflow(label);
        } else if constexpr (O == Op::Mul) {
            if (__builtin_mul_overflow(a, b, &x)) overflow(label);
        } else if constexpr (O == Op::IntDiv) {
            if (b == 0) fault("division par zéro dans " + label);
            if (b == -1 && a == std::numeric_limits<std::int64_t>::min()) overflow(label);
            x = a / b;
        } else {
            if (b == 0) fault("division par zéro dans " + label);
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
        if constexpr (O == Op::Add) {
            if (__builtin_add_overflow(a, k, &x)) overflow(label);
        } else if constexpr (O == Op::Sub) {
            if (__builtin_sub_overflow(a, k, &x)) overflow(label);
        } else if constexpr (O == Op::Mul) {
            if (__builtin_mul_overflow(a, k, &x)) overflow(label);
        } else if constexpr (O == Op::Mod) {
            x = a % k;
        } else {
            x = a / k;
        }
        return x;
    }
};

template <Op O>
struct CmpLocalConst final : Node {
    std::int64_t slot = 0;
    std::int64_t k = 0;
    std::string leftLabel;
    bool b(Context& c) override
    {
        const Value& v = c.fp[slot];
        if (v.tag != Tag::Int)
            undefined(leftLabel);
        const std::int64_t a = v.u.i;
        if constexpr (O == Op::Equal) return a == k;
        else if constexpr (O == Op::NotEqual) return a != k;
        else if constexpr (O == Op::Less) return a < k;
        else if constexpr (O == Op::LessEqual) return a <= k;
        else if constexpr (O == Op::Greater) return a > k;
        else return a >= k;
    }
};

template <Op O>
struct RealBinary final : Node {
    NodePtr left, right;
    double r(Context& c) override
    {
        const double a = left->r(c);
        const double b = right->r(c);
        if constexpr (O == Op::Add) return checkedReal(a + b, label);
        else if constexpr (O == Op::Sub) return checkedReal(a - b, label);
        else if constexpr (O == Op::Mul) return checkedReal(a * b, label);
        else {
            if (b == 0) fault("division par zéro dans " + label);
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
struct NotNode final : Node {
    NodePtr inner;
    bool b(Context& c) override { return !inner->b(c); }
};
struct AndNode final : Node {
    NodePtr left, right;
    bool b(Context& c) override { return left->b(c) && right->b(c); }
};
struct OrNode final : Node {
    NodePtr left, right;
    bool b(Context& c) override { return left->b(c) || right->b(c); }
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

template <Op O>
struct CmpInt final : Node {
    NodePtr left, right;
    bool b(Context& c) override
    {
        const std::int64_t a = left->i(c);
        const std::int64_t d = right->i(c);
        if constexpr (O == Op::Equal) return a == d;
        else if constexpr (O == Op::NotEqual) return a != d;
        else if constexpr (O == Op::Less) return a < d;
        else if constexpr (O == Op::LessEqual) return a <= d;
        else if constexpr (O == Op::Greater) return a > d;
        else return a >= d;
    }
};

struct CmpReal final : Node {
    Op op = Op::Equal;
    NodePtr left, right;
    bool b(Context& c) override
    {
        const double a = left->r(c);
        return compare(op, a, right->r(c));
    }
};

struct CmpChar final : Node {
    Op op = Op::Equal;
    NodePtr left, right;
    bool b(Context& c) override
    {
        const char32_t a = left->ch(c);
        return compare(op, a, right->ch(c));
    }
};

// Reads a CAR or a CHAINE as a string.
inline std::u32string_view textOf(Node& n, Context& c, Value& holder, char32_t& one)
{
    if (n.type->kind == TypeKind::Char) {
        one = n.ch(c);
        return std::u32string_view(&one, 1);
    }
    holder = n.v(c);
    if (holder.tag != Tag::Str)
        undefined(n.label);
    return holder.u.s->s;
}

struct CmpText final : Node {
    Op op = Op::Equal;
    NodePtr left, right;
    bool b(Context& c) override
    {
        Value h1, h2;
        char32_t c1, c2;
        const std::u32string_view a = textOf(*left, c, h1, c1);
        const std::u32string_view d = textOf(*right, c, h2, c2);
        return compare(op, a, d);
    }
};

struct CmpBool final : Node {
    bool equal = true;
    NodePtr left, right;
    bool b(Context& c) override
    {
        const bool a = left->b(c);
        return (a == right->b(c)) == equal;
    }
};

struct CmpPointer final : Node {
    bool equal = true;
    NodePtr left, right;
    static Value read(Node& n, Context& c)
    {
        Value p = n.v(c);
        if (p.tag == Tag::Undef)
            undefined(n.label);
        if (p.tag == Tag::Ptr && !c.heap.isLive(p))
            fault("pointeur " + n.label + " invalide : la valeur qu'il désignait a été libérée par LIBERER");
        return p;
    }
    bool b(Context& c) override
    {
        const Value a = read(*left, c);
        const Value d = read(*right, c);
        const bool same = a.tag == d.tag && (a.tag == Tag::Nil || (a.u.i == d.u.i && a.serial == d.serial));
        return same == equal;
    }
};

struct Concat final : Node {
    NodePtr left, right;
    Value v(Context& c) override
    {
        Value h1, h2;
        char32_t c1, c2;
        const std::u32string_view a = textOf(*left, c, h1, c1);
        const std::u32string_view d = textOf(*right, c, h2, c2);
        c.work(static_cast<std::int64_t>(a.size() + d.size()));
        std::u32string s;
        s.reserve(a.size() + d.size());
        s += a;
        s += d;
        return Value::string(std::move(s), c.budget);
    }
};

struct StringIndex final : Node {
    NodePtr base, index;
    char32_t ch(Context& c) override
    {
        const std::int64_t x = index->i(c);
        Value h;
        char32_t one;
        const std::u32string_view s = textOf(*base, c, h, one);
        if (x < 1 || x > static_cast<std::int64_t>(s.size()))
            fault("indice " + std::to_string(x) + " hors des bornes 1.." + std::to_string(s.size()) +
                  " de " + base->label);
        return s[static_cast<std::size_t>(x - 1)];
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
    std::int64_t i(Context& c) override
    {
        Value h;
        char32_t one;
        return static_cast<std::int64_t>(textOf(*arg, c, h, one).size());
    }
};

inline ContainerObj* containerAt(Value* cell, Context& c, std::int64_t stride)
{
    if (cell->tag != Tag::Container) {
        auto* k = new ContainerObj;
        k->budget = &c.budget;
        k->stride = stride;
        cell->clear();
        cell->tag = Tag::Container;
        cell->u.k = k;
        k->charge();
    }
    return cell->u.k;
}

// SOMMET, TETE, PILEVIDE, FILEVIDE read the container in place.
struct ContainerRead final : Node {
    NodePtr container;  // a place
    bool stack = true;
    bool emptyTest = false;
    const Value* element(Context& c)
    {
        const Value* cell = container->addr(c, nullptr);
        const ContainerObj* k = cell->tag == Tag::Container ? cell->u.k : nullptr;
        if (!k || k->size() == 0)
            fault(std::string(stack ? "pile " : "file ") + container->label + " vide : " +
                  (stack ? "SOMMET" : "TETE") + " impossible");
        return stack ? k->cells.data() + (k->cells.size() - static_cast<std::size_t>(k->stride))
                     : k->cells.data() + k->head;
    }
    bool b(Context& c) override
    {
        if (!emptyTest) {
            const Value* e = element(c);
            if (e->tag != Tag::Bool)
                undefined(label);
            return e->u.b;
        }
        const Value* cell = container->addr(c, nullptr);
        return cell->tag != Tag::Container || cell->u.k->size() == 0;
    }
    std::int64_t i(Context& c) override
    {
        const Value* e = element(c);
        if (e->tag != Tag::Int)
            undefined(label);
        return e->u.i;
    }
    double r(Context& c) override
    {
        const Value* e = element(c);
        if (e->tag == Tag::Real)
            return e->u.r;
        if (e->tag == Tag::Int)
            return static_cast<double>(e->u.i);
        undefined(label);
    }
    char32_t ch(Context& c) override
    {
        const Value* e = element(c);
        if (e->tag != Tag::Char)
            undefined(label);
        return e->u.c;
    }
    Value v(Context& c) override
    {
        if (emptyTest)
            return Value::boolean(b(c));
        return *element(c);
    }
    void into(Context& c, Value* dest) override { copyCells(dest, element(c), type->cells); }
};

} // namespace nodes

// ---- modules -------------------------------------------------------------------------------

namespace nodes {
struct StmtNode;
}

struct ModuleCode {
    const ModuleInfo* info = nullptr;
    std::vector<std::unique_ptr<nodes::StmtNode>> body;
    // Calls are nested, so the frames of a module are taken and given back last in, first out.
    std::vector<Value*> frames;
    std::size_t active = 0;
    std::int64_t cells = 1;
    std::int64_t resultSetSlot = -1;
    ~ModuleCode();

    [[gnu::always_inline]] Value* acquire(Context& c)
    {
        if (active < frames.size()) [[likely]]
            return frames[active++];
        return grow(c);
    }
    [[gnu::noinline]] Value* grow(Context& c)
    {
        c.budget.take(cells * static_cast<std::int64_t>(sizeof(Value)));
        frames.push_back(new Value[static_cast<std::size_t>(cells)]);
        return frames[active++];
    }
    bool plain = false;  // only ENTIER, REEL, BOOLEEN and CAR cells: nothing to release
    [[gnu::always_inline]] void giveBack(Value* f)
    {
        if (plain) {
            for (std::int64_t k = 0; k < cells; ++k)
                f[k].tag = Tag::Undef;
        } else {
            for (std::int64_t k = 0; k < cells; ++k) {
                if (f[k].tag >= Tag::Str)
                    f[k].clear();
                f[k].tag = Tag::Undef;
            }
        }
        --active;
    }
};

inline ModuleCode::~ModuleCode()
{
    for (Value* f : frames)
        delete[] f;
}

namespace nodes {

// ---- statements ----------------------------------------------------------------------------

struct StmtNode {
    int line = 0;
    virtual ~StmtNode() = default;
    virtual void exec(Context& c) = 0;
};

using StmtList = std::vector<std::unique_ptr<StmtNode>>;

inline void runBlock(const StmtList& list, Context& c)
{
    for (const auto& s : list) {
        c.line = s->line;
        c.tick();
        s->exec(c);
    }
}

// Stores a value of the target's type (the source node converts) and reports the assignment.
struct Argument {
    NodePtr node;
    const VariableInfo* param = nullptr;
    enum Kind : std::uint8_t { Ref, Int, Real, Bool, Char, Cell, Composite } kind = Cell;
    std::int64_t slot = 0;
};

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

// Calls a module: binds the arguments in a new frame, runs the body, checks the result.
inline Value* enter(Context& c, ModuleCode& m, std::vector<Argument>& args)
{
    if (c.depth >= c.maxDepth)
        fault("plus de " + std::to_string(c.options.maxDepth) + " appels imbriqués en appelant " +
              quoted(m.info->name) + " : la récursion semble ne pas s'arrêter");
    Value* f = m.acquire(c);
    try {
        for (Argument& a : args) {
            Value* slot = f + a.slot;
            switch (a.kind) {
            case Argument::Int: { const std::int64_t x = a.node->i(c); slot->tag = Tag::Int; slot->u.i = x; break; }
            case Argument::Ref: { Value* r = a.node->addr(c, nullptr); slot->tag = Tag::Ref; slot->u.ref = r; break; }
            case Argument::Composite: {
                std::vector<Value> tmp(static_cast<std::size_t>(a.param->type->cells));
                a.node->into(c, tmp.data());
                for (std::int64_t k = 0; k < a.param->type->cells; ++k)
                    slot[k] = std::move(tmp[static_cast<std::size_t>(k)]);
                break;
            }
            default: storeValue(c, *a.node, a.param->type, slot); break;
            }
        }
    } catch (...) {
        m.giveBack(f);
        throw;
    }
    return f;
}

[[gnu::always_inline]] inline void perform(Context& c, ModuleCode& m, Value* f, int callLine)
{
    if (c.tracer)
        c.tracer->call(callLine, *m.info, f);
    Value* saved = c.fp;
    c.fp = f;
    ++c.depth;
    runBlock(m.body, c);
    if (m.resultSetSlot >= 0 && f[m.resultSetSlot].tag == Tag::Undef) {
        c.line = m.info->finLine;
        fault("la FONCTION " + quoted(m.info->name) + " se termine sans résultat : affectez une valeur à " +
              quoted(m.info->name));
    }
    if (c.tracer)
        c.tracer->moduleEnd(m.info->finLine, *m.info, f);
    --c.depth;
    c.fp = saved;
    c.line = callLine;
}

// Gives a frame back to its module however the call ends (a fault unwinds through here).
struct FrameGuard {
    ModuleCode& module;
    Value* frame;
    ~FrameGuard() { module.giveBack(frame); }
};

struct CallNode final : Node {
    ModuleCode* module = nullptr;
    std::vector<Argument> args;
    int line = 0;
    // Runs the call and hands the result cells to `use`, then frees the frame.
    template <typename F>
    auto with(Context& c, F use)
    {
        Value* f = enter(c, *module, args);
        FrameGuard guard{*module, f};
        perform(c, *module, f, line);
        return use(f + module->info->result->slot);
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

// A FONCTION whose parameters are all ENTIER values and whose result is an ENTIER: the frame is
// filled without looking at parameter kinds (recursive arithmetic functions spend their time here).
struct IntFunctionCall final : Node {
    ModuleCode* module = nullptr;
    std::vector<NodePtr> args;
    std::vector<std::int64_t> slots;
    struct LocalPlusConst {
        std::int64_t slot = -1;  // -1: the argument is evaluated by its node
        std::int64_t k = 0;
    };
    std::vector<LocalPlusConst> quick;
    std::int64_t resultSlot = 0;
    int line = 0;
    std::int64_t i(Context& c) override
    {
        ModuleCode& m = *module;
        if (c.depth >= c.maxDepth)
            fault("plus de " + std::to_string(c.maxDepth) + " appels imbriqués en appelant " +
                  quoted(m.info->name) + " : la récursion semble ne pas s'arrêter");
        Value* f = m.acquire(c);
        FrameGuard guard{m, f};
        for (std::size_t k = 0; k < args.size(); ++k) {
            std::int64_t x;
            const LocalPlusConst& q = quick[k];
            if (!(q.slot >= 0 && c.fp[q.slot].tag == Tag::Int && !__builtin_add_overflow(c.fp[q.slot].u.i, q.k, &x)))
                x = args[k]->i(c);  // else n - 1, n + 1 on a variable of the caller, computed here
            Value& slot = f[slots[k]];
            slot.tag = Tag::Int;
            slot.u.i = x;
        }
        perform(c, m, f, line);
        return f[resultSlot].u.i;
    }
};

struct CallStmt final : StmtNode {
    ModuleCode* module = nullptr;
    std::vector<Argument> args;
    void exec(Context& c) override
    {
        {
            Value* f = enter(c, *module, args);
            FrameGuard guard{*module, f};
            perform(c, *module, f, line);
        }
        if (c.depth == 0 && c.heap.buryPending)
            c.heap.bury();  // the APPEL is over: nothing refers to the cells it released
    }
};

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

struct AssignLocalInt final : AssignBase {
    std::int64_t slot = 0;
    void exec(Context& c) override
    {
        const std::int64_t x = value->i(c);
        Value* d = c.fp + slot;
        d->tag = Tag::Int;  // an ENTIER cell never holds a value to release
        d->u.i = x;
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer)
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// v := w between two ENTIER variables of the running module.
struct CopyLocalInt final : AssignBase {
    std::int64_t slot = 0, from = 0;
    void exec(Context& c) override
    {
        const Value& w = c.fp[from];
        if (w.tag != Tag::Int)
            undefined(value->label);
        Value* d = c.fp + slot;
        d->tag = Tag::Int;
        d->u.i = w.u.i;
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer)
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// s := s + e and s := s - e on an ENTIER variable of the running module.
struct AccumulateLocalInt final : AssignBase {
    std::int64_t slot = 0;
    bool subtract = false;
    void exec(Context& c) override
    {
        const std::int64_t e = value->i(c);
        Value* d = c.fp + slot;
        if (d->tag != Tag::Int)
            undefined(target->label);
        std::int64_t x;
        if (subtract ? __builtin_sub_overflow(d->u.i, e, &x) : __builtin_add_overflow(d->u.i, e, &x))
            overflow(quoted(target->text + (subtract ? " - " : " + ") + value->text));
        d->u.i = x;
        if (c.tracer)
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// v := a OP b on an ENTIER variable of the module, OP one of + - *, without an intermediate node.
template <Op O>
struct AssignLocalIntBinary final : AssignBase {
    std::int64_t slot = 0;
    NodePtr left, right;
    void exec(Context& c) override
    {
        const std::int64_t a = left->i(c);
        const std::int64_t b = right->i(c);
        std::int64_t x;
        if constexpr (O == Op::Add) {
            if (__builtin_add_overflow(a, b, &x)) overflow(value->label);
        } else if constexpr (O == Op::Sub) {
            if (__builtin_sub_overflow(a, b, &x)) overflow(value->label);
        } else {
            if (__builtin_mul_overflow(a, b, &x)) overflow(value->label);
        }
        Value* d = c.fp + slot;
        d->tag = Tag::Int;  // an ENTIER cell never holds a value to release
        d->u.i = x;
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer)
            c.tracer->assign(line, target->text, d, target->type);
    }
};

struct AssignInt final : AssignBase {
    void exec(Context& c) override
    {
        const std::int64_t x = value->i(c);
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        d->setInt(x);
        done(c, d, path);
    }
};
struct AssignReal final : AssignBase {
    void exec(Context& c) override
    {
        const double x = value->r(c);
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        d->setReal(x);
        done(c, d, path);
    }
};
struct AssignBool final : AssignBase {
    void exec(Context& c) override
    {
        const bool x = value->b(c);
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        d->setBool(x);
        done(c, d, path);
    }
};
struct AssignChar final : AssignBase {
    void exec(Context& c) override
    {
        const char32_t x = value->ch(c);
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        d->setChar(x);
        done(c, d, path);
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
            d[k] = std::move(tmp[k]);
        done(c, d, path);
    }
};

// s := s + e on a CHAINE variable appends in place, so building a string is linear.
struct AppendString final : AssignBase {
    NodePtr added;  // CAR or CHAINE
    void exec(Context& c) override
    {
        Value h;
        char32_t one;
        const std::u32string_view extra = textOf(*added, c, h, one);
        std::string path;
        Value* d = target->addr(c, c.tracer ? &path : nullptr);
        if (d->tag != Tag::Str)
            undefined(target->label);
        if (d->u.s->refs > 1) {
            c.work(static_cast<std::int64_t>(d->u.s->s.size()));
            *d = Value::string(d->u.s->s, c.budget);
        }
        c.work(static_cast<std::int64_t>(extra.size()));
        d->u.s->s += extra;
        d->u.s->charge();
        done(c, d, path);
    }
};

// ---- control -------------------------------------------------------------------------------

struct IfNode : StmtNode {
    NodePtr condition;
    std::string text;
    StmtList then, otherwise;
    // A condition "x OP k" on an ENTIER variable of the module is tested here directly.
    bool localTest = false;
    Op op = Op::Equal;
    std::int64_t slot = 0, k = 0;

    bool test(Context& c)
    {
        if (!localTest)
            return condition->b(c);
        const Value& v = c.fp[slot];
        if (v.tag != Tag::Int)
            return condition->b(c);  // reports the missing value
        const std::int64_t a = v.u.i;
        switch (op) {
        case Op::Equal: return a == k;
        case Op::NotEqual: return a != k;
        case Op::Less: return a < k;
        case Op::LessEqual: return a <= k;
        case Op::Greater: return a > k;
        default: return a >= k;
        }
    }

    void exec(Context& c) override
    {
        run(c, test(c));
    }
    void run(Context& c, bool ok)
    {
        if (c.tracer)
            c.tracer->test(line, "SI", text, ok);
        runBlock(ok ? then : otherwise, c);
    }
};

// SI x OP k ALORS ... with x an ENTIER variable of the module.
template <Op O>
struct IfLocalConst final : IfNode {
    void exec(Context& c) override
    {
        const Value& v = c.fp[slot];
        if (v.tag != Tag::Int) [[unlikely]] {
            run(c, condition->b(c));  // reports the missing value
            return;
        }
        const std::int64_t a = v.u.i;
        bool ok;
        if constexpr (O == Op::Equal) ok = a == k;
        else if constexpr (O == Op::NotEqual) ok = a != k;
        else if constexpr (O == Op::Less) ok = a < k;
        else if constexpr (O == Op::LessEqual) ok = a <= k;
        else if constexpr (O == Op::Greater) ok = a > k;
        else ok = a >= k;
        run(c, ok);
    }
};

struct WhileNode final : StmtNode {
    NodePtr condition;
    std::string text;
    StmtList body;
    int endLine = 0;
    void exec(Context& c) override
    {
        TraceObserver* const tracer = c.tracer;
        if (!tracer) {
            while (true) {
                c.line = line;
                if (!condition->b(c))
                    break;
                runBlock(body, c);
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
            c.tick();
        }
        c.tracer = tracer;
        if (untraced)
            tracer->untraced(endLine, untraced);
        tracer->loopExit(endLine, "TANTQUE");
    }
};

struct ForNode final : StmtNode {
    NodePtr variable;  // a place of type ENTIER
    NodePtr from, to, step;
    StmtList body;
    int endLine = 0;

    bool next(Context& c, std::int64_t& x, std::int64_t s) const
    {
        c.line = line;
        c.tick();
        if (__builtin_add_overflow(x, s, &x))
            fault("dépassement de capacité des ENTIER : " + variable->label + " dépasse la limite");
        return true;
    }

    void exec(Context& c) override
    {
        const std::int64_t a = from->i(c);
        const std::int64_t b = to->i(c);
        const std::int64_t s = step ? step->i(c) : 1;
        if (s == 0)
            fault("pas nul dans la boucle POUR de " + variable->label + " : la boucle ne finirait pas");
        Value* cell = variable->addr(c, nullptr);  // the body cannot assign the variable
        std::int64_t x = a;
        cell->setInt(x);
        TraceObserver* const tracer = c.tracer;
        if (tracer) {
            const std::int64_t limit = c.options.loopLimit;
            for (std::int64_t turn = 0; (s > 0 ? x <= b : x >= b) && (limit == 0 || turn < limit); ++turn) {
                tracer->forTurn(line, variable->text, x);
                runBlock(body, c);
                next(c, x, s);
                cell->setInt(x);
            }
            c.tracer = nullptr;  // further turns run untraced
        }
        std::int64_t untraced = 0;
        while (s > 0 ? x <= b : x >= b) {
            runBlock(body, c);
            next(c, x, s);
            cell->setInt(x);
            ++untraced;
        }
        if (tracer) {
            c.tracer = tracer;
            if (untraced)
                tracer->untraced(endLine, untraced);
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
            Value* d = t->addr(c, &path);
            *d = std::move(x);
            if (c.io.data) {
                std::string line = path + " = ";
                appendValueText(line, d, t->type, false);
                c.io.data->line(line);
            }
            if (c.tracer)
                c.tracer->read(line, path, d, t->type);
        }
    }
};

// ---- containers and pointers ---------------------------------------------------------------

struct PutNode final : StmtNode {
    NodePtr container;  // place of the PILE / FILE
    NodePtr value;      // converted to the element type
    const Type* element = nullptr;
    const char* word = "EMPILER";
    void exec(Context& c) override
    {
        const auto n = static_cast<std::size_t>(element->cells);
        std::vector<Value> tmp(n);
        storeValue(c, *value, element, tmp.data());
        std::string path;
        Value* cell = container->addr(c, c.tracer ? &path : nullptr);
        ContainerObj* k = containerAt(cell, c, element->cells);
        for (std::size_t i = 0; i < n; ++i)
            k->cells.push_back(std::move(tmp[i]));
        k->charge();
        if (c.tracer)
            c.tracer->put(line, word, path, k->cells.data() + (k->cells.size() - n), element);
    }
};

struct TakeNode final : StmtNode {
    NodePtr container;
    NodePtr target;  // a place of a type that takes the element
    const Type* element = nullptr;
    bool stack = true;
    const char* word = "DEPILER";
    void exec(Context& c) override
    {
        const auto n = static_cast<std::size_t>(element->cells);
        std::string cpath;
        Value* cell = container->addr(c, c.tracer ? &cpath : nullptr);
        ContainerObj* k = cell->tag == Tag::Container ? cell->u.k : nullptr;
        if (!k || k->size() == 0)
            fault(std::string(stack ? "pile " : "file ") + container->label + " vide : " + word +
                  " impossible");
        std::vector<Value> tmp(n);
        if (stack) {
            for (std::size_t i = 0; i < n; ++i)
                tmp[i] = std::move(k->cells[k->cells.size() - n + i]);
            k->cells.resize(k->cells.size() - n);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                tmp[i] = std::move(k->cells[k->head + i]);
            k->head += n;
            if (k->head == k->cells.size()) {
                k->cells.clear();
                k->head = 0;
            } else if (k->head > 1024 && k->head * 2 > k->cells.size()) {
                k->cells.erase(k->cells.begin(), k->cells.begin() + static_cast<std::ptrdiff_t>(k->head));
                k->head = 0;
            }
        }
        std::string tpath;
        Value* d = target->addr(c, c.tracer ? &tpath : nullptr);
        if (target->type->kind == TypeKind::Real && tmp[0].tag == Tag::Int)
            d->setReal(static_cast<double>(tmp[0].u.i));
        else if (target->type->kind == TypeKind::String && tmp[0].tag == Tag::Char)
            *d = Value::string(std::u32string(1, tmp[0].u.c), c.budget);
        else
            for (std::size_t i = 0; i < n; ++i)
                d[i] = std::move(tmp[i]);
        if (c.tracer)
            c.tracer->take(line, word, cpath, tpath, d, target->type);
    }
};

struct AllocateNode final : StmtNode {
    NodePtr pointer;
    void exec(Context& c) override
    {
        if (c.depth == 0 && c.heap.buryPending)
            c.heap.bury();  // a statement of the main algorithm: nothing refers to those cells
        Value p = c.heap.allocate(pointer->type->element->cells);
        std::string path;
        Value* d = pointer->addr(c, c.tracer ? &path : nullptr);
        *d = p;
        if (c.tracer)
            c.tracer->allocate(line, path, p.serial);
    }
};

struct FreeNode final : StmtNode {
    NodePtr pointer;
    void exec(Context& c) override
    {
        std::string path;
        const Value p = *pointer->addr(c, c.tracer ? &path : nullptr);
        if (p.tag == Tag::Nil)
            fault("LIBERER " + pointer->label + " impossible : le pointeur vaut NIL");
        c.heap.release(p, pointer->label, c.depth > 0);
        if (c.heap.buried() > (std::int64_t(16) << 20))
            c.nextCheck = c.steps + 1;  // look again at the next statement
        if (c.tracer)
            c.tracer->release(line, path);
    }
};

} // namespace nodes

} // namespace orvo
