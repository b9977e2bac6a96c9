#pragma once
// A fault found in an algorithm, or by the executor itself: plain data.
#include <stdexcept>
#include <string>

namespace orvo {

enum class DiagnosticKind {
    Compile,  // outcome code 2
    Runtime,  // outcome code 3
    Internal, // outcome code 3, message begins "Erreur interne"
};

struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::Compile;
    int line = 0;
    std::string message;

    int code() const { return kind == DiagnosticKind::Compile ? 2 : 3; }
};

Diagnostic compileError(int line, std::string message);
Diagnostic runtimeError(int line, std::string message);
Diagnostic internalError(int line, std::string message);

// Wraps a word of the algorithm in double quotes for a message.
std::string quoted(std::string_view word);

// Thrown by the checker and the interpreter; caught where the outcome is decided.
class DiagnosticError : public std::exception {
public:
    explicit DiagnosticError(Diagnostic d) : diagnostic_(std::move(d)) {}
    const Diagnostic& diagnostic() const { return diagnostic_; }
    const char* what() const noexcept override { return diagnostic_.message.c_str(); }

private:
    Diagnostic diagnostic_;
};

} // namespace orvo
