#pragma once

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {

// Names each case of a parameterised suite after the `name` field of its case, so that test names
// stay the same from build to build and say what they check. Names are letters, digits and '_'.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace engine::testing
