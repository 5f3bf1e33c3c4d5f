// Whether a dialog's one-line number fields are wide enough for the longest value each holds:
// the text's extent in the field's own font against the field's client width.
#pragma once

#include "support/ui/dialogdriver.h"

#include <vector>
#include <string>

// A field and the longest text of a value it accepts, as the user types it or the dialog
// shows it.
struct LongestValue {
    int id;
    const char* text;
};

// Fails, naming the field, for each field whose client width cannot show its longest text
// whole beside the margins the toolkit keeps inside an entry. Then types every longest text
// into its field and saves a screenshot under shot, for a person to look at.
void expectfieldsholdlongest(const DialogDriver& d, const std::vector<LongestValue>& fields,
                             const std::string& shot);
