// The words of a class's intake, in both languages: why a folder is not judged, and the note
// of what a student typed beside the hand-in.
#pragma once

#include "intake/intake.h"
#include "words/words.h"

namespace check {

struct IntakeWords {
    Table<Untaken> untaken;  // {1} the path, {2} the plugin; a line of its own
    const char *online_text; // {1} the text the student typed, beside the hand-in's note
};

extern const IntakeWords english_intake;
extern const IntakeWords portuguese_intake;

// The intake's words in the language of `words`.
const IntakeWords &intake_words(const Words &words);

} // namespace check
