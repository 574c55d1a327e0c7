// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a .csd text, rendered by the real renderer under its sandbox.
// The supervisor must always get an outcome (or end the renderer itself, saying why), and the
// caption must name it; every input starts a process, so the corpus stays small.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "audition/listening.hpp"
#include "renderer/render_supervisor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view csd(reinterpret_cast<const char*>(data), size);
    tivarno::SupervisionLimits limits;
    limits.compileSilence = std::chrono::milliseconds(2000);
    limits.performanceSilence = std::chrono::milliseconds(1000);
    const tivarno::RenderAccount account =
        tivarno::RenderToEnd(TIVARNO_RENDERER_BUILT, csd, nullptr, limits);
    if (account.stop == tivarno::SupervisorStop::NotStarted) {
        std::fprintf(stderr, "the renderer did not start: %s\n", account.stopLine.c_str());
        std::abort();
    }
    if (!account.outcome && account.stop == tivarno::SupervisorStop::None) {
        std::fprintf(stderr, "the render ended with no outcome and no reason\n");
        std::abort();
    }
    tivarno::ListeningPlan plan;
    plan.csd = std::string(csd);
    if (tivarno::ListeningCaption(plan, account, {}).empty()) {
        std::fprintf(stderr, "the render's outcome has no caption\n");
        std::abort();
    }
    return 0;
}
