# Included by CTest after the discovered tests are known (see tests/CMakeLists.txt).
#
# A test that opens a window on the GL driver (SDL's off-screen driver loads Mesa through EGL, even for
# a window the software renderer draws), or starts the game in one, runs without the leak check: SDL
# unloads the driver when the window goes, before the check runs at exit, so what the driver kept can
# no longer be named in tests/sanitizers/lsan.supp.
# Everything else the sanitizers check stays on.
set_tests_properties(NoDisplayTest.AnOffscreenWindowMapsPointersAndTogglesFullScreenOnF11
                     NoDisplayTest.TheWindowTakesKeysWithTextInputOff
                     Environments/ComposeTableTest.StartingTheVideoLeavesTheEnvironmentAsItWas/none_named
                     Environments/ComposeTableTest.StartingTheVideoLeavesTheEnvironmentAsItWas/the_players_own
                     Runs/NoWindowTest.SaysWhyOnceAndEnds/a_display_that_is_not_there
                     Renderers/SdlDrawerStillOverMovingTest.FramesWhereADialogStandsStillOverMovingKitesLookAsIfDrawnAfresh/Accelerated
                     Runs/LaunchFirstFrameTest.TheFirstFrameComesAfterTheSpawnAndBeforeTheExit/window
                     Runs/LaunchFirstFrameTest.TheFirstFrameComesAfterTheSpawnAndBeforeTheExit/window_thirty_frames
                     WindowedRunTest.AQuitAskedOfTheGameEndsItCleanly
                     PROPERTIES ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
