// What a run of an outside tool costs beside the tool itself: the Align-Format
// page's batch over 50 small files through a stand-in aligner that only copies
// its input, and the conversion of the same 50 files into the four formats
// with the real PRANK (200 conversions, on every core). Best of RUNS each.
// Built from one source against any commit that has these routines, so
// bench/tool_runs can compare builds.
//
//   tool_runs_bench [RUNS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/align_format_routines.h"
#include "bench/best_seconds.h"

using namespace tulvarine;
using bench::BestSeconds;
namespace fs = std::filesystem;

namespace {

struct QuietBatch : BatchAlignmentReport {
    void SetText(const std::string&) override {}
    void Status(const std::string& text) override { status = text; }
    void ShowFiles(const TextArray&) override {}
    void SetFileLine(std::size_t, const std::string&) override {}
    void HandOver(const std::string&) override {}
    std::string status;
};

struct QuietConversion : FormatConversionReport {
    void SetText(const std::string&) override {}
    void Status(const std::string& text) override { status = text; }
    void AddLine(const std::string&) override {}
    std::string status;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string root = (fs::temp_directory_path() / "tool-runs-bench-XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr) return 2;
    const std::string in = root + "/in", program = root + "/program";
    fs::create_directories(in);
    fs::create_directories(program + "/tools");
    // Eight aligned DNA records per file: something PRANK converts in a few milliseconds.
    for (int file = 0; file < 50; ++file) {
        std::ofstream out(in + "/f" + std::to_string(100 + file) + ".fas");
        for (int record = 0; record < 8; ++record)
            out << ">s" << record << "\n" << std::string(60, "ACGT"[(file + record) % 4]) << "-ACGTACGT\n";
    }
    std::ofstream(program + "/tools/muscle") << "#!/bin/sh\ncat \"$2\" > \"$4\"\n";  // muscle -align IN -output OUT
    fs::permissions(program + "/tools/muscle", fs::perms::owner_exec, fs::perm_options::add);

    int failed = 0;
    const double batch = BestSeconds(runs, [&] {
        fs::remove_all(in + "_align_Muscle");
        QuietBatch report;
        RunBatchAlignment({in, Aligner::kMuscle, program}, report);
        failed |= report.status != "Info:    Alignment completed!";
    });
    const double conversion = BestSeconds(runs, [&] {
        for (const char* format : {"phylipi", "phylips", "paml", "nexus"}) fs::remove_all(in + "_" + format);
        QuietConversion report;
        ConvertAlignmentFormats({in, {true, true, true, true}, program}, report);
        failed |= report.status != "Info:    Format conversion completed!";
    });
    std::printf("batch of 50 files through the stand-in: %.3f s\n", batch);
    std::printf("200 conversions with prank: %.3f s\n", conversion);
    fs::remove_all(root);
    if (failed) std::fprintf(stderr, "a run did not complete\n");
    return failed;
}
