#pragma once
// Run-time values: a small tagged cell, shared strings, stacks and queues, and their texts.
#include "types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// A fault of the running algorithm; the interpreter adds the line.
struct RuntimeFault {
    std::string message;
};

// The memory given to the algorithm's data (frames, allocated blocks, strings, containers).
class MemoryBudget {
public:
    explicit MemoryBudget(std::int64_t limit) : limit_(limit) {}
    void take(std::int64_t bytes)
    {
        used_ += bytes;
        if (used_ > limit_)
            exhausted();
    }
    void give(std::int64_t bytes) { used_ -= bytes; }
    std::int64_t used() const { return used_; }

private:
    [[noreturn]] void exhausted();
    std::int64_t used_ = 0;
    std::int64_t limit_;
};

enum class Tag : std::uint8_t {
    Undef = 0,  // no value yet (a PILE or FILE cell without value is an empty container)
    Int, Real, Bool, Char, Str, Ptr, Nil, Container, Ref,
};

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
    } u{};

    Value() = default;
    Value(const Value& o) : tag(o.tag), serial(o.serial), u(o.u) { if (tag >= Tag::Str) retain(); }
    Value(Value&& o) noexcept : tag(o.tag), serial(o.serial), u(o.u) { o.tag = Tag::Undef; }
    Value& operator=(const Value& o)
    {
        if (this != &o) {
            Value tmp(o);
            swap(tmp);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        if (this != &o) {
            release();
            tag = o.tag;
            serial = o.serial;
            u = o.u;
            o.tag = Tag::Undef;
        }
        return *this;
    }
    ~Value() { if (tag == Tag::Str || tag == Tag::Container) release(); }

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
    static Value string(std::u32string s, MemoryBudget& budget);

    void setInt(std::int64_t v) { if (tag >= Tag::Str) release(); tag = Tag::Int; u.i = v; }
    void setReal(double v) { if (tag >= Tag::Str) release(); tag = Tag::Real; u.r = v; }
    void setBool(bool v) { if (tag >= Tag::Str) release(); tag = Tag::Bool; u.b = v; }
    void setChar(char32_t v) { if (tag >= Tag::Str) release(); tag = Tag::Char; u.c = v; }

private:
    void retain();
    void release();
};

struct StrObj {
    std::uint32_t refs = 1;
    MemoryBudget* budget = nullptr;
    std::int64_t charged = 0;  // bytes taken from the budget
    std::u32string s;
    void charge();             // brings `charged` in line with the string's capacity
};

// A PILE or a FILE: elements of `stride` cells each; a FILE takes from `head`.
struct ContainerObj {
    std::uint32_t refs = 1;    // always 1: containers are copied, never shared
    MemoryBudget* budget = nullptr;
    std::int64_t stride = 1;
    std::size_t head = 0;
    std::vector<Value> cells;
    std::int64_t charged = 0;
    std::size_t size() const { return (cells.size() - head) / static_cast<std::size_t>(stride); }
    void charge();
};

// Text of a CHAINE in UTF-8.
std::string utf8(std::u32string_view s);
void appendUtf8(std::string& out, char32_t c);
// REEL: the shortest decimal that reads back the same value, at least one digit after the point.
std::string realText(double v);

// The text of the value held in `cells` (type t): ECRIRE, Donnees, traces. "?" for no value.
void appendValueText(std::string& out, const Value* cells, const Type* t, bool quoteText);
std::string valueText(const Value* cells, const Type* t, bool quoteText);

// Copies `n` cells: values of the source are copied (strings shared, containers duplicated).
void copyCells(Value* to, const Value* from, std::int64_t n);

} // namespace orvo
