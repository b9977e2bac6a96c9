#pragma once
// The observer the interpreter reports to while simulating, and the trace file writer.
#include "checker.h"
#include "values.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvo {

// Events of a run, in execution order. The interpreter calls these only while a trace is on,
// so a run without trace formats nothing.
class TraceObserver {
public:
    virtual ~TraceObserver() = default;
    virtual void start(int line) = 0;
    virtual void assign(int line, const std::string& target, const Value* cells, const Type* t) = 0;
    virtual void read(int line, const std::string& target, const Value* cells, const Type* t) = 0;
    virtual void write(int line, const std::string& text) = 0;
    virtual void test(int line, const char* word, const std::string& condition, bool value) = 0;
    virtual void forTurn(int line, const std::string& variable, std::int64_t value) = 0;
    virtual void untraced(int line, std::int64_t turns) = 0;
    virtual void loopExit(int line, const char* word) = 0;
    // frame: the callee's cells, parameters bound
    virtual void call(int line, const ModuleInfo& m, const Value* frame) = 0;
    virtual void moduleEnd(int line, const ModuleInfo& m, const Value* frame) = 0;
    virtual void mainEnd(int line) = 0;
    // EMPILER p <- 5, ENFILER f <- 5
    virtual void put(int line, const char* word, const std::string& container, const Value* cells,
                     const Type* t) = 0;
    // DEPILER p -> v = 5, DEFILER f -> v = 5
    virtual void take(int line, const char* word, const std::string& container,
                      const std::string& target, const Value* cells, const Type* t) = 0;
    virtual void allocate(int line, const std::string& target, std::uint32_t serial) = 0;
    virtual void release(int line, const std::string& target) = 0;
    virtual void error(int line, const std::string& message) = 0;
    virtual void finish(int line) = 0;
};

constexpr std::int64_t kMaxTraceRecords = 1'000'000;

// Writes "Simulation.vrx": each record is the line in three characters, a blank and the text.
// Past the record limit it raises a run-time fault; the error and final records always fit.
// A failed write also raises one, and is kept: the caller then knows the trace is not whole.
class SimulationTrace : public TraceObserver {
public:
    // loopLimit: the turns traced per run of a loop (0 for all), for the advice past the limit
    explicit SimulationTrace(std::FILE* file, int loopLimit = 0) : file_(file), loopLimit_(loopLimit) {}

    void start(int line) override;
    void assign(int line, const std::string& target, const Value* cells, const Type* t) override;
    void read(int line, const std::string& target, const Value* cells, const Type* t) override;
    void write(int line, const std::string& text) override;
    void test(int line, const char* word, const std::string& condition, bool value) override;
    void forTurn(int line, const std::string& variable, std::int64_t value) override;
    void untraced(int line, std::int64_t turns) override;
    void loopExit(int line, const char* word) override;
    void call(int line, const ModuleInfo& m, const Value* frame) override;
    void moduleEnd(int line, const ModuleInfo& m, const Value* frame) override;
    void mainEnd(int line) override;
    void put(int line, const char* word, const std::string& container, const Value* cells,
             const Type* t) override;
    void take(int line, const char* word, const std::string& container, const std::string& target,
              const Value* cells, const Type* t) override;
    void allocate(int line, const std::string& target, std::uint32_t serial) override;
    void release(int line, const std::string& target) override;
    void error(int line, const std::string& message) override;
    void finish(int line) override;

    std::int64_t records() const { return records_; }
    // The errno of the first failed write, 0 while every record went out.
    int writeError() const { return writeError_; }

private:
    void record(int line, std::string_view text, bool last = false);
    void flush(bool last);

    std::FILE* file_;
    int loopLimit_;
    int writeError_ = 0;
    std::int64_t records_ = 0;
    std::string buffer_;
};

} // namespace orvo
