#pragma once
// Options set in a window are written when the person confirms them, not only
// when the program closes: a disk that cannot take them is then told while the
// person can still free some space, as a failed save is told.

class CWindow;

// Writes the options as they now stand; when the file cannot take them, the
// person is told over the window (which stays open until he answers).
void KeepOptions(CWindow* parent);
