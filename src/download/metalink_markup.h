#pragma once

#include <string_view>

namespace ostrel::download {

/// Whether a metalink document may be handed to the parser: it is in an encoding that is read
/// here, has no document type, and keeps within the bounds of its markup (metalink.h), counted as
/// the parser counts them. Comments, sections of character data, processing instructions and
/// attribute values hold no markup. A document that this reading finds malformed is refused, since
/// the parser would refuse it too. Reads each byte a bounded number of times.
bool HasBoundedMarkup(std::string_view bytes);

}  // namespace ostrel::download
