// The account-set choosers of mocvt, installed in place of the SelectCorp
// window through mo::host::installCorpChooser. Each gets the company names
// of the target's corp table in list order and answers one of them, or the
// empty text when none is chosen (the conversion then stops, as when the
// window's button is pressed with nothing selected).
#pragma once

#include "host.h"

#include <QString>

#include <cstdio>

namespace mo::cli {

// Answers `name` whatever the list holds; a name without an account set
// makes the conversion stop.
host::CorpChooser presetCorpChooser(const QString& name);

// For runs without a terminal: the only account set when the list holds
// exactly one, otherwise none.
host::CorpChooser unattendedCorpChooser();

// Asks on a terminal: lists the names numbered from 1 on `out` and reads a
// number from `in`; an empty answer takes the first entry, a number
// outside the list is asked again, the end of the input chooses none.
host::CorpChooser promptCorpChooser(FILE* in, FILE* out);

}  // namespace mo::cli
