#pragma once
// Values and places: the base of every expression node, variables, elements of arrays (unboxed
// for the simple types), fields, values through a pointer, literals and the ENTIER-to-REEL and
// CAR-to-CHAINE conversions.
#include "compiler.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace orvo {

namespace nodes {

// ---- faults --------------------------------------------------------------------------------
//
// Messages are built only when a fault is raised, out of the hot paths.

[[noreturn, gnu::cold, gnu::noinline]] inline void undefined(const std::string& label)
{
    fault("valeur non définie : " + label + " n'a pas encore reçu de valeur");
}

[[noreturn, gnu::cold, gnu::noinline]] inline void outOfBounds(std::int64_t x, std::int64_t low, std::int64_t high,
                                                               const std::string& label)
{
    fault("indice " + std::to_string(x) + " hors des bornes " + std::to_string(low) + ".." +
          std::to_string(high) + " de " + label);
}

// x in low..high, whatever the values: one unsigned comparison (count = high - low + 1).
[[gnu::always_inline]] inline bool inBounds(std::int64_t x, std::int64_t low, std::uint64_t count)
{
    return static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(low) < count;
}

// ---- where a simple value lives ------------------------------------------------------------

// A cell, or an element of an unboxed array.
struct Spot {
    Value* cell = nullptr;
    ArrayObj* array = nullptr;
    std::int64_t k = 0;
};

inline void storeWord(Spot s, std::int64_t w, Tag tag)
{
    if (s.cell) {
        if (s.cell->owns())
            s.cell->clear();
        s.cell->tag = tag;
        s.cell->u.i = 0;
        switch (tag) {
        case Tag::Int: s.cell->u.i = w; break;
        case Tag::Real: s.cell->u.r = std::bit_cast<double>(w); break;
        case Tag::Bool: s.cell->u.b = w != 0; break;
        default: s.cell->u.c = static_cast<char32_t>(w); break;
        }
    } else {
        s.array->put(s.k, w);
    }
}
inline void storeInt(Spot s, std::int64_t x) { storeWord(s, x, Tag::Int); }
inline void storeReal(Spot s, double x) { storeWord(s, std::bit_cast<std::int64_t>(x), Tag::Real); }
inline void storeBool(Spot s, bool x) { storeWord(s, x ? 1 : 0, Tag::Bool); }
inline void storeChar(Spot s, char32_t x) { storeWord(s, static_cast<std::int64_t>(x), Tag::Char); }
// Any one-cell value (LIRE, DEPILER).
inline void storeCell(Spot s, Value&& v)
{
    if (s.cell)
        *s.cell = std::move(v);
    else
        s.array->put(s.k, wordOf(v));
}
// The value at a spot as a cell, for the trace and the data file.
inline Value spotValue(Spot s, const Type* t)
{
    if (s.cell)
        return *s.cell;
    return s.array->cell(s.k, t->kind);
}

// The unboxed elements held by an array's first cell, made (all without value) when missing.
inline ArrayObj* arrayAt(Value* cell, std::int64_t count)
{
    if (cell->tag != Tag::Array) [[unlikely]] {
        auto* a = new ArrayObj(count);
        cell->clear();
        cell->tag = Tag::Array;
        cell->u.a = a;
    }
    return cell->u.a;
}

// The cell of an array of the running module: its own variable, or the argument a VAR parameter
// refers to (always a Ref: an array is never an element of an unboxed array).
[[gnu::always_inline]] inline Value& arrayCell(Context& c, std::int64_t slot, bool ref)
{
    Value& v = c.fp[slot];
    return ref ? *v.u.ref : v;
}

// Writes x, a value of the simple kind K, into a cell that never holds a value to release.
template <Tag K, typename T>
[[gnu::always_inline]] inline void putSimple(Value* d, T x)
{
    d->tag = K;
    d->u.i = 0;
    if constexpr (K == Tag::Int)
        d->u.i = x;
    else if constexpr (K == Tag::Real)
        d->u.r = x;
    else if constexpr (K == Tag::Bool)
        d->u.b = x;
    else
        d->u.c = x;
}

// The word of element k of the unboxed array held by `cell`; no array yet, or no value in the
// element, is told under the place's label.
[[gnu::always_inline]] inline std::int64_t elementWord(const Value& cell, std::int64_t k, const std::string& label)
{
    if (cell.tag != Tag::Array) [[unlikely]]
        undefined(label);
    const ArrayObj* a = cell.u.a;
    const std::int64_t w = a->words[k];
    if (w == ArrayObj::kUnset && !a->has(k)) [[unlikely]]
        undefined(label);
    return w;
}

// A VAR parameter bound to an element of an unboxed array.
inline void bindElement(Spot s, Value* to)
{
    to->tag = Tag::ElemRef;
    to->u.a = s.array;
    to->serial = static_cast<std::uint32_t>(s.k);
}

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
    // its indices evaluated ("t[3]", "p^.val"). An element of an unboxed array has no cell: it
    // answers spot() only.
    virtual Value* addr(Context&, std::string*) { unexpected(); }
    virtual Spot spot(Context& c, std::string* path) { return Spot{addr(c, path)}; }
    // Binds a VAR parameter's cell to this place.
    virtual void bind(Context& c, Value* slot)
    {
        Value* p = addr(c, nullptr);
        slot->tag = Tag::Ref;
        slot->u.ref = p;
    }
};

using NodePtr = std::unique_ptr<Node>;

// Reads a simple value from a cell of a place.
[[gnu::always_inline]] inline std::int64_t intIn(const Value& x, const std::string& label)
{
    if (x.tag != Tag::Int) [[unlikely]]
        undefined(label);
    return x.u.i;
}
[[gnu::always_inline]] inline double realIn(const Value& x, const std::string& label)
{
    if (x.tag == Tag::Real)
        return x.u.r;
    if (x.tag == Tag::Int)
        return static_cast<double>(x.u.i);
    undefined(label);
}
[[gnu::always_inline]] inline bool boolIn(const Value& x, const std::string& label)
{
    if (x.tag != Tag::Bool) [[unlikely]]
        undefined(label);
    return x.u.b;
}
[[gnu::always_inline]] inline char32_t charIn(const Value& x, const std::string& label)
{
    if (x.tag != Tag::Char) [[unlikely]]
        undefined(label);
    return x.u.c;
}

// A place: a variable, an element, a field, a value through a pointer.
struct PlaceNode : Node {
    bool isPlace() const override { return true; }
    std::int64_t i(Context& c) override { return intIn(*addr(c, nullptr), label); }
    double r(Context& c) override { return realIn(*addr(c, nullptr), label); }
    bool b(Context& c) override { return boolIn(*addr(c, nullptr), label); }
    char32_t ch(Context& c) override { return charIn(*addr(c, nullptr), label); }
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
    std::int64_t i(Context& c) override { return intIn(c.fp[slot], label); }
    double r(Context& c) override { return realIn(c.fp[slot], label); }
    bool b(Context& c) override { return boolIn(c.fp[slot], label); }
    char32_t ch(Context& c) override { return charIn(c.fp[slot], label); }
};

// A VAR parameter: the slot holds a reference to the argument's cells, or to an element of an
// unboxed array.
struct RefVar final : PlaceNode {
    std::int64_t slot = 0;
    Value* addr(Context& c, std::string* path) override
    {
        if (path)
            *path += text;
        const Value& s = c.fp[slot];
        if (s.tag != Tag::Ref)
            unexpected();
        return s.u.ref;
    }
    Spot spot(Context& c, std::string* path) override
    {
        const Value& s = c.fp[slot];
        if (s.tag == Tag::ElemRef) {
            if (path)
                *path += text;
            return Spot{nullptr, s.u.a, s.serial};
        }
        return Spot{addr(c, path)};
    }
    void bind(Context& c, Value* to) override
    {
        *to = c.fp[slot];  // passed on: the same place
    }
    Value element(Context& c)
    {
        const Value& s = c.fp[slot];
        return s.u.a->cell(s.serial, type->kind);
    }
    std::int64_t i(Context& c) override
    {
        const Value& s = c.fp[slot];
        if (s.tag == Tag::ElemRef)
            return intIn(element(c), label);
        return intIn(*s.u.ref, label);
    }
    double r(Context& c) override
    {
        const Value& s = c.fp[slot];
        if (s.tag == Tag::ElemRef)
            return realIn(element(c), label);
        return realIn(*s.u.ref, label);
    }
    bool b(Context& c) override
    {
        const Value& s = c.fp[slot];
        if (s.tag == Tag::ElemRef)
            return boolIn(element(c), label);
        return boolIn(*s.u.ref, label);
    }
    char32_t ch(Context& c) override
    {
        const Value& s = c.fp[slot];
        if (s.tag == Tag::ElemRef)
            return charIn(element(c), label);
        return charIn(*s.u.ref, label);
    }
    Value v(Context& c) override
    {
        if (c.fp[slot].tag == Tag::ElemRef) {
            Value x = element(c);
            if (x.tag == Tag::Undef)
                undefined(label);
            return x;
        }
        return PlaceNode::v(c);
    }
    void into(Context& c, Value* dest) override
    {
        if (c.fp[slot].tag == Tag::ElemRef)
            dest[0] = v(c);
        else
            PlaceNode::into(c, dest);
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

// Index computation shared by the element nodes: the offset of the element, in elements, with
// every index checked against its bounds.
struct Indexing {
    std::vector<NodePtr> indices;
    std::vector<Dimension> dims;
    std::vector<std::int64_t> strides;  // elements per step of each index
    std::string baseLabel;
    std::int64_t offset(Context& c, std::int64_t* values)
    {
        std::int64_t at = 0;
        for (std::size_t k = 0; k < indices.size(); ++k) {
            const std::int64_t x = indices[k]->i(c);
            const Dimension& d = dims[k];
            if (!inBounds(x, d.low, static_cast<std::uint64_t>(d.high) - static_cast<std::uint64_t>(d.low) + 1))
                outOfBounds(x, d.low, d.high, baseLabel);
            values[k] = x;
            // Below the array's size once the index is in its bounds: no overflow.
            at += static_cast<std::int64_t>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(d.low)) *
                  strides[k];
        }
        return at;
    }
    void appendPath(std::string& path, const std::int64_t* values) const
    {
        path += '[';
        for (std::size_t k = 0; k < indices.size(); ++k) {
            if (k)
                path += ", ";
            path += std::to_string(values[k]);
        }
        path += ']';
    }
};

// An element of an array of boxed elements (CHAINE, pointers, containers, composites).
struct IndexNode final : PlaceNode {
    NodePtr base;
    Indexing ix;
    std::int64_t elementCells = 1;
    Value* addr(Context& c, std::string* path) override
    {
        std::int64_t values[4];
        const std::int64_t at = ix.offset(c, values);
        Value* cells = base->addr(c, path);
        if (path)
            ix.appendPath(*path, values);
        return cells + at * elementCells;
    }
};

// An element of an unboxed array: the base's first cell holds the elements.
struct UnboxedIndex final : PlaceNode {
    NodePtr base;
    Indexing ix;
    std::int64_t count = 0;
    Value* addr(Context&, std::string*) override { unexpected(); }
    Spot spot(Context& c, std::string* path) override
    {
        std::int64_t values[4];
        const std::int64_t at = ix.offset(c, values);
        Value* cell = base->addr(c, path);
        if (path)
            ix.appendPath(*path, values);
        return Spot{nullptr, arrayAt(cell, count), at};
    }
    void bind(Context& c, Value* slot) override
    {
        bindElement(spot(c, nullptr), slot);
    }
    // Reading makes nothing: an array without elements yet has no value anywhere.
    Value read(Context& c)
    {
        std::int64_t values[4];
        const std::int64_t at = ix.offset(c, values);
        const Value* cell = base->addr(c, nullptr);
        if (cell->tag != Tag::Array)
            undefined(label);
        Value x = cell->u.a->cell(at, type->kind);
        if (x.tag == Tag::Undef)
            undefined(label);
        return x;
    }
    std::int64_t i(Context& c) override { return read(c).u.i; }
    double r(Context& c) override { return realIn(read(c), label); }
    bool b(Context& c) override { return read(c).u.b; }
    char32_t ch(Context& c) override { return read(c).u.c; }
    Value v(Context& c) override { return read(c); }
    void into(Context& c, Value* dest) override { dest[0] = read(c); }
};

// The common case t[e] on an unboxed one-dimension array of the running module. `Index` reads
// the index: any node, or a variable, or a variable plus a literal, without a virtual call.
struct IndexByNode {
    std::int64_t get(Context& c, Node& n) const { return n.i(c); }
};
struct IndexByLocal {
    std::int64_t slot = 0;
    // The index when it is there, without reporting anything.
    [[gnu::always_inline]] bool peek(Context& c, std::int64_t& x) const
    {
        const Value& v = c.fp[slot];
        if (v.tag != Tag::Int) [[unlikely]]
            return false;
        x = v.u.i;
        return true;
    }
    std::int64_t get(Context& c, Node& n) const
    {
        const Value& v = c.fp[slot];
        if (v.tag != Tag::Int) [[unlikely]]
            return n.i(c);  // reports the missing value
        return v.u.i;
    }
};
struct IndexByLocalPlus {
    std::int64_t slot = 0, k = 0;
    [[gnu::always_inline]] bool peek(Context& c, std::int64_t& x) const
    {
        const Value& v = c.fp[slot];
        return v.tag == Tag::Int && !__builtin_add_overflow(v.u.i, k, &x);
    }
    std::int64_t get(Context& c, Node& n) const
    {
        const Value& v = c.fp[slot];
        std::int64_t x;
        if (v.tag != Tag::Int || __builtin_add_overflow(v.u.i, k, &x)) [[unlikely]]
            return n.i(c);  // reports the missing value or the overflow
        return x;
    }
};

template <typename Index>
struct Unboxed1Local final : PlaceNode {
    std::int64_t slot = 0;
    bool ref = false;  // the array is a VAR parameter's
    NodePtr index;
    Index how;
    std::int64_t low = 0, high = 0;
    std::uint64_t count = 0;
    std::string baseLabel, baseText;
    [[gnu::always_inline]] std::int64_t at(Context& c, std::int64_t& x)
    {
        x = how.get(c, *index);
        if (!inBounds(x, low, count)) [[unlikely]]
            outOfBounds(x, low, high, baseLabel);
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(low));
    }
    [[gnu::always_inline]] std::int64_t word(Context& c)
    {
        std::int64_t x;
        const std::int64_t k = at(c, x);
        return elementWord(arrayCell(c, slot, ref), k, label);
    }
    Value* addr(Context&, std::string*) override { unexpected(); }
    Spot spot(Context& c, std::string* path) override
    {
        std::int64_t x;
        const std::int64_t k = at(c, x);
        if (path)
            *path += baseText + "[" + std::to_string(x) + "]";
        return Spot{nullptr, arrayAt(&arrayCell(c, slot, ref), static_cast<std::int64_t>(count)), k};
    }
    void bind(Context& c, Value* to) override
    {
        bindElement(spot(c, nullptr), to);
    }
    std::int64_t i(Context& c) override { return word(c); }
    double r(Context& c) override
    {
        const std::int64_t w = word(c);
        return type->kind == TypeKind::Integer ? static_cast<double>(w) : std::bit_cast<double>(w);
    }
    bool b(Context& c) override { return word(c) != 0; }
    char32_t ch(Context& c) override { return static_cast<char32_t>(word(c)); }
    Value v(Context& c) override
    {
        return wordValue(word(c), type->kind);
    }
    void into(Context& c, Value* dest) override { dest[0] = v(c); }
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

// A cell that owns nothing (a pointer, a simple value) as plain words: a pointer's NIL, or its
// allocation's index and number; no value: Undef. Such a cell is copied without a Value.
struct CellWord {
    Tag tag = Tag::Undef;
    std::uint32_t serial = 0;
    std::int64_t index = 0;
    [[gnu::always_inline]] static CellWord of(const Value& p) { return CellWord{p.tag, p.serial, p.u.i}; }
    [[gnu::always_inline]] void store(Value* d) const
    {
        d->tag = tag;
        d->serial = serial;
        d->u.i = index;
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

// A part of a statement written on a later line than the statement's first: a fault inside it
// is reported at its own line. A fault inside a module it calls keeps the line where it arose
// (the call depth, not brought back while a fault unwinds, tells which).
struct OnLine final : Node {
    NodePtr inner;
    int line = 0;
    template <typename F>
    auto guarded(Context& c, F f)
    {
        const int depth = c.depth;
        try {
            return f();
        } catch (RuntimeFault& e) {
            if (e.line == 0)
                e.line = c.depth == depth ? line : c.line;
            throw;
        }
    }
    std::int64_t i(Context& c) override { return guarded(c, [&] { return inner->i(c); }); }
    double r(Context& c) override { return guarded(c, [&] { return inner->r(c); }); }
    bool b(Context& c) override { return guarded(c, [&] { return inner->b(c); }); }
    char32_t ch(Context& c) override { return guarded(c, [&] { return inner->ch(c); }); }
    Value v(Context& c) override { return guarded(c, [&] { return inner->v(c); }); }
    void into(Context& c, Value* dest) override { guarded(c, [&] { inner->into(c, dest); }); }
    bool isPlace() const override { return inner->isPlace(); }
    Value* addr(Context& c, std::string* path) override { return guarded(c, [&] { return inner->addr(c, path); }); }
    Spot spot(Context& c, std::string* path) override { return guarded(c, [&] { return inner->spot(c, path); }); }
    void bind(Context& c, Value* slot) override { guarded(c, [&] { inner->bind(c, slot); }); }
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

} // namespace nodes

} // namespace orvo
