#pragma once
// The message box's button modes and the answers its buttons give. The
// game model asks its questions through a record that names a mode and
// reads the answer back, and the screens' box shows the mode: both read
// these names, so a mode and an answer that share a number stay apart.
//
// Button modes and answers:
//   MessageTapToClose  no buttons; a tap on the box or its text closes it with 1
//   MessageOk          "Ok" (1)
//   MessageOkCancel    "Ok" (1), "Cancel" (2)
//   MessageQuestion    "Ok" (3), "Cancel" (4): a question told apart from MessageOkCancel
//   MessageNoButtons   no buttons; the program closes it

#include <cstdint>

enum MessageMode : uint32_t {
    MessageTapToClose = 0,
    MessageOk = 1,
    MessageOkCancel = 2,
    MessageQuestion = 3,
    MessageNoButtons = 4,
};

enum MessageResult : uint16_t {
    MessageResultOk = 1,
    MessageResultCancel = 2,
    MessageResultYes = 3,
    MessageResultNo = 4,
};
