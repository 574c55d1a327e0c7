// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the numeric text conversions against the C library on the same inputs, side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/numeric_text.hpp"

namespace {

constexpr int kInputCount = 4096;

// What users type: short integers and decimals, a unit or blanks now and then.
std::vector<std::string> TypedTexts() {
    const char* samples[] = {"640",   "0.5",   "  440 ", "1.5e-3", "21",   "5000",  "0.33",
                             "12.25", "-2.5",  "100",    "0.001",  "7",    "3.75",  "880 Hz",
                             "0.47",  "1E+15", "0",      "256",    "0.12", "16000", "-0.25"};
    std::vector<std::string> texts;
    for (int k = 0; k < kInputCount; ++k) texts.push_back(samples[k % std::size(samples)]);
    return texts;
}

// Doubles from random bit patterns: every exponent, full 15-digit mantissas.
std::vector<double> RandomDoubles() {
    std::mt19937_64 generator(7);
    std::vector<double> values;
    while (values.size() < kInputCount) {
        const double value = std::bit_cast<double>(generator());
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

// Values like those a score passage holds: series products of typed starting values.
std::vector<double> ScoreDoubles() {
    std::mt19937_64 generator(11);
    std::uniform_real_distribution<double> start(0.01, 20000);
    const double series[] = {1, 0.5, 0.33, 0.25, 0.12, 0.07, 0.04, 21, 13};
    std::vector<double> values;
    for (int k = 0; k < kInputCount; ++k) {
        values.push_back(std::round(start(generator)) * series[k % std::size(series)]);
    }
    return values;
}

// Long numbers as a paste may bring them: `length` characters of random digits with the point
// after the third, some with an exponent, a few texts of each length.
std::vector<std::string> LongTexts(std::size_t length) {
    std::mt19937_64 generator(length);
    std::uniform_int_distribution<int> digit(0, 9);
    std::vector<std::string> texts;
    for (int k = 0; k < 16; ++k) {
        std::string text(1, static_cast<char>('1' + k % 9));
        while (text.size() < length) {
            if (text.size() == 3) text += '.';
            text += static_cast<char>('0' + digit(generator));
        }
        if (k % 4 == 3) text.replace(length - 4, 4, "E-20");
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> Written(const std::vector<double>& values) {
    std::vector<std::string> texts;
    for (double value : values) texts.push_back(tivarno::FormatDouble(value));
    return texts;
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Nanoseconds that one call of `pass` takes.
template <typename Pass>
double TimedPass(const Pass& pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
        .count();
}

// Ours and the C library's side by side: every iteration times one pass of each over the same
// inputs, which of the two goes first alternating. Reports each side's median pass, in ns an
// item, and the median of the iterations' ratios, ours over theirs: a slow spell of the machine
// falls on both sides of a ratio alike, and a pass it interrupts moves no median.
template <typename Input, typename Ours, typename Theirs>
void SideBySide(benchmark::State& state, const std::vector<Input>& inputs, const Ours& ours,
                const Theirs& theirs) {
    const auto oursPass = [&] {
        for (const Input& input : inputs) ours(input);
    };
    const auto theirsPass = [&] {
        for (const Input& input : inputs) theirs(input);
    };
    std::vector<double> oursTimes;
    std::vector<double> theirsTimes;
    std::vector<double> ratios;
    for (auto _ : state) {
        double oursTime = 0;
        double theirsTime = 0;
        if (oursTimes.size() % 2 == 0) {
            oursTime = TimedPass(oursPass);
            theirsTime = TimedPass(theirsPass);
        } else {
            theirsTime = TimedPass(theirsPass);
            oursTime = TimedPass(oursPass);
        }
        oursTimes.push_back(oursTime);
        theirsTimes.push_back(theirsTime);
        ratios.push_back(oursTime / theirsTime);
        state.SetIterationTime((oursTime + theirsTime) * 1e-9);
    }
    const double items = static_cast<double>(inputs.size());
    state.counters["ours_ns"] = Median(oursTimes) / items;
    state.counters["libc_ns"] = Median(theirsTimes) / items;
    state.counters["ratio"] = Median(ratios);
}

void ParseValueAndStrtod(benchmark::State& state, const std::vector<std::string>& texts) {
    SideBySide(
        state, texts,
        [](const std::string& text) { benchmark::DoNotOptimize(tivarno::ParseValue(text)); },
        [](const std::string& text) {
            benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
        });
}

// The C library's side writes the general format into a string, as FormatDouble's result is.
void FormatDoubleAndSnprintf(benchmark::State& state, const std::vector<double>& values) {
    SideBySide(
        state, values, [](double value) { benchmark::DoNotOptimize(tivarno::FormatDouble(value)); },
        [](double value) {
            char buf[40];
            const int length = std::snprintf(buf, sizeof buf, "%.15G", value);
            benchmark::DoNotOptimize(std::string(buf, static_cast<std::size_t>(length)));
        });
}

BENCHMARK_CAPTURE(ParseValueAndStrtod, typed, TypedTexts())->UseManualTime();
BENCHMARK_CAPTURE(ParseValueAndStrtod, score, Written(ScoreDoubles()))->UseManualTime();
BENCHMARK_CAPTURE(ParseValueAndStrtod, random, Written(RandomDoubles()))->UseManualTime();
BENCHMARK_CAPTURE(ParseValueAndStrtod, long100, LongTexts(100))->UseManualTime();
BENCHMARK_CAPTURE(ParseValueAndStrtod, long1000, LongTexts(1000))->UseManualTime();
BENCHMARK_CAPTURE(ParseValueAndStrtod, long10000, LongTexts(10000))->UseManualTime();
BENCHMARK_CAPTURE(ParseValueAndStrtod, long100000, LongTexts(100000))->UseManualTime();
BENCHMARK_CAPTURE(FormatDoubleAndSnprintf, score, ScoreDoubles())->UseManualTime();
BENCHMARK_CAPTURE(FormatDoubleAndSnprintf, random, RandomDoubles())->UseManualTime();

// Console output plus a closing table of the time ratios, ours over the C library's, per input
// set.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto ratio = run.counters.find("ratio");
            if (run.run_type == Run::RT_Iteration && !run.error_occurred &&
                ratio != run.counters.end()) {
                ratios_.emplace_back(run.run_name.function_name, ratio->second.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\nTime ratio (below 1: faster than the C library)\n");
        constexpr const char* kPairs[][3] = {
            {"ParseValueAndStrtod/", "ParseValue", "Strtod"},
            {"FormatDoubleAndSnprintf/", "FormatDouble", "Snprintf"}};
        for (const auto& [name, ratio] : ratios_) {
            for (const auto& pair : kPairs) {
                if (!name.starts_with(pair[0])) continue;
                std::printf("  %-12s / %-8s %-6s  %.2f\n", pair[1], pair[2],
                            name.substr(std::strlen(pair[0])).c_str(), ratio);
            }
        }
    }

  private:
    std::vector<std::pair<std::string, double>> ratios_;
};

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
