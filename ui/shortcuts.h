#pragma once
// The editor's keys: window-wide, so they work whichever control has the focus.

namespace korvel {

class Form1;

// Creates the window's shortcuts and names them in the tooltips of the canvas and the buttons.
void InstallShortcuts(Form1& form);

}  // namespace korvel
