// The identifiers of calendar events: the same event gets the same identifier in every
// export, so that importing a calendar again updates its events instead of doubling them.
#pragma once

#include <string>
#include <string_view>

namespace kalvinty::exporter {

// Returns the name-based UUID (version 5, SHA-1, RFC 4122) of the text within Kalvinty's own
// namespace, in lowercase hexadecimal with dashes. Different texts give different UUIDs,
// and the UUID tells nothing of its text.
std::string NameBasedUuid(std::string_view text);

}  // namespace kalvinty::exporter
