// What is wrong with the words of a command line or of a batch line: one message that names
// it and echoes the value as given ("no such date: 31.2.2001"), for the user to read after
// "kalvinty-chart: ", in the locale's language (exporter/messages/catalogue.h). Bad usage
// writes nothing and exits with 2.
#pragma once

#include <initializer_list>
#include <string>

#include "exporter/messages/catalogue.h"

namespace kalvinty::exporter {

struct UsageError {
    Message message;
};

// Returns the error of the message id with its values.
inline UsageError ErrorOf(MessageId id, std::initializer_list<std::string> values = {}) {
    return UsageError{MessageOf(id, values)};
}

}  // namespace kalvinty::exporter
