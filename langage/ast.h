#pragma once
// The syntax tree of an algorithm. The parser builds it with line numbers and exact spellings;
// the checker fills the annotation fields (marked "checker") and nothing else, except that it
// turns a Builtin into a Call when a module of that name hides the built-in.
#include "token.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

struct Type;          // types.h
struct VariableInfo;  // checker.h
struct ModuleInfo;    // checker.h

enum class ExprKind : std::uint8_t {
    Integer, Real, String, Boolean, Nil, // literals
    Name,     // a variable, a parameter, a function's result
    Index,    // operands[0] [ operands[1..] ]
    Field,    // operands[0] . text
    Deref,    // operands[0] ^
    Call,     // text ( operands )   a FONCTION of the algorithm
    Builtin,  // text ( operands )   a predefined name: ABS, RACINE, ENT, ALEA, LONG, SOMMET, TETE,
              //                     PILEVIDE, FILEVIDE (builtin says which)
    Unary,    // op operands[0]
    Binary,   // operands[0] op operands[1]
};

enum class Op : std::uint8_t {
    None, Or, And, Not, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Add, Sub, Mul, Divide, IntDiv, Mod, Negate,
};

// The spelling of an operator in messages and tree dumps: "+", "DIV", "NON"...
const char* opName(Op op);

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    ExprKind kind = ExprKind::Integer;
    int line = 1;  // of the token where a fault is reported: an operator, "[", ".", "^", a name
    std::size_t begin = 0, end = 0;  // byte range in the source
    std::string text;       // literal spelling, name as written, field name, called module
    Op op = Op::None;
    Keyword builtin = Keyword::None;
    std::vector<ExprPtr> operands;
    // Literal values, set by the parser.
    std::int64_t intValue = 0;
    double realValue = 0;
    std::u32string stringValue;
    bool boolValue = false;
    int height = 1;  // longest path to a leaf, bounded by the parser
    // checker
    const Type* type = nullptr;
    const VariableInfo* variable = nullptr;  // Name
    const ModuleInfo* module = nullptr;      // Call
    int fieldIndex = -1;                     // Field
};

struct NameRef {
    std::string text;
    int line = 1;
};

struct TypeExpr;
using TypeExprPtr = std::unique_ptr<TypeExpr>;
struct Decl;

enum class TypeExprKind : std::uint8_t { Simple, Named, Array, Structure, Pointer, Stack, Queue };

struct Bound {
    std::int64_t low = 0, high = 0;
    std::string lowText, highText;  // as written, minus sign included
};

struct TypeExpr {
    TypeExprKind kind = TypeExprKind::Simple;
    int line = 1;
    int endLine = 1;               // FINSTRUCTURE line for a structure
    Keyword simple = Keyword::None; // ENTIER REEL BOOLEEN CAR CHAINE
    std::string name;               // Named
    std::vector<Bound> bounds;      // Array
    TypeExprPtr element;            // Array element, Pointer target, Stack/Queue element
    std::vector<Decl> fields;       // Structure (variable declarations)
};

enum class DeclKind : std::uint8_t { Variables, Type };

struct Decl {
    DeclKind kind = DeclKind::Variables;
    int line = 1;
    std::vector<NameRef> names;  // Variables: the names; Type: one name
    TypeExprPtr type;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class StmtKind : std::uint8_t {
    Assign,    // exprs: target, value
    If,        // exprs: condition; body; elseBody when hasElse
    While,     // exprs: condition; body
    For,       // exprs: variable (Name), from, to [, step]
    Call,      // APPEL name (exprs); name (exprs) without APPEL is kept only for its message
    Read,      // LIRE (exprs: places)
    Write,     // ECRIRE (exprs)
    Push,      // EMPILER (stack, value); name: the predefined name as written, for all six
    Pop,       // DEPILER (stack, place)
    Enqueue,   // ENFILER (queue, value)
    Dequeue,   // DEFILER (queue, place)
    Allocate,  // ALLOUER (pointer)
    Free,      // LIBERER (pointer)
};

struct Stmt {
    StmtKind kind = StmtKind::Assign;
    int line = 1;
    int endLine = 1;            // FINSI / FINTANTQUE / FINPOUR line; SINON line in elseLine
    int elseLine = 0;
    std::string name;           // Call: the ACTION as written; built-in statements: their word
    int assignLine = 0;         // Assign: the line of ":="
    std::string conditionText;  // If / While: the condition as written, blanks collapsed
    std::vector<ExprPtr> exprs;
    bool hasStep = false;       // For
    bool hasElse = false;       // If
    bool callParens = false;    // Call written with ( )
    bool withoutAppel = false;  // Call: "A(x)" written without APPEL, always a compile error
    Block body, elseBody;
    // checker
    const ModuleInfo* module = nullptr;
};

struct ParamGroup {
    bool byRef = false;
    int line = 1;
    std::vector<NameRef> names;
    TypeExprPtr type;
};

struct Module {
    bool isFunction = false;
    int line = 1;               // header line
    std::string name;
    bool parens = false;        // header written with ( )
    std::vector<ParamGroup> params;
    TypeExprPtr result;         // FONCTION only
    bool hasSoit = false;
    int soitLine = 0;
    std::vector<Decl> decls;
    int debutLine = 1, finLine = 1;
    Block body;
};

struct Program {
    bool hasSoit = false;
    int soitLine = 0;
    std::vector<Decl> decls;
    int debutLine = 1, finLine = 1;
    Block body;
    std::vector<Module> modules;
};

// A canonical, layout-free text of the tree: two algorithms that differ only in blanks, line
// ends, comments, optional ";" and the letter case of reserved words give the same dump.
// Names and literals keep their spelling.
std::string dumpTree(const Program& program);

} // namespace orvo
