// Peak memory of the runner exporting a 100,000-instance fixture with and without its summary, and
// of loading the same fixture alone, each in a process of its own (maximum resident set size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture/FixtureLoader.h"
#include "talvox/TalvoxTestHost.h"

namespace {

namespace fs = std::filesystem;

// The two counts multiply to the 100,000 part instances: 100 sub-assemblies of 1,000 parts. The
// sub-assembly instances themselves come on top.
constexpr int kSubAssemblies = 100;
constexpr int kPartsPerSubAssembly = 1000;
constexpr int kPartModels = 1000;  // one distinct part per hundred instances

// Root -> 100 distinct sub-assemblies -> 1,000 parts each, drawn from 1,000 distinct small boxes.
void writeFixture(const std::string& path) {
    std::ofstream out(path);
    out << "{\"root\": \"BIG_ASM\", \"models\": [\n{\"name\": \"BIG_ASM\", \"kind\": \"assembly\", "
           "\"components\": [";
    // The comma is written before every entry but the first, because JSON allows no trailing
    // comma. Ids start at 1 while names and model references start at 0.
    for (int s = 0; s < kSubAssemblies; ++s)
        out << (s ? "," : "") << "\n {\"id\": " << s + 1 << ", \"name\": \"S" << s << "\", \"model\": \"SUB"
            << s << "\", \"placement\": {\"origin\": [0, 0, " << s * 10 << "]}}";
    out << "]}";
    for (int s = 0; s < kSubAssemblies; ++s) {
        out << ",\n{\"name\": \"SUB" << s << "\", \"kind\": \"assembly\", \"components\": [";
        // The part index runs on across sub-assemblies and wraps at the model count. With s = 3
        // and c = 5 it is 3005 % 1000 = 5, so each sub-assembly places P0 to P999 once.
        for (int c = 0; c < kPartsPerSubAssembly; ++c)
            out << (c ? "," : "") << "{\"id\": " << c + 1 << ", \"name\": \"C" << c << "\", \"model\": \"P"
                << (s * kPartsPerSubAssembly + c) % kPartModels << "\", \"placement\": {\"origin\": [" << c
                << ", 0, 0]}}";
        out << "]}";
    }
    // Widths cycle from 1 to 7 (P0 is 1 wide, P6 is 7, P7 is 1 again), so the models differ by
    // name while the box sizes repeat.
    for (int p = 0; p < kPartModels; ++p)
        out << ",\n{\"name\": \"P" << p
            << "\", \"kind\": \"part\", \"density\": 1e-6, \"shape\": {\"primitives\": "
            << "[{\"kind\": \"box\", \"size\": [" << 1 + p % 7 << ", 2, 3]}]}}";
    out << "\n]}\n";
}

// Runs `arguments` in a child process with `environment` added and returns its peak resident set in
// KiB; throws when it fails.
long peakOfProcess(const std::vector<std::string>& arguments, const std::string& outputFile,
                   const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    // The array is filled before the fork and points into the strings of `arguments`, which must
    // stay unchanged until execv. The closing null pointer is how execv finds the end of the list.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Set after the fork, so the bench's own environment stays as it was and nothing carries
        // over to the next child.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // Standard output goes to the file first and standard error is then pointed at the same
        // descriptor, so one transcript holds both.
        std::FILE* output = std::freopen(outputFile.c_str(), "w", stdout);
        if (output == nullptr || dup2(fileno(stdout), fileno(stderr)) < 0)
            _exit(127);
        // execv returns only when it fails. _exit then ends the child without running the parent's
        // exit handlers or flushing its copied stdio buffers; 127 reaches the parent as a failure.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // A failed fork is tested first, since wait4 with -1 would wait for any child. The exit status
    // is read only after a normal exit is confirmed, so a child killed by a signal also counts as
    // failed. wait4 fills in the usage of this one child, which keeps earlier runs out of the
    // figure.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + arguments[0] + " (see " + outputFile + ")");
    return usage.ru_maxrss;
}

// Linux keeps this link to the running executable, so the bench can start itself again whatever
// the working directory.
std::string selfPath() {
    return fs::read_symlink("/proc/self/exe").string();
}

// Member order matters: `fixture` is initialised from the folder of `host`, so `host` must be
// declared first. The file is written once both exist.
struct Bench {
    talvox::TalvoxTestHost host;
    std::string fixture = host.folder() + "/big.json";
    Bench() { writeFixture(fixture); }
};

Bench& bench() {
    // Built on the first call and shared by the benchmarks, so the fixture is written once. The
    // --load-only child returns from main without reaching it.
    static Bench value;
    return value;
}

void runRunner(benchmark::State& state, bool summary) {
    Bench& b = bench();
    long peak = 0;
    for (auto _ : state) {
        const std::string out = b.host.folder() + "/out";
        // Output of an earlier run is removed, or the check for big.xml below could pass on a
        // stale file.
        fs::remove_all(out);
        std::vector<std::string> arguments{
            CREO_RUNNER_PATH, "--fixture",         b.fixture, "--out", out, "--name", "big",
            "--stl",          "--no-modal-dialogs"};
        if (summary)
            arguments.push_back("--summary");
        // The host is the bench's own; the runner reaches it through the process environment.
        peak = peakOfProcess(arguments, b.host.folder() + "/runner.txt",
                             {{"VYR_COM_REGISTRY", b.host.registryPath()},
                              {"TALVOX_AUTOSERVER_LOG", b.host.logPath()},
                              {"TALVOX_AUTOSERVER_CONTROL", b.host.controlPath()}});
    }
    // A run that wrote no description would measure nothing.
    const std::string xml = b.host.folder() + "/out/big.xml";
    // SkipWithError only marks the run as failed; the return is what keeps file_size from throwing
    // on the missing file.
    if (!fs::exists(xml)) {
        state.SkipWithError("the runner wrote no description; see runner.txt");
        return;
    }
    state.counters["peak_rss_kib"] = static_cast<double>(peak);
    state.counters["xml_bytes"] = static_cast<double>(fs::file_size(xml));
    if (summary) {
        std::ifstream transcript(b.host.folder() + "/runner.txt");
        for (std::string line; std::getline(transcript, line);) {
            // The prefix is 11 characters long, so "instances: 100000" yields 100000. Without such
            // a line the counter is left out.
            if (line.rfind("instances: ", 0) == 0)
                state.counters["instances"] = std::stod(line.substr(11));
        }
    }
}

void BM_LoadFixtureAlone(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state)
        peak =
            peakOfProcess({selfPath(), "--load-only", bench().fixture}, bench().host.folder() + "/load.txt");
    state.counters["peak_rss_kib"] = static_cast<double>(peak);
}

void BM_RunnerExport(benchmark::State& state) {
    runRunner(state, false);
}

void BM_RunnerExportWithSummary(benchmark::State& state) {
    runRunner(state, true);
}

}  // namespace

// One iteration each, as every iteration is a whole process run and only the last peak is kept.
BENCHMARK(BM_LoadFixtureAlone)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerExport)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerExportWithSummary)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The child that loads the fixture and nothing else.
    if (argc == 3 && std::strcmp(argv[1], "--load-only") == 0) {
        // This branch comes before the benchmark library is initialised, so the process does
        // little beyond loading. The generated fixture lists 1 + 100 + 1,000 = 1,101 models.
        fixture::Fixture loaded = fixture::loadFixture(argv[2]);
        std::printf("%zu models\n", loaded.models.size());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
