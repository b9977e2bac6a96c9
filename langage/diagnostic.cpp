/*
 * Builds Diagnostic values of each kind from a line and a message, and wraps words in double
 * quotes for use inside messages.
 */
#include "diagnostic.h"

namespace orvo {

Diagnostic compileError(int line, std::string message)
{
    return {DiagnosticKind::Compile, line, std::move(message)};
}

Diagnostic runtimeError(int line, std::string message)
{
    return {DiagnosticKind::Runtime, line, std::move(message)};
}

Diagnostic internalError(int line, std::string message)
{
    // The prefix sets internal faults apart from runtime errors, since code() gives both outcome
    // code 3.
    return {DiagnosticKind::Internal, line, "Erreur interne : " + std::move(message)};
}

std::string quoted(std::string_view word)
{
    std::string s = "\"";
    s += word;
    s += '"';
    return s;
}

} // namespace orvo
