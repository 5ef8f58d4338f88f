#pragma once

#include <string>
#include <string_view>

namespace host {

// text as one line a terminal shows as it is: control bytes (a line end, an escape that would
// recolour or clear the terminal) become \xNN. Error lines quote what a user or a file gave.
std::string PrintableLine(std::string_view text);

}  // namespace host
