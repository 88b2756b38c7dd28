/*
 * Runs ParseFieldInteger over a table of texts, each paired with the number it has to give or with
 * nothing. Spaces or tabs around the number, a single sign and leading zeros are accepted, while
 * line breaks, inner spaces and full-width digits are not. Both ends of the 32-bit range are tried
 * together with the first value past each, 2147483648 and -2147483649.
 */
#include "platform/field_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An empty expected means the text must be refused, which differs from the valid result 0.
struct Case {
    std::string text;
    std::optional<std::int32_t> expected;
};

class FieldInteger : public testing::TestWithParam<Case> {};

TEST_P(FieldInteger, FollowsTheFieldRule) {
    // Comparing the optionals checks both things at once: whether a number was found and which
    // one.
    EXPECT_EQ(plat::ParseFieldInteger(GetParam().text), GetParam().expected)
        << "text \"" << GetParam().text << "\"";
}

// Every field of the dialog reads its number by this rule; the dialog's own table
// (tests/common/dialog_cases.h) gives each field one of the texts that are no integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldInteger,
    testing::Values(Case{"0", 0}, Case{"31", 31}, Case{"-4", -4}, Case{"+5", 5}, Case{" 7 ", 7},
                    Case{"\t12\t", 12}, Case{"007", 7}, Case{"2147483647", 2147483647},
                    Case{"-2147483648", INT32_MIN}, Case{"", std::nullopt},
                    Case{"   ", std::nullopt}, Case{"+", std::nullopt}, Case{"-", std::nullopt},
                    Case{"abc", std::nullopt}, Case{"+-1", std::nullopt}, Case{"+-7", std::nullopt},
                    Case{"--1", std::nullopt}, Case{"12a", std::nullopt}, Case{"1e3", std::nullopt},
                    Case{"1 2", std::nullopt}, Case{"7 8", std::nullopt},
                    Case{"0x10", std::nullopt}, Case{"2147483648", std::nullopt},
                    Case{"-2147483649", std::nullopt}, Case{"99999999999999999999", std::nullopt},
                    Case{std::string(10000, '9'), std::nullopt}, Case{"12\n", std::nullopt},
                    Case{"7\r\n", std::nullopt}, Case{"1\r\n2", std::nullopt},
                    Case{"１２", std::nullopt}));

}  // namespace
