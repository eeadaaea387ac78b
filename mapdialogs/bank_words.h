#pragma once
// The words that tell what a bank brings. The gold is the rules' figure, put
// into the text when it is shown, so the words cannot promise other than
// what the rules pay, whatever the treasury holds.

#include "core/ref_string.h"

// The text format, given the bank's gold a turn.
CStr BankWords(const CStr& format);
