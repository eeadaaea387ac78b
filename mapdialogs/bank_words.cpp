/*
 * Puts the rules' bank gold per turn into the given format.
 */
#include "mapdialogs/bank_words.h"

#include "game/game_rules.h"

CStr BankWords(const CStr& format)
{
    CStr text;
    text.Format(format.Chars(), Rules().bankGold);
    return text;
}
