/*
 * Classifies resolved types and compares them. Arrays, pointers, stacks and queues match by
 * structure, while a structure matches only itself. assignable adds the implicit widenings on top
 * of sameType. typeName uses the declared name when there is one, and otherwise spells the type in
 * the language's own words.
 */
#include "types.h"

namespace orvo {

bool isSimple(const Type* t)
{
    // Relies on the enum order: the five simple kinds come first, ending at String.
    return t->kind <= TypeKind::String;
}

bool isNumeric(const Type* t)
{
    return t->kind == TypeKind::Integer || t->kind == TypeKind::Real;
}

bool isTextual(const Type* t)
{
    return t->kind == TypeKind::Char || t->kind == TypeKind::String;
}

bool isComposite(const Type* t)
{
    return t->kind == TypeKind::Array || t->kind == TypeKind::Structure;
}

namespace {

bool same(const Type* a, const Type* b, int depth)
{
    // Identical pointers settle the question at once. The depth cap answers false on element
    // chains deeper than 64.
    if (a == b)
        return true;
    if (a->kind != b->kind || depth > 64)
        return false;
    switch (a->kind) {
    case TypeKind::Structure:
        return false;  // each STRUCTURE is a type of its own
    case TypeKind::Array:
        if (a->dims.size() != b->dims.size())
            return false;
        for (std::size_t i = 0; i < a->dims.size(); ++i)
            if (a->dims[i].low != b->dims[i].low || a->dims[i].high != b->dims[i].high)
                return false;
        return same(a->element, b->element, depth + 1);
    case TypeKind::Pointer:
    case TypeKind::Stack:
    case TypeKind::Queue:
        return same(a->element, b->element, depth + 1);
    default:
        return true;
    }
}

} // namespace

bool sameType(const Type* a, const Type* b)
{
    return same(a, b, 0);
}

bool assignable(const Type* to, const Type* from)
{
    if (sameType(to, from))
        return true;
    // ENTIER widens to REEL, CAR to CHAINE, and NIL fits any pointer. Nothing narrows: REEL into
    // ENTIER is refused.
    if (to->kind == TypeKind::Real && from->kind == TypeKind::Integer)
        return true;
    if (to->kind == TypeKind::String && from->kind == TypeKind::Char)
        return true;
    return to->kind == TypeKind::Pointer && from->kind == TypeKind::Nil;
}

namespace {

std::string name(const Type* t, int depth)
{
    // A declared name wins even for a composite type, giving "Point" rather than its fields.
    if (!t->name.empty())
        return t->name;
    // Past depth 8 the rest of a nested name is shown as "...", which bounds the text of long
    // pointer or array chains.
    if (depth > 8)
        return "...";
    switch (t->kind) {
    case TypeKind::Integer: return "ENTIER";
    case TypeKind::Real: return "REEL";
    case TypeKind::Boolean: return "BOOLEEN";
    case TypeKind::Char: return "CAR";
    case TypeKind::String: return "CHAINE";
    case TypeKind::Nil: return "NIL";
    case TypeKind::Structure: return "STRUCTURE";
    case TypeKind::Pointer: return "POINTEUR VERS " + name(t->element, depth + 1);
    case TypeKind::Stack: return "PILE DE " + name(t->element, depth + 1);
    case TypeKind::Queue: return "FILE DE " + name(t->element, depth + 1);
    case TypeKind::Array: {
        std::string s = "TABLEAU [";
        for (std::size_t i = 0; i < t->dims.size(); ++i) {
            if (i)
                s += ", ";
            s += std::to_string(t->dims[i].low) + ".." + std::to_string(t->dims[i].high);
        }
        return s + "] DE " + name(t->element, depth + 1);
    }
    }
    // Every kind of the enum has a case above, so only a value outside the enum reaches here.
    return "?";
}

} // namespace

std::string typeName(const Type* t)
{
    return name(t, 0);
}

} // namespace orvo
