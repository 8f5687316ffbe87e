// Checks the browser build's fill-ins for its C++ library (web/shim), run under node by the browser
// test: floating-point std::from_chars keeps the standard contract the game's parsers rely on.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

int failures = 0;

struct Case {
    const char* name;
    const char* text;
    std::errc error;
    int consumed;  // characters read (on failure: 0)
    double value;  // when read
};

template <typename T>
void Check(const Case& c) {
    T value = static_cast<T>(-7);
    const char* end = c.text + std::strlen(c.text);
    const auto [ptr, error] = std::from_chars(c.text, end, value);
    const bool ok = error == c.error && ptr == c.text + c.consumed &&
                    (error != std::errc() || value == static_cast<T>(c.value)) &&
                    (error == std::errc() || value == static_cast<T>(-7));
    if (!ok) {
        ++failures;
        std::printf("FAIL from_chars<%s> %s: \"%s\" -> errc %d, read %d, value %g\n",
                    sizeof(T) == sizeof(float) ? "float" : "double", c.name, c.text, static_cast<int>(error),
                    static_cast<int>(ptr - c.text), static_cast<double>(value));
    }
}

}  // namespace

int main() {
    const Case cases[] = {
        {"plain", "1.5", std::errc(), 3, 1.5},
        {"negative", "-0.25", std::errc(), 5, -0.25},
        {"exponent", "2e3", std::errc(), 3, 2000.0},
        {"stops at the first other character", "0.5x", std::errc(), 3, 0.5},
        {"empty", "", std::errc::invalid_argument, 0, 0},
        {"plus sign", "+1", std::errc::invalid_argument, 0, 0},
        {"leading space", " 1", std::errc::invalid_argument, 0, 0},
        {"not a number", "abc", std::errc::invalid_argument, 0, 0},
        {"too large", "1e999", std::errc::result_out_of_range, 5, 0},
    };
    for (const Case& c : cases) {
        Check<float>(c);
        Check<double>(c);
    }
    // Only the given range is read, even when more digits follow in memory.
    const char digits[] = "12345";
    double head = 0;
    const auto result = std::from_chars(digits, digits + 2, head);
    if (result.ptr != digits + 2 || head != 12.0) {
        ++failures;
        std::printf("FAIL from_chars reads past the end of its range\n");
    }
    std::printf("shim check: %s\n", failures == 0 ? "passed" : "failed");
    return failures == 0 ? 0 : 1;
}
