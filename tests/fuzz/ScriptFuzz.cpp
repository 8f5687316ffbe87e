// The headless runner's script reader on any text: it never crashes, a refused script says why and
// leaves the steps it was given as they were, and reading the same text twice gives the same answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    kitefight::Script script;
    script.steps.emplace_back(kitefight::script::Run{1.0});
    std::string error;
    const bool read = kitefight::Script::Parse(text, script, error);
    if (!read) {
        KF_FUZZ_CHECK(!error.empty(), "a refused script says why");
        KF_FUZZ_CHECK(script.steps.size() == 1, "a refused script leaves the steps as they were");
    }

    kitefight::Script again;
    std::string secondError;
    KF_FUZZ_CHECK(kitefight::Script::Parse(text, again, secondError) == read, "reading is repeatable");
    KF_FUZZ_CHECK(secondError == error, "a refusal gives the same reason each time");
    if (read) KF_FUZZ_CHECK(again.steps.size() == script.steps.size(), "the same steps each time");
    return 0;
}
