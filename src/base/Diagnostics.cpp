/*
 * Sends information and warning messages to a sink installed at run time, held in an atomic
 * function pointer. Without a sink, each message is written to standard error as one line prefixed
 * with its level.
 */
#include "base/Diagnostics.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "base/TextConversion.h"

namespace cw::base {
namespace {

std::atomic<DiagnosticSink>& currentSink() {
    // A function-local static is set up on first use, so reports made while other files are being
    // initialised still find it.
    static std::atomic<DiagnosticSink> sink{nullptr};
    return sink;
}

void writeToStandardError(DiagnosticLevel level, std::u16string_view message) {
    std::string line = level == DiagnosticLevel::warning ? "warning: " : "info: ";
    line += toUtf8(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void report(DiagnosticLevel level, std::u16string_view message) {
    // The acquire load pairs with the release store in setDiagnosticSink.
    DiagnosticSink sink = currentSink().load(std::memory_order_acquire);
    (sink ? sink : writeToStandardError)(level, message);
}

}  // namespace

void setDiagnosticSink(DiagnosticSink sink) {
    currentSink().store(sink, std::memory_order_release);
}

void reportInformation(std::u16string_view message) {
    report(DiagnosticLevel::information, message);
}

void reportWarning(std::u16string_view message) {
    report(DiagnosticLevel::warning, message);
}

}  // namespace cw::base
