#pragma once

#include <string>

namespace ravik {

class Workspace;

/// Shows a message in the message window "Information" and waits until it is closed. A
/// numbered message (number > 0) carries the box "Visa inte igen"; ticking it silences the
/// message for good. Number 0 is a message that is always shown, without the box.
void Visainfo(Workspace& ws, const std::string& text, const std::string& buttonCaption, int number);

/// Asks a question in the message window with an OK and a cancel button. Returns true exactly
/// when the person pressed OK (closing the window counts as cancel).
bool Visafraga(Workspace& ws, const std::string& question, const std::string& okCaption,
               const std::string& cancelCaption);

/// The box "Visa inte igen" of the message window changed. Ticking it sets the show flag of the
/// message shown to 0 and writes "Info.vrx" at once; clearing it does nothing. A failure to
/// write the file is thrown (std::runtime_error) for the program-wide error message.
void chk_showClick(Workspace& ws, bool checked);

} // namespace ravik
