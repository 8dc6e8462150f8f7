// CombineNames beside a plain copy of the same number of output bytes.
// Besides Google Benchmark's table it prints one line per case:
//   ratio combine-vs-memcpy/<case> <time of CombineNames / time of the copy>

#include "CombineNames.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

struct Case
{
    const char *name;
    qsizetype entryLength;
};

constexpr Case cases[] = {
    {"single", 1},
    {"1000", 1000},
    {"100000", 100000},
};

NameEntries entriesOf(qsizetype length)
{
    NameEntries entries;
    char16_t c = u'请';
    for (QString &entry : entries)
        entry = QString(length, QChar(c++));
    return entries;
}

qsizetype resultLength(qsizetype entryLength)
{
    return 81 + 18 * 9 * entryLength;
}

void combine(benchmark::State &state, qsizetype entryLength)
{
    const NameEntries entries = entriesOf(entryLength);
    for (auto _ : state) {
        QString result = CombineNames(entries);
        benchmark::DoNotOptimize(result.constData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * resultLength(entryLength) * 2);
}

// The copy allocates its destination each time, as CombineNames allocates
// its result: both pay for fresh memory, only the filling differs.
void copy(benchmark::State &state, qsizetype entryLength)
{
    const size_t bytes = size_t(resultLength(entryLength)) * sizeof(char16_t);
    const std::unique_ptr<char[]> source(new char[bytes]);
    std::memset(source.get(), 'x', bytes);
    for (auto _ : state) {
        std::unique_ptr<char[]> target(new char[bytes]);
        std::memcpy(target.get(), source.get(), bytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(bytes));
}

// Collects each run's real time per iteration so that the ratios come from
// this same run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    for (const Case &c : cases) {
        benchmark::RegisterBenchmark((std::string("combine/") + c.name).c_str(), combine, c.entryLength);
        benchmark::RegisterBenchmark((std::string("memcpy/") + c.name).c_str(), copy, c.entryLength);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const Case &c : cases) {
        const double combined = reporter.times[std::string("combine/") + c.name];
        const double copied = reporter.times[std::string("memcpy/") + c.name];
        if (combined > 0 && copied > 0)
            std::printf("ratio combine-vs-memcpy/%s %.2f\n", c.name, combined / copied);
    }
    return 0;
}
