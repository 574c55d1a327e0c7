// SPDX-License-Identifier: GPL-3.0-or-later
// What one press of "Ascolta" renders and says, through the real renderer process, for tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "renderer/render_supervisor.hpp"

namespace tivarno::testing {

struct RenderedListening {
    std::string csd;
    std::string caption;
    // The 16-bit sound the listener hears (clipped at full scale); empty when nothing plays.
    std::vector<std::int16_t> pcm;
};

inline RenderedListening RenderForListening(const ListeningTexts& texts) {
    const ListeningPlan plan = PlanListening(texts);
    RenderedListening rendered{plan.csd, plan.refusal, {}};
    if (!plan.refusal.empty()) return rendered;
    std::vector<float> sound;
    const RenderAccount account = RenderToEnd(TIVARNO_RENDERER_BUILT, plan.csd, &sound);
    rendered.caption = ListeningCaption(plan, account, {});
    if (ListeningFailed(account)) return rendered;
    for (float sample : sound) {
        const float clipped = std::clamp(sample, -kListeningFullScale, kListeningFullScale);
        rendered.pcm.push_back(static_cast<std::int16_t>(std::lround(clipped * 32767)));
    }
    return rendered;
}

}  // namespace tivarno::testing
