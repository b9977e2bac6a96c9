/*
 * Compiles a checked algorithm into a tree of executable nodes and runs that tree. The Compiler
 * walks each module's checked statements once, picks a typed node class for each expression and
 * statement, and resolves variables to frame slots. Where the checked tree has a known shape it
 * picks a shortcut node: local-slot arithmetic or comparison with a literal, accumulation, string
 * append, single-index arrays, or all-ENTIER function calls. At run time, expressions answer
 * through i, r, b, ch, v and into, and places expose their cells through addr. runBlock sets the
 * current line and calls tick before each statement, and each module keeps a stack of reusable
 * frames.
 */
#include "nodes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <limits>

namespace orvo {

namespace {

// ---- expression nodes ----------------------------------------------------------------------
//
// Every expression node knows its type; the typed entry points (i, r, b, ch) carry simple
// values without building a Value, so arithmetic allocates nothing.

struct Node {
    // The checked type decides which typed entry point a caller uses, and v dispatches on its
    // kind.
    const Type* type = nullptr;
    std::string text;   // the expression as written, names in their declared spelling
    std::string label;  // the same between double quotes, for messages: "t[i]", "somme"

    virtual ~Node() = default;
    // A call that reaches this base version means a node was wired to a caller of the wrong type.
    // It is reported as an internal error naming the expression.
    [[noreturn]] void unexpected() const { fault("Erreur interne : opération impossible sur " + label); }
    virtual std::int64_t i(Context&) { unexpected(); }
    // By default r converts the result of i, so an integer node can stand wherever a REEL is read.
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
    // The compiler (placeOrTemp) and DerefNode use this to tell nodes that have cells reachable
    // through addr from computed values.
    virtual bool isPlace() const { return false; }
    // Places only: the cells of the place; when `path` is given, appends the place's text with
    // its indices evaluated ("t[3]", "p^.val").
    virtual Value* addr(Context&, std::string*) { unexpected(); }
};

using NodePtr = std::unique_ptr<Node>;

[[noreturn]] void undefined(const std::string& label)
{
    // An Undef cell is a variable never assigned. Reading it is a run-time fault that quotes the
    // expression.
    fault("valeur non définie : " + label + " n'a pas encore reçu de valeur");
}

// A place: a variable, an element, a field, a value through a pointer.
struct PlaceNode : Node {
    // Every typed read goes through addr without a path, then checks the cell's tag, so an
    // unassigned cell faults instead of yielding a stale union member. r also accepts an Int cell
    // and converts it.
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
        // A PILE or FILE that was never pushed to is still Undef but reads as an empty container,
        // so only other types fault here.
        if (p->tag == Tag::Undef && type->kind != TypeKind::Stack && type->kind != TypeKind::Queue)
            undefined(label);
        return *p;
    }
    void into(Context& c, Value* dest) override
    {
        // The copy is charged to the work counter, one unit per cell.
        c.work(type->cells);
        copyCells(dest, addr(c, nullptr), type->cells);
    }
};

struct LocalVar final : PlaceNode {
    // slot is the offset from the current frame pointer c.fp. The i and r overrides read the cell
    // directly instead of going through the virtual addr.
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
    // enter stores a Ref argument as a pointer to the caller's cells. addr follows it, so reads
    // and writes reach the argument itself.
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
    // The value is evaluated into a fresh buffer on every addr call, and the buffer is kept in the
    // node. The returned pointer therefore stays valid until the next addr on this node, and a
    // field or index of a FONCTION result reruns the call for each access.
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
        // Every index is checked against its bounds before the base is looked up, and the offset
        // is the sum of (x - low) * stride. Example: for t[1..3, 0..4] of one-cell ENTIER, the
        // strides are 5 and 1, so t[2, 3] lies (2-1)*5 + (3-0)*1 = 8 cells after the base.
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
        // The base is resolved after the indices, so the path gets the base text first and then
        // the bracketed index values.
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
    // Used for a one-dimension array that is a non-reference local of the running module. The
    // element is at c.fp + slot + (x - low) * stride, with no base node. Example: for t[0..9] of a
    // two-cell structure at slot 4, t[3] is cell 4 + 3*2 = 10.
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
    // base may be a TempPlace when the structure is a FONCTION result. offset is the field's first
    // cell within the structure.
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
        // A pointer that is a place is read in place through addr. Any other pointer expression is
        // computed with v. Either way, c.heap.cells resolves the pointer value to its heap cells
        // and receives the label for its messages.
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
    // Each read returns a copy of this ready-made value.
    Value value;
    Value v(Context&) override { return value; }
};

struct IntToReal final : Node {
    NodePtr inner;
    // converted inserts this node where an ENTIER goes into a REEL.
    double r(Context& c) override { return static_cast<double>(inner->i(c)); }
};
struct CharToString final : Node {
    NodePtr inner;
    // Builds a one-character CHAINE charged to the memory budget; converted inserts it where a CAR
    // goes into a CHAINE.
    Value v(Context& c) override { return Value::string(std::u32string(1, inner->ch(c)), c.budget); }
};

// ---- arithmetic ----------------------------------------------------------------------------

[[noreturn]] void overflow(const std::string& label)
{
    // The label names the whole expression whose result left the 64-bit range.
    fault("dépassement de capacité des ENTIER dans " + label);
}

double checkedReal(double x, const std::string& label)
{
    // Infinities and NaN from a REEL operation are run-time faults instead of values.
    if (!std::isfinite(x))
        fault("dépassement de capacité des REEL dans " + label);
    return x;
}

// +, - and * use the compiler's overflow builtins. DIV truncates toward zero, and only min / -1
// overflows. MOD keeps the sign of the dividend, so -7 MOD 3 = -1. b == -1 gives 0 directly,
// because min % -1 is undefined in C++.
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
    // The compiler builds this only when k is a literal other than 0 and -1, so neither a zero
    // division nor the min / -1 overflow can happen and no test is made.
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
    // Reads the variable straight from its frame slot. leftLabel names the variable when it is
    // undefined, while label names the whole expression on overflow. DIV and MOD are built only
    // with k other than 0 and -1.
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
    // This is the comparison form of IntLocalConst: the variable's slot against a literal, with no
    // child nodes.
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
            // A zero divisor is a fault before dividing, so 1.0 / 0.0 reports a division by zero
            // instead of producing an infinity.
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
        // Negating the smallest ENTIER would leave the 64-bit range.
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
    // The C++ && and || skip the right operand when the left one decides, so the right side is
    // evaluated only when needed.
    bool b(Context& c) override { return left->b(c) && right->b(c); }
};
struct OrNode final : Node {
    NodePtr left, right;
    bool b(Context& c) override { return left->b(c) || right->b(c); }
};

template <typename T>
bool compare(Op op, const T& a, const T& b)
{
    // Only == and < of T are used, and the other four relations are built from them. This lets the
    // same function serve doubles, CAR code points and string views, which compare code point by
    // code point.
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
        // Mixed ENTIER and REEL operands work here because r on an integer node converts.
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
std::u32string_view textOf(Node& n, Context& c, Value& holder, char32_t& one)
{
    // A CAR is read into one and viewed in place. A CHAINE is read into holder, which keeps the
    // string alive. The caller must keep both alive for as long as it uses the view.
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
        // For BOOLEEN only = and <> reach this node; equal says which of the two it is.
        return (a == right->b(c)) == equal;
    }
};

struct CmpPointer final : Node {
    bool equal = true;
    NodePtr left, right;
    static Value read(Node& n, Context& c)
    {
        // An undefined pointer and a pointer to cells already released by LIBERER are faults, not
        // values to compare.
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
        // Two NIL values are equal. Otherwise both u.i and serial must match, so a pointer to
        // released cells is not equal to a later allocation at the same place.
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
        // The combined length is charged to the work counter, and the new string to the memory
        // budget.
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
        // Indices start at 1, and the index is evaluated before the string. Example: for s =
        // 'abc', s[3] reads view position 2, which is c; s[0] and s[4] fault with bounds 1..3.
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
        // The absolute value of the smallest ENTIER is not representable.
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
        // A negative argument is a fault that shows the expression and its value.
        if (a < 0)
            fault("RACINE d'un nombre négatif : " + arg->label + " vaut " + realText(a));
        return std::sqrt(a);
    }
};
struct Trunc final : Node {
    NodePtr arg;
    std::int64_t i(Context& c) override
    {
        // An ENTIER argument passes unchanged. A REEL is truncated toward zero and must lie in
        // [-2^63, 2^63) to convert. The negated test also rejects NaN.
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
        // A zero or negative bound is a fault before c.random is asked for a value.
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
        // Works on CAR and CHAINE alike through textOf, so a CAR has length 1.
        return static_cast<std::int64_t>(textOf(*arg, c, h, one).size());
    }
};

ContainerObj* containerAt(Value* cell, Context& c, std::int64_t stride)
{
    // A PILE or FILE gets its container lazily, when something is first put into it. A cell not
    // yet tagged Container is cleared and given a new ContainerObj with one element every stride
    // cells, charged to the budget.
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
    // The top of a stack is its last stride cells, and the front of a queue starts at head. For
    // the empty tests, a cell without a container counts as empty. Other reads fault on an empty
    // container.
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

} // namespace

// ---- modules -------------------------------------------------------------------------------

namespace {
struct StmtNode;
}

struct ModuleCode {
    // A module's runtime data. cells is the frame size, at least 1. resultSetSlot is the cell
    // whose tag marks a FONCTION result as assigned, or -1. frames is a pool of frames, and active
    // counts how many are in use.
    const ModuleInfo* info = nullptr;
    std::vector<std::unique_ptr<StmtNode>> body;
    // Calls are nested, so the frames of a module are taken and given back last in, first out.
    std::vector<Value*> frames;
    std::size_t active = 0;
    std::int64_t cells = 1;
    std::int64_t resultSetSlot = -1;
    ~ModuleCode();

    [[gnu::always_inline]] Value* acquire(Context& c)
    {
        // A frame given back earlier is reused. Frames made in grow are charged to the budget once
        // and kept until the ModuleCode is destroyed. Example: a recursion that reached depth 50
        // keeps 50 frames, and a later call of the same depth allocates nothing.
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
    bool plain = false;  // only simple values and pointers: nothing to release
    // Each cell is returned as Undef, so the next call starts with every variable undefined.
    // Unless the frame is plain, cells tagged Str or above are cleared first to release what they
    // hold. The pool counter assumes frames come back in the reverse order they were taken.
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

ModuleCode::~ModuleCode()
{
    for (Value* f : frames)
        delete[] f;
}

namespace {

// ---- statements ----------------------------------------------------------------------------

struct StmtNode {
    // Set by Compiler::statement from the checked statement.
    int line = 0;
    virtual ~StmtNode() = default;
    virtual void exec(Context& c) = 0;
};

using StmtList = std::vector<std::unique_ptr<StmtNode>>;

inline void runBlock(const StmtList& list, Context& c)
{
    // c.line is set before tick, so a limit fault raised by tick, or any fault in the statement,
    // carries this statement's line.
    for (const auto& s : list) {
        c.line = s->line;
        c.tick();
        s->exec(c);
    }
}

// Stores a value of the target's type (the source node converts) and reports the assignment.
struct Argument {
    // arguments chooses the kind: Ref for VAR parameters, Composite for arrays and structures, Int
    // for ENTIER values, Cell for anything else. Cell goes through storeValue.
    NodePtr node;
    const VariableInfo* param = nullptr;
    enum Kind : std::uint8_t { Ref, Int, Real, Bool, Char, Cell, Composite } kind = Cell;
    std::int64_t slot = 0;
};

void storeValue(Context& c, Node& value, const Type* t, Value* dest)
{
    // The source node was already converted to t, so the typed entry point that matches t is used.
    switch (t->kind) {
    case TypeKind::Integer: dest->setInt(value.i(c)); return;
    case TypeKind::Real: dest->setReal(value.r(c)); return;
    case TypeKind::Boolean: dest->setBool(value.b(c)); return;
    case TypeKind::Char: dest->setChar(value.ch(c)); return;
    default: value.into(c, dest); return;
    }
}

// Calls a module: binds the arguments in a new frame, runs the body, checks the result.
Value* enter(Context& c, ModuleCode& m, std::vector<Argument>& args)
{
    // The depth test comes before a frame is taken. Arguments are evaluated in the caller's frame,
    // in order, because c.fp switches only in perform. No FrameGuard exists yet, so the catch
    // gives the frame back before the fault goes on.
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
                // A composite argument is built whole in a temporary, and only then moved into the
                // frame.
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
    // Switches c.fp to the new frame and raises the depth for the length of the body.
    if (c.tracer)
        c.tracer->call(callLine, *m.info, f);
    Value* saved = c.fp;
    c.fp = f;
    ++c.depth;
    runBlock(m.body, c);
    // The flag cell is still Undef when no assignment to the FONCTION's name ran. The fault is
    // then reported at the FIN line.
    if (m.resultSetSlot >= 0 && f[m.resultSetSlot].tag == Tag::Undef) {
        c.line = m.info->finLine;
        fault("la FONCTION " + quoted(m.info->name) + " se termine sans résultat : affectez une valeur à " +
              quoted(m.info->name));
    }
    if (c.tracer)
        c.tracer->moduleEnd(m.info->finLine, *m.info, f);
    --c.depth;
    c.fp = saved;
    // Putting back the caller's line means later faults in the calling expression point at the
    // call.
    c.line = callLine;
}

// Gives a frame back to its module however the call ends (a fault unwinds through here).
struct FrameGuard {
    // Giving the frame back in the destructor also covers a fault thrown from the body.
    ModuleCode& module;
    Value* frame;
    ~FrameGuard() { module.giveBack(frame); }
};

struct CallNode final : Node {
    // with passes the result cells to use while the frame is still held, so the result is read
    // before the guard clears the frame. r converts an Int result cell.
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
    // This path skips enter's per-argument dispatch. The guard exists before the arguments are
    // evaluated, so a fault in an argument also gives the frame back. Arguments are read in the
    // caller's frame, since perform switches c.fp later.
    ModuleCode* module = nullptr;
    std::vector<NodePtr> args;
    std::vector<std::int64_t> slots;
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
            const std::int64_t x = args[k]->i(c);
            Value& slot = f[slots[k]];
            slot.tag = Tag::Int;
            slot.u.i = x;
        }
        perform(c, m, f, line);
        // perform has already faulted if the function ended without assigning its result.
        return f[resultSlot].u.i;
    }
};

struct CallStmt final : StmtNode {
    // A PROCEDURE or FONCTION call used as a statement. The frame is given back when the call
    // ends, and any result is discarded.
    ModuleCode* module = nullptr;
    std::vector<Argument> args;
    void exec(Context& c) override
    {
        Value* f = enter(c, *module, args);
        FrameGuard guard{*module, f};
        perform(c, *module, f, line);
    }
};

// ---- assignments ---------------------------------------------------------------------------

struct AssignBase : StmtNode {
    // Every subclass evaluates the value before it looks up the target, so indices in the target
    // are evaluated after the value. done marks a FONCTION result as given by retagging the flag
    // cell, whose tag perform tests against Undef. A path is built only while tracing.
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
        d->setInt(x);
        if (resultFlag >= 0)
            c.fp[resultFlag].tag = Tag::Bool;
        if (c.tracer)
            c.tracer->assign(line, target->text, d, target->type);
    }
};

// s := s + e and s := s - e on an ENTIER variable of the running module.
struct AccumulateLocalInt final : AssignBase {
    // The compiler never builds this for a result variable, so no flag is set. An overflow message
    // quotes the whole expression, for example "s + x".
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
    // value here is a bare Node carrying only the label, used in overflow messages, while left and
    // right are evaluated directly. The compiler uses this node when the left operand is not a
    // local with a literal; that shape goes to AssignLocalInt with an IntLocalConst value.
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
        d->setInt(x);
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
        // The new value is fully evaluated before the target cell is located and overwritten.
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
        // The whole value is computed into a temporary before the target is touched. A value that
        // reads the target therefore sees its old cells.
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
    // refs > 1 means the string object is shared with another holder. It is copied first, charged
    // to the work counter, so the append does not change the other holder. charge then updates the
    // budget for the new size.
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

struct IfNode final : StmtNode {
    NodePtr condition;
    std::string text;
    StmtList then, otherwise;
    // A condition "x OP k" on an ENTIER variable of the module is tested here directly.
    bool localTest = false;
    // When localTest is set, a condition "x OP k" on a local ENTIER is decided from the slot,
    // without calling the condition node. An untagged slot falls back to the node, which raises
    // the undefined-value fault.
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
        const bool ok = test(c);
        if (c.tracer)
            c.tracer->test(line, "SI", text, ok);
        runBlock(ok ? then : otherwise, c);
    }
};

struct WhileNode final : StmtNode {
    // Without a tracer, each turn tests the condition, runs the body and ticks once more, so an
    // empty loop still uses up the statement limit. With a tracer, only the first loopLimit turns
    // are traced (every turn when it is 0). After that c.tracer is null, so nested nodes report
    // nothing, and the count of untraced turns is reported at endLine.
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
                // Example: with loopLimit 3 and a loop that runs three bodies, the fourth test is
                // untraced and fails with untraced still 0. That false test is reported anyway, so
                // the trace shows why the loop stopped.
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
    // The start, the end and the step are evaluated once, before the first turn. A zero step is a
    // fault. x is kept locally and written to the cell after each step, and next ticks and checks
    // each increment for overflow. Example: 1 to 10 by 3 runs with 1, 4, 7 and 10, then 13 ends
    // the loop after four turns.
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
            // Example: with loopLimit 2, the loop 1..5 traces turns 1 and 2. The next loop runs 3,
            // 4 and 5 untraced, and reports 3 at endLine.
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

void appendText(Context& c, Node& n, std::string& out, bool quote)
{
    // With quote set, a CAR is written between apostrophes, and an apostrophe itself is doubled,
    // giving ''''. Other types are copied into a temporary, charged one work unit per cell, and
    // formatted by appendValueText. An undefined CHAINE or pointer is a fault.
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
        // The whole line is built before anything is written, so a fault in a later value writes
        // nothing for this statement.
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
        // Values come from c.random, not from input: an ENTIER from below(101), a REEL in
        // hundredths from below(10001), a BOOLEEN, a lowercase letter, or a CHAINE of 1 + below(8)
        // lowercase letters. The path is always built, because each value is also written to
        // io.data as "path = value".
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
        // The value is stored into a temporary before the container is looked up. The container is
        // created on the first put, and the tracer gets the cells just appended.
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
        // A stack takes its last n cells. A queue takes n cells at head and moves head forward. A
        // queue emptied by the take is reset. Once head passes 1024 cells and more than half of
        // the vector is consumed, the consumed prefix is erased, for example head 1600 of 3000
        // cells.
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
        // An Int element goes into a REEL target by conversion, and a CAR element into a CHAINE
        // target as a one-character string. Anything else is moved cell by cell.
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
        // The size comes from the pointed type, element->cells cells.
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
        // Releasing NIL is a fault. The third argument passed to release tells whether the
        // statement runs inside a module, that is at depth above 0.
        if (p.tag == Tag::Nil)
            fault("LIBERER " + pointer->label + " impossible : le pointeur vaut NIL");
        c.heap.release(p, pointer->label, c.depth > 0);
        if (c.heap.buried() > (std::int64_t(16) << 20))
            c.nextCheck = c.steps + 1;  // back in the main algorithm, free them soon
        if (c.tracer)
            c.tracer->release(line, path);
    }
};

// ---- compiler ------------------------------------------------------------------------------

class Compiler {
public:
    // run first creates a ModuleCode for main and for each module, and fills codes_. Only then
    // does it compile the bodies, so a call can resolve any module, including a recursive one or
    // one declared later. current_ tells assignment which module's result flag to use.
    Compiler(const CheckedProgram& program, CompiledProgram& out) : program_(program), out_(out) {}

    void run()
    {
        out_.main = std::make_unique<ModuleCode>();
        out_.main->info = &program_.main;
        out_.main->cells = std::max<std::int64_t>(program_.main.frameCells, 1);
        for (const ModuleInfo& m : program_.modules) {
            out_.modules.push_back(std::make_unique<ModuleCode>());
            ModuleCode& code = *out_.modules.back();
            code.info = &m;
            code.cells = std::max<std::int64_t>(m.frameCells, 1);
            code.resultSetSlot = m.isFunction ? m.resultSetSlot : -1;
            code.plain = plainFrame(m);
            codes_[&m] = &code;
        }
        current_ = &program_.main;
        block(program_.program->body, out_.main->body);
        for (std::size_t k = 0; k < program_.modules.size(); ++k) {
            current_ = &program_.modules[k];
            block(program_.modules[k].decl->body, out_.modules[k]->body);
        }
    }

private:
    const CheckedProgram& program_;
    CompiledProgram& out_;
    std::map<const ModuleInfo*, ModuleCode*> codes_;
    const ModuleInfo* current_ = nullptr;

    std::string labelOf(const Expr& e) const
    {
        // Names use their declared spelling. Other expressions take their source text with blank
        // runs collapsed into one space and leading blanks dropped, so "a  +\n b" becomes "a + b".
        // A text longer than 60 bytes is cut and "..." is appended.
        if (e.kind == ExprKind::Name && e.variable)
            return e.variable->name;
        std::string s;
        bool blank = false;
        for (char ch : std::string_view(program_.source).substr(e.begin, e.end - e.begin)) {
            if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
                blank = true;
                continue;
            }
            if (blank && !s.empty())
                s += ' ';
            blank = false;
            s += ch;
        }
        if (s.size() > 60) {
            std::size_t n = 60;
            // Stepping back over continuation bytes keeps the cut on a character boundary.
            while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
                --n;
            s = s.substr(0, n) + "...";
        }
        return s;
    }

    template <typename T>
    std::unique_ptr<T> make(const Expr& e, const Type* t = nullptr)
    {
        auto n = std::make_unique<T>();
        // A given type overrides e.type; conversion nodes carry the target type this way.
        n->type = t ? t : e.type;
        n->text = labelOf(e);
        n->label = quoted(n->text);
        return n;
    }

    // An expression converted, when needed, to the type expected where it goes.
    NodePtr converted(const Expr& e, const Type* to)
    {
        // Only ENTIER to REEL and CAR to CHAINE get a conversion node. Every other pair keeps the
        // node as it is.
        NodePtr n = expr(e);
        if (to->kind == TypeKind::Real && e.type->kind == TypeKind::Integer) {
            auto w = make<IntToReal>(e, to);
            w->inner = std::move(n);
            return w;
        }
        if (to->kind == TypeKind::String && e.type->kind == TypeKind::Char) {
            auto w = make<CharToString>(e, to);
            w->inner = std::move(n);
            return w;
        }
        return n;
    }

    NodePtr expr(const Expr& e)
    {
        switch (e.kind) {
        case ExprKind::Integer: { auto n = make<IntLit>(e); n->value = e.intValue; return n; }
        case ExprKind::Real: { auto n = make<RealLit>(e); n->value = e.realValue; return n; }
        case ExprKind::Boolean: { auto n = make<BoolLit>(e); n->value = e.boolValue; return n; }
        case ExprKind::String:
            // A one-character string literal typed CAR becomes a CharLit holding its only
            // character.
            if (e.type->kind == TypeKind::Char) {
                auto n = make<CharLit>(e);
                n->value = e.stringValue[0];
                return n;
            } else {
                auto n = make<ConstValue>(e);
                auto* o = new StrObj;
                o->s = e.stringValue;
                n->value.tag = Tag::Str;
                n->value.u.s = o;
                return n;
            }
        case ExprKind::Nil: { auto n = make<ConstValue>(e); n->value = Value::nil(); return n; }
        case ExprKind::Name: return name(e);
        case ExprKind::Index: return index(e);
        case ExprKind::Field: {
            auto n = make<FieldNode>(e);
            n->base = placeOrTemp(*e.operands[0]);
            const FieldInfo& f = e.operands[0]->type->fields[static_cast<std::size_t>(e.fieldIndex)];
            n->offset = f.offset;
            n->name = f.name;
            return n;
        }
        case ExprKind::Deref: {
            auto n = make<DerefNode>(e);
            n->base = expr(*e.operands[0]);
            return n;
        }
        case ExprKind::Call: {
            // Only FONCTION calls reach this case, so m.result exists for simpleIntFunction.
            if (simpleIntFunction(*e.module)) {
                auto n = make<IntFunctionCall>(e);
                n->module = codes_.at(e.module);
                n->line = e.line;
                n->resultSlot = e.module->result->slot;
                for (std::size_t k = 0; k < e.operands.size(); ++k) {
                    n->args.push_back(expr(*e.operands[k]));
                    n->slots.push_back(e.module->params[k]->slot);
                }
                return n;
            }
            auto n = make<CallNode>(e);
            n->module = codes_.at(e.module);
            n->line = e.line;
            arguments(*e.module, e.operands, n->args);
            return n;
        }
        case ExprKind::Builtin: return builtin(e);
        case ExprKind::Unary: {
            if (e.op == Op::Not) {
                auto n = make<NotNode>(e);
                n->inner = expr(*e.operands[0]);
                return n;
            }
            if (e.type->kind == TypeKind::Integer) {
                auto n = make<NegInt>(e);
                n->inner = expr(*e.operands[0]);
                return n;
            }
            auto n = make<NegReal>(e);
            n->inner = expr(*e.operands[0]);
            return n;
        }
        case ExprKind::Binary: return binary(e);
        }
        return nullptr;
    }

    // A frame of ENTIER, REEL, BOOLEEN and CAR values only.
    bool plainFrame(const ModuleInfo& m) const
    {
        for (const VariableInfo& v : program_.variables) {
            (void)v;
        }
        auto plainType = [](const Type* t) {
            return t->kind == TypeKind::Integer || t->kind == TypeKind::Real || t->kind == TypeKind::Boolean ||
                   t->kind == TypeKind::Char;
        };
        // A frame is plain when the result, every parameter and every declared local is a simple
        // value, and no parameter is VAR. giveBack then only has to retag the cells.
        if (m.result && !plainType(m.result->type))
            return false;
        for (const VariableInfo* p : m.params)
            if (p->byRef || !plainType(p->type))
                return false;
        return m.decl && m.decl->decls.empty() ? true : localsPlain(m, plainType);
    }

    template <typename F>
    bool localsPlain(const ModuleInfo& m, F plainType) const
    {
        for (const Decl& d : m.decl->decls)
            if (d.kind == DeclKind::Variables)
                for (const NameRef& n : d.names) {
                    (void)n;
                    const VariableInfo* v = nullptr;
                    for (const VariableInfo& cand : program_.variables)
                        if (&cand >= m.params.data()[0] - 0 && cand.name == n.text && !cand.isResult) v = &cand;
                    if (!v || !plainType(v->type))
                        return false;
                }
        return true;
    }

    static bool simpleIntFunction(const ModuleInfo& m)
    {
        if (m.result->type->kind != TypeKind::Integer)
            return false;
        for (const VariableInfo* p : m.params)
            if (p->byRef || p->type->kind != TypeKind::Integer)
                return false;
        return true;
    }

    NodePtr name(const Expr& e)
    {
        const VariableInfo* v = e.variable;
        // A VAR parameter's slot holds a reference, so it gets RefVar. Every other variable is
        // addressed directly in the frame.
        if (v->byRef) {
            auto n = make<RefVar>(e);
            n->slot = v->slot;
            return n;
        }
        auto n = make<LocalVar>(e);
        n->slot = v->slot;
        return n;
    }

    NodePtr placeOrTemp(const Expr& e)
    {
        // A computed value that has no cells of its own is wrapped in a TempPlace, so a field, an
        // index or a container read can still use addr on it.
        NodePtr n = expr(e);
        if (n->isPlace())
            return n;
        auto t = make<TempPlace>(e);
        t->value = std::move(n);
        return t;
    }

    NodePtr index(const Expr& e)
    {
        const Expr& base = *e.operands[0];
        // A CHAINE base gets StringIndex. For arrays, strides are built from the last dimension
        // backwards: the last dimension's stride is the element's cell count, and each earlier one
        // multiplies by the count of the dimension after it.
        if (base.type->kind == TypeKind::String) {
            auto n = make<StringIndex>(e);
            n->base = expr(base);
            n->index = expr(*e.operands[1]);
            return n;
        }
        const Type* at = base.type;
        std::vector<std::int64_t> strides(at->dims.size());
        std::int64_t stride = at->element->cells;
        for (std::size_t k = at->dims.size(); k-- > 0;) {
            strides[k] = stride;
            stride *= at->dims[k].count();
        }
        if (at->dims.size() == 1 && base.kind == ExprKind::Name && !base.variable->byRef) {
            auto n = make<Index1Local>(e);
            n->slot = base.variable->slot;
            n->index = expr(*e.operands[1]);
            n->low = at->dims[0].low;
            n->high = at->dims[0].high;
            n->stride = strides[0];
            n->baseText = labelOf(base);
            n->baseLabel = quoted(n->baseText);
            return n;
        }
        auto n = make<IndexNode>(e);
        n->base = placeOrTemp(base);
        for (std::size_t k = 1; k < e.operands.size(); ++k)
            n->indices.push_back(expr(*e.operands[k]));
        n->dims = at->dims;
        n->strides = strides;
        return n;
    }

    NodePtr builtin(const Expr& e)
    {
        const Expr& a = *e.operands[0];
        switch (e.builtin) {
        case Keyword::ABS:
            if (e.type->kind == TypeKind::Integer) {
                auto n = make<AbsInt>(e);
                n->arg = expr(a);
                return n;
            } else {
                auto n = make<AbsReal>(e);
                n->arg = expr(a);
                return n;
            }
        case Keyword::RACINE: { auto n = make<Sqrt>(e); n->arg = expr(a); return n; }
        case Keyword::ENT: { auto n = make<Trunc>(e); n->arg = expr(a); return n; }
        case Keyword::ALEA: { auto n = make<Alea>(e); n->arg = expr(a); return n; }
        case Keyword::LONG: { auto n = make<Length>(e); n->arg = expr(a); return n; }
        default: {
            auto n = make<ContainerRead>(e);
            n->container = placeOrTemp(a);
            // The default case covers SOMMET, TETE, PILEVIDE and FILEVIDE. stack and emptyTest
            // pick among the four.
            n->stack = e.builtin == Keyword::SOMMET || e.builtin == Keyword::PILEVIDE;
            n->emptyTest = e.builtin == Keyword::PILEVIDE || e.builtin == Keyword::FILEVIDE;
            return n;
        }
        }
    }

    template <template <Op> class N>
    NodePtr byOp(Op op, const Expr& e)
    {
        NodePtr n;
        switch (op) {
        case Op::Add: n = make<N<Op::Add>>(e); break;
        case Op::Sub: n = make<N<Op::Sub>>(e); break;
        case Op::Mul: n = make<N<Op::Mul>>(e); break;
        case Op::IntDiv: n = make<N<Op::IntDiv>>(e); break;
        case Op::Divide: n = make<N<Op::Divide>>(e); break;
        default: n = make<N<Op::Mod>>(e); break;
        }
        return n;
    }

    template <typename T>
    NodePtr pair(std::unique_ptr<T> n, const Expr& e)
    {
        n->left = expr(*e.operands[0]);
        n->right = expr(*e.operands[1]);
        return n;
    }

    NodePtr binary(const Expr& e)
    {
        const Expr& l = *e.operands[0];
        const Expr& r = *e.operands[1];
        // An Add on text becomes a concatenation. Other arithmetic is chosen by result type, and /
        // is always REAL. DIV and MOD with a literal other than 0 and -1 use constant nodes.
        // Example: x MOD 7 on a local gives IntLocalConst, t[i] MOD 7 gives IntByConst, and x MOD
        // y gives the fully checked IntBinary.
        const TypeKind lk = l.type->kind, rk = r.type->kind;
        switch (e.op) {
        case Op::And: return pair(make<AndNode>(e), e);
        case Op::Or: return pair(make<OrNode>(e), e);
        case Op::Equal: case Op::NotEqual: case Op::Less: case Op::LessEqual: case Op::Greater:
        case Op::GreaterEqual:
            return comparison(e, lk, rk);
        case Op::Add:
            if (isTextual(l.type))
                return pair(make<Concat>(e), e);
            [[fallthrough]];
        case Op::Sub: case Op::Mul:
            if (e.type->kind == TypeKind::Integer)
                return intBinary(e);
            return realBinary(e);
        case Op::Divide: return realBinary(e);
        case Op::IntDiv: case Op::Mod: {
            if (r.kind == ExprKind::Integer && r.intValue != 0 && r.intValue != -1) {
                if (isLocalInt(l))
                    return localConst<IntLocalConst>(e);
                if (e.op == Op::Mod) {
                    auto n = make<IntByConst<Op::Mod>>(e);
                    n->left = expr(l);
                    n->k = r.intValue;
                    return n;
                }
                auto n = make<IntByConst<Op::IntDiv>>(e);
                n->left = expr(l);
                n->k = r.intValue;
                return n;
            }
            return intBinary(e);
        }
        default: break;
        }
        return nullptr;
    }

    static bool isLocalInt(const Expr& e)
    {
        return e.kind == ExprKind::Name && !e.variable->byRef && e.type->kind == TypeKind::Integer;
    }

    template <template <Op> class N>
    NodePtr localConst(const Expr& e)
    {
        auto fill = [&](auto n) -> NodePtr {
            n->slot = e.operands[0]->variable->slot;
            n->k = e.operands[1]->intValue;
            n->leftLabel = quoted(e.operands[0]->variable->name);
            return n;
        };
        switch (e.op) {
        case Op::Add: return fill(make<N<Op::Add>>(e));
        case Op::Sub: return fill(make<N<Op::Sub>>(e));
        case Op::Mul: return fill(make<N<Op::Mul>>(e));
        case Op::IntDiv: return fill(make<N<Op::IntDiv>>(e));
        case Op::Mod: return fill(make<N<Op::Mod>>(e));
        case Op::Equal: return fill(make<N<Op::Equal>>(e));
        case Op::NotEqual: return fill(make<N<Op::NotEqual>>(e));
        case Op::Less: return fill(make<N<Op::Less>>(e));
        case Op::LessEqual: return fill(make<N<Op::LessEqual>>(e));
        case Op::Greater: return fill(make<N<Op::Greater>>(e));
        default: return fill(make<N<Op::GreaterEqual>>(e));
        }
    }

    NodePtr intBinary(const Expr& e)
    {
        // The local-with-literal shortcut takes any literal for +, - and *, but for DIV and MOD
        // only a literal other than 0 and -1.
        if (isLocalInt(*e.operands[0]) && e.operands[1]->kind == ExprKind::Integer &&
            ((e.op != Op::IntDiv && e.op != Op::Mod) || (e.operands[1]->intValue != 0 && e.operands[1]->intValue != -1)))
            return localConst<IntLocalConst>(e);
        auto fill = [&](auto n) -> NodePtr {
            n->left = expr(*e.operands[0]);
            n->right = expr(*e.operands[1]);
            return n;
        };
        switch (e.op) {
        case Op::Add: return fill(make<IntBinary<Op::Add>>(e));
        case Op::Sub: return fill(make<IntBinary<Op::Sub>>(e));
        case Op::Mul: return fill(make<IntBinary<Op::Mul>>(e));
        case Op::IntDiv: return fill(make<IntBinary<Op::IntDiv>>(e));
        default: return fill(make<IntBinary<Op::Mod>>(e));
        }
    }

    NodePtr realBinary(const Expr& e)
    {
        auto fill = [&](auto n) -> NodePtr {
            n->left = expr(*e.operands[0]);
            n->right = expr(*e.operands[1]);
            return n;
        };
        switch (e.op) {
        case Op::Add: return fill(make<RealBinary<Op::Add>>(e));
        case Op::Sub: return fill(make<RealBinary<Op::Sub>>(e));
        case Op::Mul: return fill(make<RealBinary<Op::Mul>>(e));
        default: return fill(make<RealBinary<Op::Divide>>(e));
        }
    }

    NodePtr comparison(const Expr& e, TypeKind lk, TypeKind rk)
    {
        // The order of the tests matters: both ENTIER (with the local-literal shortcut), then a
        // numeric left operand, then two CAR, then textual, then BOOLEEN, then pointers. A CAR
        // compared with a CHAINE fails the CAR-CAR test and reaches CmpText, which reads both
        // through textOf.
        auto fill = [&](auto n) -> NodePtr {
            n->left = expr(*e.operands[0]);
            n->right = expr(*e.operands[1]);
            return n;
        };
        if (lk == TypeKind::Integer && rk == TypeKind::Integer) {
            if (isLocalInt(*e.operands[0]) && e.operands[1]->kind == ExprKind::Integer)
                return localConst<CmpLocalConst>(e);
            switch (e.op) {
            case Op::Equal: return fill(make<CmpInt<Op::Equal>>(e));
            case Op::NotEqual: return fill(make<CmpInt<Op::NotEqual>>(e));
            case Op::Less: return fill(make<CmpInt<Op::Less>>(e));
            case Op::LessEqual: return fill(make<CmpInt<Op::LessEqual>>(e));
            case Op::Greater: return fill(make<CmpInt<Op::Greater>>(e));
            default: return fill(make<CmpInt<Op::GreaterEqual>>(e));
            }
        }
        if (isNumeric(e.operands[0]->type)) {
            auto n = make<CmpReal>(e);
            n->op = e.op;
            return fill(std::move(n));
        }
        if (lk == TypeKind::Char && rk == TypeKind::Char) {
            auto n = make<CmpChar>(e);
            n->op = e.op;
            return fill(std::move(n));
        }
        if (isTextual(e.operands[0]->type)) {
            auto n = make<CmpText>(e);
            n->op = e.op;
            return fill(std::move(n));
        }
        if (lk == TypeKind::Boolean) {
            auto n = make<CmpBool>(e);
            n->equal = e.op == Op::Equal;
            return fill(std::move(n));
        }
        auto n = make<CmpPointer>(e);
        n->equal = e.op == Op::Equal;
        return fill(std::move(n));
    }

    void arguments(const ModuleInfo& m, const std::vector<ExprPtr>& args, std::vector<Argument>& out)
    {
        for (std::size_t k = 0; k < args.size(); ++k) {
            Argument a;
            a.param = m.params[k];
            a.slot = a.param->slot;
            // A VAR argument is compiled as a place, without conversion, so its cells can be
            // referenced. A value argument is converted to the parameter's type.
            a.node = a.param->byRef ? expr(*args[k]) : converted(*args[k], a.param->type);
            if (a.param->byRef) a.kind = Argument::Ref;
            else if (isComposite(a.param->type)) a.kind = Argument::Composite;
            else if (a.param->type->kind == TypeKind::Integer) a.kind = Argument::Int;
            else a.kind = Argument::Cell;
            out.push_back(std::move(a));
        }
    }

    // ---- statements ----

    void block(const Block& b, StmtList& out)
    {
        for (const StmtPtr& s : b)
            out.push_back(statement(*s));
    }

    std::unique_ptr<StmtNode> statement(const Stmt& s)
    {
        std::unique_ptr<StmtNode> n = statementNode(s);
        n->line = s.line;
        return n;
    }

    std::unique_ptr<StmtNode> assignment(const Stmt& s)
    {
        // Shapes are tried in order: string append, accumulation, local ENTIER binary, local
        // ENTIER, then a node chosen by type. The accumulation and binary branches fill their own
        // fields and return early. The others share the tail, which sets target, value and
        // resultFlag.
        const Expr& target = *s.exprs[0];
        const Expr& value = *s.exprs[1];
        const Type* t = target.type;
        std::unique_ptr<AssignBase> n;
        // s := s + e on a CHAINE variable
        if (t->kind == TypeKind::String && target.kind == ExprKind::Name && value.kind == ExprKind::Binary &&
            value.op == Op::Add && value.operands[0]->kind == ExprKind::Name &&
            value.operands[0]->variable == target.variable && !target.variable->isResult) {
            // A result variable is excluded from this branch. added holds only the right operand,
            // and no value node is built.
            auto a = std::make_unique<AppendString>();
            a->added = expr(*value.operands[1]);
            n = std::move(a);
        } else if (t->kind == TypeKind::Integer && target.kind == ExprKind::Name && !target.variable->byRef &&
                   !target.variable->isResult && value.kind == ExprKind::Binary &&
                   (value.op == Op::Add || value.op == Op::Sub) && value.operands[0]->kind == ExprKind::Name &&
                   value.operands[0]->variable == target.variable && value.type->kind == TypeKind::Integer) {
            auto a = std::make_unique<AccumulateLocalInt>();
            a->slot = target.variable->slot;
            a->subtract = value.op == Op::Sub;
            a->target = expr(target);
            a->value = expr(*value.operands[1]);
            a->line = s.line;
            return a;
        } else if (t->kind == TypeKind::Integer && target.kind == ExprKind::Name && !target.variable->byRef &&
                   value.kind == ExprKind::Binary && value.type->kind == TypeKind::Integer &&
                   (value.op == Op::Add || value.op == Op::Sub || value.op == Op::Mul) &&
                   !(isLocalInt(*value.operands[0]) && value.operands[1]->kind == ExprKind::Integer)) {
            // The left-operand-local-with-literal shape is excluded from this branch. It falls to
            // AssignLocalInt, whose value becomes an IntLocalConst.
            auto fill = [&](auto a) -> std::unique_ptr<StmtNode> {
                a->slot = target.variable->slot;
                a->left = expr(*value.operands[0]);
                a->right = expr(*value.operands[1]);
                a->target = expr(target);
                // A bare Node carrying only the value's label, for overflow messages.
                a->value = std::make_unique<Node>();
                a->value->label = labelOf(value);
                a->value->label = quoted(a->value->label);
                if (target.variable->isResult)
                    a->resultFlag = current_->resultSetSlot;
                a->line = s.line;
                return a;
            };
            if (value.op == Op::Add) return fill(std::make_unique<AssignLocalIntBinary<Op::Add>>());
            if (value.op == Op::Sub) return fill(std::make_unique<AssignLocalIntBinary<Op::Sub>>());
            return fill(std::make_unique<AssignLocalIntBinary<Op::Mul>>());
        } else if (t->kind == TypeKind::Integer && target.kind == ExprKind::Name && !target.variable->byRef) {
            auto a = std::make_unique<AssignLocalInt>();
            a->slot = target.variable->slot;
            n = std::move(a);
        } else {
            switch (t->kind) {
            case TypeKind::Integer: n = std::make_unique<AssignInt>(); break;
            case TypeKind::Real: n = std::make_unique<AssignReal>(); break;
            case TypeKind::Boolean: n = std::make_unique<AssignBool>(); break;
            case TypeKind::Char: n = std::make_unique<AssignChar>(); break;
            case TypeKind::Array: case TypeKind::Structure: n = std::make_unique<AssignComposite>(); break;
            default: n = std::make_unique<AssignCell>(); break;
            }
        }
        n->target = expr(target);
        // AppendString reads its operand from added, so only the other nodes get a converted
        // value.
        if (!dynamic_cast<AppendString*>(n.get()))
            n->value = converted(value, t);
        const Expr* root = &target;
        // Walking down through indices and fields means assigning any element or field of a result
        // variable also sets the result flag.
        while (root->kind == ExprKind::Index || root->kind == ExprKind::Field)
            root = root->operands[0].get();
        if (root->kind == ExprKind::Name && root->variable->isResult)
            n->resultFlag = current_->resultSetSlot;
        return n;
    }

    std::unique_ptr<StmtNode> statementNode(const Stmt& s)
    {
        switch (s.kind) {
        case StmtKind::Assign: return assignment(s);
        case StmtKind::If: {
            auto n = std::make_unique<IfNode>();
            n->condition = expr(*s.exprs[0]);
            const Expr& cond = *s.exprs[0];
            // The condition node is compiled in any case. It is still used when the slot holds no
            // Int, to report the missing value.
            if (cond.kind == ExprKind::Binary && cond.operands[0]->type->kind == TypeKind::Integer &&
                isLocalInt(*cond.operands[0]) && cond.operands[1]->kind == ExprKind::Integer &&
                cond.operands[1]->type->kind == TypeKind::Integer &&
                (cond.op == Op::Equal || cond.op == Op::NotEqual || cond.op == Op::Less ||
                 cond.op == Op::LessEqual || cond.op == Op::Greater || cond.op == Op::GreaterEqual)) {
                n->localTest = true;
                n->op = cond.op;
                n->slot = cond.operands[0]->variable->slot;
                n->k = cond.operands[1]->intValue;
            }
            n->text = s.conditionText;
            block(s.body, n->then);
            block(s.elseBody, n->otherwise);
            return n;
        }
        case StmtKind::While: {
            auto n = std::make_unique<WhileNode>();
            n->condition = expr(*s.exprs[0]);
            n->text = s.conditionText;
            n->endLine = s.endLine;
            block(s.body, n->body);
            return n;
        }
        case StmtKind::For: {
            auto n = std::make_unique<ForNode>();
            n->variable = expr(*s.exprs[0]);
            n->from = expr(*s.exprs[1]);
            n->to = expr(*s.exprs[2]);
            if (s.hasStep)
                n->step = expr(*s.exprs[3]);
            n->endLine = s.endLine;
            block(s.body, n->body);
            return n;
        }
        case StmtKind::Call: {
            auto n = std::make_unique<CallStmt>();
            n->module = codes_.at(s.module);
            arguments(*s.module, s.exprs, n->args);
            return n;
        }
        case StmtKind::Read: {
            auto n = std::make_unique<ReadNode>();
            for (const ExprPtr& e : s.exprs)
                n->targets.push_back(traced(*e));
            return n;
        }
        case StmtKind::Write: {
            auto n = std::make_unique<WriteNode>();
            for (const ExprPtr& e : s.exprs)
                n->values.push_back(expr(*e));
            return n;
        }
        case StmtKind::Push:
        case StmtKind::Enqueue: {
            auto n = std::make_unique<PutNode>();
            n->container = traced(*s.exprs[0]);
            n->element = s.exprs[0]->type->element;
            n->value = converted(*s.exprs[1], n->element);
            n->word = s.kind == StmtKind::Push ? "EMPILER" : "ENFILER";
            return n;
        }
        case StmtKind::Pop:
        case StmtKind::Dequeue: {
            auto n = std::make_unique<TakeNode>();
            n->container = traced(*s.exprs[0]);
            n->element = s.exprs[0]->type->element;
            n->target = traced(*s.exprs[1]);
            n->stack = s.kind == StmtKind::Pop;
            n->word = n->stack ? "DEPILER" : "DEFILER";
            return n;
        }
        case StmtKind::Allocate: {
            auto n = std::make_unique<AllocateNode>();
            n->pointer = traced(*s.exprs[0]);
            return n;
        }
        case StmtKind::Free: {
            auto n = std::make_unique<FreeNode>();
            n->pointer = traced(*s.exprs[0]);
            return n;
        }
        }
        return nullptr;
    }

    NodePtr traced(const Expr& e) { return expr(e); }
};

} // namespace

CompiledProgram::CompiledProgram() = default;
CompiledProgram::CompiledProgram(CompiledProgram&&) noexcept = default;
CompiledProgram::~CompiledProgram() = default;

void CompiledProgram::runMain(Context& ctx)
{
    ModuleCode& m = *main;
    // The line is set before the frame is taken, so a memory fault while taking it is reported at
    // DEBUT. The guard gives the frame back when the main algorithm ends or faults.
    ctx.line = m.info->debutLine;  // the variables come to life at DEBUT
    Value* f = m.acquire(ctx);
    FrameGuard guard{m, f};
    ctx.fp = f;
    ctx.line = m.info->debutLine;
    if (ctx.tracer)
        ctx.tracer->start(m.info->debutLine);
    runBlock(m.body, ctx);
    ctx.line = m.info->finLine;
    if (ctx.tracer)
        ctx.tracer->mainEnd(m.info->finLine);
}

CompiledProgram compile(const CheckedProgram& program)
{
    CompiledProgram out;
    // The CompiledProgram owns every ModuleCode, and each ModuleCode owns its statement nodes and
    // frames.
    Compiler(program, out).run();
    return out;
}

} // namespace orvo
