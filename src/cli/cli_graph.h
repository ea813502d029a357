// "tolvane-cli graph" and "tolvane-cli spectrum": the graph window's picture
// and the Fourier power spectrum of a text series, without the window.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

int RunGraphCommand(Context& ctx);
extern const char* const kGraphUsage;
int RunSpectrumCommand(Context& ctx);
extern const char* const kSpectrumUsage;

}  // namespace tv::cli
