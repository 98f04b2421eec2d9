#pragma once

#include <string_view>

namespace cw::base {

// Base sits below the logger, so what it has to report goes through this hook. The logger
// installs its sink when it is linked in; until then lines go to standard error.
enum class DiagnosticLevel { information, warning };

using DiagnosticSink = void (*)(DiagnosticLevel level, std::u16string_view message);

// Replaces the sink; nullptr restores the standard-error fallback. Safe from any thread.
void setDiagnosticSink(DiagnosticSink sink);

void reportInformation(std::u16string_view message);
void reportWarning(std::u16string_view message);

}  // namespace cw::base
