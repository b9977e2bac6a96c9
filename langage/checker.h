#pragma once
// Resolves every name and type of a parsed algorithm before anything runs, and lays out the
// cells of each frame, so the interpreter never looks a name up.
#include "ast.h"
#include "diagnostic.h"
#include "types.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo {

struct VariableInfo {
    std::string name;            // as declared: messages and traces use this spelling
    const Type* type = nullptr;
    std::int64_t slot = 0;       // first cell in the frame
    bool byRef = false;          // VAR parameter: the slot holds a reference to the argument
    bool isResult = false;       // the result of a FONCTION (its own name)
    int line = 1;                // line of its declaration (messages about its memory)
};

// The main algorithm is a module too, without parameters.
struct ModuleInfo {
    const Module* decl = nullptr;  // null for the main algorithm
    std::string name;              // as declared, "principal" for the main algorithm
    bool isFunction = false;
    std::vector<const VariableInfo*> params;
    std::vector<const VariableInfo*> locals;  // the variables of its SOIT
    const VariableInfo* result = nullptr;  // FONCTION
    std::int64_t resultSetSlot = -1;       // a cell that tells whether the result was given
    std::int64_t frameCells = 0;
    int debutLine = 1, finLine = 1;
};

struct CheckedProgram {
    std::unique_ptr<Program> program;
    std::deque<Type> types;
    std::deque<VariableInfo> variables;
    std::deque<ModuleInfo> modules;  // in the order of the text
    ModuleInfo main;
    std::string source;  // the text, for the condition texts and messages

};

struct CheckResult {
    std::unique_ptr<CheckedProgram> program;  // null when error is set
    std::optional<Diagnostic> error;
};

// Limits of the language checked at compile time.
constexpr int kMaxDimensions = 4;
constexpr std::int64_t kMaxArrayElements = 10'000'000;

CheckResult check(std::unique_ptr<Program> program, std::string source);

} // namespace orvo
