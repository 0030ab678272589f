// Lower case of the letters that the find line may be typed in, beyond ASCII too: Latin-1 and
// Latin Extended-A, Vietnamese, Greek, Cyrillic, Armenian and the fullwidth Latin letters. A
// fixed table, so that what matches does not follow the user's locale as towlower would.
#pragma once

namespace mapbrowser {

// The lower-case letter of an upper-case one in those scripts, the final sigma as sigma; any
// other character as it is.
char32_t lower_letter(char32_t character);

}  // namespace mapbrowser
