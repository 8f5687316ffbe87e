/*
 * Drives the process-wide Application calls for opening addresses, the frame rate, the identifier,
 * the quit request and the platform. These values outlive a single test, so the fixture takes back
 * the URL handler and the quit request, and a test that changes another setting restores it
 * itself. What OpenURL decides is read in three places: its return value, the address that reaches
 * the handler, and the line the fixture's sink captures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppServices.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // A handler may hold references to the locals of the test that set it, so it must be gone
    // before another test opens an address.
    void TearDown() override {
        Application::SetUrlHandler({});
        Application::ClearQuitRequest();
    }
    CaptureSink log;
};

TEST_F(ApplicationTest, OpensOnlyWebMailAndStoreAddresses) {
    std::vector<std::string> opened;
    Application::SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"mailto:help@example.org", true},
        {"market://details?id=com.kitefight.game", true},
        {"file://localhost/save.fash", false},
        {"javascript:alert(1)", false},
        {"sh -c 'rm -rf ~'", false},
        {"xterm -e sh", false},
        {"ftp://example.org", false},
        {"https:", false},
        {":https://x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log.Clear();
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
            EXPECT_EQ(log.Count(LogLevel::Info, std::string("Opening ") + c.url), 1);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(log.Count(LogLevel::Warning,
                                std::string("Refused to open \"") + c.url +
                                    "\": only http, https, mailto and market addresses are opened"),
                      1);
        }
    }
}

TEST_F(ApplicationTest, WithoutAHandlerOpeningOnlyLogs) {
    // With no handler set, OpenURL still returns true, and the Info line is the one trace it
    // leaves.
    EXPECT_TRUE(Application::OpenURL("https://example.org"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "Opening https://example.org"), 1);
}

TEST_F(ApplicationTest, HandlerFailureIsReported) {
    Application::SetUrlHandler([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
}

TEST_F(ApplicationTest, SettingsKeepTheirValues) {
    // The defaults are read before they are changed, so this relies on earlier tests in the
    // process having put them back. A failed EXPECT does not leave the test, so the restoring
    // calls below still run.
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    Application::SetTargetFrameRate(60);

    EXPECT_EQ(Application::identifier(), "com.kitefight.game");
    Application::SetIdentifier("com.example.test");
    EXPECT_EQ(Application::identifier(), "com.example.test");
    Application::SetIdentifier("com.kitefight.game");

    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ApplicationTest, PlatformIsTheBuildTarget) {
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(Application::platform(), RuntimePlatform::Linux);
    EXPECT_EQ(Application::PlatformName(Application::platform()), "Linux");
    EXPECT_FALSE(Application::isMobilePlatform());
#else
    EXPECT_NE(Application::PlatformName(Application::platform()), "");
#endif
}

}  // namespace
}  // namespace engine
