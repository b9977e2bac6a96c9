#pragma once
// The types of the language once resolved by the checker.
#include <cstdint>
#include <string>
#include <vector>

namespace orvo {

enum class TypeKind : std::uint8_t {
    Integer, Real, Boolean, Char, String, // simple types
    Array, Structure, Pointer, Stack, Queue,
    Nil,  // the type of the NIL literal, compatible with every pointer
};

struct Type;

struct Dimension {
    std::int64_t low = 0, high = 0;
    std::int64_t count() const { return high - low + 1; }
};

struct FieldInfo {
    std::string name;   // as declared
    std::string key;    // upper case
    const Type* type = nullptr;
    std::int64_t offset = 0;  // in cells, from the start of the structure
};

// Values are laid out flat: a simple value, a pointer, a stack or a queue takes one cell; an
// array or a structure takes the cells of its elements or fields, one after the other.
struct Type {
    TypeKind kind = TypeKind::Integer;
    std::string name;                   // the TYPE name that declared it, when there is one
    std::vector<Dimension> dims;        // Array
    const Type* element = nullptr;      // Array element, Pointer target, Stack / Queue element
    std::vector<FieldInfo> fields;      // Structure
    std::int64_t cells = 1;
    std::int64_t elementCount = 1;      // Array: number of elements
};

bool isSimple(const Type* t);
bool isNumeric(const Type* t);
bool isTextual(const Type* t);  // CAR or CHAINE
bool isComposite(const Type* t); // Array or Structure
bool sameType(const Type* a, const Type* b);
// May a value of type `from` be stored where a `to` is expected (assignment, value argument)?
bool assignable(const Type* to, const Type* from);
// The type as a student reads it in a message: "ENTIER", "TABLEAU [1..10] DE ENTIER", "Point".
std::string typeName(const Type* t);

} // namespace orvo
