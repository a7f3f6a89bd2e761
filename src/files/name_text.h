// The text helpers the puzzle-file screens use: names are fixed-width, blank-padded texts that are
// trimmed of blanks (never of other characters) before they are compared or centred, and names of
// the working directory are upper-cased in their ASCII letters only. The helpers are the kit's.
#pragma once

#include "kit/text_util.h"

namespace lm::files {

using lm::blanks;
using lm::pad_blanks;
using lm::trim_blanks;
using lm::trim_trailing_blanks;
using lm::upper_ascii;

}  // namespace lm::files
