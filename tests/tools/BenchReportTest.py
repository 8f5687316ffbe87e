"""scripts/bench-report on small result files: which rows it prints, their values and verdicts.

Run as: python3 BenchReportTest.py <source dir>
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None  # set from the command line

NO_DISPLAY = "no display (DISPLAY and WAYLAND_DISPLAY are unset)"


def run(name, real_time, unit="us", **counters):
    return {"name": name, "run_name": name, "run_type": "iteration", "repetitions": 1, "iterations": 10,
            "real_time": real_time, "cpu_time": real_time, "time_unit": unit, **counters}


def aggregate(run_name, kind, real_time, **counters):
    return {"name": f"{run_name}_{kind}", "run_name": run_name, "run_type": "aggregate", "repetitions": 5,
            "aggregate_name": kind, "iterations": 5, "real_time": real_time, "cpu_time": real_time,
            "time_unit": "ms", **counters}


def failed(name, message):
    return {"name": name, "run_name": name, "run_type": "iteration", "repetitions": 1, "iterations": 0,
            "error_occurred": True, "error_message": message, "real_time": 0, "cpu_time": 0,
            "time_unit": "ms"}


# A whole run without a display: every figure that needs none, one of them over its target.
FULL_RUN_WITHOUT_DISPLAY = [
    run("BM_LaunchHeadless/iterations:10/manual_time", 7.5, "ms", x_version=1.5, peak_MiB=12.5, to_exit_ms=9.0,
        version_ms=5.0),
    failed("BM_LaunchWindowedWarm/iterations:10/manual_time", NO_DISPLAY + ": run under xvfb-run"),
    failed("BM_LaunchWindowedCold/iterations:10/manual_time", NO_DISPLAY + ": run under xvfb-run"),
    run("BM_GameplayFrame_Fight/0", 4.0, **{"allocs/frame": 0.0, "enemies": 8.0}),
    run("BM_GameplayFrame_Fight/1000", 90.0, **{"allocs/frame": 0.0, "enemies": 1000.0}),
    run("BM_GameplayFrame_FightWithDrawList/0", 5.0, **{"allocs/frame": 0.0, "enemies": 8.0}),
    run("BM_GameplayFrame_FightWithDrawList/100", 20.0, **{"allocs/frame": 0.0, "enemies": 100.0}),
    run("BM_GameplayFrame_FightWithDrawList/1000", 150.0, **{"allocs/frame": 2.5, "enemies": 1000.0}),
    run("BM_MenuFrame/0", 3.0, **{"allocs/frame": 0.0}),
    run("BM_MenuFrame/1", 3.0, **{"allocs/frame": 0.0}),
] + [failed("BM_DrawGameScene_Accelerated_1280x720/1/repeats:5/real_time", NO_DISPLAY)] * 5 + [
    aggregate("BM_DrawGameScene_Software_640x360/1/repeats:5", "mean", 2.0, **{"allocs/frame": 0.0}),
    aggregate("BM_DrawGameScene_Software_640x360/1/repeats:5", "median", 1.7, **{"allocs/frame": 0.0}),
    aggregate("BM_DrawGameScene_Software_640x360/1/repeats:5", "cv", 0.01, **{"allocs/frame": float("nan")}),
    run("BM_Crossings_AllLevels/iterations:1", 25.0, "s", false_crossings_pct=3.25, crossing_frames=4000.0),
]


class BenchReportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.game = os.path.join(self.folder.name, "kitefight")
        with open(self.game, "wb") as f:
            f.write(b"\0" * 3 * 2**20)

    def tearDown(self):
        self.folder.cleanup()

    def report(self, benchmarks, env=None):
        """Exit status, rows by figure (value, target, result, command) and the text after the table."""
        results = os.path.join(self.folder.name, "bench.json")
        with open(results, "w", encoding="utf-8") as f:
            json.dump({"context": {"executable": "build/release/bench/kitefight_bench"},
                       "benchmarks": benchmarks}, f)
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment.update(env or {})
        done = subprocess.run([sys.executable, SCRIPT, "--game", self.game, results], capture_output=True,
                              text=True, env=environment)
        lines = done.stdout.splitlines()
        table = [line for line in lines if line.startswith("| ")][1:]
        rows = {}
        for line in table:
            cells = [cell.strip() for cell in line.strip("|").split(" | ")]
            rows[cells[0]] = tuple(cells[1:])
        notes = [line for line in lines if not line.startswith("|")]
        return done.returncode, rows, notes

    def test_full_run_without_display(self):
        status, rows, notes = self.report(FULL_RUN_WITHOUT_DISPLAY)
        self.assertEqual(status, 0)
        bench = "build/release/bench/kitefight_bench"
        expected = {
            "launch to first frame, headless":
                ("7.50 ms (1.50x --version)", "<= 2x --version", "met",
                 f"{bench} --benchmark_filter='^BM_LaunchHeadless/'"),
            "launch to first frame, windowed warm":
                ("skipped: no display", "< 100 ms", "skipped",
                 f"xvfb-run -a {bench} --benchmark_filter='^BM_LaunchWindowedWarm/'"),
            "launch to first frame, windowed cold": ("skipped: no display", "< 200 ms", "skipped"),
            "launch to exit (whole process), headless":
                ("9.00 ms (1.80x --version, 5.00 ms)", "-", "-",
                 f"{bench} --benchmark_filter='^BM_LaunchHeadless/'"),
            "launch to exit (whole process), windowed warm": ("skipped: no display", "-", "skipped"),
            "launch to exit (whole process), windowed cold": ("skipped: no display", "-", "skipped"),
            "peak resident memory, headless": ("12.5 MiB", "< 20 MiB", "met"),
            "peak resident memory, windowed": ("skipped: no display", "< 130 MiB", "skipped"),
            "gameplay frame with draw list, 8 enemies":
                ("5.00 us", "< 6 us", "met", f"{bench} --benchmark_filter='^BM_GameplayFrame_FightWithDrawList/0$'"),
            "gameplay frame with draw list, 100 enemies": ("20.0 us", "-", "-"),
            "gameplay frame with draw list, 1000 enemies": ("150 us", "< 120 us", "not met"),
            # (150 - 5) us over the 992 enemies beyond the last level's 8.
            "cost per added enemy":
                ("0.146 us", "< 0.1 us", "not met",
                 f"{bench} --benchmark_filter='^BM_GameplayFrame_FightWithDrawList/(0|1000)$'"),
            "heap allocations per gameplay frame":
                ("2.50 (BM_GameplayFrame_FightWithDrawList/1000)", "0", "not met"),
            "heap allocations per menu frame": ("0", "0", "met"),
            "heap allocations per frame drawn, accelerated": ("skipped: no display", "0", "skipped"),
            "heap allocations per frame drawn, software": ("0", "0", "met"),
            "draw per frame, gameplay, 1280x720 accelerated": ("skipped: no display", "< 1.2 ms", "skipped"),
            # The median of the repetitions, not their mean.
            "draw per frame, gameplay, 640x360 software": ("1.70 ms", "-", "-"),
            "string crossings, all levels": ("3.25 % false of 4000 crossing frames", "<= 5 %", "met"),
            "executable size": ("3145728 bytes (3.00 MiB)", "-", "-", f"stat -c %s {self.game}"),
        }
        self.assertEqual(list(rows), list(expected))
        for figure, cells in expected.items():
            with self.subTest(figure=figure):
                self.assertEqual(rows[figure][: len(cells)], cells)
        self.assertIn("xvfb-run -a make bench", " ".join(notes))

    def test_cases(self):
        cases = {
            # A --benchmark_filter run: only its figure (and the size, always last); no word of a display.
            "filtered": ([run("BM_GameplayFrame_FightWithDrawList/1000", 100.0, enemies=1000.0)], {}, {
                "gameplay frame with draw list, 1000 enemies": ("100 us", "< 120 us", "met"),
                # A counter the results lack is not read as zero.
                "heap allocations per gameplay frame": ("no allocs/frame counter", "0", "not met")}),
            # A failure other than a missing display is an error, not a skip.
            "error": ([failed("BM_Crossings_AllLevels/iterations:1", "the fight did not start")], {}, {
                "string crossings, all levels": ("error: the fight did not start", "<= 5 %", "error")}),
            # On a display of its own the command needs no xvfb-run; the warm launch is over its target.
            "own display": ([run("BM_LaunchWindowedWarm/iterations:10/manual_time", 150.0, "ms", peak_MiB=90.0)],
                            {"DISPLAY": ":5", "XAUTHORITY": ".Xauthority"}, {
                "launch to first frame, windowed warm":
                    ("150 ms", "< 100 ms", "not met",
                     "build/release/bench/kitefight_bench --benchmark_filter='^BM_LaunchWindowedWarm/'"),
                # A counter the results lack is not read as zero.
                "launch to exit (whole process), windowed warm": ("no to_exit_ms counter", "-", "-"),
                "peak resident memory, windowed": ("90.0 MiB", "< 130 MiB", "met")}),
            # The targets are set on the time to the first frame: a launch whose process ends after
            # 100 ms has still met the warm one. The whole process's time is in a row of its own.
            "first frame and whole process": ([
                run("BM_LaunchWindowedWarm/iterations:10/manual_time", 90.0, "ms", peak_MiB=110.0, sound=1.0,
                    first_frame_ms=90.0, to_exit_ms=125.0, version_ms=10.0),
                run("BM_LaunchWindowedCold/iterations:10/manual_time", 210.0, "ms", peak_MiB=110.0, sound=1.0,
                    first_frame_ms=210.0, to_exit_ms=190.0),
            ], {"DISPLAY": ":5", "XAUTHORITY": ".Xauthority"}, {
                "launch to first frame, windowed warm": ("90.0 ms", "< 100 ms", "met"),
                "launch to first frame, windowed cold": ("210 ms", "< 200 ms", "not met"),
                "launch to exit (whole process), windowed warm": ("125 ms (12.5x --version, 10.0 ms)", "-", "-"),
                # Without --version's time, the whole process's alone.
                "launch to exit (whole process), windowed cold": ("190 ms", "-", "-"),
                "peak resident memory, windowed": ("110 MiB (warm)", "< 130 MiB", "met")}),
            # The windowed peak is the largest of the windowed runs, and says which one it was.
            "windowed peak from the way to the menu": ([
                run("BM_LaunchWindowedWarm/iterations:10/manual_time", 90.0, "ms", peak_MiB=110.0, sound=1.0),
                run("BM_LaunchWindowedCold/iterations:10/manual_time", 150.0, "ms", peak_MiB=120.0, sound=1.0),
                run("BM_LaunchWindowedToMenu/iterations:3/manual_time", 10000.0, "ms", peak_MiB=140.0, sound=1.0),
            ], {"DISPLAY": ":5", "XAUTHORITY": ".Xauthority"}, {
                "launch to first frame, windowed warm": ("90.0 ms", "< 100 ms", "met"),
                "launch to first frame, windowed cold": ("150 ms", "< 200 ms", "met"),
                "launch to exit (whole process), windowed warm": ("no to_exit_ms counter", "-", "-"),
                "launch to exit (whole process), windowed cold": ("no to_exit_ms counter", "-", "-"),
                "peak resident memory, windowed": ("140 MiB (to menu)", "< 130 MiB", "not met")}),
            # Without a sound device the menu's music was never made: the row says so.
            "way to the menu without sound": ([
                run("BM_LaunchWindowedWarm/iterations:10/manual_time", 90.0, "ms", peak_MiB=110.0, sound=0.0),
                run("BM_LaunchWindowedToMenu/iterations:3/manual_time", 10000.0, "ms", peak_MiB=125.0, sound=0.0),
            ], {"DISPLAY": ":5", "XAUTHORITY": ".Xauthority"}, {
                "launch to first frame, windowed warm": ("90.0 ms", "< 100 ms", "met"),
                "launch to exit (whole process), windowed warm": ("no to_exit_ms counter", "-", "-"),
                "peak resident memory, windowed": ("125 MiB (to menu, no sound device)", "< 130 MiB", "met")}),
            "windowed peak from the first frame": ([
                run("BM_LaunchWindowedCold/iterations:10/manual_time", 150.0, "ms", peak_MiB=135.0),
                run("BM_LaunchWindowedToMenu/iterations:3/manual_time", 10000.0, "ms", peak_MiB=125.0, sound=1.0),
            ], {"DISPLAY": ":5", "XAUTHORITY": ".Xauthority"}, {
                "launch to first frame, windowed cold": ("150 ms", "< 200 ms", "met"),
                "launch to exit (whole process), windowed cold": ("no to_exit_ms counter", "-", "-"),
                "peak resident memory, windowed": ("135 MiB (cold)", "< 130 MiB", "not met")}),
        }
        for name, (benchmarks, env, expected) in cases.items():
            with self.subTest(name):
                status, rows, notes = self.report(benchmarks, env)
                self.assertEqual(status, 0)
                self.assertEqual(list(rows), list(expected) + ["executable size"])
                for figure, cells in expected.items():
                    self.assertEqual(rows[figure][: len(cells)], cells, figure)
                self.assertNotIn("xvfb-run -a make bench", " ".join(notes))

    def test_unreadable_results(self):
        for name, text in {"empty": "", "not json": "{", "no benchmarks": "{}"}.items():
            with self.subTest(name):
                results = os.path.join(self.folder.name, "bad.json")
                with open(results, "w", encoding="utf-8") as f:
                    f.write(text)
                done = subprocess.run([sys.executable, SCRIPT, results], capture_output=True, text=True)
                self.assertEqual(done.returncode, 2)
                self.assertIn("cannot read", done.stderr)
                self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    SCRIPT = os.path.join(sys.argv.pop(1), "scripts", "bench-report")
    unittest.main()
