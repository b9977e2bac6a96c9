#pragma once
// Run-time values: a small tagged cell, shared strings, stacks and queues, arrays of simple values
// held unboxed, and their texts.
#include "types.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// A fault of the running algorithm. `line` is 0 when the fault lies on the line of the statement
// being executed; the interpreter then adds that line.
struct RuntimeFault {
    std::string message;
    int line = 0;
};

// The memory given to the algorithm's data (frames, allocated blocks, strings, containers).
class MemoryBudget {
public:
    explicit MemoryBudget(std::int64_t limit) : limit_(limit) {}
    void take(std::int64_t bytes)
    {
        if (__builtin_add_overflow(used_, bytes, &used_) || used_ > limit_)
            exhausted();
    }
    void give(std::int64_t bytes) { used_ -= bytes; }
    // As take(bytes) then give(bytes): the budget must hold `bytes` more for a moment.
    void require(std::int64_t bytes)
    {
        if (bytes > limit_ - used_) [[unlikely]]
            exhausted();
    }
    // A holder charged `charged` bytes now holds `now`: the difference taken or given back.
    void settle(std::int64_t& charged, std::int64_t now)
    {
        const std::int64_t delta = now - charged;
        charged = now;
        if (delta > 0)
            take(delta);
        else
            give(-delta);
    }
    std::int64_t used() const { return used_; }
    std::int64_t limit() const { return limit_; }
    // The fault of data beyond the budget, reported at `line` (0: the statement's line).
    [[noreturn]] static void exceeded(int line);

private:
    [[noreturn]] void exhausted();
    std::int64_t used_ = 0;
    std::int64_t limit_;
};

enum class Tag : std::uint8_t {
    Undef = 0,  // no value yet (a PILE or FILE cell without value is an empty container)
    Int, Real, Bool, Char, Str, Ptr, Nil, Container, Ref,
    Array,    // the first cell of an array of ENTIER, REEL, BOOLEEN or CAR: its elements, unboxed
    ElemRef,  // a VAR parameter bound to an element of such an array (u.a, element in `serial`)
};

// The elements of an array of ENTIER, REEL, BOOLEEN or CAR, one 64-bit word each (a REEL by its
// bits, a BOOLEEN as 0 or 1, a CAR by its code). A word equal to kUnset has no value unless its bit
// in `setBits` says otherwise (-0.0 and the smallest ENTIER are such words), so an element read
// costs one comparison. The array takes the first of the cells the layout gives it; the other
// cells stay without value and are never written, so their memory is never touched.
struct ArrayObj {
    static constexpr std::int64_t kUnset = std::int64_t(-0x7FFFFFFFFFFFFFFF) - 1;
    std::int64_t count = 0;
    std::int64_t* words = nullptr;
    std::uint64_t* setBits = nullptr;  // made at the first kUnset word given a value

    explicit ArrayObj(std::int64_t n);
    ArrayObj(const ArrayObj& o);
    ArrayObj& operator=(const ArrayObj&) = delete;
    ~ArrayObj();
    void assign(const ArrayObj& o);  // same count: the elements of o, in place
    bool has(std::int64_t k) const
    {
        return words[k] != kUnset || (setBits && (setBits[k >> 6] >> (k & 63) & 1));
    }
    void put(std::int64_t k, std::int64_t w)
    {
        words[k] = w;
        if (w == kUnset) [[unlikely]]
            markSet(k);
    }
    void markSet(std::int64_t k);
    // The element as a cell of type `kind`, or Undef.
    struct Value cell(std::int64_t k, TypeKind kind) const;
};

// The characters of a CHAINE or of a CAR seen in place: one byte each (codes below 256) or one
// char32_t each. Only a text holding a character from 256 on is wide, so two texts of different
// widths are never equal and a concatenation is wide when one of its parts is.
struct Text {
    const void* data = nullptr;
    std::size_t size = 0;
    bool wide = false;

    const unsigned char* bytes() const { return static_cast<const unsigned char*>(data); }
    const char32_t* chars() const { return static_cast<const char32_t*>(data); }
    char32_t operator[](std::size_t k) const { return wide ? chars()[k] : bytes()[k]; }
};
// A CAR as a text of one character: c itself, or its byte kept in `narrow`.
inline Text charText(const char32_t& c, unsigned char& narrow)
{
    narrow = static_cast<unsigned char>(c);
    return c > 0xFF ? Text{&c, 1, true} : Text{&narrow, 1, false};
}
// <0, 0 or >0: a before, equal to or after b, character by character by code.
int order(Text a, Text b);
bool sameText(Text a, Text b);

struct StrObj;
struct ContainerObj;
struct Value;

struct Value {
    Tag tag = Tag::Undef;
    std::uint32_t serial = 0;  // Ptr: the allocation's number
    union {
        std::int64_t i;
        double r;
        bool b;
        char32_t c;
        StrObj* s;
        ContainerObj* k;
        Value* ref;
        ArrayObj* a;
    } u{};

    Value() = default;
    Value(const Value& o) : tag(o.tag), serial(o.serial), u(o.u) { if (owns()) retain(); }
    Value(Value&& o) noexcept : tag(o.tag), serial(o.serial), u(o.u) { o.tag = Tag::Undef; }
    Value& operator=(const Value& o)
    {
        if (tag == Tag::Array && o.tag == Tag::Array) {
            u.a->assign(*o.u.a);  // in place: a VAR parameter may refer to an element
            return *this;
        }
        if (this != &o) {
            Value tmp(o);
            swap(tmp);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        if (tag == Tag::Array && o.tag == Tag::Array) {
            u.a->assign(*o.u.a);
            return *this;
        }
        if (this != &o) {
            release();
            tag = o.tag;
            serial = o.serial;
            u = o.u;
            o.tag = Tag::Undef;
        }
        return *this;
    }
    ~Value() { if (owns()) release(); }
    // Strings, containers and arrays are held by the cell; everything else is a plain word.
    bool owns() const { return tag == Tag::Str || tag == Tag::Container || tag == Tag::Array; }

    void swap(Value& o) noexcept
    {
        std::swap(tag, o.tag);
        std::swap(serial, o.serial);
        std::swap(u, o.u);
    }
    void clear() { release(); tag = Tag::Undef; }

    static Value integer(std::int64_t v) { Value x; x.tag = Tag::Int; x.u.i = v; return x; }
    static Value real(double v) { Value x; x.tag = Tag::Real; x.u.r = v; return x; }
    static Value boolean(bool v) { Value x; x.tag = Tag::Bool; x.u.b = v; return x; }
    static Value character(char32_t v) { Value x; x.tag = Tag::Char; x.u.c = v; return x; }
    static Value nil() { Value x; x.tag = Tag::Nil; return x; }
    static Value string(std::u32string_view s, MemoryBudget& budget);
    // Takes o (refs 1, no budget yet) and charges its characters to the budget.
    static Value string(StrObj* o, MemoryBudget& budget);

    void setInt(std::int64_t v) { if (owns()) release(); tag = Tag::Int; u.i = v; }
    void setReal(double v) { if (owns()) release(); tag = Tag::Real; u.r = v; }
    void setBool(bool v) { if (owns()) release(); tag = Tag::Bool; u.b = v; }
    void setChar(char32_t v) { if (owns()) release(); tag = Tag::Char; u.c = v; }

private:
    void retain();
    void release();
};

// The value an unboxed array keeps as one word: an ENTIER, a REEL's bits, a
// BOOLEEN or a CAR, as its element type says.
inline Value wordValue(std::int64_t w, TypeKind kind)
{
    Value v;
    switch (kind) {
    case TypeKind::Integer: v.tag = Tag::Int; v.u.i = w; break;
    case TypeKind::Real: v.tag = Tag::Real; v.u.r = std::bit_cast<double>(w); break;
    case TypeKind::Boolean: v.tag = Tag::Bool; v.u.b = w != 0; break;
    default: v.tag = Tag::Char; v.u.c = static_cast<char32_t>(w); break;
    }
    return v;
}

// A CHAINE's characters, shared by the cells holding it, in one allocation after this header:
// one byte each while every character is below 256, four bytes each otherwise, so Latin-1 text
// takes a quarter of the memory and a character is still found by its rank at once. The budget is
// charged four bytes a character whatever the width, so the limit stops where it always did.
struct StrObj {
    std::uint32_t refs = 1;
    bool wide = false;
    MemoryBudget* budget = nullptr;
    std::int64_t charged = 0;  // bytes taken from the budget
    std::size_t size = 0;      // characters
    std::size_t room = 0;      // characters the allocation holds

    // A string without characters and with room for `room` of them; std::bad_alloc if refused.
    static StrObj* make(std::size_t room, bool wide);
    static StrObj* of(std::u32string_view s);
    // o with room for `room` characters, its characters kept, maybe moved; o is left as it was
    // when std::bad_alloc is thrown.
    static StrObj* grow(StrObj* o, std::size_t room);
    static void destroy(StrObj* o) noexcept;

    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    char32_t* chars() { return reinterpret_cast<char32_t*>(this + 1); }
    Text text() const { return Text{this + 1, size, wide}; }
    char32_t at(std::size_t k) const
    {
        return wide ? reinterpret_cast<const char32_t*>(this + 1)[k] : reinterpret_cast<const unsigned char*>(this + 1)[k];
    }
    // Appends t when it fits the room and the width; false otherwise, nothing done.
    bool append(Text t)
    {
        if (size + t.size > room || (t.wide && !wide))
            return false;
        if (t.size == 1 && !wide)
            bytes()[size] = t.bytes()[0];
        else
            put(size, t);
        size += t.size;
        return true;
    }
    void put(std::size_t at, Text t);  // writes t's characters from rank `at`, never narrowing
    // Brings `charged` in line with the string's characters.
    [[gnu::always_inline]] void charge()
    {
        const auto now = static_cast<std::int64_t>(size * sizeof(char32_t)) + 32;
        if (budget && now != charged)
            budget->settle(charged, now);
    }
};
static_assert(sizeof(StrObj) % alignof(char32_t) == 0);

// Elements held as one word each by containers, as unboxed arrays hold theirs: ENTIER, REEL,
// BOOLEEN, CAR.
inline bool isWordKind(TypeKind k)
{
    return k == TypeKind::Integer || k == TypeKind::Real || k == TypeKind::Boolean || k == TypeKind::Char;
}

// A PILE or a FILE. Its elements lie in slots from `head` (where a FILE takes) to `used` (where
// both put, and a PILE takes): an element of a simple type other than CHAINE is one word, as
// wordOf() makes it, any other element `stride` cells. The slots grow by doubling, and a FILE
// moves its elements back to the first slot when those taken are more than half: `capacity` is
// the one a vector of cells would have, and the budget is charged that many cells whatever the
// size of a slot, so the memory limit stops an algorithm where it always has. Putting or taking
// an element allocates nothing but that doubling.
struct ContainerObj {
    std::uint32_t refs = 1;    // always 1: containers are copied, never shared
    bool words = false;
    TypeKind kind = TypeKind::Integer;  // of the elements
    MemoryBudget* budget = nullptr;
    std::size_t stride = 1;    // slots of an element
    std::size_t head = 0, used = 0, capacity = 0;
    void* slots = nullptr;
    std::int64_t charged = 0;

    ContainerObj(MemoryBudget* b, const Type* element);
    ContainerObj(const ContainerObj& o);  // the elements of o, in as many slots as they take
    ContainerObj& operator=(const ContainerObj&) = delete;
    ~ContainerObj();

    std::size_t size() const { return (used - head) / stride; }
    std::int64_t* wordSlots() const { return static_cast<std::int64_t*>(slots); }
    Value* cellSlots() const { return static_cast<Value*>(slots); }

    void pushWord(std::int64_t w)
    {
        if (used == capacity) [[unlikely]]
            grow(1);
        wordSlots()[used++] = w;
    }
    // The last element's word (a PILE's top) taken out; the container is not empty.
    std::int64_t popWord() { return wordSlots()[--used]; }
    // The first element's word (a FILE's head) taken out; the container is not empty.
    std::int64_t shiftWord()
    {
        const std::int64_t w = wordSlots()[head];
        head += 1;
        taken();
        return w;
    }
    // The element in `from` (`stride` cells) moved to the end, `from` left without value; its
    // first cell in the container is returned. A cell moves as its bytes: nothing refers to
    // where a value of a container lies but while it is read.
    Value* pushCells(Value* from);
    // The element at slot `at` moved to `to`, cells holding no value; its slots are then given
    // up by the caller.
    void moveCells(std::size_t at, Value* to) const
    {
        std::memcpy(static_cast<void*>(to), cellSlots() + at, stride * sizeof(Value));
    }
    // The first element has been taken: the slots behind the head are given back.
    void taken()
    {
        if (head == used) {
            head = used = 0;
        } else if (head > 1024 && head * 2 > used) [[unlikely]] {
            compact();
        }
    }
    // The budget brought in line with the capacity: for a new container or a copy. The slots
    // charge themselves as they grow.
    void charge()
    {
        if (static_cast<std::int64_t>(capacity * sizeof(Value)) + 64 != charged)
            recharge(capacity);
    }

private:
    void grow(std::size_t n);
    void compact();
    void recharge(std::size_t slotCount);
};

// Text of a CHAINE in UTF-8.
std::string utf8(std::u32string_view s);
void appendUtf8(std::string& out, char32_t c);
// REEL: the shortest decimal that reads back the same value, at least one digit after the point.
std::string realText(double v);

// The text of the value held in `cells` (type t): ECRIRE, Donnees, traces. "?" for no value.
void appendValueText(std::string& out, const Value* cells, const Type* t, bool quoteText);
std::string valueText(const Value* cells, const Type* t, bool quoteText);

// Copies `n` cells: values of the source are copied (strings shared, containers and arrays
// duplicated). Cells without value on both sides are not written, so untouched memory stays so.
void copyCells(Value* to, const Value* from, std::int64_t n);
// Gives up the values of `n` cells, which are left without value; reads, writes only cells with one.
void clearCells(Value* cells, std::int64_t n);

// A row of `n` cells without value, and its end (values given up, memory freed). Throws
// std::bad_alloc when the system refuses the memory.
Value* newCells(std::int64_t n);
void freeCells(Value* cells, std::int64_t n);

// Arrays held unboxed: those of ENTIER, REEL, BOOLEEN and CAR.
bool isUnboxedArray(const Type* t);
// An element word for a cell of a simple type (ENTIER, REEL, BOOLEEN, CAR) and back.
std::int64_t wordOf(const Value& v);

} // namespace orvo
