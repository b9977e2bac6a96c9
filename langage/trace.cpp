/*
 * Writes the simulation trace. Each event method formats one text and hands it to record, which
 * counts it, puts the line in a three-character field and appends both to a buffer. The buffer is
 * flushed to the file past 64 KiB or on the last record. Ordinary records raise a run-time fault
 * near the record limit or after a failed write. error and finish pass last, so they skip the
 * limit and raise nothing themselves. Without a file, flushed text is dropped but records are
 * still counted.
 */
#include "trace.h"

#include "outcome.h"

#include <cerrno>

namespace orvo {

void SimulationTrace::record(int line, std::string_view text, bool last)
{
    // Two records are kept for the error and the end of the simulation.
    if (!last && records_ >= kMaxTraceRecords - 2) {
        // The advice depends on whether a loop limit already cuts loop turns short.
        if (loopLimit_ == 0)
            throw RuntimeFault{"trace trop longue : plus de 1000000 lignes ; choisissez une limite de "
                               "boucle pour simuler cet algorithme"};
        // A loop limit is on: the records come from calls (a deep recursion) or from many
        // nested loops, which a smaller limit would hardly shorten.
        throw RuntimeFault{"trace trop longue : plus de 1000000 lignes même avec la limite de boucle " +
                           std::to_string(loopLimit_) +
                           " ; réduisez les appels récursifs ou les boucles imbriquées, ou exécutez "
                           "l'algorithme sans le simuler"};
    }
    if (writeError_ != 0) {
        // The run stops at the first failed write; the error and end records have nowhere to go.
        if (!last)
            throw RuntimeFault{writeFailureMessage("la trace", writeError_)};
        return;
    }
    ++records_;
    char field[16];
    std::snprintf(field, sizeof field, "%3d ", line < 0 ? 0 : line > 999 ? 999 : line);
    buffer_ += field;
    buffer_ += text;
    buffer_ += '\n';
    // Flushing past 64 KiB bounds the buffer. Flushing on the last record makes sure the error or
    // end line reaches the file.
    if (buffer_.size() > (1 << 16) || last)
        flush(last);
}

void SimulationTrace::flush(bool last)
{
    if (!file_) {
        buffer_.clear();
        return;
    }
    // errno is cleared first, so a short write that sets no errno can be told apart and is kept as
    // EIO.
    errno = 0;
    const bool whole = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
    if (whole)
        return;
    // Only the first failure is kept, because record stops at writeError_ before flushing again.
    // On the last record the failure is kept without a fault, for writeError to report.
    writeError_ = errno != 0 ? errno : EIO;
    if (!last)
        throw RuntimeFault{writeFailureMessage("la trace", writeError_)};
}

void SimulationTrace::start(int line)
{
    record(line, ">>> Debut de l'algorithme");
}

void SimulationTrace::assign(int line, const std::string& target, const Value* cells, const Type* t)
{
    std::string s = target + " := ";
    appendValueText(s, cells, t, true);
    record(line, s);
}

void SimulationTrace::read(int line, const std::string& target, const Value* cells, const Type* t)
{
    std::string s = "LIRE " + target + " = ";
    appendValueText(s, cells, t, true);
    record(line, s);
}

void SimulationTrace::write(int line, const std::string& text)
{
    record(line, "ECRIRE " + text);
}

void SimulationTrace::test(int line, const char* word, const std::string& condition, bool value)
{
    std::string s = word;
    s += ' ';
    // The condition's own parentheses are reused only when the first one closes at the last
    // character. "(a) ET (b)" closes at index 2, which is not the end, so it becomes "((a) ET
    // (b))".
    const bool wrapped = condition.size() >= 2 && condition.front() == '(' && condition.back() == ')' && [&] {
        int depth = 0;  // the outer parentheses must enclose the whole condition
        for (std::size_t i = 0; i < condition.size(); ++i) {
            if (condition[i] == '(') ++depth;
            else if (condition[i] == ')' && --depth == 0 && i + 1 < condition.size()) return false;
        }
        return true;
    }();
    if (wrapped)
        s += condition;
    else
        s += "(" + condition + ")";
    s += value ? " : VRAI" : " : FAUX";
    record(line, s);
}

void SimulationTrace::forTurn(int line, const std::string& variable, std::int64_t value)
{
    record(line, "POUR " + variable + " = " + std::to_string(value));
}

void SimulationTrace::untraced(int line, std::int64_t turns)
{
    // Chooses the singular form only for exactly one turn.
    record(line, "... " + std::to_string(turns) + (turns == 1 ? " tour non tracé" : " tours non tracés"));
}

void SimulationTrace::loopExit(int line, const char* word)
{
    record(line, std::string("+++ Sortie boucle \"") + word + "\"");
}

namespace {

const Value* cellsOf(const Value* frame, const VariableInfo* v)
{
    const Value* c = frame + v->slot;
    // The slot of a by-reference parameter holds a pointer to the caller's cells, which is
    // followed. Otherwise the value lives in the frame at the slot.
    return v->byRef ? c->u.ref : c;
}

} // namespace

void SimulationTrace::call(int line, const ModuleInfo& m, const Value* frame)
{
    std::string s = ">>> Appel module " + m.name;
    // A module without parameters prints its name alone, with no empty parentheses.
    if (!m.params.empty()) {
        s += " (";
        for (std::size_t i = 0; i < m.params.size(); ++i) {
            if (i)
                s += ", ";
            s += m.params[i]->name + " = ";
            appendValueText(s, cellsOf(frame, m.params[i]), m.params[i]->type, true);
        }
        s += ")";
    }
    record(line, s);
}

void SimulationTrace::moduleEnd(int line, const ModuleInfo& m, const Value* frame)
{
    std::string s = "<<< Fin module " + m.name;
    // m.result is null for a module without a result value, which then prints only its name.
    if (m.result) {
        s += " = ";
        appendValueText(s, frame + m.result->slot, m.result->type, true);
    }
    record(line, s);
}

void SimulationTrace::mainEnd(int line)
{
    record(line, "<<< Fin module principal");
}

void SimulationTrace::put(int line, const char* word, const std::string& container, const Value* cells,
                          const Type* t)
{
    std::string s = std::string(word) + " " + container + " <- ";
    appendValueText(s, cells, t, true);
    record(line, s);
}

void SimulationTrace::take(int line, const char* word, const std::string& container,
                           const std::string& target, const Value* cells, const Type* t)
{
    std::string s = std::string(word) + " " + container + " -> " + target + " = ";
    appendValueText(s, cells, t, true);
    record(line, s);
}

void SimulationTrace::allocate(int line, const std::string& target, std::uint32_t serial)
{
    record(line, "ALLOUER " + target + " = @" + std::to_string(serial));
}

void SimulationTrace::release(int line, const std::string& target)
{
    record(line, "LIBERER " + target);
}

void SimulationTrace::error(int line, const std::string& message)
{
    // Passed as last, so it still gets out past the record limit and flushes the buffer at once.
    record(line, "!!! Erreur à l'exécution : " + message, true);
}

void SimulationTrace::finish(int line)
{
    record(line, "*** Fin de la simulation", true);
}

} // namespace orvo
