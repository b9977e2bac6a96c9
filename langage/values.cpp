#include "values.h"

#include <charconv>
#include <cmath>

namespace orvo {

void MemoryBudget::exhausted()
{
    used_ = limit_;  // the fault is reported once; what follows only frees
    throw RuntimeFault{"mémoire de l'algorithme épuisée : ses données dépassent 1 Go"};
}

void StrObj::charge()
{
    const auto now = static_cast<std::int64_t>(s.capacity() * sizeof(char32_t)) + 32;
    if (budget && now != charged) {
        const std::int64_t delta = now - charged;
        charged = now;
        if (delta > 0)
            budget->take(delta);
        else
            budget->give(-delta);
    }
}

void ContainerObj::charge()
{
    const auto now = static_cast<std::int64_t>(cells.capacity() * sizeof(Value)) + 64;
    if (budget && now != charged) {
        const std::int64_t delta = now - charged;
        charged = now;
        if (delta > 0)
            budget->take(delta);
        else
            budget->give(-delta);
    }
}

Value Value::string(std::u32string s, MemoryBudget& budget)
{
    Value x;
    auto* o = new StrObj;
    o->budget = &budget;
    o->s = std::move(s);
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

void Value::retain()
{
    if (tag == Tag::Str) {
        ++u.s->refs;
    } else if (tag == Tag::Container) {
        const ContainerObj* from = u.k;
        auto* copy = new ContainerObj;
        copy->budget = from->budget;
        copy->stride = from->stride;
        u.k = copy;
        copy->cells.assign(from->cells.begin() + static_cast<std::ptrdiff_t>(from->head), from->cells.end());
        copy->charge();
    }
}

void Value::release()
{
    if (tag == Tag::Str) {
        if (--u.s->refs == 0) {
            if (u.s->budget)
                u.s->budget->give(u.s->charged);
            delete u.s;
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
    out.reserve(s.size());
    for (char32_t c : s)
        appendUtf8(out, c);
    return out;
}

void appendUtf8(std::string& out, char32_t c)
{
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
    if (v == 0)
        return "0.0";
    if (!std::isfinite(v))
        return v > 0 ? "inf" : "-inf";
    char buf[64];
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

void quotedText(std::string& out, std::u32string_view s, bool quote)
{
    if (!quote) {
        for (char32_t c : s)
            appendUtf8(out, c);
        return;
    }
    out += '\'';
    for (char32_t c : s) {
        if (c == U'\'')
            out += '\'';
        appendUtf8(out, c);
    }
    out += '\'';
}

void text(std::string& out, const Value* cells, const Type* t, bool quote, int depth);

void elements(std::string& out, const Value* cells, std::size_t count, const Type* element, bool quote,
              int depth)
{
    out += '[';
    for (std::size_t i = 0; i < count && i < kMaxShown; ++i) {
        if (i)
            out += ", ";
        if (out.size() > kMaxTextLength) {
            out += "...";
            break;
        }
        text(out, cells + i * static_cast<std::size_t>(element->cells), element, quote, depth + 1);
    }
    if (count > kMaxShown)
        out += ", ...";
    out += ']';
}

void text(std::string& out, const Value* cells, const Type* t, bool quote, int depth)
{
    if (depth > 16 || out.size() > kMaxTextLength) {
        out += "...";
        return;
    }
    switch (t->kind) {
    case TypeKind::Array:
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
        if (cells[0].tag != Tag::Container) {
            out += "[]";
            return;
        }
        elements(out, cells[0].u.k->cells.data() + cells[0].u.k->head, cells[0].u.k->size(), t->element,
                 quote, depth);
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
    case Tag::Char: quotedText(out, std::u32string_view(&v.u.c, 1), quote); return;
    case Tag::Str: quotedText(out, v.u.s->s, quote); return;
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
    for (std::int64_t i = 0; i < n; ++i)
        to[i] = from[i];
}

} // namespace orvo
