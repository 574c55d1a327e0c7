// SPDX-License-Identifier: GPL-3.0-or-later
// How much faster than real time Csound renders the README walk-through inside the program: the
// passage through the table A, B and the one-level AA envelope, composed and rendered as "Ascolta"
// does, N times. Prints the median render time, the sound's length and their ratio.
//
//   render_ratio [RUNS]        (default 50)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "audition/render.hpp"

namespace {

constexpr const char* kPassage =
    ";----------------------------------------------------------------\r\n"
    "; Successione di 7 suoni, Strumento = 1\r\n"
    "; DurIni = 0.1, Operatore ->  [X] , Fat = 1, Serie A\r\n"
    "; AmpIni = 1000, Operatore ->  [X] , Fat = 1, Serie  rA \r\n"
    "; FrqIni = 440, Operatore ->  [+] , Fat = 100, Serie  iB \r\n"
    "; Pan(P6) = 0.47, Operatore ->  [+] , Fat = 0.025, Serie  rA  Pan =L->C\r\n"
    "i1  0  0.1  21000  444  0.995\r\n"
    "i1  0.1  0.2  13000  445  0.795\r\n"
    "i1  0.3  0.3  8000  445.2  0.67\r\n"
    "i1  0.6  0.5  5000  445.5  0.595\r\n"
    "i1  1.1  0.8  3000  446  0.545\r\n"
    "i1  1.9  1.3  2000  447  0.52\r\n"
    "i1  3.2  2.1  1000  452  0.495\r\n"
    ";l'ultimo suono temina a 5.3 secondi.";
constexpr const char* kTable =
    "f  1  0  4096  7  0  273.07  1  273.07  2  273.07  3  273.07  5  273.07  8  273.07  13  "
    "273.07  21  273.07  20  273.07  19  273.07  18  273.07  16  273.07  13  273.07  8  273.07  0";
constexpr const char* kEnvelope =
    ";Serie AA, k1 = 1, Oper. <X>, Inviluppo lineare\r\n"
    "kamp1  linseg  0,(p3/14), (1*(p4/21)), (p3/14), (2*(p4/21)), (p3/14), (3*(p4/21)), "
    "(p3/14), (5*(p4/21)), (p3/14), (8*(p4/21)), (p3/14), (13*(p4/21)), (p3/14), "
    "(21*(p4/21)), (p3/14), (13*(p4/21)), (p3/14), (8*(p4/21)), (p3/14), (5*(p4/21)), "
    "(p3/14), (3*(p4/21)), (p3/14), (2*(p4/21)), (p3/14), (1*(p4/21)), (p3/14),0";

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const tivarno::ListeningTexts texts{kPassage, kTable, kEnvelope, {}};
    const std::string csd = tivarno::ListeningCsd(texts).value();
    double seconds = 0;
    double first = 0;
    std::vector<double> times;
    for (int r = 0; r <= runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const tivarno::RenderOutcome outcome = tivarno::Render(csd);
        const auto end = std::chrono::steady_clock::now();
        const auto* sound = std::get_if<tivarno::Rendering>(&outcome);
        if (sound == nullptr) {
            std::fprintf(stderr, "Csound refused the walk-through\n");
            return 1;
        }
        seconds = sound->seconds();
        // The first run loads Csound's plugins: a warm-up, as a second press of "Ascolta".
        const double took = std::chrono::duration<double>(end - start).count();
        if (r > 0) {
            times.push_back(took);
        } else {
            first = took;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("first render (Csound loading its plugins): %.1f ms\n", first * 1000);
    std::printf(
        "render of %.2f s of sound: median %.1f ms of %d runs, %.0f times faster than real time\n",
        seconds, median * 1000, runs, seconds / median);
    return 0;
}
