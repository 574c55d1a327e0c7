// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the numeric text conversions against the C library on the same inputs.
#include <benchmark/benchmark.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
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

void ParseValue(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) benchmark::DoNotOptimize(tivarno::ParseValue(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void Strtod(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void FormatDouble(benchmark::State& state, const std::vector<double>& values) {
    for (auto _ : state) {
        for (double value : values) benchmark::DoNotOptimize(tivarno::FormatDouble(value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// The C library's general format, made into a string as FormatDouble's result is.
void Snprintf(benchmark::State& state, const std::vector<double>& values) {
    char buf[40];
    for (auto _ : state) {
        for (double value : values) {
            const int length = std::snprintf(buf, sizeof buf, "%.15G", value);
            benchmark::DoNotOptimize(std::string(buf, static_cast<std::size_t>(length)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

BENCHMARK_CAPTURE(ParseValue, typed, TypedTexts());
BENCHMARK_CAPTURE(Strtod, typed, TypedTexts());
BENCHMARK_CAPTURE(ParseValue, score, Written(ScoreDoubles()));
BENCHMARK_CAPTURE(Strtod, score, Written(ScoreDoubles()));
BENCHMARK_CAPTURE(ParseValue, random, Written(RandomDoubles()));
BENCHMARK_CAPTURE(Strtod, random, Written(RandomDoubles()));
BENCHMARK_CAPTURE(ParseValue, long100, LongTexts(100));
BENCHMARK_CAPTURE(Strtod, long100, LongTexts(100));
BENCHMARK_CAPTURE(ParseValue, long1000, LongTexts(1000));
BENCHMARK_CAPTURE(Strtod, long1000, LongTexts(1000));
BENCHMARK_CAPTURE(ParseValue, long10000, LongTexts(10000));
BENCHMARK_CAPTURE(Strtod, long10000, LongTexts(10000));
BENCHMARK_CAPTURE(ParseValue, long100000, LongTexts(100000));
BENCHMARK_CAPTURE(Strtod, long100000, LongTexts(100000));
BENCHMARK_CAPTURE(FormatDouble, score, ScoreDoubles());
BENCHMARK_CAPTURE(Snprintf, score, ScoreDoubles());
BENCHMARK_CAPTURE(FormatDouble, random, RandomDoubles());
BENCHMARK_CAPTURE(Snprintf, random, RandomDoubles());

// Console output plus a closing table of time ratios, ours over the C library's, per input set.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\nTime ratio (below 1: faster than the C library)\n");
        const char* pairs[][2] = {{"ParseValue", "Strtod"}, {"FormatDouble", "Snprintf"}};
        for (const auto& pair : pairs) {
            for (const char* set :
                 {"typed", "score", "random", "long100", "long1000", "long10000", "long100000"}) {
                const auto ours = times_.find(std::string(pair[0]) + "/" + set);
                const auto theirs = times_.find(std::string(pair[1]) + "/" + set);
                if (ours == times_.end() || theirs == times_.end()) continue;
                std::printf("  %-12s / %-8s %-6s  %.2f\n", pair[0], pair[1], set,
                            ours->second / theirs->second);
            }
        }
    }

  private:
    std::map<std::string, double> times_;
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
