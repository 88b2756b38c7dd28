// Whose chart or list a report holds: the birth (date and hour) and the first name, which
// the header line, the text, the calendar and the JSON echo as the user gave it.
#pragma once

#include <string>

#include "model/calendar.h"

namespace kalvinty::exporter {

struct Person {
    Birth birth;
    std::string name;
};

}  // namespace kalvinty::exporter
