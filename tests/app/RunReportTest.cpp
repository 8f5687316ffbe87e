/*
 * Checks how a run report is written, read back and refused, and how the peak memory figure is
 * picked out of process status text. The parser is fed fixed strings, so its cases don't depend on
 * the machine, while one test asks the running process for its real peak. The round trip goes
 * through files in a folder of its own: one report object writes, a fresh one reads, and
 * hand-written files stand for reports with lines left out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/RunReport.h"
#include "support/CaseName.h"

namespace kitefight {
namespace {

namespace fs = std::filesystem;

struct StatusCase {
    const char* name;
    const char* status;
    int64_t kib;
};

class PeakFromStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PeakFromStatusTest, ReadsTheHighWaterMarkAlone) {
    EXPECT_EQ(RunReport::ParsePeakResidentKib(GetParam().status), GetParam().kib);
}

// A peak that can't be read gives -1, whether its line is absent, has no number or has the name
// inside a longer one such as XVmHWM. The name must therefore match from the start of a line.
INSTANTIATE_TEST_SUITE_P(Statuses, PeakFromStatusTest,
                         ::testing::Values(
                             // The peak, not the resident size of the moment on the line next to it.
                             StatusCase{"peak_among_other_lines",
                                        "Name:\tkitefight\nVmPeak:\t  900000 kB\nVmHWM:\t   12800 kB\n"
                                        "VmRSS:\t    9000 kB\n",
                                        12800},
                             StatusCase{"last_line_without_newline", "VmRSS:\t 1 kB\nVmHWM:\t 4321 kB", 4321},
                             StatusCase{"no_peak_line", "Name:\tkitefight\nVmRSS:\t 9000 kB\n", -1},
                             StatusCase{"peak_without_a_number", "VmHWM:\t kB\n", -1},
                             StatusCase{"name_inside_another_line", "XVmHWM:\t 5 kB\n", -1}),
                         engine::testing::CaseName());

TEST(RunReportTest, ThisProcessHasAPeak) { EXPECT_GT(RunReport::PeakResidentKib(), 0); }

TEST(RunReportTest, WritesWhatItReadsBackAndRefusesAFileWithoutAPeak) {
    const fs::path folder = fs::path(::testing::TempDir()) / "run-report-test";
    // A failed ASSERT leaves the test before the removal at its end, so files of an earlier run
    // may still be here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string error;
    RunReport written;
    written.peakResidentKib = 123456;
    written.soundOutput = true;
    // Some days of uptime on the monotonic clock: more than 32 bits of nanoseconds.
    written.firstFrameNs = 345'600'081'250'000;
    ASSERT_TRUE(written.Write((folder / "report.txt").string(), error)) << error;
    RunReport read;
    ASSERT_TRUE(RunReport::Read((folder / "report.txt").string(), read));
    EXPECT_EQ(read.peakResidentKib, 123456);
    EXPECT_TRUE(read.soundOutput);
    // 32 bits of nanoseconds hold about 4.3 seconds, so a narrower type anywhere on the way would
    // change this value.
    EXPECT_EQ(read.firstFrameNs, 345'600'081'250'000);

    // A run that did no frame (--version) says so, and so does a report that gives no time for one.
    RunReport noFrame;
    noFrame.peakResidentKib = 2048;
    ASSERT_TRUE(noFrame.Write((folder / "no-frame.txt").string(), error)) << error;
    std::ofstream((folder / "no-time.txt").string()) << "peak_resident_kib 2048\nsound_output 0\n";
    for (const char* file : {"no-frame.txt", "no-time.txt"}) {
        RunReport fromFile;
        // Starts at a value that is neither a real time nor -1, so the check below proves that
        // Read sets the field even when the file has no line for it.
        fromFile.firstFrameNs = 1;
        ASSERT_TRUE(RunReport::Read((folder / file).string(), fromFile)) << file;
        EXPECT_EQ(fromFile.firstFrameNs, -1) << file;
    }

    EXPECT_FALSE(RunReport::Read((folder / "missing.txt").string(), read));
    // The file has a line that can be read but no peak, and the peak is what a report can't do
    // without.
    std::ofstream((folder / "empty.txt").string()) << "sound_output 1\n";
    EXPECT_FALSE(RunReport::Read((folder / "empty.txt").string(), read));
    // Write doesn't create the folder it is given, so a missing parent is a failure with a reason
    // in error.
    EXPECT_FALSE(written.Write((folder / "no-such-folder" / "report.txt").string(), error));
    EXPECT_NE(error.find("can't write the run report"), std::string::npos) << error;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kitefight
