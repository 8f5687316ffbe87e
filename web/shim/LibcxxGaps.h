// Included ahead of every source in the browser build: fills what the toolchain's C++ library
// lacks. Its <charconv> has std::from_chars for integers only; the floating-point forms read
// through strtof/strtod, which in the browser always use the "C" locale, and keep the
// from_chars contract: no leading whitespace or '+', the end of what was read, errc on failure.
#pragma once

#ifdef __cplusplus
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kf_libcxx_gaps {

template <typename T, typename Read>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value, Read read) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);  // strto* needs a terminated string
    char* end = nullptr;
    errno = 0;
    const T parsed = read(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace kf_libcxx_gaps

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return kf_libcxx_gaps::FromCharsFloat(first, last, value,
                                          [](const char* s, char** e) { return std::strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return kf_libcxx_gaps::FromCharsFloat(first, last, value,
                                          [](const char* s, char** e) { return std::strtod(s, e); });
}
}  // namespace std
#endif
