/*
 * Implements the run-time storage of values and their text. Strings are single malloc blocks with
 * a header, holding bytes or 32-bit characters. Stacks and queues are growable rows of 64-bit
 * words or of cells. Arrays of simple elements are rows of words with a bitmap of set elements,
 * and rows of cells from 1 MiB up are mapped from the system. Strings and containers charge their
 * bytes to a MemoryBudget and give them back on release. Copying a value duplicates arrays and
 * containers but shares strings by count. Formatting is bounded in depth, length and element
 * count.
 */
#include "values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace orvo {

void MemoryBudget::exhausted()
{
    used_ = limit_;  // the fault is reported once; what follows only frees
    // There is no line to report here, hence 0.
    exceeded(0);
}

void MemoryBudget::exceeded(int line)
{
    throw RuntimeFault{"mémoire de l'algorithme épuisée : ses données dépassent 1 Go", line};
}

namespace {

// The bytes of a string's allocation for `room` characters, rounded to the allocator's 16 bytes.
std::size_t allocation(std::size_t room, std::size_t width)
{
    // Refuses a room whose bytes would pass 2^60, which also keeps room * width from overflowing.
    if (room > (std::size_t(1) << 60) / width)
        throw std::bad_alloc();
    // Rounds the header plus the characters up to a multiple of 16: a total of 37 bytes becomes
    // 48.
    return (sizeof(StrObj) + room * width + 15) & ~std::size_t(15);
}

} // namespace

StrObj* StrObj::make(std::size_t room, bool wide)
{
    const std::size_t width = wide ? sizeof(char32_t) : 1;
    const std::size_t bytes = allocation(room, width);
    void* p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    // The header is built in place in the malloc block, so the block must be ended with destroy
    // (free), never with delete.
    auto* o = new (p) StrObj;
    o->wide = wide;
    o->room = (bytes - sizeof(StrObj)) / width;  // what the rounding gives
    return o;
}

StrObj* StrObj::grow(StrObj* o, std::size_t room)
{
    const std::size_t width = o->wide ? sizeof(char32_t) : 1;
    const std::size_t bytes = allocation(room, width);
    void* p = std::realloc(o, bytes);  // the header is plain data: moved as bytes
    if (!p)
        throw std::bad_alloc();
    o = static_cast<StrObj*>(p);
    // Only room changes here; size and width come through realloc unchanged.
    o->room = (bytes - sizeof(StrObj)) / width;
    return o;
}

void StrObj::destroy(StrObj* o) noexcept
{
    o->~StrObj();
    std::free(o);
}

void StrObj::put(std::size_t at, Text t)
{
    // An empty text is never read, so its data pointer may be anything.
    if (t.size == 0)
        return;
    // With equal widths one byte copy is enough. Otherwise each narrow byte becomes one 32-bit
    // character, so this string must already be wide.
    if (wide == t.wide)
        std::memcpy(bytes() + at * (wide ? sizeof(char32_t) : 1), t.data, t.size * (wide ? sizeof(char32_t) : 1));
    else
        std::copy(t.bytes(), t.bytes() + t.size, chars() + at);  // only ever widened
}

StrObj* StrObj::of(std::u32string_view s)
{
    // A string is stored wide only when some character is above 0xFF. A text in the 0..0xFF range
    // takes one byte per character.
    const bool wide = std::any_of(s.begin(), s.end(), [](char32_t c) { return c > 0xFF; });
    StrObj* o = make(s.size(), wide);
    if (wide)
        std::copy(s.begin(), s.end(), o->chars());
    else
        std::transform(s.begin(), s.end(), o->bytes(), [](char32_t c) { return static_cast<unsigned char>(c); });
    o->size = s.size();
    return o;
}

int order(Text a, Text b)
{
    const std::size_t n = std::min(a.size, b.size);
    if (!a.wide && !b.wide) {
        // When both are narrow, memcmp compares unsigned bytes, which is the order of the
        // characters. For n = 0 the call is skipped.
        if (const int r = n ? std::memcmp(a.data, b.data, n) : 0)
            return r;
    } else {
        // When a width differs or both are wide, characters are compared one by one through Text's
        // indexing.
        for (std::size_t k = 0; k < n; ++k)
            if (a[k] != b[k])
                return a[k] < b[k] ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter comes first: "ab" before "abc".
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}

bool sameText(Text a, Text b)
{
    if (a.size != b.size || a.wide != b.wide)
        return false;
    // Since the sizes and widths match, one memcmp over the raw bytes compares every character.
    return a.size == 0 || std::memcmp(a.data, b.data, a.size * (a.wide ? sizeof(char32_t) : 1)) == 0;
}

ContainerObj::ContainerObj(MemoryBudget* b, const Type* element)
    : words(isWordKind(element->kind)), kind(element->kind), budget(b),
      stride(words ? 1 : static_cast<std::size_t>(element->cells))
{
}

namespace {

void* allocateSlots(std::size_t n, bool words)
{
    // Asks for at least one slot, so a zero count still yields a block to free.
    void* p = std::malloc(std::max<std::size_t>(n, 1) * (words ? sizeof(std::int64_t) : sizeof(Value)));
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

ContainerObj::ContainerObj(const ContainerObj& o)
    : words(o.words), kind(o.kind), budget(o.budget), stride(o.stride), used(o.used - o.head),
      capacity(o.used - o.head)
{
    if (capacity == 0)
        return;
    slots = allocateSlots(capacity, words);
    if (words) {
        std::memcpy(slots, o.wordSlots() + o.head, used * sizeof(std::int64_t));
        return;
    }
    Value* to = cellSlots();
    // The target row is zeroed, so every cell starts without a value. Only set source cells are
    // then assigned, and unset ones stay zero.
    std::memset(static_cast<void*>(to), 0, used * sizeof(Value));
    for (std::size_t i = 0; i < used; ++i)
        if (o.cellSlots()[o.head + i].tag != Tag::Undef)
            to[i] = o.cellSlots()[o.head + i];
}

ContainerObj::~ContainerObj()
{
    // Word slots hold plain numbers and need no clearing.
    if (!words)
        for (std::size_t i = head; i < used; ++i)
            if (cellSlots()[i].tag != Tag::Undef)
                cellSlots()[i].clear();
    std::free(slots);
}

// As a vector of cells grows when cells are put one by one: from 1, doubling.
void ContainerObj::grow(std::size_t n)
{
    // Doubles until the new elements fit: capacity 4, used 4 and n 3 give 8.
    std::size_t to = capacity;
    while (to < used + n)
        to = to ? to * 2 : 1;
    recharge(to);  // first: slots beyond the budget are never asked of the system
    const std::size_t bytes = to * (words ? sizeof(std::int64_t) : sizeof(Value));
    void* p = std::realloc(slots, bytes);
    if (!p)
        throw std::bad_alloc();
    slots = p;
    capacity = to;
}

Value* ContainerObj::pushCells(Value* from)
{
    // The source cells are zeroed after the byte copy. Their strings and containers thus pass to
    // the container without a copy or a release.
    if (capacity - used < stride)
        grow(stride);
    Value* to = cellSlots() + used;
    std::memcpy(static_cast<void*>(to), from, stride * sizeof(Value));
    std::memset(static_cast<void*>(from), 0, stride * sizeof(Value));
    used += stride;
    return to;
}

void ContainerObj::compact()
{
    const std::size_t bytes = words ? sizeof(std::int64_t) : sizeof(Value);
    char* base = static_cast<char*>(slots);
    // Slides the live slots down to the front, reusing the room of those taken from the head. The
    // capacity stays as it is.
    std::memmove(base, base + head * bytes, (used - head) * bytes);
    used -= head;
    head = 0;
}

void ContainerObj::recharge(std::size_t slotCount)
{
    // Charges the whole slot row at the size of a Value, whatever the slot width, plus a fixed 64
    // bytes. settle runs only when that amount changes.
    const auto now = static_cast<std::int64_t>(slotCount * sizeof(Value)) + 64;
    if (budget && now != charged)
        budget->settle(charged, now);
}

Value Value::string(StrObj* o, MemoryBudget& budget)
{
    Value x;
    o->budget = &budget;
    x.tag = Tag::Str;
    x.u.s = o;
    try {
        o->charge();
    } catch (...) {
        x.clear();
        throw;
    }
    return x;
}

Value Value::string(std::u32string_view s, MemoryBudget& budget)
{
    return string(StrObj::of(s), budget);
}

ArrayObj::ArrayObj(std::int64_t n) : count(n), words(new std::int64_t[static_cast<std::size_t>(n)])
{
    // Every element starts as kUnset. setBits stays null until markSet first needs it.
    std::fill(words, words + n, kUnset);
}

ArrayObj::ArrayObj(const ArrayObj& o) : count(o.count), words(new std::int64_t[static_cast<std::size_t>(o.count)])
{
    std::memcpy(words, o.words, static_cast<std::size_t>(count) * sizeof(std::int64_t));
    if (o.setBits) {
        // The bitmap has one bit per element, rounded up to whole 64-bit words: 100 elements take
        // 2 words.
        const auto n = static_cast<std::size_t>((count + 63) / 64);
        setBits = new std::uint64_t[n];
        std::memcpy(setBits, o.setBits, n * sizeof(std::uint64_t));
    }
}

ArrayObj::~ArrayObj()
{
    delete[] words;
    delete[] setBits;
}

void ArrayObj::assign(const ArrayObj& o)
{
    if (this == &o)
        return;
    // Both arrays must have the same count, since count words of this array are overwritten.
    std::memcpy(words, o.words, static_cast<std::size_t>(count) * sizeof(std::int64_t));
    const auto n = static_cast<std::size_t>((count + 63) / 64);
    if (o.setBits) {
        if (!setBits)
            setBits = new std::uint64_t[n];
        std::memcpy(setBits, o.setBits, n * sizeof(std::uint64_t));
    } else if (setBits) {
        std::memset(setBits, 0, n * sizeof(std::uint64_t));
    }
}

void ArrayObj::markSet(std::int64_t k)
{
    if (!setBits) {
        const auto n = static_cast<std::size_t>((count + 63) / 64);
        setBits = new std::uint64_t[n]();
    }
    // Element k is bit k & 63 of word k >> 6: element 70 is bit 6 of word 1.
    setBits[k >> 6] |= std::uint64_t(1) << (k & 63);
}

Value ArrayObj::cell(std::int64_t k, TypeKind kind) const
{
    // An element never set yields a default Value.
    if (!has(k))
        return Value();
    return wordValue(words[k], kind);
}

bool isUnboxedArray(const Type* t)
{
    if (t->kind != TypeKind::Array)
        return false;
    const TypeKind k = t->element->kind;
    // Only these element kinds fit in one 64-bit word, and wordOf encodes exactly these.
    return k == TypeKind::Integer || k == TypeKind::Real || k == TypeKind::Boolean || k == TypeKind::Char;
}

std::int64_t wordOf(const Value& v)
{
    switch (v.tag) {
    case Tag::Int: return v.u.i;
    // A real is kept by its bit pattern, so no precision is lost.
    case Tag::Real: return std::bit_cast<std::int64_t>(v.u.r);
    case Tag::Bool: return v.u.b ? 1 : 0;
    case Tag::Char: return static_cast<std::int64_t>(v.u.c);
    // Any other tag, an unset value included, gives kUnset.
    default: return ArrayObj::kUnset;
    }
}

void Value::retain()
{
    if (tag == Tag::Array) {
        // A copied value gets its own array and container, while a string is shared by its count.
        // The new container is charged to the budget at once.
        u.a = new ArrayObj(*u.a);
    } else if (tag == Tag::Str) {
        ++u.s->refs;
    } else if (tag == Tag::Container) {
        u.k = new ContainerObj(*u.k);
        u.k->charge();
    }
}

void Value::release()
{
    if (tag == Tag::Array) {
        delete u.a;
    } else if (tag == Tag::Str) {
        // The last reference gives the string's charge back to its budget before the block is
        // freed.
        if (--u.s->refs == 0) {
            if (u.s->budget)
                u.s->budget->give(u.s->charged);
            StrObj::destroy(u.s);
        }
    } else if (tag == Tag::Container) {
        if (u.k->budget)
            u.k->budget->give(u.k->charged);
        delete u.k;
    }
}

std::string utf8(std::u32string_view s)
{
    std::string out;
    // Reserves one byte per character, the least that UTF-8 can take.
    out.reserve(s.size());
    for (char32_t c : s)
        appendUtf8(out, c);
    return out;
}

void appendUtf8(std::string& out, char32_t c)
{
    // Encodes in 1 to 4 UTF-8 bytes, chosen by range: U+00E9 gives 0xC3 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string realText(double v)
{
    // Zero, minus zero included, prints as 0.0.
    if (v == 0)
        return "0.0";
    if (!std::isfinite(v))
        return v > 0 ? "inf" : "-inf";
    char buf[64];
    // Scientific form gives the shortest digits that read back the same value. Its digits and
    // exponent are then laid out again.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    // sci: [-]d[.ddd]e(+|-)xx
    const bool negative = sci[0] == '-';
    const std::size_t e = sci.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    std::string out = negative ? "-" : "";
    // Plain notation for exponents -7 to 20. 1.5e-3 (digits 15, point -2) gives 0.0015, 1.2e3
    // gives 1200.0, and 1.25e1 gives 12.5.
    if (exponent >= -7 && exponent < 21) {
        const int point = exponent + 1;  // digits before the point
        if (point <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-point), '0');
            out += digits;
        } else if (static_cast<std::size_t>(point) >= digits.size()) {
            out += digits;
            out.append(static_cast<std::size_t>(point) - digits.size(), '0');
            out += ".0";
        } else {
            out += digits.substr(0, static_cast<std::size_t>(point));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(point));
        }
        return out;
    }
    // Otherwise one digit, a point, the remaining digits (or 0) and the exponent: 1e21 gives
    // 1.0e21.
    out += digits[0];
    out += '.';
    out += digits.size() > 1 ? digits.substr(1) : "0";
    out += 'e';
    out += std::to_string(exponent);
    return out;
}

namespace {

constexpr std::size_t kMaxShown = 10;
constexpr std::size_t kMaxTextLength = 10'000;
constexpr std::size_t kMaxTracedChars = 200;  // a longer CHAINE is cut in a trace record

// Quoted (the trace's texts), a CHAINE longer than kMaxTracedChars shows its first characters and
// "...": only those are formatted, so a string of megabytes costs no more than a short one.
void quotedText(std::string& out, Text s, bool quote)
{
    if (!quote) {
        // Unquoted narrow ASCII text is appended in one piece. Anything else is encoded to UTF-8
        // character by character.
        if (!s.wide && std::all_of(s.bytes(), s.bytes() + s.size, [](unsigned char c) { return c < 0x80; })) {
            out.append(reinterpret_cast<const char*>(s.data), s.size);
            return;
        }
        for (std::size_t k = 0; k < s.size; ++k)
            appendUtf8(out, s[k]);
        return;
    }
    const bool cut = s.size > kMaxTracedChars;
    if (cut)
        s.size = kMaxTracedChars;
    out += '\'';
    for (std::size_t k = 0; k < s.size; ++k) {
        const char32_t c = s[k];
        // An apostrophe is doubled inside the quotes, as the language writes it: l'arbre gives
        // 'l''arbre'.
        if (c == U'\'')
            out += '\'';
        appendUtf8(out, c);
    }
    out += '\'';
    if (cut)
        out += "...";
}

void text(std::string& out, const Value* cells, const Type* t, bool quote, int depth);

// `at(i, spare)` gives the cells of element i, made in `spare` when the element is a word.
template <typename At>
void elements(std::string& out, std::size_t count, const Type* element, bool quote, int depth, At at)
{
    out += '[';
    for (std::size_t i = 0; i < count && i < kMaxShown; ++i) {
        if (i)
            out += ", ";
        // Once the text passes kMaxTextLength, the elements left are replaced by a single "...".
        if (out.size() > kMaxTextLength) {
            out += "...";
            break;
        }
        // A fresh spare for each element holds a word element only while its text is appended.
        Value spare;
        text(out, at(i, spare), element, quote, depth + 1);
    }
    if (count > kMaxShown)
        out += ", ...";
    out += ']';
}

void elements(std::string& out, const Value* cells, std::size_t count, const Type* element, bool quote,
              int depth)
{
    const auto step = static_cast<std::size_t>(element->cells);
    elements(out, count, element, quote, depth, [&](std::size_t i, Value&) { return cells + i * step; });
}

void containerText(std::string& out, const ContainerObj& k, const Type* element, bool quote, int depth)
{
    if (!k.words) {
        // Cell containers print from their live slots at head. Word containers rebuild each
        // element as a Value in spare.
        elements(out, k.cellSlots() + k.head, k.size(), element, quote, depth);
        return;
    }
    elements(out, k.size(), element, quote, depth, [&](std::size_t i, Value& spare) {
        spare = wordValue(k.wordSlots()[k.head + i], k.kind);
        return &spare;
    });
}

void text(std::string& out, const Value* cells, const Type* t, bool quote, int depth)
{
    // The depth and length caps bound the text of deeply nested or huge values.
    if (depth > 16 || out.size() > kMaxTextLength) {
        out += "...";
        return;
    }
    switch (t->kind) {
    case TypeKind::Array:
        if (isUnboxedArray(t)) {
            // An array whose first cell holds no ArrayObj prints each element as a default Value.
            const ArrayObj* a = cells[0].tag == Tag::Array ? cells[0].u.a : nullptr;
            const std::int64_t count = t->elementCount;
            out += '[';
            for (std::int64_t i = 0; i < count && i < static_cast<std::int64_t>(kMaxShown); ++i) {
                if (i)
                    out += ", ";
                const Value v = a ? a->cell(i, t->element->kind) : Value();
                text(out, &v, t->element, quote, depth + 1);
            }
            if (count > static_cast<std::int64_t>(kMaxShown))
                out += ", ...";
            out += ']';
            return;
        }
        elements(out, cells, static_cast<std::size_t>(t->elementCount), t->element, quote, depth);
        return;
    case TypeKind::Structure:
        out += '(';
        for (std::size_t i = 0; i < t->fields.size(); ++i) {
            if (i)
                out += ", ";
            out += t->fields[i].name;
            out += " = ";
            text(out, cells + t->fields[i].offset, t->fields[i].type, quote, depth + 1);
        }
        out += ')';
        return;
    case TypeKind::Stack:
    case TypeKind::Queue:
        // A stack or queue that holds no container yet prints as empty.
        if (cells[0].tag != Tag::Container) {
            out += "[]";
            return;
        }
        containerText(out, *cells[0].u.k, t->element, quote, depth);
        return;
    default:
        break;
    }
    const Value& v = cells[0];
    switch (v.tag) {
    case Tag::Undef: out += '?'; return;
    case Tag::Int: out += std::to_string(v.u.i); return;
    case Tag::Real: out += realText(v.u.r); return;
    case Tag::Bool: out += v.u.b ? "VRAI" : "FAUX"; return;
    case Tag::Char: {
        unsigned char narrow;
        quotedText(out, charText(v.u.c, narrow), quote);
        return;
    }
    case Tag::Str: quotedText(out, v.u.s->text(), quote); return;
    // A pointer shows the serial that ALLOUER traced for it, such as @3.
    case Tag::Ptr: out += '@'; out += std::to_string(v.serial); return;
    case Tag::Nil: out += "NIL"; return;
    default: out += '?'; return;
    }
}

} // namespace

void appendValueText(std::string& out, const Value* cells, const Type* t, bool quoteText)
{
    text(out, cells, t, quoteText, 0);
}

std::string valueText(const Value* cells, const Type* t, bool quoteText)
{
    std::string s;
    text(s, cells, t, quoteText, 0);
    return s;
}

void copyCells(Value* to, const Value* from, std::int64_t n)
{
    // A pair in which both cells are unset is skipped. A source cell without a value therefore
    // overwrites only a destination that holds one.
    for (std::int64_t i = 0; i < n; ++i)
        if (from[i].tag != Tag::Undef || to[i].tag != Tag::Undef)
            to[i] = from[i];
}

namespace {

// Rows of cells from this size on are mapped from the system: their pages stay untouched, and
// out of the resident memory, until a cell is written.
constexpr std::size_t kMappedBytes = std::size_t(1) << 20;

std::size_t cellBytes(std::int64_t n)
{
    // A count of zero or less still takes one cell, so every row has an allocation.
    return static_cast<std::size_t>(std::max<std::int64_t>(n, 1)) * sizeof(Value);
}

} // namespace

Value* newCells(std::int64_t n)
{
    // Zeroed memory is a row of cells without value.
    const std::size_t bytes = cellBytes(n);
    // Rows of 1 MiB or more are mapped with MAP_NORESERVE. Smaller rows come zeroed from calloc.
    if (bytes >= kMappedBytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<Value*>(p);
    }
    void* p = std::calloc(bytes / sizeof(Value), sizeof(Value));
    if (!p)
        throw std::bad_alloc();
    return static_cast<Value*>(p);
}

void freeCells(Value* cells, std::int64_t n)
{
    if (!cells)
        return;
    clearCells(cells, n);
    const std::size_t bytes = cellBytes(n);
    // The same size test as in newCells chooses munmap or free, so n must be the count the row was
    // made with.
    if (bytes >= kMappedBytes)
        munmap(cells, bytes);
    else
        std::free(cells);
}

namespace {

void clearRow(Value* cells, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i)
        if (cells[i].tag != Tag::Undef)
            cells[i].clear();
}

} // namespace

void clearCells(Value* cells, std::int64_t n)
{
    if (cellBytes(n) < kMappedBytes) {
        clearRow(cells, n);
        return;
    }
    // Reading a page never written would bring it in: only the pages in memory are looked at.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(cells);
    const auto end = reinterpret_cast<std::uintptr_t>(cells + n);
    // first is the start of the page that holds the first cell, and pages counts every page up to
    // end.
    const std::uintptr_t first = begin & ~(page - 1);
    const std::size_t pages = (end - first + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    // mincore sets bit 0 of an entry for each page in memory. If the call fails, every cell is
    // checked instead.
    if (mincore(reinterpret_cast<void*>(first), pages * page, resident.data()) != 0) {
        clearRow(cells, n);
        return;
    }
    for (std::size_t k = 0; k < pages; ++k) {
        if (!(resident[k] & 1))
            continue;
        const std::uintptr_t from = std::max(begin, first + k * page);
        const std::uintptr_t to = std::min(end, first + (k + 1) * page);
        // Cells that straddle a page edge are counted in the page where they begin.
        Value* a = cells + (from - begin + sizeof(Value) - 1) / sizeof(Value);
        Value* b = cells + (to - begin + sizeof(Value) - 1) / sizeof(Value);
        if (k == 0)
            a = cells;
        clearRow(a, b - a);
    }
}

} // namespace orvo
